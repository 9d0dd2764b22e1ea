// Code pages 936 and 950 and the simplified/traditional mapping.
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

}  // namespace
