// Code pages 936, 950 and UTF-7, and the simplified/traditional mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/codepage.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(CodePage, LiteralsAreGbAndRoundTripThroughUtf8) {
  const char* gb = "行情";  // GB-coded by the compiler
  EXPECT_EQ(std::string("\xD0\xD0\xC7\xE9"), gb);
  EXPECT_EQ(U8(u8"行情"), QelToUtf8(gb, CP_GB));
  EXPECT_EQ(std::string(gb), QelFromUtf8(U8(u8"行情"), CP_GB));
}

TEST(CodePage, MapsSimplifiedToTraditionalAndOnToBig5) {
  const char* gb = "关于本系统";
  char mapped[64];
  int n = LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, gb, -1, mapped, sizeof mapped);
  ASSERT_GT(n, 0);
  EXPECT_EQ(U8(u8"關於本系統"), QelToUtf8(mapped, CP_GB));
  std::u16string w = QelToUtf16(mapped, CP_GB);
  std::string big5 = QelFromUtf16(w, CP_BIG5);
  EXPECT_EQ(U8(u8"關於本系統"), QelToUtf8(big5, CP_BIG5));
}

// The examples of the UTF-7 definition, worked by hand: U+263A is 0010 0110 0011 1010, six bits a
// digit "Jjo"; U+2262 U+0391 give "ImIDkQ"; U+65E5 U+672C U+8A9E give "ZeVnLIqe".
TEST(CodePage, Utf7BothWays) {
  struct Case {
    std::u16string text;
    std::string utf7;
  } cases[] = {
      {u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},   // '-' after a run: the end mark is written
      {u"A\u2262\u0391.", "A+ImIDkQ."},            // '.' reads as no base64: no end mark
      {u"\u65E5\u672C\u8A9E", "+ZeVnLIqe-"},      // the end of the text: the end mark
      {u"1+1=2", "1+-1=2"},
      {u"a~b\\", "a+AH4-b+AFw-"},
  };
  for (const Case& c : cases) {
    char bytes[64] = {};
    const int n = WideCharToMultiByte(CP_UTF7, 0, c.text.data(), static_cast<int>(c.text.size()),
                                      bytes, sizeof bytes, nullptr, nullptr);
    EXPECT_EQ(c.utf7, std::string(bytes, n > 0 ? n : 0));
    char16_t wide[64] = {};
    const int m = MultiByteToWideChar(CP_UTF7, 0, c.utf7.data(), static_cast<int>(c.utf7.size()),
                                      wide, 64);
    EXPECT_EQ(c.text, std::u16string(wide, m > 0 ? m : 0)) << c.utf7;
  }
  // Decoding only: a run ended by a direct character, and a byte UTF-7 never holds.
  EXPECT_EQ(u"\u263A!", QelToUtf16("+Jjo!", CP_UTF7));
  EXPECT_EQ(u"a\uFFFDb", QelToUtf16("a\xC4" "b", CP_UTF7));
  // Chinese text from GB through UTF-7 and back.
  const std::string utf7 = QelFromUtf16(QelToUtf16("行情", CP_GB), CP_UTF7);
  EXPECT_EQ("+iExgxQ-", utf7);
  EXPECT_EQ(std::string("行情"), QelFromUtf16(QelToUtf16(utf7, CP_UTF7), CP_GB));
}

TEST(CodePage, SizeQueriesAndShortBuffers) {
  const char* gb = "万亿";
  int need = MultiByteToWideChar(CP_GB, 0, gb, -1, nullptr, 0);
  EXPECT_EQ(3, need);
  char16_t small[2];
  EXPECT_EQ(0, MultiByteToWideChar(CP_GB, 0, gb, -1, small, 2));
  EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
  char16_t w[3];
  EXPECT_EQ(3, MultiByteToWideChar(CP_GB, 0, gb, -1, w, 3));
  EXPECT_EQ(u'万', w[0]);
}

TEST(CodePage, UnencodableAndInvalidBytesBecomeDefaults) {
  // 亿 has no Big5 form.
  std::u16string w = u"1亿";
  BOOL used = FALSE;
  char out[8] = {};
  int n = WideCharToMultiByte(CP_BIG5, 0, w.c_str(), -1, out, sizeof out, nullptr, &used);
  EXPECT_EQ(3, n);
  EXPECT_STREQ("1?", out);
  EXPECT_TRUE(used);
  // A lone lead byte and a broken pair do not stop the conversion.
  std::u16string bad = QelToUtf16("a\xB0" "b\xFF", CP_GB);
  ASSERT_GE(bad.size(), 3u);
  EXPECT_EQ(u'a', bad[0]);
  EXPECT_EQ(u'\xFFFD', bad.back());
}

// The display form every module shows GB texts in: traditional Big5, enclosed forms spelled out.
TEST(CodePage, GbTextsAtTheDisplay) {
  const struct {
    const char* gb;
    const char8_t* shown;
  } cases[] = {
      {"从板块中删除成功", u8"從板塊中刪除成功"},
      {"收益㈣", u8"收益(四)"},
      {"A1", u8"A1"},
      {"", u8""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QelGbToDisplay(c.gb), QelFromUtf8(reinterpret_cast<const char*>(c.shown), CP_BIG5))
        << c.gb;
  EXPECT_EQ(QelUtf16ToDisplay(u"\u2460\u5DF2"), QelFromUtf8("(1)\xE5\xB7\xB2", CP_BIG5));
}

}  // namespace
