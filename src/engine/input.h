// Command lines from a descriptor. A line ends at LF, CR or CRLF; the
// terminator is not part of it. A last line without terminator still counts.
#pragma once

#include <string>

class TLineReader {
 public:
  explicit TLineReader(int fd) : Descriptor(fd) {}
  // The next line; false at the end of input (or when reading fails).
  bool ReadLine(std::string& line);

 private:
  bool TakeBufferedLine(std::string& line);  // true when a whole line was completed
  bool Fill();                               // false when nothing more can be read

  int Descriptor;
  char Buffer[65536];
  std::size_t Begin = 0;
  std::size_t End = 0;
  std::string Partial;        // the line being read
  bool Started = false;       // Partial belongs to a line (possibly empty so far)
  bool SkipLineFeed = false;  // the last line ended with CR; an LF right after belongs to it
  bool Ended = false;
};
