// The shared records byte for byte: fields read at the offsets the program uses, the engine bar,
// and output buffers of 6n + 1 floats filled with the invalid value.
#include <cstring>
#include <vector>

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

namespace {

bool AllInvalid(const float* b, int n) {
  for (size_t i = 0; i <= 6 * static_cast<size_t>(n); ++i)
    if (!VandelIsInvalid(b[i])) return false;
  return true;
}

// Buffers large enough to be mapped (parts of them written only by drawing outputs) read invalid
// wherever nothing was written; one given back comes again, for the same length, all invalid, from
// any object, also after the object that made it is gone.
TEST(Records, LargeOutputBuffersReadInvalidUntilWrittenAndComeBackClean) {
  vt::TextEngine te(vt::Block("STICK", "STICKLINE(C>0,C,O,2,1);") + vt::Block("PLAIN", "X:C;"));
  ASSERT_TRUE(te.ok);
  const int n = 300000;
  auto bars = vt::MakeSeries(n);
  CCalcBase* a = te.engine.NewOneCalc(1, 0);
  CCalcBase* b = te.engine.NewOneCalc(1, 0);
  a->SetData("1", 0, 4, bars.data(), n, 0, 0);

  float* p = a->AllocBuf(n);
  ASSERT_TRUE(p);
  EXPECT_TRUE(AllInvalid(p, n));
  float* outs[VANDEL_MAX_OUTPUTS] = {p};
  ASSERT_EQ(n, a->Calc(0, te.engine.GetIndexNo(0, "STICK"), outs, 0, nullptr, nullptr));
  const size_t N = n;
  EXPECT_EQ(1.0f, p[7]);  // the condition, then price 1 and 2, width, empty flag, nothing
  EXPECT_EQ(bars[7].fClose, p[N + 7]);
  EXPECT_EQ(bars[7].fOpen, p[2 * N + 7]);
  EXPECT_EQ(2.0f, p[3 * N + n - 1]);
  EXPECT_EQ(1.0f, p[4 * N + n - 1]);
  EXPECT_TRUE(VandelIsInvalid(p[5 * N + n - 1]));
  EXPECT_EQ(static_cast<float>(VANDEL_DRAW_STICKLINE), p[6 * static_cast<size_t>(n)]);
  a->FreeBuf(p);
  float* again = a->AllocBuf(n);
  EXPECT_EQ(p, again);  // the one given back
  EXPECT_TRUE(AllInvalid(again, n));

  // Written all over by the caller, given back through another object.
  for (size_t i = 0; i <= 6 * static_cast<size_t>(n); ++i) again[i] = static_cast<float>(i % 977);
  b->FreeBuf(again);
  float* fromB = b->AllocBuf(n);
  EXPECT_EQ(again, fromB);
  EXPECT_TRUE(AllInvalid(fromB, n));
  float* other = b->AllocBuf(n + 1);  // another length: a new one
  EXPECT_NE(fromB, other);
  EXPECT_TRUE(AllInvalid(other, n + 1));

  // A plain line into a fresh buffer writes array 0 and the code; the rest stays invalid.
  float* plain = a->AllocBuf(n);
  outs[0] = plain;
  ASSERT_EQ(n, a->Calc(0, te.engine.GetIndexNo(0, "PLAIN"), outs, 0, nullptr, nullptr));
  EXPECT_EQ(bars[n - 1].fClose, plain[n - 1]);
  EXPECT_EQ(0.0f, plain[6 * static_cast<size_t>(n)]);
  for (size_t i = n; i < 6 * static_cast<size_t>(n); ++i)
    ASSERT_TRUE(VandelIsInvalid(plain[i])) << i;

  // Many given back: the object keeps some, releases the rest; buffers outlive their object.
  std::vector<float*> many;
  for (int k = 0; k < 40; ++k) many.push_back(a->AllocBuf(100000 + k % 3));
  te.engine.DelOneCalc(&a);
  for (int k = 0; k < 40; ++k) {
    EXPECT_TRUE(AllInvalid(many[k], 100000 + k % 3)) << k;
    b->FreeBuf(many[k]);
  }
  b->FreeBuf(plain);
  b->FreeBuf(fromB);
  b->FreeBuf(other);
  te.engine.DelOneCalc(&b);
}

}  // namespace
