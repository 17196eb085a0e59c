/*
 * Checks that appended log text is dropped while no LogCapture exists, that a scoped capture
 * records texts and tags with each line given the prefix, and that Format follows printf.
 */
#include "log/log.h"

#include <gtest/gtest.h>

#include "log/format.h"
#include "support/log_capture.h"

TEST(Log, DiscardsWithoutSinkAndCapturesWithOne) {
  EXPECT_FALSE(LogEnabled());
  LogAppend("nobody listens", TLogTag::Note);
  {
    LogCapture capture;
    LogAppend("one", TLogTag::Trace);
    LogAppendLines({"a", "b"}, " <- ", TLogTag::Note);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"one", " <- a", " <- b"}));
    EXPECT_EQ(capture.Entries()[0].Tag, TLogTag::Trace);
  }
  // Leaving the capture's scope takes the sink away again.
  EXPECT_FALSE(LogEnabled());
}

TEST(Format, PrintfStyle) {
  EXPECT_EQ(Format("%-5s|%.2d|%.2d", "e2e4", 4, -5), "e2e4 |04|-05");
  EXPECT_EQ(Format("%s", ""), "");
}
