// The diagnostic log. The shipped programs discard every entry; tests install
// a sink to capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

void LogAppend(std::string_view text, bool tag);
void LogAppendLines(const std::vector<std::string>& lines, std::string_view prefix, bool tag);

// True while a sink is installed: lets hot paths skip formatting notes nobody reads.
bool LogEnabled();

// Receives one entry at a time (each line of LogAppendLines is one entry, prefixed).
// Calls are serialised. Pass nullptr to go back to discarding.
using TLogSink = std::function<void(std::string_view text, bool tag)>;
void SetLogSink(TLogSink sink);
