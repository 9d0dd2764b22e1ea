// Alert records: the files with their counts clamped, the kinds, the hit lists' limits, and the
// calculation stack shared by the UI and the calculation thread.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "formula/alerts/calcstack.h"
#include "formula/alerts/warnrecords.h"
#include "platform/sys/files.h"
#include "tests/common/testfolders.h"

namespace {

namespace fs = std::filesystem;

// Builds alert files byte by byte in a temporary folder, loads them with LoadWarnFiles and checks
// how declared counts that are too large, negative or unfulfilled are handled, then saves and
// loads again. The remaining tests need no files: they check the kind table, fill the hit lists of
// a WarnRecords past their limits, and run the calculation stack first on one thread and then on
// two.
class WarnFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("warn");
    ASSERT_FALSE(m_root.empty());
    m_folder = QelSystemPath(m_root + "/");
  }
  void TearDown() override { fs::remove_all(m_root); }
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the loader opens it.
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(m_root + "/" + name, std::ios::binary) << bytes;
  }
  static std::string I32(int32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); }
  // The in-memory record is used as the file record. Clearing it first keeps its unset fields and
  // padding at zero.
  static std::string Item(const char* code, short market) {
    WarnCondItem c;
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.Code, code);
    c.nMarket = market;
    return std::string(reinterpret_cast<char*>(&c), sizeof c);
  }
  std::string m_root, m_folder;
  WarnRecords m_w;
};

TEST_F(WarnFilesTest, DeclaredCountsAreClampedToTheArrays) {
  // The file starts with 868 bytes of settings, then come the two counts and then the items. Byte
  // 268 is read back below as nRadarDomain.
  std::string cfg(868, '\0');
  cfg[268] = 2;
  // 7000 condition items and one radar item are declared, in that order.
  cfg += I32(7000) + I32(1);
  char code[8];
  for (int i = 0; i < 7000; ++i) {
    std::snprintf(code, sizeof code, "%06d", i);
    cfg += Item(code, 0);
  }
  cfg += Item("600000", 1);   // the radar list follows the 7000 declared items
  Write("col_cfgwarn.dat", cfg);
  Write("col_tlwarn.dat", I32(-3));
  LoadWarnFiles(m_w, m_folder.c_str(), false);
  // Only 5000 are kept, yet the surplus 2000 must still be skipped in the file. Otherwise the
  // radar list would begin with "005000" instead of "600000".
  EXPECT_EQ(m_w.cond.size(), 5000u);
  EXPECT_STREQ(m_w.cond[4999].Code, "004999");
  ASSERT_EQ(m_w.radarList.size(), 1u);
  EXPECT_STREQ(m_w.radarList[0].Code, "600000");
  EXPECT_EQ(m_w.settings.nRadarDomain, 2);
  // The declared count of -3 is treated as none.
  EXPECT_TRUE(m_w.pairs.empty());
  // No formula file: every record free with the day period.
  EXPECT_EQ(+m_w.formulas[49].nFormula, -1);
  EXPECT_EQ(m_w.formulas[49].nPeriod, 4);
  // Item i carries the code i, so "000123" is found at index 123. The market is part of the key,
  // and the same code in market 1 is not found.
  EXPECT_EQ(FindWarnCondItem(m_w, 0, "000123"), 123);
  EXPECT_EQ(FindWarnCondItem(m_w, 1, "000123"), -1);
  // The list is full at 5000 items, so the insertion is refused and not made by dropping one.
  EXPECT_FALSE(InsertWarnCondItem(m_w, WarnCondItem{}));

  // A file shorter than it declares keeps the whole records it has; the saved files read back.
  Write("col_cfgwarn.dat", std::string(868, '\0') + I32(3) + I32(0) + Item("000001", 0) +
                               Item("000002", 0).substr(0, 30));
  LoadWarnFiles(m_w, m_folder.c_str(), true);
  // Three items are declared, but the file holds one whole and 30 bytes of the second; the
  // fragment is discarded.
  ASSERT_EQ(m_w.cond.size(), 1u);
  InsertWarnCondItem(m_w, WarnCondItem{});
  m_w.cond[0].nMarket = 1;
  std::strcpy(m_w.cond[0].Code, "600000");
  ASSERT_TRUE(SaveWarnFiles(m_w, m_folder.c_str()));
  WarnRecords again;
  LoadWarnFiles(again, m_folder.c_str(), false);
  ASSERT_EQ(again.cond.size(), 2u);
  EXPECT_EQ(FindWarnCondItem(again, 1, "600000"), 0);
  // No formula file existed when the records were loaded, yet saving creates one of this size.
  EXPECT_EQ(fs::file_size(m_root + "/col_tjwarn.dat"), 6300u);
}

TEST(WarnKindTest, NamesAndDirections) {
  // A kind without a name gives an empty string and not null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(GetWarnKindName(2), "");
  EXPECT_STREQ(GetWarnKindName(42), "日涨幅突破");
  EXPECT_STREQ(GetWarnKindName(46), "");
  // Kind 5 follows the bits, giving 0, 1 and 2 in turn, whereas kind 3 gives 0 even with bit 1
  // set. Numbers outside the table, -1 and 46, give 2.
  struct Case {
    int kind, bits, direction;
  } cases[] = {{5, 0, 0}, {5, 1, 1}, {5, 2, 2}, {23, 1, 1}, {3, 1, 0}, {19, 0, 1},
               {20, 0, 0}, {36, 0, 2}, {-1, 0, 2}, {46, 0, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(GetWarnKindDirection(c.kind, c.bits), c.direction) << c.kind << "/" << c.bits;
}

TEST(WarnHitListTest, LimitsOfTheTwoLists) {
  WarnRecords w;
  for (int i = 0; i < 2005; ++i) AddRadarHit(w, WarnHit{0, 0, i, 0, 0, 0, 0, 3, 0});
  ASSERT_EQ(w.radarHits.size(), 2000u);
  // 2005 hits into 2000 places push out securities 0 to 4.
  EXPECT_EQ(w.radarHits.front().nSecurity, 5);   // the oldest dropped
  int taken = 0;
  // This list refuses new hits when full instead of dropping old ones, so the accepted calls are
  // summed: 1999 of 2005. The securities repeat every 7 hits, which shows that repeats are
  // accepted.
  for (int i = 0; i < 2005; ++i) taken += AddCondHit(w, WarnHit{0, 0, i % 7, 0, 0, 0, 0, 13, 1});
  EXPECT_EQ(taken, 1999);
  EXPECT_TRUE(HasCondHit(w, 3, 13));
  // Marking keeps the hits of security 3 in the list: they are then found under 2 and no longer
  // under 13. Security 4 is unaffected.
  MarkWarnHitsOfGP(w, 3);
  EXPECT_FALSE(HasCondHit(w, 3, 13));
  EXPECT_TRUE(HasCondHit(w, 3, 2));
  EXPECT_TRUE(HasCondHit(w, 4, 13));
}

TEST(WarnCalcStackTest, DeduplicatedBoundedLastInFirstOut) {
  WarnCalcStack s;
  s.Push(7);
  s.Push(7);
  EXPECT_EQ(s.Count(), 1);
  // With 7 already in, the values 1000 to 5998 fill the stack; 5999 and 6000 find it full and are
  // ignored.
  for (int i = 0; i < 5001; ++i) s.Push(1000 + i);
  EXPECT_EQ(s.Count(), 5000);
  EXPECT_EQ(s.Pop(), 1000 + 4998);   // 7 and the first 4999 kept; newest first
  s.Clear();
  EXPECT_EQ(s.Pop(), -1);
}

// One thread pushes while another pops: every security comes out once, none is lost.
TEST(WarnCalcStackTest, PushAndPopFromTwoThreads) {
  WarnCalcStack s;
  constexpr int kRounds = 10000;
  std::vector<int> popped;
  std::atomic<bool> done{false};
  std::thread calc([&] {
    while (true) {
      int i = s.Pop();
      if (i >= 0) {
        popped.push_back(i);
      } else if (done.load()) {
        // The last value may be pushed between the empty Pop above and the reading of done. One
        // more Pop after done is seen catches it; stopping at once could lose it.
        if ((i = s.Pop()) < 0) break;
        popped.push_back(i);
      } else {
        std::this_thread::yield();
      }
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    while (s.Count() >= kCalcStackSize) std::this_thread::yield();
    // Only this thread pushes, so the room seen by the loop above cannot be taken before this
    // call. A push onto a full stack would be lost.
    s.Push(i);
  }
  done = true;
  // popped is a plain vector without a lock, so it may be read only after the join.
  calc.join();
  std::set<int> seen(popped.begin(), popped.end());
  // Both sizes are needed: a value popped twice makes the vector longer than the set, and a lost
  // one makes the set too short.
  EXPECT_EQ(popped.size(), (size_t)kRounds);
  EXPECT_EQ(seen.size(), (size_t)kRounds);
}

}  // namespace
