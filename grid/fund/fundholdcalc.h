// The figures of the fund holdings dialog without its window: the funds holding a security
// (mode 1) and a fund's top ten (mode 0), their rows and their pie slices.
#pragma once

#include <string>
#include <vector>

#include "datastore/basedata/basedatarecs.h"
#include "platform/win/wintypes.h"

constexpr float kFundNoValue = 7654321.0f;
constexpr int kFundPieSlices = 9;

// One fund holding the security.
struct FundHoldRow {
  char name[20];
  float shares;
  float companyPct;   // kFundNoValue without a share capital above 1 (10,000 shares)
  float fundPct;      // kFundNoValue without net assets of at least 0.0001
  float prevShares;
};
static_assert(sizeof(FundHoldRow) == 36, "a fund row is 36 bytes");

// One entry of a fund's top ten.
struct FundTopRow {
  std::string code, name;
  float shares = 0, pct = 0, prevShares = 0;
};

struct FundPieSlice {
  std::string label;
  int angle = 0;
  COLORREF color = 0;
};

// One security that funds hold, aggregated over their top tens (the platform's fourth list).
#pragma pack(push, 1)
struct HeavyHoldingRecord {
  char code[9];
  char name[17];
  short fundCount;
  float totalShares;
  float companyPct;    // kFundNoValue without a share capital
  float marketValue;
  float totalChange;
};
#pragma pack(pop)
static_assert(sizeof(HeavyHoldingRecord) == 44, "a heavy holding is 44 bytes");

// What the heavy list asks of the store about a held code: FALSE when it names no security.
struct HeldSecurity {
  std::string name;
  float last = 0, prevClose = 0;
  float capitalWan = 0;   // total share capital in 10,000 shares
};
using HeldSecurityLookup = BOOL (*)(const char* code, HeldSecurity* out);
// Every holding entry in file order, one record per code (a hash of the codes keeps it one
// lookup an entry); codes naming no security are left out.
std::vector<HeavyHoldingRecord> BuildHeavyList(const std::vector<FundHoldRecord>& holds,
                                               HeldSecurityLookup lookup);

// The entries a record holds: its count kept within 0..10.
int FundHoldEntries(const FundHoldRecord& r);
// The funds whose top ten holds the code, largest share of the company first (ties keep the
// file order). capitalWan: the security's total share capital in 10,000 shares.
std::vector<FundHoldRow> BuildFundsHolding(const char* code, float capitalWan,
                                           const std::vector<FundHoldRecord>& holds,
                                           const std::vector<FundBaseRecord>& bases);
// Nine slices and "其它" for more than nine rows, else a slice a row.
std::vector<FundPieSlice> FundsHoldingSlices(const std::vector<FundHoldRow>& rows);
// The top ten of the fund and its slices with "其它" for the rest of the net assets; nothing
// when the net assets are below 0.0001 or the fund has no record. `name` gives the name of a
// security's code (empty for none).
std::vector<FundTopRow> BuildFundTopTen(const char* fundCode, float netAssets,
                                        const std::vector<FundHoldRecord>& holds,
                                        std::string (*name)(const char* code),
                                        std::vector<FundPieSlice>* slices);
// The list's order on a column: text columns by their bytes, the others by the number the text
// reads ("--" as 0); ties keep their position, descending turns the comparison over.
std::vector<int> FundListOrder(const std::vector<std::vector<std::string>>& rows, int col,
                               bool textColumn, bool ascending);
// A cell: "%.2f" of the value, "--" for none.
std::string FundPctText(float value);
