// GB text cut on character boundaries.
#include "app/util/gbtext.h"
#include "platform/sys/cstring.h"

#include <cctype>
#include <cstring>

size_t WholeCharBytes(const char* text, size_t limit) {
  if (!text) return 0;
  size_t i = 0;
  auto* s = reinterpret_cast<const unsigned char*>(text);
  while (i < limit && s[i]) {
    size_t c = (QelIsLeadByte(s[i]) && s[i + 1]) ? 2 : 1;
    if (i + c > limit) break;
    i += c;
  }
  return i;
}

const char* FindGbChar(const char* text, size_t limit, char ch) {
  if (!text) return nullptr;
  auto* s = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < limit && s[i];) {
    if (QelIsLeadByte(s[i]) && i + 1 < limit && s[i + 1]) {
      i += 2;
      continue;
    }
    if (text[i] == ch) return text + i;
    ++i;
  }
  return nullptr;
}

std::string TrimBlanks(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
}

void CopyText(char* dst, size_t width, const char* src) {
  if (!dst || width == 0) return;
  if (!src) src = "";
  size_t n = WholeCharBytes(src, width - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

int GbCaseCompare(const char* a, const char* b) {
  auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  while (*x || *y) {
    if (QelIsLeadByte(*x) && x[1]) {
      if (x[0] != y[0]) return x[0] < y[0] ? -1 : 1;
      if (x[1] != y[1]) return x[1] < y[1] ? -1 : 1;
      x += 2, y += 2;
      continue;
    }
    const int cx = std::tolower(*x), cy = std::tolower(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    ++x, ++y;
  }
  return 0;
}
