// The coach's questions as the Worker and orvane-review --moves ask them:
// whatever move text the rules accept, the review judges those same moves.
#include "coach/request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The rules take moves in either case (as GUIs and people type them); the
// review once parsed them a second time in lower case only and judged
// garbage (or stopped) on "E2E4".
TEST(ReviewAnswer, JudgesTheMovesTheRulesAccept) {
  const std::vector<std::string> upper{"E2E4", "E7E5", "G1F3"};
  const std::vector<std::string> lower{"e2e4", "e7e5", "g1f3"};
  const std::string answer = ReviewAnswer("chess", "startpos", upper);
  EXPECT_NE(answer.find(R"("ok":true)"), std::string::npos) << answer;
  EXPECT_NE(answer.find(R"("san":"Nf3")"), std::string::npos) << answer;
  EXPECT_EQ(answer, ReviewAnswer("chess", "startpos", lower));
}
