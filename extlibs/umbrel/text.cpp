// Umbrel text routines: trimming, field splitting and parsing, file-name test.
// Every scan steps over GB double-byte characters whole, so a trail byte is never a separator.
#include <cstring>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/cstring.h"

namespace {

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the character at p (1 or 2; a lead byte before the end counts as one).
size_t CharLen(const unsigned char* p) { return (QelIsLeadByte(p[0]) && p[1] != 0) ? 2 : 1; }

// Trim in place; `fullWidth` also removes the GB ideographic space A1 A1.
char* Trim(char* text, bool fullWidth) {
  if (!text) return text;
  auto* s = reinterpret_cast<unsigned char*>(text);
  unsigned char* p = s;
  for (;;) {
    if (IsBlank(*p)) {
      ++p;
      continue;
    }
    if (fullWidth && p[0] == 0xA1 && p[1] == 0xA1) {
      p += 2;
      continue;
    }
    break;
  }
  // The end of the last character that is not a blank, found walking forward on boundaries.
  unsigned char* keep = p;
  for (unsigned char* q = p; *q;) {
    size_t n = CharLen(q);
    bool blank = (n == 1 && IsBlank(*q)) || (fullWidth && n == 2 && q[0] == 0xA1 && q[1] == 0xA1);
    q += n;
    if (!blank) keep = q;
  }
  size_t len = static_cast<size_t>(keep - p);
  if (p != s) std::memmove(s, p, len);
  s[len] = 0;
  return text;
}

bool IsSeparator(unsigned char c, const char* separators) {
  return c != 0 && std::strchr(separators, c) != nullptr;
}

}  // namespace

char* AllTrim(char* text) { return Trim(text, false); }

char* AllTrimEx(char* text) { return Trim(text, true); }

void TrimString(CString& text) { text.Trim(); }

int GetCmdLine(char* line, char** fields, int maxFields, const char* separators) {
  if (!fields || maxFields <= 0) return 0;
  for (int i = 0; i < maxFields; ++i) fields[i] = nullptr;
  if (!line || !*line) return 0;
  if (!separators) separators = "";
  auto* p = reinterpret_cast<unsigned char*>(line);
  int count = 0;
  fields[count++] = line;
  while (*p) {
    if (IsSeparator(*p, separators)) {
      *p++ = 0;
      if (count == maxFields) break;  // the last field ends at the next separator
      fields[count++] = reinterpret_cast<char*>(p);
      continue;
    }
    p += CharLen(p);
  }
  return count;
}

namespace {

// Start and length of field n (from 1), or false when the text has fewer fields.
bool FindField(const char* text, const char* separator, int n, const char** start, size_t* len) {
  if (!text || n < 1) return false;
  if (!separator) separator = "";
  auto* p = reinterpret_cast<const unsigned char*>(text);
  int field = 1;
  const unsigned char* begin = p;
  while (*p) {
    if (IsSeparator(*p, separator)) {
      if (field == n) break;
      ++field;
      begin = ++p;
      continue;
    }
    p += CharLen(p);
  }
  if (field != n) return false;
  *start = reinterpret_cast<const char*>(begin);
  *len = static_cast<size_t>(p - begin);
  return true;
}

}  // namespace

BOOL ParseMessageStr(const char* text, char* out, const char* separator, int n) {
  if (!out) return FALSE;
  const char* start;
  size_t len;
  if (!FindField(text, separator, n, &start, &len)) {
    out[0] = 0;
    return FALSE;
  }
  std::memmove(out, start, len);
  out[len] = 0;
  return TRUE;
}

BOOL ParseMessageStr(const char* text, char* out, int outSize, const char* separator, int n) {
  if (!out || outSize <= 0) return FALSE;
  const char* start;
  size_t len;
  if (!FindField(text, separator, n, &start, &len)) {
    out[0] = 0;
    return FALSE;
  }
  if (len > static_cast<size_t>(outSize - 1)) {
    len = static_cast<size_t>(outSize - 1);
    // Do not keep half of a double-byte character at the cut.
    size_t whole = 0;
    auto* s = reinterpret_cast<const unsigned char*>(start);
    while (whole < len) {
      size_t c = CharLen(s + whole);
      if (whole + c > len) break;
      whole += c;
    }
    len = whole;
  }
  std::memmove(out, start, len);
  out[len] = 0;
  return TRUE;
}

BOOL IsValidFileName(const char* text) {
  if (!text || !*text) return FALSE;
  if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0) return FALSE;
  auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t length = 0;
  unsigned char last = 0;
  while (*p) {
    size_t n = CharLen(p);
    if (n == 1) {
      if (*p < 0x20 || *p == 0x7F || std::strchr("\\/:*?\"<>|", *p)) return FALSE;
    } else if (p[1] < 0x40) {
      return FALSE;  // not a valid GB trail byte
    }
    last = n == 1 ? *p : 0;
    p += n;
    length += n;
  }
  if (last == '.' || last == ' ') return FALSE;
  return length < MAX_PATH ? TRUE : FALSE;
}
