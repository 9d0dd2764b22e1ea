// Code-page conversion through iconv (UTF-7 by a codec of its own) and the simplified/traditional
// mapping through OpenCC.
#include "platform/sys/codepage.h"

#include <iconv.h>
#include <opencc/opencc.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* DecodeName(UINT cp) {
  switch (cp) {
    case CP_UTF8: return "UTF-8";
    case CP_GB: return "GB18030";  // superset of GBK: reads every literal of ours
    case CP_ACP: case CP_OEMCP: case CP_BIG5: return "CP950";
    default: return nullptr;
  }
}

const char* EncodeName(UINT cp) {
  switch (cp) {
    case CP_UTF8: return "UTF-8";
    case CP_GB: return "CP936";
    case CP_ACP: case CP_OEMCP: case CP_BIG5: return "CP950";
    default: return nullptr;
  }
}

// One converter per direction and code page per thread: opening iconv is dear, conversions are many.
struct Converter {
  std::string from, to;
  iconv_t cd;
};

// Closes a thread's converters when the thread ends.
struct ConverterCache {
  std::vector<Converter> list;
  ~ConverterCache() {
    for (auto& c : list) iconv_close(c.cd);
  }
};

iconv_t GetConverter(const char* from, const char* to) {
  thread_local ConverterCache holder;
  auto& cache = holder.list;
  for (auto& c : cache)
    if (c.from == from && c.to == to) {
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
      return c.cd;
    }
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return cd;
  cache.push_back({from, to, cd});
  return cd;
}

// ---- UTF-7: direct characters, and base64 runs of UTF-16 units between '+' and an optional '-'.

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

void DecodeUtf7(const char* src, size_t n, char16_t bad, std::u16string& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(src);
  for (size_t i = 0; i < n;) {
    if (p[i] >= 0x80) {
      out.push_back(bad);
      ++i;
    } else if (p[i] != '+') {
      out.push_back(p[i++]);
    } else if (i + 1 < n && p[i + 1] == '-') {
      out.push_back(u'+');
      i += 2;
    } else {
      // Bits gather until they make a unit; what is left at the run's end is padding.
      uint32_t bits = 0;
      int count = 0;
      for (++i; i < n && Base64Value(p[i]) >= 0; ++i) {
        bits = (bits << 6) | static_cast<uint32_t>(Base64Value(p[i]));
        count += 6;
        if (count >= 16) {
          count -= 16;
          out.push_back(static_cast<char16_t>(bits >> count));
          bits &= (1u << count) - 1;
        }
      }
      if (i < n && p[i] == '-') ++i;   // the run's end mark is absorbed
    }
  }
}

// Written as themselves: letters, digits, white space and the punctuation that needs no shift
// ('+' is written "+-"; '\\' and '~' go into base64 runs).
bool DirectInUtf7(char16_t c) {
  if (c >= 0x80) return false;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != 0 && std::strchr(" \t\r\n'(),-./:?!\"#$%&*;<=>@[]^_`{|}", static_cast<char>(c));
}

void EncodeUtf7(const char16_t* src, size_t n, std::string& out) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.clear();
  for (size_t i = 0; i < n;) {
    if (src[i] == u'+') {
      out += "+-";
      ++i;
    } else if (DirectInUtf7(src[i])) {
      out.push_back(static_cast<char>(src[i++]));
    } else {
      out.push_back('+');
      uint32_t bits = 0;
      int count = 0;
      for (; i < n && src[i] != u'+' && !DirectInUtf7(src[i]); ++i) {
        bits = (bits << 16) | src[i];
        count += 16;
        while (count >= 6) {
          count -= 6;
          out.push_back(kDigits[(bits >> count) & 63]);
        }
        bits &= (1u << count) - 1;
      }
      if (count > 0) out.push_back(kDigits[(bits << (6 - count)) & 63]);
      // The end mark where the next character would read as base64 (or is '-'), and at the end.
      if (i == n || Base64Value(static_cast<unsigned char>(src[i])) >= 0 || src[i] == u'-')
        out.push_back('-');
    }
  }
}

bool IsAscii(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

// Bytes in `cp` to UTF-16; an undecodable byte becomes `bad` and is skipped.
bool Decode(const char* src, size_t n, UINT cp, char16_t bad, std::u16string& out) {
  out.clear();
  if (cp == CP_UTF7) {
    DecodeUtf7(src, n, bad, out);
    return true;
  }
  if (IsAscii(src, n)) {
    out.assign(src, src + n);
    return true;
  }
  const char* name = DecodeName(cp);
  if (!name) return false;
  iconv_t cd = GetConverter(name, "UTF-16LE");
  if (cd == (iconv_t)-1) return false;
  out.resize(n * 2 + 4);
  char* in = const_cast<char*>(src);
  size_t inLeft = n;
  char* outp = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * 2;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outp, &outLeft) != (size_t)-1) break;
    if (errno == E2BIG) {
      size_t used = out.size() * 2 - outLeft;
      out.resize(out.size() * 2);
      outp = reinterpret_cast<char*>(out.data()) + used;
      outLeft = out.size() * 2 - used;
      continue;
    }
    // EILSEQ or a truncated sequence at the end: replace one byte and go on.
    if (outLeft < 2) {
      size_t used = out.size() * 2 - outLeft;
      out.resize(out.size() * 2);
      outp = reinterpret_cast<char*>(out.data()) + used;
      outLeft = out.size() * 2 - used;
    }
    std::memcpy(outp, &bad, 2);
    outp += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize((out.size() * 2 - outLeft) / 2);
  return true;
}

// UTF-16 to bytes in `cp`; a character the code page lacks becomes `bad`.
bool Encode(const char16_t* src, size_t n, UINT cp, const char* bad, std::string& out, bool* usedBad) {
  out.clear();
  if (cp == CP_UTF7) {   // every UTF-16 unit has a form
    EncodeUtf7(src, n, out);
    return true;
  }
  bool ascii = true;
  for (size_t i = 0; i < n; ++i)
    if (src[i] >= 0x80) { ascii = false; break; }
  if (ascii) {
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(src[i]);
    return true;
  }
  const char* name = EncodeName(cp);
  if (!name) return false;
  iconv_t cd = GetConverter("UTF-16LE", name);
  if (cd == (iconv_t)-1) return false;
  size_t badLen = std::strlen(bad);
  out.resize(n * 4 + 8);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src));
  size_t inLeft = n * 2;
  char* outp = out.data();
  size_t outLeft = out.size();
  auto grow = [&] {
    size_t used = out.size() - outLeft;
    out.resize(out.size() * 2);
    outp = out.data() + used;
    outLeft = out.size() - used;
  };
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outp, &outLeft) != (size_t)-1) break;
    if (errno == E2BIG) { grow(); continue; }
    while (outLeft < badLen) grow();
    std::memcpy(outp, bad, badLen);
    outp += badLen;
    outLeft -= badLen;
    if (usedBad) *usedBad = true;
    char16_t unit;
    std::memcpy(&unit, in, 2);
    size_t skip = (unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4) ? 4 : 2;
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - outLeft);
  return true;
}

// Copies `data` into the caller's buffer with the platform's size rules.
template <typename T>
int Deliver(const T* data, size_t len, bool withTerminator, T* dst, int dstLen) {
  size_t need = len + (withTerminator ? 1 : 0);
  if (dstLen == 0) return static_cast<int>(need);
  if (!dst || static_cast<size_t>(dstLen) < need) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, data, len * sizeof(T));
  if (withTerminator) dst[len] = 0;
  return static_cast<int>(need);
}

size_t WLen(const char16_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

std::mutex g_openccLock;

// The traditional forms of the Taiwan standard: those are the ones Big5 holds (為, 裡, 著, where
// the general table gives 爲, 裏, 着, which Big5 lacks).
constexpr const char* kToTraditional = "s2tw.json";

// Runs one OpenCC configuration over UTF-8 text.
bool OpenccConvert(const char* config, const std::string& in, std::string& out) {
  std::lock_guard<std::mutex> lock(g_openccLock);
  static opencc_t s2t = (opencc_t)-1, t2s = (opencc_t)-1;
  opencc_t& od = std::strcmp(config, kToTraditional) == 0 ? s2t : t2s;
  if (od == (opencc_t)-1) od = opencc_open(config);
  if (od == (opencc_t)-1) return false;
  char* r = opencc_convert_utf8(od, in.data(), in.size());
  if (!r) return false;
  out = r;
  opencc_convert_utf8_free(r);
  return true;
}

// Maps one double-byte character through the simplified/traditional mapping, as the platform's
// locale call does character by character. Each character is asked of OpenCC once; the answer is
// kept in a table of 0x10000 | mapped code (0: not asked yet).
struct CharMapTable {
  std::atomic<uint32_t> entry[65536];
};

uint16_t MapDoubleByte(UINT cp, const char* config, CharMapTable& table, uint16_t code) {
  uint32_t e = table.entry[code].load(std::memory_order_relaxed);
  if (e) return static_cast<uint16_t>(e);
  uint16_t mapped = code;
  char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
  std::u16string w;
  if (Decode(bytes, 2, cp, u'\xFFFD', w) && w.size() == 1 && w[0] != u'\xFFFD') {
    std::string utf8, conv;
    Encode(w.data(), w.size(), CP_UTF8, "?", utf8, nullptr);
    if (OpenccConvert(config, utf8, conv)) {
      std::u16string cw;
      Decode(conv.data(), conv.size(), CP_UTF8, u'\xFFFD', cw);
      std::string back;
      bool bad = false;
      if (cw.size() == 1 && Encode(cw.data(), 1, cp, "?", back, &bad) && !bad && back.size() == 2)
        mapped = static_cast<uint16_t>((static_cast<unsigned char>(back[0]) << 8) |
                                       static_cast<unsigned char>(back[1]));
    }
  }
  table.entry[code].store(0x10000u | mapped, std::memory_order_relaxed);
  return mapped;
}

// The mapping of a whole GB (or Big5) text, character by character.
std::string MapChineseText(const char* src, size_t n, UINT cp, bool toTraditional) {
  static CharMapTable tables[4];
  CharMapTable& table = tables[(cp == CP_BIG5 ? 2 : 0) + (toTraditional ? 0 : 1)];
  const char* config = toTraditional ? kToTraditional : "t2s.json";
  std::string out;
  out.reserve(n);
  const auto* p = reinterpret_cast<const unsigned char*>(src);
  for (size_t i = 0; i < n;) {
    unsigned char lead = p[i];
    if (lead < 0x81 || lead == 0xFF || i + 1 >= n) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    unsigned char trail = p[i + 1];
    if (cp == CP_GB && trail >= 0x30 && trail <= 0x39) {  // a four-byte GB18030 character
      size_t len = i + 4 <= n ? 4 : n - i;
      out.append(src + i, len);
      i += len;
      continue;
    }
    bool valid = cp == CP_BIG5 ? ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE))
                               : (trail >= 0x40 && trail <= 0xFE && trail != 0x7F);
    if (!valid) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    uint16_t m = MapDoubleByte(cp, config, table, static_cast<uint16_t>((lead << 8) | trail));
    out.push_back(static_cast<char>(m >> 8));
    out.push_back(static_cast<char>(m & 0xff));
    i += 2;
  }
  return out;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcLen, LPWSTR dst, int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool term = srcLen == -1;
  size_t n = term ? std::strlen(src) : static_cast<size_t>(srcLen);
  std::u16string w;
  if (!Decode(src, n, codePage, u'?', w)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Deliver<char16_t>(w.data(), w.size(), term, dst, dstLen);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefault) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool term = srcLen == -1;
  size_t n = term ? WLen(src) : static_cast<size_t>(srcLen);
  std::string s;
  bool used = false;
  if (!Encode(src, n, codePage, defaultChar && *defaultChar ? defaultChar : "?", s, &used)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  return Deliver<char>(s.data(), s.size(), term, dst, dstLen);
}

int LCMapStringA(LCID locale, DWORD flags, LPCSTR src, int srcLen, LPSTR dst, int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT cp = (locale & 0x3ff) == 0x04 && (locale & 0xfc00) == 0x0400 ? CP_BIG5 : CP_GB;
  const char* config;
  if (flags & LCMAP_TRADITIONAL_CHINESE) config = kToTraditional;
  else if (flags & LCMAP_SIMPLIFIED_CHINESE) config = "t2s.json";
  else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool term = srcLen == -1;
  size_t n = term ? std::strlen(src) : static_cast<size_t>(srcLen);
  std::string mapped;
  if (IsAscii(src, n)) mapped.assign(src, n);
  else mapped = MapChineseText(src, n, cp, config == kToTraditional);
  return Deliver<char>(mapped.data(), mapped.size(), term, dst, dstLen);
}

std::u16string QelToUtf16(std::string_view text, UINT codePage) {
  std::u16string w;
  Decode(text.data(), text.size(), codePage, u'\xFFFD', w);
  return w;
}

std::string QelFromUtf16(std::u16string_view text, UINT codePage) {
  std::string s;
  Encode(text.data(), text.size(), codePage, "?", s, nullptr);
  return s;
}

std::string QelToUtf8(std::string_view text, UINT codePage) {
  if (codePage == CP_UTF8 || IsAscii(text.data(), text.size())) return std::string(text);
  std::u16string w = QelToUtf16(text, codePage);
  return QelFromUtf16(w, CP_UTF8);
}

std::string QelFromUtf8(std::string_view utf8, UINT codePage) {
  if (codePage == CP_UTF8 || IsAscii(utf8.data(), utf8.size())) return std::string(utf8);
  std::u16string w;
  Decode(utf8.data(), utf8.size(), CP_UTF8, u'\xFFFD', w);
  return QelFromUtf16(w, codePage);
}
