// UrlEncode over the 21 reserved characters and the bytes outside 33..122.
#include "app/util/urlencode.h"

#include <cstring>

std::string UrlEncode(const char* text) {
  static const char kReserved[] = "\"`<>%\\^[]+$,@:;/!#?=&";
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (!text) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char c = *p;
    if (c < 33 || c > 122 || std::strchr(kReserved, c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += (char)c;
    }
  }
  return out;
}
