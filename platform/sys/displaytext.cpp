// GB and UTF-16 texts in the display's code page (Big5, traditional characters), with the
// compatibility spellings of the characters GB holds and Big5 lacks.
#include <string>

#include "platform/sys/codepage.h"

namespace {

// Display forms of the enclosed numbers and ideographs: "收益㈣" reads "收益(四)", not "收益?".
struct DisplayForm {
  char16_t first, last;   // a run of code points
  const char16_t* const* texts;
};
const char16_t* const kCircled[] = {u"(1)", u"(2)", u"(3)", u"(4)", u"(5)",
                                    u"(6)", u"(7)", u"(8)", u"(9)", u"(10)"};
const char16_t* const kParenthesised[] = {
    u"(1)",  u"(2)",  u"(3)",  u"(4)",  u"(5)",  u"(6)",  u"(7)",  u"(8)",  u"(9)",  u"(10)",
    u"(11)", u"(12)", u"(13)", u"(14)", u"(15)", u"(16)", u"(17)", u"(18)", u"(19)", u"(20)"};
const char16_t* const kFullStop[] = {u"1.",  u"2.",  u"3.",  u"4.",  u"5.",  u"6.",  u"7.",
                                     u"8.",  u"9.",  u"10.", u"11.", u"12.", u"13.", u"14.",
                                     u"15.", u"16.", u"17.", u"18.", u"19.", u"20."};
const char16_t* const kIdeographs[] = {u"(一)", u"(二)", u"(三)", u"(四)", u"(五)",
                                       u"(六)", u"(七)", u"(八)", u"(九)", u"(十)"};
const char16_t* const kStock[] = {u"(株)"};
constexpr DisplayForm kDisplayForms[] = {
    {0x2460, 0x2469, kCircled},     {0x2474, 0x2487, kParenthesised}, {0x2488, 0x249B, kFullStop},
    {0x3220, 0x3229, kIdeographs}, {0x3231, 0x3231, kStock},
};

const char16_t* DisplayFormOf(char16_t c) {
  for (const DisplayForm& f : kDisplayForms)
    if (c >= f.first && c <= f.last) return f.texts[c - f.first];
  return nullptr;
}

bool Big5Holds(char16_t c) {
  const WCHAR one[1] = {static_cast<WCHAR>(c)};
  char bytes[4];
  BOOL usedDefault = FALSE;
  return WideCharToMultiByte(CP_BIG5, 0, one, 1, bytes, sizeof bytes, "?", &usedDefault) > 0 &&
         !usedDefault;
}

}  // namespace

std::string QelUtf16ToDisplay(std::u16string_view text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (char16_t c : text) {
    const char16_t* form = DisplayFormOf(c);
    if (form && !Big5Holds(c)) shown += form;
    else shown += c;
  }
  return QelFromUtf16(shown, CP_BIG5);
}

std::string QelGbToDisplay(std::string_view gb) {
  if (gb.empty()) return std::string();
  const std::string in(gb);
  // GB holds the traditional characters too: map first, then leave the code page.
  const int need = LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, in.c_str(),
                                static_cast<int>(in.size()), nullptr, 0);
  std::string traditional = in;
  if (need > 0) {
    traditional.assign(static_cast<size_t>(need), '\0');
    const int got = LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, in.c_str(),
                                 static_cast<int>(in.size()), traditional.data(), need);
    traditional.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  return QelUtf16ToDisplay(QelToUtf16(traditional, CP_GB));
}
