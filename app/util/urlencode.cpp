// UrlEncode over the 21 reserved characters and the bytes outside 33..122, and its reverse.
#include "app/util/urlencode.h"

#include <cstring>

// Encoding and decoding each walk the text once, byte by byte; as "%" is itself reserved, decoding
// an encoded text gives the original back.
std::string UrlEncode(const char* text) {
  static const char kReserved[] = "\"`<>%\\^[]+$,@:;/!#?=&";
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (!text) return out;
  // Unsigned, so bytes from 128 up test as above 122 and index kHex correctly: 0xB0 becomes "%B0".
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

std::string UrlDecode(const std::string& text) {
  auto hex = [](char ch) {
    return ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
         : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied unchanged; "%41" gives 4
    // * 16 + 1 = 65, "A".
    const int hi = text[i] == '%' && i + 2 < text.size() ? hex(text[i + 1]) : -1;
    const int lo = hi >= 0 ? hex(text[i + 2]) : -1;
    if (hi >= 0 && lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
