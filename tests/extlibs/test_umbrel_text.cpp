// Tests of the Umbrel text routines: trimming, field splitting, field parsing, file-name test and
// pinyin initials.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/cstring.h"

TEST(UmbrelTrim, AllTrimAndAllTrimEx) {
  struct Case { const char* in; const char* trim; const char* trimEx; };
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"  abc  ", "abc", "abc"},
      {"\t a b \r\n", "a b", "a b"},
      {"行情 ", "行情", "行情"},
      {"　行情　", "　行情　", "行情"},          // GB ideographic space A1 A1
      {" 　 x 　 ", "　 x 　", "x"},
  };
  for (const Case& c : cases) {
    char a[64], b[64];
    std::strcpy(a, c.in);
    std::strcpy(b, c.in);
    EXPECT_STREQ(AllTrim(a), c.trim) << c.in;
    EXPECT_STREQ(AllTrimEx(b), c.trimEx) << c.in;
  }
  EXPECT_EQ(AllTrim(nullptr), nullptr);
}

TEST(UmbrelTrim, FullWidthSpaceOnlyOnCharacterBoundaries) {
  // "\xB0\xA1" then "\xA1\xA1": the trail A1 of the first character and the lead A1 of the space
  // must not be read as a space; only the real trailing space goes.
  char t[] = "\xB0\xA1\xA1\xA1";
  EXPECT_STREQ(AllTrimEx(t), "\xB0\xA1");
  char u[] = "\xA1\xA1\xB0";   // space, then a cut lead byte kept as it is
  EXPECT_STREQ(AllTrimEx(u), "\xB0");
}

TEST(UmbrelTrim, TrimString) {
  CString s("  abc \t");
  TrimString(s);
  EXPECT_STREQ(s.GetString(), "abc");
  CString blank("   ");
  TrimString(blank);
  EXPECT_TRUE(blank.IsEmpty());
}

TEST(UmbrelFields, GetCmdLineSplitsInPlace) {
  char line[] = "a|b||d|e";
  char* f[4];
  ASSERT_EQ(GetCmdLine(line, f, 4, "|"), 4);
  EXPECT_STREQ(f[0], "a");
  EXPECT_STREQ(f[1], "b");
  EXPECT_STREQ(f[2], "");     // an empty field keeps its place
  EXPECT_STREQ(f[3], "d");    // the last field ends at the next separator

  char two[] = "600000,1";
  char* g[4];
  ASSERT_EQ(GetCmdLine(two, g, 4, ",|\r\n"), 2);
  EXPECT_STREQ(g[1], "1");
  EXPECT_EQ(g[2], nullptr);   // absent fields are null
  EXPECT_EQ(g[3], nullptr);

  char crlf[] = "k,1,600000\r\n";
  char* h[4];
  EXPECT_EQ(GetCmdLine(crlf, h, 4, ",|\r\n"), 4);
  EXPECT_STREQ(h[2], "600000");

  char empty[] = "";
  EXPECT_EQ(GetCmdLine(empty, h, 4, ","), 0);
  EXPECT_EQ(h[0], nullptr);
}

TEST(UmbrelFields, SeparatorsNeverSplitDoubleByteCharacters) {
  // GBK "\x81\x7C" has the trail byte of '|'.
  char line[] = "\x81\x7C|x";
  char* f[3];
  ASSERT_EQ(GetCmdLine(line, f, 3, "|"), 2);
  EXPECT_STREQ(f[0], "\x81\x7C");
  EXPECT_STREQ(f[1], "x");
  char out[16];
  EXPECT_TRUE(ParseMessageStr("\x81\x7C|x", out, "|", 2));
  EXPECT_STREQ(out, "x");
}

TEST(UmbrelFields, ParseMessageStr) {
  struct Case { const char* text; const char* sep; int n; BOOL found; const char* out; };
  const Case cases[] = {
      {"1,600000,浦发银行", ",", 1, TRUE, "1"},
      {"1,600000,浦发银行", ",", 3, TRUE, "浦发银行"},
      {"1,600000,浦发银行", ",", 4, FALSE, ""},
      {"a,,c", ",", 2, TRUE, ""},
      {"a,b,", ",", 3, TRUE, ""},
      {"", ",", 1, TRUE, ""},
      {"abc", ",", 0, FALSE, ""},
      {"x_y_z", "_", 2, TRUE, "y"},
  };
  for (const Case& c : cases) {
    char out[64] = "garbage";
    EXPECT_EQ(ParseMessageStr(c.text, out, c.sep, c.n), c.found) << c.text << " " << c.n;
    EXPECT_STREQ(out, c.out) << c.text << " " << c.n;
  }
  char out[8] = "x";
  EXPECT_FALSE(ParseMessageStr(nullptr, out, ",", 1));
  EXPECT_STREQ(out, "");
}

TEST(UmbrelFields, SizedParseMessageStrCutsOnCharacters) {
  char out[6];
  EXPECT_TRUE(ParseMessageStr("a,浦发银行", out, sizeof out, ",", 2));
  EXPECT_STREQ(out, "浦发");   // 5 bytes fit: two characters, not half of the third
  EXPECT_TRUE(ParseMessageStr("abcdefgh", out, sizeof out, ",", 1));
  EXPECT_STREQ(out, "abcde");
}

TEST(UmbrelFields, IsValidFileName) {
  EXPECT_TRUE(IsValidFileName("ZXG"));
  EXPECT_TRUE(IsValidFileName("自选股1"));
  EXPECT_TRUE(IsValidFileName("a.b"));
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "a\"", "a<", "a>", "a|",
                          "a.", "a ", "a\tb"})
    EXPECT_FALSE(IsValidFileName(bad)) << bad;
  EXPECT_FALSE(IsValidFileName(nullptr));
}

TEST(UmbrelPinyin, InitialsOfKnownWords) {
  struct Case { const char* text; int max; const char* py; };
  const Case cases[] = {
      {"中国平安", 8, "ZGPA"},
      {"平安银行", 8, "PAYH"},          // the word reading of 行 in 银行
      {"重庆啤酒", 8, "CQPJ"},
      {"ST康美", 8, "STKM"},
      {"*ST长油", 8, "*STCY"},
      {"万科Ａ", 8, "WKA"},             // full-width letter
      {"a股 b股", 8, "AGBG"},           // ASCII upper-cased, blanks dropped
      {"上证50", 8, "SZ50"},
      {"亳州", 8, "BZ"},                // level-2 character
      {"濮阳鑫", 8, "PYX"},
      {"喆", 8, "Z"},                   // outside GB2312
      {"中国平安", 2, "ZG"},
      {"中华人民共和国万岁万岁", 8, "ZHRMGHGW"},
      {"（）。", 8, ""},                 // symbols give nothing
      {"", 8, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(GetQelPYStr(c.text, c.max), c.py) << c.text;
  EXPECT_STREQ(GetQelPYStr(nullptr, 8), "");
}

TEST(UmbrelPinyin, EveryLevelOneBoundaryLetter) {
  // The first and last character of each letter's run in GB2312 level 1.
  struct Case { const char* ch; char letter; };
  const Case cases[] = {{"啊", 'A'}, {"凹", 'A'}, {"芭", 'B'}, {"簿", 'B'}, {"擦", 'C'}, {"错", 'C'},
                        {"搭", 'D'}, {"堕", 'D'}, {"蛾", 'E'}, {"贰", 'E'}, {"发", 'F'}, {"咐", 'F'},
                        {"噶", 'G'}, {"过", 'G'}, {"哈", 'H'}, {"祸", 'H'}, {"击", 'J'}, {"骏", 'J'},
                        {"喀", 'K'}, {"阔", 'K'}, {"垃", 'L'}, {"络", 'L'}, {"妈", 'M'}, {"穆", 'M'},
                        {"拿", 'N'}, {"诺", 'N'}, {"哦", 'O'}, {"沤", 'O'}, {"啪", 'P'}, {"瀑", 'P'},
                        {"期", 'Q'}, {"群", 'Q'}, {"然", 'R'}, {"弱", 'R'}, {"撒", 'S'}, {"所", 'S'},
                        {"塌", 'T'}, {"唾", 'T'}, {"挖", 'W'}, {"误", 'W'}, {"昔", 'X'}, {"压", 'Y'},
                        {"韵", 'Y'}, {"匝", 'Z'}, {"座", 'Z'}};
  for (const Case& c : cases) {
    char expect[2] = {c.letter, 0};
    EXPECT_STREQ(GetQelPYStr(c.ch, 8), expect) << c.ch;
  }
}

TEST(UmbrelPinyin, ResultIsOverwrittenByTheNextCall) {
  const char* first = GetQelPYStr("中国", 8);
  std::string copy = first;
  GetQelPYStr("平安", 8);
  EXPECT_EQ(copy, "ZG");
  EXPECT_STREQ(first, "PA");
}
