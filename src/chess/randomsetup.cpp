#include "chess/randomsetup.h"

#include <cctype>
#include <string_view>

#include "chess/mix.h"

namespace {

// Draws from a seeded splitmix sequence; the bias of the remainder over at
// most ten choices is far below anything a player could see.
class TDraws {
 public:
  explicit TDraws(std::uint64_t seed) : State(seed) {}
  int Below(int n) {
    State += GoldenGamma;
    return static_cast<int>(Mix64(State) % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t State;
};

// The index of the pick-th empty square of rank.
std::size_t NthEmpty(const std::string& rank, int pick) {
  for (std::size_t file = 0; file < rank.size(); ++file)
    if (rank[file] == '.' && pick-- == 0) return file;
  return rank.size();
}

}  // namespace

std::string RandomBackRank(int files, std::uint64_t seed) {
  if (files != 8 && files != 10) files = 8;
  TDraws draws(seed);
  std::string rank(static_cast<std::size_t>(files), '.');
  const int half = files / 2;
  rank[static_cast<std::size_t>(2 * draws.Below(half))] = 'B';
  rank[static_cast<std::size_t>(2 * draws.Below(half) + 1)] = 'B';
  const std::string_view pieces = files == 10 ? "QNNAC" : "QNN";
  int empty = files - 2;
  for (const char piece : pieces) rank[NthEmpty(rank, draws.Below(empty--))] = piece;
  // The three squares left take rook, king, rook in that order, so the king
  // always stands between its rooks.
  for (const char piece : std::string_view("RKR")) rank[NthEmpty(rank, 0)] = piece;
  return rank;
}

std::string RandomSetupFEN(const std::string& backRank) {
  std::string black;
  for (const char c : backRank) black += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t queenRook = backRank.find('R');
  const std::size_t kingRook = backRank.rfind('R');
  const char kingFile = static_cast<char>('a' + kingRook);
  const char queenFile = static_cast<char>('a' + queenRook);
  const std::string files = std::to_string(backRank.size());
  std::string fen = black + "/" + std::string(backRank.size(), 'p') + "/";
  for (int i = 0; i < 4; ++i) fen += files + "/";
  fen += std::string(backRank.size(), 'P') + "/" + backRank + " w ";
  fen += std::string{static_cast<char>(std::toupper(kingFile)), static_cast<char>(std::toupper(queenFile)), kingFile,
                     queenFile};
  return fen + " - 0 1";
}
