// orvane-perft: counts the leaf positions of the legal-move tree, the proof
// of the move generator that anyone can run.
//
//   orvane-perft [--variant NAME] [--divide] [--moves "M1 M2 ..."] DEPTH startpos|FEN
//
// The variant (chess by default) selects the start position and the castling
// notation of the moves read and written, as the engine's variant setting
// does. Standard output ends with "Nodes searched: N"; time and speed go to
// standard error.
//
//   orvane-perft --batch
//
// answers many questions from one process, for scripts that ask thousands:
// each input line "VARIANT;DEPTH;FEN;MOVES" (MOVES may be empty, FEN may be
// startpos) is answered with its divide lines and "Nodes searched: N", or
// with one line "Error: ...": every line, an empty one too, gets exactly one
// answer, so that a client can wait for it.
//
//   orvane-perft --start-fen VARIANT
//
// prints the start FEN of a variant, so that scripts need no copy of the
// start positions.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/legal.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/notation.h"
#include "chess/perft.h"
#include "chess/variants.h"
#include "rules/rulesquery.h"

namespace {

// Deeper than anyone will wait for.
constexpr int MaxDepth = PerftMaxDepth;

std::vector<std::string> SplitBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') i++;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

struct TRequest {
  std::string Variant = "chess";
  std::string Fen = "startpos";
  std::string Moves;
  int Depth = 0;
  bool Divide = false;
};

// Answers one request: divide lines (when asked) and the node count on out.
// Returns an error message, empty on success.
std::string Run(const TRequest& request, TPerftBuffers& buffers, std::string& out, std::uint64_t& nodes) {
  if (request.Depth < 0 || request.Depth > MaxDepth)
    return "DEPTH must be a number from 0 to " + std::to_string(MaxDepth);
  const TVariant* known = FindVariant(request.Variant);
  if (known == nullptr) return "unknown variant '" + request.Variant + "'";
  const std::string variant(known->Name);
  TPosition pos{};
  std::string error;
  if (request.Fen == "startpos") {
    LoadFEN(pos, StartFEN(variant));
  } else if (!AcceptFEN(request.Fen, pos, error)) {
    return "bad FEN: " + error;
  }
  for (const std::string& move : SplitBlanks(request.Moves)) {
    // Only legal moves are played, so that a typo cannot silently count the
    // tree of an impossible position.
    // "0000" passes, as in a position line.
    if (!(move == "0000" ? PlayNullMove(pos) : PlayMove(pos, move, variant))) return "illegal move " + move;
  }

  nodes = 0;
  if (request.Depth == 0 || !request.Divide) {
    nodes = Perft(pos, request.Depth, buffers);
  } else {
    for (const TDivideLine& line : PerftDivide(pos, request.Depth, buffers)) {
      nodes += line.Nodes;
      out += OutputMove(pos, line.Move, variant) + ": " + std::to_string(line.Nodes) + "\n";
    }
    out += "\n";
  }
  out += "Nodes searched: " + std::to_string(nodes) + "\n";
  return "";
}

bool ParseDepth(const std::string& text, int& depth) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > MaxDepth) return false;
  depth = static_cast<int>(value);
  return true;
}

int Batch(TPerftBuffers& buffers) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t semi; (semi = line.find(';', start)) != std::string::npos; start = semi + 1)
      fields.push_back(line.substr(start, semi - start));
    fields.push_back(line.substr(start));
    std::string out;
    std::string error;
    std::uint64_t nodes = 0;
    TRequest request;
    request.Divide = true;
    if (line.empty()) {
      error = "empty request";
    } else if (fields.size() != 4) {
      error = "expected VARIANT;DEPTH;FEN;MOVES";
    } else if (!ParseDepth(fields[1], request.Depth)) {
      error = "DEPTH must be a number from 0 to " + std::to_string(MaxDepth);
    } else {
      request.Variant = fields[0];
      request.Fen = fields[2];
      request.Moves = fields[3];
      error = Run(request, buffers, out, nodes);
    }
    if (!error.empty()) out = "Error: " + error + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }
  return 0;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: orvane-perft [--variant NAME] [--divide] [--moves \"M1 M2 ...\"] DEPTH startpos|FEN\n"
               "       orvane-perft --batch    (lines VARIANT;DEPTH;FEN;MOVES on standard input)\n"
               "       orvane-perft --start-fen NAME    (prints the start FEN of the variant)\n"
               "  NAME: chess (default), fischerandom (alias chess960), capablanca, caparandom, gothic\n");
  std::exit(2);
}

// Prints the start FEN of a variant; an unknown name is an error.
int PrintStartFen(std::string_view name) {
  const TVariant* variant = FindVariant(name);
  if (variant == nullptr) {
    std::fprintf(stderr, "orvane-perft: unknown variant '%.*s'\n", static_cast<int>(name.size()), name.data());
    return 2;
  }
  std::printf("%.*s\n", static_cast<int>(variant->StartFEN.size()), variant->StartFEN.data());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TPerftBuffers buffers;
  TRequest request;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; i++) {
    const std::string_view arg = argv[i];
    if (arg == "--variant" && i + 1 < argc) {
      request.Variant = argv[++i];
    } else if (arg == "--moves" && i + 1 < argc) {
      request.Moves = argv[++i];
    } else if (arg == "--divide") {
      request.Divide = true;
    } else if (arg == "--start-fen" && argc == 3) {
      return PrintStartFen(argv[2]);
    } else if (arg == "--batch" && argc == 2) {
      return Batch(buffers);
    } else if (arg.starts_with("--") || arg == "-h") {
      Usage();
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 2) Usage();
  if (!ParseDepth(positional[0], request.Depth)) {
    std::fprintf(stderr, "orvane-perft: DEPTH must be a number from 0 to %d\n", MaxDepth);
    return 2;
  }
  request.Fen = positional[1];

  std::string out;
  std::uint64_t nodes = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::string error = Run(request, buffers, out, nodes);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!error.empty()) {
    std::fprintf(stderr, "orvane-perft: %s\n", error.c_str());
    return 2;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "Time: %.3f s\nNodes/second: %.0f\n", seconds,
               seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0);
  return 0;
}
