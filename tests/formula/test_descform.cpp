// The parameter form's text: the description and its period note, wrapping, the boxes in place of
// the placeholders, and the value rules of the boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formula/descformtext.h"

namespace {

tag_INDEXINFO Info(std::initializer_list<const char*> names, bool periodRelative) {
  tag_INDEXINFO info;
  std::memset(&info, 0, sizeof info);
  for (const char* n : names) {
    INDEXPARAM& p = info.aParam[info.nParamNum++];
    std::strncpy(p.acName, n, sizeof p.acName - 1);
    p.fMin = 1;
    p.fMax = 100;
  }
  info.nPeriodRelative = periodRelative ? 1 : 0;
  return info;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(DescFormText, ParametersAndThePeriodNote) {
  const tag_INDEXINFO none = Info({}, false);
  EXPECT_EQ("", DescFormText(&none, 3));   // the form then shows "无参数需要设置"
  tag_INDEXINFO two = Info({"N日", "M"}, false);
  EXPECT_EQ("N日: Param#1 (1-100)\r\nM: Param#2 (1-100)", DescFormText(&two, 4));

  const std::string dayNote = "\r\n(公式中的[日]表示周期间隔单位)";
  const std::string tianNote = "\r\n(公式中的[天]表示周期间隔单位)";
  struct Case {
    const char* name;
    bool relative;
    int period;
    std::string note;
  } cases[] = {
      {"N日", true, 3, dayNote},  {"N日", true, 4, ""},  {"N日", false, 3, ""},
      {"N天", true, 0, tianNote},
      // Trail byte of one character and lead byte of the next spell "日": no note.
      {"\xb0\xc8\xd5\xa1", true, 3, ""},
  };
  for (const Case& c : cases) {
    tag_INDEXINFO info = Info({c.name}, c.relative);
    const std::string text = DescFormText(&info, c.period);
    if (c.note.empty()) EXPECT_EQ(std::string::npos, text.find("\r\n(")) << c.name << c.period;
    else EXPECT_TRUE(EndsWith(text, c.note)) << c.name << c.period;
  }
}

TEST(DescFormLayout, WrapsAndPlacesTheBoxes) {
  // Width 10, boxes of 4 characters.
  DescFormLayout a = LayoutDescForm("abcdefghijklmno\r\nxy", 10, 4);
  ASSERT_EQ(3u, a.rows.size());
  EXPECT_EQ("abcdefghij", a.rows[0]);
  EXPECT_EQ("klmno", a.rows[1]);
  EXPECT_EQ("xy", a.rows[2]);

  // A double-byte character that would straddle the edge moves whole, a blank before it.
  DescFormLayout b = LayoutDescForm("abcdefghi日x", 10, 4);
  ASSERT_EQ(2u, b.rows.size());
  EXPECT_EQ("abcdefghi ", b.rows[0]);
  EXPECT_EQ("日x", b.rows[1]);

  // A placeholder near the right edge starts the next row; one that fits stays.
  DescFormLayout c = LayoutDescForm("abcdefg Param#1 tail\r\nN Param#2", 10, 4);
  ASSERT_EQ(2, c.paramCount);
  EXPECT_EQ(1, c.row[0]);
  EXPECT_EQ(0, c.column[0]);
  EXPECT_EQ("abcdefg   ", c.rows[0]);
  EXPECT_EQ("     tail", c.rows[1]);
  EXPECT_EQ(2, c.row[1]);
  EXPECT_EQ(2, c.column[1]);
  EXPECT_EQ("N     ", c.rows[2]);

  // The k-th placeholder is parameter k; from the 10th on 8 characters are removed.
  std::string twelve;
  for (int k = 1; k <= 12; ++k) twelve += "Param#" + std::to_string(k) + (k == 12 ? "X" : "\r\n");
  DescFormLayout d = LayoutDescForm(twelve, 40, 4);
  ASSERT_EQ(12, d.paramCount);
  EXPECT_EQ("    X", d.rows[11]);
  EXPECT_EQ("    ", d.rows[8]);
  EXPECT_EQ(11, d.row[11]);
}

TEST(DescFormValues, ClampAndSpinWrap) {
  EXPECT_EQ(100.0f, ClampParam(500, 1, 100));
  EXPECT_EQ(1.0f, ClampParam(-3, 1, 100));
  EXPECT_EQ(42.5f, ClampParam(42.5f, 1, 100));
  EXPECT_EQ(1.0f, SpinParam(100, true, 1, 100));    // up from the maximum: the minimum
  EXPECT_EQ(100.0f, SpinParam(1, false, 1, 100));   // down from the minimum: the maximum
  EXPECT_EQ(13.0f, SpinParam(12, true, 1, 100));
}

}  // namespace
