// Drawing outputs: the arrays and the function code a drawing function leaves where the renderers
// read them, texts through GetCharFromPos, line attributes in the record, signal bits.
#include <cmath>
#include <cstring>
#include <string>

#include "vandel_test_util.h"

namespace {

// Close 1..10; open half a point off (below on even bars, above on odd); wicks one point out.
std::vector<CalcBarRecord> Bars() {
  std::vector<CalcBarRecord> b = vt::FromCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  for (size_t i = 0; i < b.size(); ++i) {
    b[i].fOpen = b[i].fClose + (i % 2 ? 0.5f : -0.5f);
    b[i].fHigh = std::max(+b[i].fOpen, +b[i].fClose) + 1;
    b[i].fLow = std::min(+b[i].fOpen, +b[i].fClose) - 1;
  }
  return b;
}

const char kDraws[] =
    "#FORMULA DRAWS\n#KIND 0\n"
    "S:C;\n"
    "STICKLINE(C>O,C,O,0.8,0),COLORRED;\n"
    "DRAWTEXT(C>5,L,'买入'),COLORGREEN;\n"
    "DRAWBAND(MA(C,2),COLORRED,MA(C,3),COLORGREEN);\n"
    "ENTERLONG(CROSS(C,5.5));\n"
    "SIGNAL8(C=9,H);\n"
    "#END\n"
    "#FORMULA ATTRS\n#KIND 0\n"
    "A:C,COLORSTICK,LINETHICK3,COLOR123456;\nB:C,NODRAW;\nC;\n"
    "#END\n";

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te_.ok);
    calc_ = te_.engine.NewOneCalc(1, 0);
    bars_ = Bars();
    ASSERT_EQ(10, calc_->SetData("000001", 0, 4, bars_.data(), 10, 0, 0));
  }
  void TearDown() override { te_.engine.DelOneCalc(&calc_); }

  vt::TextEngine te_{kDraws};
  CCalcBase* calc_ = nullptr;
  std::vector<CalcBarRecord> bars_;
};

TEST_F(Drawing, ArraysAndCodesWhereTheRenderersReadThem) {
  vt::Outputs o(calc_, 10);
  ASSERT_EQ(10, calc_->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
  const tag_INDEXINFO* info = te_.engine.GetIndexInfo(0, "DRAWS");
  ASSERT_EQ(6, +info->nLineNum);

  // A plain line: values in array 0, code 0, the other arrays left as allocated.
  EXPECT_EQ(0.0f, o.Code(0));
  EXPECT_EQ(7.0, o.Array(0)[6]);
  EXPECT_TRUE(std::isnan(o.Array(0, 1)[3]));

  // STICKLINE(cond, price1, price2, width, empty) -> code 2, arrays 0..4.
  EXPECT_EQ(2.0f, o.Code(1));
  EXPECT_EQ(1.0, o.Array(1, 0)[0]);  // bar 0: close above open
  EXPECT_EQ(0.0, o.Array(1, 0)[1]);
  EXPECT_EQ(2.0, o.Array(1, 1)[1]);
  EXPECT_EQ(2.5, o.Array(1, 2)[1]);
  EXPECT_FLOAT_EQ(0.8f, static_cast<float>(o.Array(1, 3)[9]));
  EXPECT_EQ(0.0, o.Array(1, 4)[9]);
  EXPECT_TRUE(std::isnan(o.Array(1, 5)[0]));
  EXPECT_EQ(0x0000FFu, +info->aLine[1].dwColor);
  EXPECT_EQ(0, +info->aLine[1].nStyle);

  // DRAWTEXT(cond, price, text) -> code 4; array 2 gives the text back through GetCharFromPos.
  EXPECT_EQ(4.0f, o.Code(2));
  EXPECT_EQ(0.0, o.Array(2, 0)[4]);
  EXPECT_EQ(1.0, o.Array(2, 0)[5]);
  EXPECT_EQ(5.0, o.Array(2, 1)[5]);  // low of bar 5: open 6.5, close 6
  char text[VANDEL_TEXT_BUF] = {};
  ASSERT_TRUE(te_.engine.GetCharFromPos(text, static_cast<int>(o[2][2 * 10 + 5] + 1.0)));
  EXPECT_STREQ("买入", text);

  // DRAWBAND(line1, colour1, line2, colour2) -> code 5.
  EXPECT_EQ(5.0f, o.Code(3));
  EXPECT_EQ(9.5, o.Array(3, 0)[9]);
  EXPECT_EQ(255.0, o.Array(3, 1)[9]);
  EXPECT_EQ(9.0, o.Array(3, 2)[9]);
  EXPECT_EQ(double(0x00FF00), o.Array(3, 3)[9]);
  EXPECT_TRUE(std::isnan(o.Array(3, 2)[1]));

  // Signals: ENTERLONG -> code 12 at the low; SIGNAL8 -> code 19 at the given price.
  EXPECT_EQ(12.0f, o.Code(4));
  EXPECT_EQ(1.0, o.Array(4, 0)[5]);
  EXPECT_EQ(5.0, o.Array(4, 1)[5]);
  EXPECT_EQ(19.0f, o.Code(5));
  EXPECT_EQ(10.0, o.Array(5, 1)[8]);  // high of bar 8: close 9 + 1
}

TEST_F(Drawing, SignalBitsInTheExtraBuffer) {
  vt::Outputs o(calc_, 10);
  std::vector<unsigned char> extra(8 * 11, 0);
  ASSERT_EQ(10, calc_->Calc(0, 0, o.Get(), 0, extra.data(), nullptr));
  auto bits = [&](int i) {
    uint32_t b;
    std::memcpy(&b, &extra[8 * i], 4);
    return b;
  };
  auto price = [&](int i) {
    float p;
    std::memcpy(&p, &extra[8 * i + 4], 4);
    return p;
  };
  EXPECT_EQ(0x1u, bits(5));  // ENTERLONG at bar 5
  EXPECT_EQ(5.0f, price(5));
  EXPECT_EQ(0x10000000u, bits(8));  // SIGNAL8 at bar 8
  EXPECT_EQ(10.0f, price(8));
  EXPECT_EQ(0u, bits(7));
}

TEST_F(Drawing, NullOutputsAreSkippedAndOthersUntouched) {
  vt::Outputs o(calc_, 10, 0);
  float* only = calc_->AllocBuf(10);
  float* spare = calc_->AllocBuf(10);
  o.Get()[2] = only;
  o.Get()[6] = spare;  // beyond the formula's six lines
  ASSERT_EQ(10, calc_->Calc(0, 0, o.Get(), 0, nullptr, nullptr));
  EXPECT_EQ(4.0f, only[60]);
  for (int i = 0; i <= 60; ++i) EXPECT_TRUE(VandelIsInvalid(spare[i])) << i;
}

TEST_F(Drawing, LineAttributesInTheRecord) {
  const tag_INDEXINFO* info = te_.engine.GetIndexInfo(0, "ATTRS");
  ASSERT_TRUE(info);
  ASSERT_EQ(3, +info->nLineNum);
  EXPECT_STREQ("A", info->aLine[0].acName);
  EXPECT_EQ(VANDEL_STYLE_COLORSTICK, +info->aLine[0].nStyle);
  EXPECT_EQ(3, +info->aLine[0].nWidth);
  EXPECT_EQ(0x123456u, +info->aLine[0].dwColor);
  EXPECT_EQ(VANDEL_STYLE_NODRAW, +info->aLine[1].nStyle);
  EXPECT_STREQ("", info->aLine[2].acName);  // an unnamed line
  EXPECT_EQ(VANDEL_NO_COLOR, +info->aLine[2].dwColor);
  EXPECT_EQ(1, +info->aLine[2].nWidth);
}

TEST_F(Drawing, UnknownTextPositions) {
  char text[VANDEL_TEXT_BUF];
  std::memset(text, 'x', sizeof text);
  EXPECT_FALSE(te_.engine.GetCharFromPos(text, 0));
  EXPECT_FALSE(te_.engine.GetCharFromPos(text, 1));  // a zero value names no text
  EXPECT_FALSE(te_.engine.GetCharFromPos(text, 100000));
  EXPECT_FALSE(te_.engine.GetCharFromPos(text, static_cast<int>(VandelInvalid() + 1.0f)));
  EXPECT_EQ('x', text[0]);
  EXPECT_FALSE(te_.engine.GetCharFromPos(nullptr, 2));
}

}  // namespace
