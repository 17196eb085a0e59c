// The diagnostic log. The shipped programs discard every entry; tests install
// a sink to capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What an entry is, for a sink that sorts or filters them: Note for lines read
// and written, notes and caught errors; Trace for the working of the move
// choice and the thinking thread (boards, move lists, evaluations, timings).
enum class TLogTag : bool { Note = false, Trace = true };

void LogAppend(std::string_view text, TLogTag tag);
void LogAppendLines(const std::vector<std::string>& lines, std::string_view prefix, TLogTag tag);

// True while a sink is installed: lets hot paths skip formatting notes nobody reads.
bool LogEnabled();

// Receives one entry at a time (each line of LogAppendLines is one entry, prefixed).
// Calls are serialised. Pass nullptr to go back to discarding.
using TLogSink = std::function<void(std::string_view text, TLogTag tag)>;
void SetLogSink(TLogSink sink);
