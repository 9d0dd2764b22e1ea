// The store's period bases and multiples: the standard periods by type, the multiple periods and
// the user periods through the period table.
#include <gtest/gtest.h>

#include <cstdio>

#include "records/barrecord.h"
#include "datastore/hisperiod.h"
#include "app/settings/periodtable.h"

namespace {

void AddUserPeriod(int type, int base, int multiple) {
  PERIOD_ITEM& e = g_PeriodTable[g_nPeriodCount++];
  e = PERIOD_ITEM{};
  e.type = static_cast<BYTE>(type);
  e.baseType = static_cast<BYTE>(base);
  e.multiple = static_cast<SHORT>(multiple);
  ++g_nDiyPeriodCount;
}

TEST(HisPeriod, BasesAndMultiplesFollowThePeriodTable) {
  // Before the table is loaded the standard periods keep their bases; user periods have none.
  g_nPeriodCount = g_nDiyPeriodCount = 0;
  EXPECT_EQ(1, hisperiod::Base(hisperiod::kDay));
  EXPECT_EQ(3, hisperiod::Base(hisperiod::kSecN));
  EXPECT_EQ(0, hisperiod::Base(14));
  EXPECT_EQ(1, hisperiod::Multiple(hisperiod::kMinN));

  ResetPeriodTable();   // N minutes 10, N days 45, N seconds 3 (15 s)
  AddUserPeriod(14, kPeriodBaseDay, 3);
  AddUserPeriod(15, kPeriodBaseMinute, 24);
  AddUserPeriod(16, kPeriodBaseSecond, 3);
  struct Case {
    int period, base, multiple;
  } cases[] = {
      {hisperiod::kDay, 1, 1},   {hisperiod::kMin5, 2, 1}, {hisperiod::kMinN, 2, 10},
      {hisperiod::kDayN, 1, 45}, {hisperiod::kSecN, 3, 3}, {hisperiod::kWeek, 1, 1},
      {14, 1, 3},                {15, 2, 24},              {16, 3, 3},
      {17, 0, 1},                {24, 0, 1},               {25, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.base, hisperiod::Base(c.period)) << c.period;
    EXPECT_EQ(c.multiple, hisperiod::Multiple(c.period)) << c.period;
  }
  EXPECT_TRUE(hisperiod::IsLong(14));
  EXPECT_TRUE(hisperiod::IsMinute(15));
  EXPECT_TRUE(hisperiod::OfBase(16, 3));
  EXPECT_FALSE(hisperiod::OfBase(17, 0));
  g_nPeriodCount = g_nDiyPeriodCount = 0;
}

}  // namespace
