// Line, field and text helpers of the base-data readers.
#include "datastore/basedata/textlines.h"

#include <cstdio>
#include <cstring>

#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"

// Turns base-data text into bounded lines and fields. ReadTextLines loads a whole file and hands
// its bytes to SplitTextLines; TextField then takes numbered fields out of a line. Both line
// functions clear the caller's vector first, so a failed open leaves it empty.
void SplitTextLines(const char* data, size_t len, size_t maxChars,
                    std::vector<std::string>& lines) {
  lines.clear();
  size_t at = 0;
  while (at < len) {
    const void* nl = std::memchr(data + at, '\n', len - at);
    size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) : len;
    size_t stop = end;
    while (stop > at && (data[stop - 1] == '\r' || data[stop - 1] == '\0')) --stop;
    std::string line(data + at, stop - at);
    line.resize(std::strlen(line.c_str()));   // a NUL inside ends the line's text
    if (line.size() > maxChars) line.resize(WholeCharBytes(line.c_str(), maxChars));
    lines.push_back(std::move(line));
    // Steps over the newline. After a last line without one this passes len and ends the loop, and
    // "a\n" gives one line with no empty line behind it.
    at = end + 1;
  }
}

BOOL ReadTextLines(const char* path, size_t maxChars, std::vector<std::string>& lines) {
  lines.clear();
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return FALSE;
  std::string bytes;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
  std::fclose(f);
  SplitTextLines(bytes.data(), bytes.size(), maxChars, lines);
  return TRUE;
}

const char* TextField(const char* line, int n, const char* separators, char* out, size_t size) {
  if (!out || size == 0) return "";
  if (!ParseMessageStr(line, out, static_cast<int>(size), separators, n)) out[0] = 0;
  return out;
}
