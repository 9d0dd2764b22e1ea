// Display text conversion, the converted profile reader, the program's message box and the
// edition refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/util/appmsgbox.h"
#include "app/util/editionflags.h"
#include "app/util/tradstr.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

namespace {

// Big5 bytes of a UTF-8 text, by the code page alone (no character mapping).
std::string B5(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), CP_BIG5);
}

// The unit may be a character of several bytes, so the result has unit.size() * times bytes, not
// `times` bytes.
std::string Repeat(const std::string& unit, size_t times) {
  std::string s;
  for (size_t i = 0; i < times; ++i) s += unit;
  return s;
}

// The strings are copies, because the hook's pointers may refer to a conversion buffer that later
// calls overwrite.
struct Box {
  HWND owner;
  std::string text, caption;
  UINT type;
  // Starts at 0 so that a test can prove that no box was shown.
  int calls = 0;
};

// Answers every message box with IDYES and records it.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook captures this fixture and must not outlive it; TearDown removes it.
    QelSetMessageBoxHook([this](HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
      box.owner = owner;
      box.text = text;
      box.caption = caption;
      box.type = type;
      ++box.calls;
      // An answer other than IDOK lets a test see that the caller passes the box's result through.
      return IDYES;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    // The edition flags are globals, so a value left at 1 would make refusals appear in later
    // tests.
    g_bTradEdition = 0;
    g_bSpecialEdition = 0;
  }
  Box box;
};

}  // namespace

TEST(ToTradStr, ConvertsSimplifiedGbToTraditionalBig5) {
  // The expected bytes are written out, so this check does not depend on the code page helper
  // behind B5.
  EXPECT_EQ(std::string(ToTradStr("软件开发数据")),
            "\xB3\x6E\xA5\xF3\xB6\x7D\xB5\x6F\xBC\xC6\xBE\xDA");
  EXPECT_EQ(std::string(ToTradStr("万亿")), "\xB8\x55\xBB\xF5");
  EXPECT_EQ(std::string(ToTradStr("Abc 123")), "Abc 123");
  EXPECT_EQ(std::string(ToTradStr("行情: 简体中文")), B5(u8"行情: 簡體中文"));
}

// Characters whose first traditional form lies outside Big5 take the form Big5 holds.
TEST(ToTradStr, TraditionalFormsAreTheOnesBig5Holds) {
  EXPECT_EQ(std::string(ToTradStr("因为")), B5(u8"因為"));
  EXPECT_EQ(std::string(ToTradStr("这里")), B5(u8"這裡"));
  EXPECT_EQ(std::string(ToTradStr("着")), B5(u8"著"));
  // The second byte of a Big5 character is never below 0x40, so a 0x3F byte can only be a real
  // question mark, not half of a character.
  EXPECT_EQ(nullptr, std::strchr(ToTradStr("数据为空,请检查"), '?'));
}

TEST(ToTradStr, LengthLimitAndEmptyText) {
  // The character takes two bytes in GB, so half the limit in characters fills it exactly: 16891
  // characters make 33782 bytes.
  std::string atLimit = Repeat("软", kTradMaxInput / 2);
  ASSERT_EQ(atLimit.size(), 33782u);
  std::string converted = ToTradStr(atLimit.c_str());
  EXPECT_EQ(converted, Repeat("\xB3\x6E", kTradMaxInput / 2));

  // One more byte passes the limit. The result is then empty, not a shortened text.
  std::string overLimit = "a" + atLimit;
  ASSERT_EQ(overLimit.size(), 33783u);
  EXPECT_STREQ(ToTradStr(overLimit.c_str()), "");

  // Puts text into the buffer first, so that the empty result below proves it was cleared.
  ToTradStr("abc");
  EXPECT_STREQ(ToTradStr(""), "");
  ToTradStr("abc");
  EXPECT_STREQ(ToTradStr(nullptr), "");

  // Starts with old text, so an output left untouched would be noticed.
  char out[kTradBufSize] = "previous";
  WCHAR work[kTradBufSize];
  // The return value is the length of the converted text in bytes: 0 for empty or overlong input,
  // and 4 for two characters.
  EXPECT_EQ(GbToBig5(out, "", work), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GbToBig5(out, overLimit.c_str(), work), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GbToBig5(out, "软件", work), 4);
  EXPECT_STREQ(out, "\xB3\x6E\xA5\xF3");
}

// The first literal is split before "B" because a hex escape would otherwise take the B as one
// more digit.
TEST(ToTradStr, BytesWithoutBig5FormBecomeQuestionMarks) {
  // Invalid GB bytes, and a valid GB character (hiragana) that Big5 lacks.
  std::string bad = ToTradStr("A\xFF\xFF" "B");
  // front() and back() are undefined on an empty string, so the test has to stop here.
  ASSERT_FALSE(bad.empty());
  EXPECT_EQ(bad.front(), 'A');
  EXPECT_EQ(bad.back(), 'B');
  EXPECT_NE(bad.find('?'), std::string::npos);
  // One question mark replaces the whole two-byte character, not each of its bytes.
  EXPECT_EQ(std::string(ToTradStr("AB\xA4\xCE")), "AB?");
}

// Enclosed numbers and ideographs that GB holds and Big5 lacks show in their spelled-out form.
TEST(ToTradStr, EnclosedFormsBig5LacksAreSpelledOut) {
  const struct {
    const char* gb;
    const char8_t* shown;
  } cases[] = {
      {"收益㈠", u8"收益(一)"}, {"收益㈢", u8"收益(三)"}, {"收益㈣", u8"收益(四)"},
      {"㈩", u8"(十)"},         {"①", u8"(1)"},          {"⑩", u8"(10)"},
      {"⑴⒇", u8"(1)(20)"},     {"⒈⒛", u8"1.20."},       {"㈱", u8"(株)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(ToTradStr(c.gb)), B5(c.shown)) << c.gb;
    EXPECT_EQ(nullptr, std::strchr(ToTradStr(c.gb), '?')) << c.gb;
  }
}

TEST(ToTradStr, TheNextConversionOverwritesTheResult) {
  const char* first = ToTradStr("软件");
  const char* second = ToTradStr("开发");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "\xB6\x7D\xB5\x6F");
  char joined[64];
  // Both arguments are the one buffer: whichever call ran last shows twice.
  std::snprintf(joined, sizeof joined, "%s%s", ToTradStr("软件"), ToTradStr("开发"));
  std::string both = joined;
  // C++ leaves the order of evaluating function arguments open, so either text may be the one that
  // remains.
  EXPECT_TRUE(both == "\xB3\x6E\xA5\xF3\xB3\x6E\xA5\xF3" ||
              both == "\xB6\x7D\xB5\x6F\xB6\x7D\xB5\x6F");
}

TEST(ToTradStr, InPlaceAndBackToSimplified) {
  char text[32] = "数据软件";
  // The caller's own array receives the result. Both encodings use two bytes for each of these
  // characters, so the text keeps its length.
  EXPECT_EQ(ToTradStrInPlace(text), text);
  EXPECT_STREQ(text, "\xBC\xC6\xBE\xDA\xB3\x6E\xA5\xF3");

  EXPECT_STREQ(ToSimpStr("\xB3\x6E\xA5\xF3\xB6\x7D\xB5\x6F"), "软件开发");
  ToTradStr("abc");
  EXPECT_STREQ(ToSimpStr(""), "");
  char out[kTradBufSize];
  WCHAR work[kTradBufSize];
  EXPECT_EQ(Big5ToGb(out, "\xBC\xC6\xBE\xDA", work), 4);
  EXPECT_STREQ(out, "数据");
}

TEST(GetTradProfileString, ConvertsNonEmptyResults) {
  const std::string dir = MakeTestRoot("tradini");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/trad.ini";
  // The unnamed stream is destroyed at the end of the statement, which writes and closes the file
  // before it is read.
  std::ofstream(file, std::ios::binary) << "[Other]\r\nName=软件开发\r\nEmpty=\r\n";
  const char* path = file.c_str();

  char out[260];
  // The count is that of the converted text, 8 bytes for four characters.
  EXPECT_EQ(GetTradProfileString("Other", "Name", "", out, sizeof out, path), 8u);
  EXPECT_STREQ(out, "\xB3\x6E\xA5\xF3\xB6\x7D\xB5\x6F");
  EXPECT_EQ(GetTradProfileString("Other", "Empty", "", out, sizeof out, path), 0u);
  EXPECT_STREQ(out, "");
  // A default that is used because the key is missing is converted as well.
  EXPECT_EQ(GetTradProfileString("Other", "Missing", "数据", out, sizeof out, path), 4u);
  EXPECT_STREQ(out, "\xBC\xC6\xBE\xDA");
}

TEST_F(MessageBoxTest, ShowsConvertedTextWithProgramCaption) {
  EXPECT_EQ(AppMessageBox(nullptr, "软件开发", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(box.calls, 1);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.caption, "QelW");
  EXPECT_EQ(box.text, "\xB3\x6E\xA5\xF3\xB6\x7D\xB5\x6F");
  EXPECT_EQ(box.type, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(MessageBoxTest, TakesTheSharedConversionBufferItself) {
  char* shared = ToTradStr("x");
  // Puts unconverted GB text into the buffer that the conversion itself writes to, so source and
  // destination are the same memory.
  std::strcpy(shared, "数据软件开发");
  AppMessageBox(nullptr, shared, MB_OK);
  EXPECT_EQ(box.text, "\xBC\xC6\xBE\xDA\xB3\x6E\xA5\xF3\xB6\x7D\xB5\x6F");

  // 6000 bytes would show any shorter intermediate copy by a cut text.
  std::string longText = Repeat("数", 3000);
  std::strcpy(shared, longText.c_str());
  AppMessageBox(nullptr, shared, MB_OK);
  EXPECT_EQ(box.text, Repeat("\xBC\xC6", 3000));
}

TEST_F(MessageBoxTest, EditionRefusals) {
  EXPECT_EQ(RefuseInTradEdition(), 0);
  EXPECT_EQ(RefuseInSpecialEdition(), 0);
  EXPECT_EQ(box.calls, 0);

  g_bTradEdition = 1;
  EXPECT_EQ(RefuseInTradEdition(), 1);
  EXPECT_EQ(box.calls, 1);
  EXPECT_EQ(box.text, B5(u8"繁體版暫不支持此功能!"));
  EXPECT_EQ(box.caption, "QelW");
  EXPECT_EQ(box.owner, nullptr);
  // The mask leaves the icon bits alone, so the check does not depend on the buttons.
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONWARNING);
  // Each refusal looks at its own flag: the first edition being set neither refuses here nor shows
  // a box.
  EXPECT_EQ(RefuseInSpecialEdition(), 0);
  EXPECT_EQ(box.calls, 1);

  g_bSpecialEdition = 1;
  EXPECT_EQ(RefuseInSpecialEdition(), 1);
  EXPECT_EQ(box.calls, 2);
  EXPECT_EQ(box.text, B5(u8"該版本不支持此功能!"));
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONWARNING);
}
