// Display text conversion through the platform's character mapping and code pages, with the one
// shared result buffer that every shown text passes.
#include "app/util/tradstr.h"

#include <cstring>
#include <string>

#include "platform/sys/codepage.h"
#include "platform/sys/profile.h"
#include "platform/sys/cstring.h"

namespace {

char g_tradBuf[kTradBufSize];
WCHAR g_tradWork[kTradBufSize];

bool MeasureInput(char* out, const char* in, size_t& len) {
  len = in ? std::strlen(in) : 0;
  if (len >= 1 && len <= static_cast<size_t>(kTradMaxInput)) return true;
  out[0] = 0;
  return false;
}

// Maps the characters of `in` into `out` within the code page of the locale; the mapped length,
// or 0 (out untouched) when the mapping gives nothing or would not fit.
int MapChars(char* out, const char* in, int len, LCID locale, DWORD flag) {
  int mapped = LCMapStringA(locale, flag, in, len, nullptr, 0);
  if (mapped <= 0 || mapped >= kTradBufSize) return 0;
  mapped = LCMapStringA(locale, flag, in, len, out, mapped + 1);
  if (mapped <= 0) return 0;
  out[mapped] = 0;
  return mapped;
}

// Re-encodes `len` bytes of `in` from one code page into `out` through the work buffer; "?" for
// what the target cannot hold. Returns the bytes written; out is always terminated.
int Recode(char* out, const char* in, int len, WCHAR* work, UINT fromCp, UINT toCp) {
  int wide = MultiByteToWideChar(fromCp, 0, in, len, work, kTradBufSize - 1);
  int bytes = wide > 0 ? WideCharToMultiByte(toCp, 0, work, wide, out, kTradBufSize - 1, "?",
                                             nullptr)
                       : 0;
  if (bytes < 0) bytes = 0;
  out[bytes] = 0;
  return bytes;
}

// GB text into Big5 through the platform's display form (a character Big5 lacks takes its
// compatibility spelling where it has one, else "?"), cut on a character boundary to the buffer.
int GbTextToBig5(char* out, const char* in, int len, WCHAR* work) {
  int wide = MultiByteToWideChar(CP_GB, 0, in, len, work, kTradBufSize - 1);
  if (wide <= 0) {
    out[0] = 0;
    return 0;
  }
  const std::string shown = QelUtf16ToDisplay(std::u16string_view(work, static_cast<size_t>(wide)));
  size_t n = 0;
  while (n < shown.size()) {
    const size_t step = QelIsLeadByte(static_cast<unsigned char>(shown[n])) ? 2 : 1;
    if (n + step > static_cast<size_t>(kTradBufSize - 1) || n + step > shown.size()) break;
    n += step;
  }
  std::memcpy(out, shown.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

int GbToBig5(char* out, const char* gb, WCHAR* work) {
  size_t len;
  if (!MeasureInput(out, gb, len)) return 0;
  // GB holds the traditional characters too: map first, then leave the code page.
  int mapped = MapChars(out, gb, static_cast<int>(len), LANG_CHINESE_PRC_STROKE,
                        LCMAP_TRADITIONAL_CHINESE);
  if (mapped == 0) return 0;
  return GbTextToBig5(out, out, mapped, work);
}

int Big5ToGb(char* out, const char* big5, WCHAR* work) {
  size_t len;
  if (!MeasureInput(out, big5, len)) return 0;
  // Big5 lacks most simplified characters: enter GB first, then map there, so that none of
  // them is lost to "?".
  int bytes = Recode(out, big5, static_cast<int>(len), work, CP_BIG5, CP_GB);
  if (bytes == 0) return 0;
  std::string traditional(out, static_cast<size_t>(bytes));
  int mapped = MapChars(out, traditional.c_str(), bytes, LANG_CHINESE_PRC_STROKE,
                        LCMAP_SIMPLIFIED_CHINESE);
  if (mapped == 0) out[0] = 0;
  return mapped;
}

char* ToTradStr(const char* gb) {
  // A failed mapping leaves the core's buffer as it was; the shared result must not show the
  // previous text then.
  if (GbToBig5(g_tradBuf, gb, g_tradWork) == 0) g_tradBuf[0] = 0;
  return g_tradBuf;
}

char* ToTradStrInPlace(char* gb) {
  if (!gb) return gb;
  size_t room = std::strlen(gb);
  ToTradStr(gb);
  // The result is never longer than the text in practice; should it be, it is cut on a
  // character boundary so that the caller's buffer is not overrun.
  size_t n = std::strlen(g_tradBuf);
  if (n > room) {
    size_t cut = 0;
    while (cut < room) {
      size_t step = QelIsLeadByte(static_cast<unsigned char>(g_tradBuf[cut])) ? 2 : 1;
      if (cut + step > room) break;
      cut += step;
    }
    n = cut;
  }
  std::memcpy(gb, g_tradBuf, n);
  gb[n] = 0;
  return gb;
}

char* ToSimpStr(const char* big5) {
  if (!big5 || !*big5) {
    g_tradBuf[0] = 0;
    return g_tradBuf;
  }
  if (Big5ToGb(g_tradBuf, big5, g_tradWork) == 0) g_tradBuf[0] = 0;
  return g_tradBuf;
}

DWORD GetTradProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                           LPCSTR path) {
  DWORD n = GetPrivateProfileString(section, key, def, out, size, path);
  if (out && size > 0 && out[0]) ToTradStrInPlace(out);
  return n;
}
