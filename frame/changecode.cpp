// The "Command=ChangeCode" data block of other programs (see framewndproc.h).
#include <algorithm>
#include <cstring>

#include "frame/framewndproc.h"

int ParseChangeCodeBlock(const void* data, size_t length, char code[7]) {
  code[0] = 0;
  static const char kCommand[] = "Command=ChangeCode";
  if (!data || length <= 40 || std::memcmp(static_cast<const char*>(data) + 7, kCommand, 18) != 0)
    return 0;
  // Only the first 98 bytes are read, never beyond the block.
  char text[200] = {};
  std::memcpy(text, data, std::min<size_t>(length, 98));
  const char* key = std::strstr(text, "CodeList=");
  if (!key) return 1;
  const char* c = key + 9;
  if (*c && !(*c >= '0' && *c <= '9')) ++c;
  size_t n = 0;
  while (n < 6 && c[n]) {
    code[n] = c[n];
    ++n;
  }
  code[n] = 0;
  return 1;
}
