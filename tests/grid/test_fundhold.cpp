// The fund holdings figures: the funds holding a security with their shares of the company and
// of the fund, nine pie slices and "其它" past nine funds, "--" for missing bases, a fund's top
// ten against its net assets, and counts above ten read as ten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "grid/fund/fundholdcalc.h"

namespace {

// A count of -1 takes the number of entries given. An explicit count is stored as it is, so a
// record can claim 30000 holdings with one filled in.
FundHoldRecord Hold(const char* fund, std::vector<std::pair<const char*, float>> entries, short count = -1) {
  FundHoldRecord r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.Code, fund, std::min<size_t>(6, std::strlen(fund)));
  r.nHoldings = count >= 0 ? count : static_cast<short>(entries.size());
  for (size_t i = 0; i < entries.size() && i < 10; ++i) {
    std::memcpy(r.Holding[i].Code, entries[i].first, std::strlen(entries[i].first));
    r.Holding[i].fShares = entries[i].second;
    // Both figures follow from the shares, so results can be worked out by hand: 100 shares give a
    // value of 1000 and previous shares of 50.
    r.Holding[i].fValue11 = entries[i].second * 10;
    r.Holding[i].fValue15 = entries[i].second / 2;
  }
  return r;
}

FundBaseRecord Base(const char* fund, const char* name, float net) {
  FundBaseRecord b;
  std::memset(&b, 0, sizeof b);
  std::memcpy(b.Code, fund, std::min<size_t>(6, std::strlen(fund)));
  std::snprintf(b.Name, sizeof b.Name, "%s", name);
  b.fTotal = net;
  return b;
}

TEST(FundsHolding, ElevenFundsGiveNineSlicesAndTheRestAsOther) {
  std::vector<FundHoldRecord> holds;
  std::vector<FundBaseRecord> bases;
  for (int i = 0; i < 11; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "1600%02d", i);
    // The holdings rise from 1000 to 11000 shares, the reverse of the order expected back, and the
    // 000001 entry must not enter the figures.
    holds.push_back(Hold(code, {{"600000", 1000.0f * (i + 1)}, {"000001", 5}}));
    // Two ways to have no usable net assets: fund 3 (4000 shares) gets no base record at all, fund
    // 5 (6000 shares) has one with a total close to zero.
    if (i != 3) bases.push_back(Base(code, ("基金" + std::to_string(i)).c_str(), i == 5 ? 0.00005f : 1e6f));
  }
  const auto rows = BuildFundsHolding("600000", 100, holds, bases);
  ASSERT_EQ(11u, rows.size());
  EXPECT_FLOAT_EQ(11000, rows[0].shares) << "largest share of the company first";
  // The capital counts in units of 10,000 shares: 100 is 1,000,000 shares, so 11000 shares are 1.1
  // percent.
  EXPECT_FLOAT_EQ(11000 * 100.0f / 1e6f, rows[0].companyPct);
  for (const FundHoldRow& r : rows) {
    if (r.shares == 4000) {
      EXPECT_STREQ("160003", r.name) << "no base: the fund's code";
    }
    if (r.shares == 4000 || r.shares == 6000) {
      EXPECT_EQ("--", FundPctText(r.fundPct));
    }
  }
  const auto slices = FundsHoldingSlices(rows);
  ASSERT_EQ(10u, slices.size());
  EXPECT_EQ(0, slices.back().label.rfind("其它", 0));
  EXPECT_EQ(RGB(0, 0, 255), slices.back().color);
  int sum = 0;
  for (const auto& s : slices) {
    EXPECT_GE(s.angle, 0);
    sum += s.angle;
  }
  EXPECT_EQ(360, sum);
  // A capital of 1 (10,000 shares) or less: no company share.
  EXPECT_EQ("--", FundPctText(BuildFundsHolding("600000", 1, holds, bases)[0].companyPct));
  EXPECT_EQ(9u, FundsHoldingSlices(std::vector<FundHoldRow>(rows.begin(), rows.begin() + 9)).size());
}

TEST(FundTopTen, WeightsAgainstNetAssetsAndBadCounts) {
  // Worth 1000 and 500: against net assets of 3000 the weights are 33.3 and 16.7 percent and the
  // rest is 1500; against 1000 the rest would be negative.
  std::vector<FundHoldRecord> holds = {Hold("160001", {{"600000", 100}, {"000001", 50}}),
                                       Hold("160002", {{"600000", 100}}, 30000)};
  std::vector<FundPieSlice> slices;
  auto noName = [](const char*) { return std::string(); };
  auto rows = BuildFundTopTen("160001", 3000, holds, noName, &slices);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("600000", rows[0].name) << "no name: the code";
  EXPECT_FLOAT_EQ(100 * 10 * 100.0f / 3000, rows[0].pct);
  ASSERT_EQ(3u, slices.size());
  EXPECT_EQ(0, slices[2].label.rfind("其它", 0));
  // Holdings worth more than the net assets: the rest slice's angle stays at 0.
  BuildFundTopTen("160001", 1000, holds, noName, &slices);
  EXPECT_EQ(0, slices.back().angle);
  // A count above ten reads ten entries, nothing past the record.
  EXPECT_EQ(10, FundHoldEntries(holds[1]));
  // The nine unfilled entries still come out as rows, since the number of rows follows the limited
  // count and not the codes. A null slice pointer asks for the rows alone.
  EXPECT_EQ(10u, BuildFundTopTen("160002", 3000, holds, noName, nullptr).size());
  // The slices still hold the previous call's pie, so an empty vector shows that it is cleared
  // even when no weight can be worked out.
  EXPECT_TRUE(BuildFundTopTen("160001", 0.00005f, holds, noName, &slices).empty());
  EXPECT_TRUE(slices.empty());
}

BOOL KnownSecurity(const char* code, HeldSecurity* out) {
  if (std::strcmp(code, "999999") == 0) return FALSE;
  out->name = std::string("Stock") + code;
  out->last = std::strcmp(code, "600000") == 0 ? 0.0f : 10.0f;   // 600000 has no trade yet
  out->prevClose = 8.0f;
  out->capitalWan = std::strcmp(code, "000001") == 0 ? 0.0f : 100.0f;
  return TRUE;
}

TEST(FundHeavyList, OneRecordACodeSummedOverTheFundsUnknownCodesLeftOut) {
  // Of the ten entries read from the second record eight have an empty code, which KnownSecurity
  // would accept; three results therefore mean that BuildHeavyList drops them itself.
  std::vector<FundHoldRecord> holds = {Hold("160001", {{"600000", 100}, {"999999", 5}, {"000001", 7}}),
                                       Hold("160002", {{"600000", 300}, {"600036", 40}}, 25)};
  const auto heavy = BuildHeavyList(holds, &KnownSecurity);
  ASSERT_EQ(3u, heavy.size());
  EXPECT_STREQ("600000", heavy[0].code);
  EXPECT_EQ(2, heavy[0].fundCount);
  EXPECT_FLOAT_EQ(400, heavy[0].totalShares);
  EXPECT_FLOAT_EQ(200, heavy[0].totalChange) << "shares less the previous shares (half)";
  EXPECT_FLOAT_EQ(400 * 8.0f, heavy[0].marketValue) << "no last price: the previous close";
  EXPECT_FLOAT_EQ(400 * 100.0f / 1e6f, heavy[0].companyPct);
  EXPECT_STREQ("000001", heavy[1].code);
  EXPECT_EQ(kFundNoValue, heavy[1].companyPct) << "no share capital";
  // The order is that of first appearance, not of size: 000001 with 7 shares stands before 600036
  // with 40.
  EXPECT_STREQ("600036", heavy[2].code);
}

}  // namespace
