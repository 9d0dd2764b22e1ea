// The support library's text helpers.
#include "addin/support/textutil.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/codepage.h"

// Formats, trims, splits, matches and converts text in buffers that the caller owns. The two
// script conversions share a path: MapScript changes the characters while the text is in GBK, the
// code page change goes through UTF-16, and Deliver applies the size and termination rules.
// ConvertScript picks the direction and runs one of them in place.
int FormatBounded(char* buffer, int size, const char* format, ...) {
  if (!buffer || size < 1) return 0;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, (size_t)size, format ? format : "", args);
  va_end(args);
  buffer[size - 1] = 0;
  if (n < 0) {
    buffer[0] = 0;
    return 0;
  }
  // With size 8, a 7-byte result and a 20-byte one both return 7.
  return n >= size - 1 ? size - 1 : n;
}

void TrimSpaces(char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
  size_t lead = 0;
  while (text[lead] == ' ') ++lead;
  // The count includes the terminator: "  ab" has n 4 and lead 2, so 3 bytes move. An all-blank
  // text is already "" here.
  if (lead) std::memmove(text, text + lead, n - lead + 1);
}

void GetDelimitedField(const char* text, char* out, int outSize, int n, char delimiter) {
  if (!out || outSize < 1) return;
  out[0] = 0;
  if (!text || n < 1) return;
  const char* p = text;
  // Steps over n - 1 delimiters: field 3 of "a,b,c" starts after the second comma.
  for (int i = 1; i < n; ++i) {
    p = std::strchr(p, delimiter);
    if (!p) return;
    ++p;
  }
  const char* end = std::strchr(p, delimiter);
  size_t len = end ? (size_t)(end - p) : std::strlen(p);
  if (len > (size_t)outSize - 1) len = (size_t)outSize - 1;
  std::memcpy(out, p, len);
  out[len] = 0;
}

long AtolOrZero(const char* text) { return text ? std::atol(text) : 0; }

int WildcardMatch(const char* text, const char* pattern) {
  if (!pattern || std::strcmp(pattern, "*") == 0) return 1;
  if (!text) text = "";
  const char* star = nullptr;   // the pattern after the latest '*'
  const char* retry = nullptr;  // where the text is retried from
  while (*text) {
    if (*pattern == '*') {
      star = ++pattern;
      retry = text;
      continue;
    }
    if (*pattern && (*pattern == '?' || *pattern == *text)) {
      ++pattern;
      ++text;
      continue;
    }
    // On a mismatch the latest '*' takes in one more byte and matching resumes behind it. For
    // "abcbd" against "a*bd" the first try stops at 'c', and the retry from the second 'b'
    // succeeds.
    if (!star) return 0;
    pattern = star;
    text = ++retry;
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0 ? 1 : 0;
}

namespace {

// The bytes of a converted text into out, by the length rules of the two conversions.
int Deliver(const std::string& s, bool terminated, char* out, int outSize) {
  if (!out || outSize < 1) return 0;
  size_t n = s.size();
  if (terminated) {
    if (n > (size_t)outSize - 1) n = (size_t)outSize - 1;
    std::memcpy(out, s.data(), n);
    out[n] = 0;
    return (int)n;
  }
  // Four bytes into a buffer of 4 leave no room for a zero, so the caller must go by the returned
  // count.
  if (n > (size_t)outSize) n = (size_t)outSize;
  std::memcpy(out, s.data(), n);
  if (n < (size_t)outSize) out[n] = 0;
  return (int)n;
}

std::string MapScript(const char* text, size_t n, LCID locale, DWORD flags) {
  if (n == 0) return std::string();
  int need = LCMapStringA(locale, flags, text, (int)n, nullptr, 0);
  // When mapping fails the text goes on unmapped.
  if (need <= 0) return std::string(text, n);
  std::string out((size_t)need, 0);
  LCMapStringA(locale, flags, text, (int)n, out.data(), need);
  return out;
}

}  // namespace

int GbkToBig5(const char* text, int length, char* out, int outSize) {
  if (!text) return 0;
  bool terminated = length < 0;
  size_t n = terminated ? std::strlen(text) : (size_t)length;
  // Mapping comes before the code page change because Big5 holds traditional characters.
  std::string traditional = MapScript(text, n, LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE);
  std::string big5 = QelFromUtf16(QelToUtf16(traditional, CP_GB), CP_BIG5);
  return Deliver(big5, terminated, out, outSize);
}

int Big5ToGbk(const char* text, int length, char* out, int outSize) {
  if (!text) return 0;
  bool terminated = length < 0;
  size_t n = terminated ? std::strlen(text) : (size_t)length;
  std::string gbk = QelFromUtf16(QelToUtf16(std::string(text, n), CP_BIG5), CP_GB);
  std::string simplified = MapScript(gbk.data(), gbk.size(), 0x0804, LCMAP_SIMPLIFIED_CHINESE);
  return Deliver(simplified, terminated, out, outSize);
}

void ConvertScript(char* text, size_t size, unsigned textCodePage, unsigned displayCodePage,
                   bool load) {
  if (!text || size == 0) return;
  bool toBig5;
  // GBK text on a Big5 display becomes Big5 on load and GBK again on save; the next case is the
  // mirror image.
  if (textCodePage == 936 && displayCodePage == 950) toBig5 = load;
  else if (textCodePage == 950 && displayCodePage == 936) toBig5 = !load;
  else return;
  // The converters read their source while filling the output, so an in-place conversion needs a
  // copy.
  std::string scratch(text, strnlen(text, size));
  if (toBig5) GbkToBig5(scratch.c_str(), -1, text, (int)size);
  else Big5ToGbk(scratch.c_str(), -1, text, (int)size);
}
