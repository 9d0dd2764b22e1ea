// The shared records byte for byte: fields read at the offsets the program uses, the engine bar,
// and output buffers of 6n + 1 floats filled with the invalid value.
#include <cstring>

#include "vandel_test_util.h"

namespace {

template <class T>
T At(const void* rec, size_t off) {
  T v;
  std::memcpy(&v, static_cast<const char*>(rec) + off, sizeof v);
  return v;
}

TEST(Records, FormulaInformationAtItsOffsets) {
  auto e = vt::ShippedEngine();
  int no = e->GetIndexNo(0, "MACD");
  const tag_INDEXINFO* r = e->GetIndexInfo(0, no);
  ASSERT_TRUE(r);
  EXPECT_EQ(no, At<int16_t>(r, 0));
  EXPECT_EQ(0, At<uint8_t>(r, 2));
  EXPECT_STREQ("MACD", reinterpret_cast<const char*>(r) + 3);
  EXPECT_STREQ("平滑异同平均线", reinterpret_cast<const char*>(r) + 17);
  EXPECT_EQ(2, At<uint8_t>(r, 67));
  EXPECT_EQ(3, At<uint8_t>(r, 72));
  EXPECT_EQ(12.0f, At<float>(r, 101));                        // default of parameter 0
  EXPECT_EQ(26.0f, At<float>(r, 101 + 132));                  // default of parameter 1
  for (int period : {0, 4, 24}) {
    EXPECT_EQ(12.0f, At<float>(r, 105 + period * 4 + 0 * 132));
    EXPECT_EQ(9.0f, At<float>(r, 105 + period * 4 + 2 * 132));
  }
  EXPECT_EQ(3, At<uint8_t>(r, 2185));
  EXPECT_STREQ("DIF", reinterpret_cast<const char*>(r) + 2186);
  EXPECT_STREQ("MACD", reinterpret_cast<const char*>(r) + 2186 + 2 * 28);
  EXPECT_EQ(VANDEL_STYLE_COLORSTICK, At<int32_t>(r, 2202 + 2 * 28));  // style
  EXPECT_EQ(VANDEL_NO_COLOR, At<uint32_t>(r, 2202 + 2 * 28 + 4));   // colour
  EXPECT_EQ(1, At<int32_t>(r, 2202 + 2 * 28 + 8));                  // width
  EXPECT_EQ(1, At<uint8_t>(r, 4986));
  EXPECT_EQ(0.0f, At<float>(r, 5004));
  EXPECT_EQ(IOF_SYSTEM, At<uint32_t>(r, 5068) & (IOF_SYSTEM | IOF_COMPILEFAIL | IOF_FUTURE));

  // The wave formula's swing length is parameter 4: byte 633 onwards, one float per period.
  const tag_INDEXINFO* w = e->GetIndexInfo(0, "SARWAVE");
  ASSERT_TRUE(w);
  EXPECT_EQ(IDF_WAVE, At<uint32_t>(w, 68) & IDF_WAVE);
  EXPECT_EQ(5.0f, At<float>(w, 633 + 4 * 4));
}

TEST(Records, EngineBarAndTime) {
  unsigned char raw[35];
  for (int i = 0; i < 35; ++i) raw[i] = static_cast<unsigned char>(i);
  CalcBarRecord b;
  std::memcpy(&b, raw, 35);
  EXPECT_EQ(0x0100, +b.time.year);
  EXPECT_EQ(2, b.time.month);
  EXPECT_EQ(6, b.time.second);
  float f;
  std::memcpy(&f, raw + 19, 4);
  EXPECT_EQ(0, std::memcmp(&f, &b.fClose, 4));
  EXPECT_EQ(0x2221201Fu, +b.dwExtra);
  EXPECT_EQ(0xF8F8F8F8u, [] {
    float v = VandelInvalid();
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
  }());
}

TEST(Records, OutputBuffersHoldSixArraysAndTheCode) {
  CMainCalcInterface e;
  CCalcBase* c = e.NewOneCalc(0, 0);
  for (int n : {0, 1, 500}) {
    float* a = c->AllocBuf(n);
    float* b = c->NewOutBuf(n);
    ASSERT_TRUE(a && b);
    for (int i = 0; i <= 6 * n; ++i) {
      ASSERT_TRUE(VandelIsInvalid(a[i])) << n << " " << i;
      ASSERT_TRUE(VandelIsInvalid(b[i])) << n << " " << i;
    }
    c->FreeBuf(a);
    c->DelOutBuf(b);
  }
  EXPECT_EQ(nullptr, c->AllocBuf(-1));
  c->FreeBuf(nullptr);
  c->DelOutBuf(nullptr);
  e.DelOneCalc(&c);
}

}  // namespace
