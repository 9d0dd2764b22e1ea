// The two status texts of an option: trading phase with unit and restrictions, and listing state
// with remaining days and adjustments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datastore/marketclock.h"
#include "options/contracts/optionstatus.h"
#include "options/contracts/optionterms.h"

namespace {

// The terms are read from the zeroed record, changed and written back, so terms that no parameter
// covers keep whatever a zeroed record decodes to.
ExtStockInfo Info(int unit, char openRestricted, char nearExpiry, signed char adjustments,
                  char listing, int expiry) {
  ExtStockInfo x;
  std::memset(&x, 0, sizeof x);
  OptionContractTerms t;
  GetOptionContractTerms(x, &t);
  t.contractUnit = unit;
  t.openRestricted = openRestricted;
  t.nearExpiry = nearExpiry;
  t.adjustments = adjustments;
  t.listingStatus = listing;
  t.expiryDate = expiry;
  SetOptionContractTerms(&x, t);
  return x;
}

// Built the same way as Info: only phase, halt and restriction differ from a zeroed quote, so a
// case's text cannot depend on other quote fields.
ExtQuoteInfo Quote(char phase, char halt, char restriction) {
  ExtQuoteInfo q;
  std::memset(&q, 0, sizeof q);
  OptionQuoteFields f;
  GetOptionQuoteFields(q, &f);
  f.phase = phase;
  f.allDayHalt = halt;
  f.restriction = restriction;
  SetOptionQuoteFields(&q, f);
  return q;
}

}  // namespace

TEST(OptionStatus, TradingPhaseUnitAndRestrictions) {
  // Phase 'T' with code '0' prints the unit, while code '2' or '7' replaces phase and unit with
  // the restriction alone. The unit 0 in the 'S' row leaves no trace in the text.
  struct Case {
    char phase, halt, restriction, openRestricted;
    int unit;
    const char* text;
    int highlight;
  } cases[] = {
      {'T', 0, '0', 0, 10000, "连续交易 单位10000", 0},
      {'T', 0, '2', 0, 10000, "限制卖开", 1},
      {'B', 0, '7', 1, 10000, "限制开仓", 1},
      {'S', 0, '0', 0, 0, "开市前", 0},
      {'V', 0, '0', 0, 10000, "波动性中断", 1},
      {'P', 0, 0, 0, 100, "临时停牌", 1},
      {'T', '1', '0', 0, 10000, "全天停牌", 0},
      {'C', 0, 0, 1, 100, "集合竞价 限制开仓", 1},   // open-limited: no restriction code
      {'C', 0, '0', 1, 100, "集合竞价 单位100", 0},   // a code '0' is no open limit
      {'X', 0, '0', 0, 100, "单位100", 0},
      {'U', 0, '0', 0, 100, "收盘集合竞价", 0},
  };
  for (const Case& c : cases) {
    // Starting from "junk" proves that the function overwrites the buffer instead of appending to
    // it.
    char text[64] = "junk";
    ExtStockInfo x = Info(c.unit, c.openRestricted, 0, 0, 0, 0);
    EXPECT_EQ(c.highlight, GetOptionTradingStatusText(text, sizeof text,
                                                      Quote(c.phase, c.halt, c.restriction), x))
        << c.text;
    EXPECT_STREQ(c.text, text);
  }
}

TEST(OptionStatus, ListingStateRemainingDaysAndAdjustments) {
  // The remaining days count from this date: 20250602 to 20250625 gives the 23 days expected
  // below.
  ServerDate = 20250602;
  // Market 8 says only that there are adjustments, after the days, whereas market 9 gives their
  // number, before the days. The last row expects an empty text, which still has to replace
  // "junk".
  struct Case {
    int market;
    char nearExpiry;
    signed char adjustments;
    char listing;
    int expiry;
    const char* text;
    int highlight;
  } cases[] = {
      {8, 1, 0, 0, 0, " 到期不足5日", 1},
      {9, 1, 0, 0, 20100101, " 临近到期", 1},
      {8, 1, 1, 'E', 20250625, "存续期 剩余23天 有调整", 1},
      {9, 0, 2, 'E', 20250625, "存续期 调整2次 剩余23天", 0},
      {8, 0, 1, 'A', 20250625, "新挂牌 5日内有调整 剩余23天", 1},
      {7, 0, 0, 'X', 0, "", 0},
  };
  for (const Case& c : cases) {
    char text[64] = "junk";
    ExtStockInfo x = Info(10000, 0, c.nearExpiry, c.adjustments, c.listing, c.expiry);
    EXPECT_EQ(c.highlight, GetOptionExpiryText(text, sizeof text, c.market, x)) << c.text;
    EXPECT_STREQ(c.text, text);
  }
  // ServerDate is a global, so it is put back to 0 lest later tests in the same program see this
  // date.
  ServerDate = 0;
}
