// The K-line chart's information mines against a double of the information library: nothing asked
// or read without a connection, an answer of another security ignored, titles cached, a zero
// count never wiping them, a list of another type dropped; and the mark positions of each kind.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kline/fxtchart.h"
#include "tests/kline/fxttest.h"

namespace {

// The chart with the library's calls answered by the test.
class MineChart : public ft::TestChart {
 public:
  MineChart() : ft::TestChart(kFxtPlainKind, 0) {}
  int connected = 1;
  int asked = 0;
  mutable int read = 0;
  std::vector<InfoTitleRec> answer;
  int MineConnected() const override { return connected; }
  int MineAsk(int, const StockInfo*) override { return ++asked; }
  int MineCount() const override { return (int)answer.size(); }
  int MineTitles(int n, InfoTitleRec* out) const override {
    ++read;
    for (int i = 0; i < n && i < (int)answer.size(); ++i) out[i] = answer[(size_t)i];
    return n;
  }
};

InfoTitleRec Title(int16_t type, const char* text) {
  InfoTitleRec t{};
  std::memcpy(reinterpret_cast<BYTE*>(&t) + 2, &type, sizeof type);
  std::snprintf(t.title, sizeof t.title, "%s", text);
  return t;
}

class Mines : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtmines");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    stock_.nCode = 600000;
    ClearMineTitles();
    ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
    chart_ = std::make_unique<MineChart>();
    chart_->m_pStock = &stock_;
    chart_->m_nGpIndex = 12;
    chart_->SetRect(RECT{0, 0, 400, 300});
    std::vector<BarRecord> bars = ft::Bars(30);
    chart_->SetBars(bars.data(), (int)bars.size());
  }
  void TearDown() override {
    chart_.reset();
    ClearMineTitles();
    ft::StopEngine(root_);
  }
  std::string root_;
  StockInfo stock_{};
  std::unique_ptr<MineChart> chart_;
};

TEST_F(Mines, TitlesAskedReadAndCached) {
  MineChart& c = *chart_;
  c.connected = 0;
  c.AskMineTitles();
  c.answer = {Title(2, "a")};
  c.ReadMineTitles(0, 1);
  EXPECT_EQ(0, c.asked);
  EXPECT_EQ(0, c.read);
  EXPECT_EQ(nullptr, FindMineTitles(12));

  c.connected = 1;
  c.AskMineTitles();
  EXPECT_EQ(1, c.asked);
  // Another security's answer, or another kind: untouched.
  c.ReadMineTitles(600001, 1);
  c.ReadMineTitles(600000, 2);
  EXPECT_EQ(nullptr, FindMineTitles(12));
  // The security's titles kept, with room for one more.
  c.answer = {Title(2, "first"), Title(2, "second")};
  c.ReadMineTitles(600000, 1);
  const MineTitleEntry* e = FindMineTitles(12);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(2, e->count);
  EXPECT_EQ(3u, e->titles.size());
  EXPECT_STREQ("second", e->titles[1].title);
  // A zero count never wipes them; a list of another type is dropped.
  c.answer.clear();
  c.ReadMineTitles(0, 1);
  c.answer = {Title(1, "other")};
  c.ReadMineTitles(0, 1);
  e = FindMineTitles(12);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(2, e->count);
  EXPECT_STREQ("first", e->titles[0].title);
  // A security index from 100000 on is not cached.
  c.m_nGpIndex = 100000;
  c.answer = {Title(2, "x")};
  c.ReadMineTitles(0, 1);
  EXPECT_EQ(nullptr, FindMineTitles(100000));
}

TEST_F(Mines, MarkPositionsOfEachKind) {
  MineChart& c = *chart_;
  const FxtWindow& w = c.m_Win[0];
  const BarRecord& b = c.Bars()[c.m_nFirst + 2];
  const int yh = c.ValueToY(0, b.fHigh, 0), yl = c.ValueToY(0, b.fLow, 0);
  EXPECT_EQ(w.rect.bottom - 28, c.GetMarkY(' ', 2, FALSE));
  EXPECT_EQ(yh - 52, c.GetMarkY('&', 2, FALSE));
  EXPECT_EQ(yl - 23, c.GetMarkY('&', 2, TRUE));
  EXPECT_EQ(yl - 23, c.GetMarkY('\'', 2, FALSE));
  EXPECT_EQ(w.rect.right - 32, c.GetMarkY('x', 2, FALSE));
  int a = 0, z = 0;
  const int bar = c.m_nFirst + 2;
  c.GetMarkPos(' ', &a, &z, bar, FALSE);
  EXPECT_EQ(w.rect.left + 5, a);
  EXPECT_EQ(w.rect.bottom + 10, z);
  c.GetMarkPos('&', &a, &z, bar, FALSE);
  EXPECT_EQ(yh - 15, a);
  EXPECT_EQ(yh, z);
  c.GetMarkPos('\'', &a, &z, bar, FALSE);
  EXPECT_EQ(yl, a);
  EXPECT_EQ(yl + 15, z);
  c.GetMarkPos('&', &a, &z, bar, TRUE);
  EXPECT_EQ(yl, a);
  c.GetMarkPos('?', &a, &z, bar, FALSE);
  EXPECT_EQ(w.plot.bottom - 18, a);
  EXPECT_EQ(w.rect.right, z);
}

}  // namespace
