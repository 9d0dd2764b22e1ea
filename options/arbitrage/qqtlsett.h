// The arbitrage monitor's settings block (qqdata\QQTlSett.dat), its combination record, and the
// user's own combinations MyTlList (qqdata\QQWdtl.dat).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options/strategy/qqclrecord.h"

struct FuturesProduct;

constexpr int kTlMaxUnderlyings = 500;
constexpr int kQQTlSettSize = 15572;
constexpr int kQQTlRecordSize = 365;

#pragma pack(push, 1)
struct QQTlUnderlying {
  int16_t market;
  char code[23];
};
struct QQTlSett {
  int32_t stockOptOn;        // 0
  int32_t futuresOptOn;      // 4
  int32_t monthRange;        // 8   0 all, 1 nearest, 2 nearest three
  QQTlUnderlying underlyings[kTlMaxUnderlyings];   // 12
  int32_t underlyingIndex[kTlMaxUnderlyings];      // 12512
  int32_t underlyingNum;     // 14512 -1 every underlying
  int32_t parityFwd;         // 14516
  int32_t parityRev;         // 14520
  int32_t verticalOn;        // 14524
  int32_t boxOn;             // 14528
  float borrowRate;          // 14532 percent a year
  float lendRate;            // 14536
  int32_t monitorMultiple;   // 14540
  int32_t filterNoBook;      // 14544
  char reserved[1024];       // 14548
};
struct QQTlRecord {
  uint8_t tlKind;            // 0 parity of the underlying panel, 1 parity, 2 vertical, 3 box
  uint8_t variant;           // 1
  char label[128];           // 2
  int32_t month;             // 130 YYMM
  QQClRecord cl;             // 134
  float profit;              // 361
};
#pragma pack(pop)
static_assert(sizeof(QQTlUnderlying) == 25);
static_assert(sizeof(QQTlSett) == kQQTlSettSize);
static_assert(offsetof(QQTlSett, underlyingIndex) == 12512);
static_assert(offsetof(QQTlSett, underlyingNum) == 14512);
static_assert(offsetof(QQTlSett, filterNoBook) == 14544);
static_assert(sizeof(QQTlRecord) == kQQTlRecordSize);
static_assert(offsetof(QQTlRecord, cl) == 134);

extern QQTlSett g_QQTlSett;
extern std::vector<QQTlRecord> MyTlList;

// The defaults of a new block.
void ResetQQTlSett(QQTlSett* s);
// Once a run (the once-flag is set even when the file cannot be opened): defaults, then the file
// over them, then each chosen underlying looked up. A stored count above 500 counts as 500.
void LoadQQTlSett();
// The chosen underlyings' keys rewritten from the securities their indices name, then the block.
BOOL SaveQQTlSett();
// Once a run: the file's records whose underlying and legs are found (a leg count outside 1 to
// 4 drops the record; texts cut at their last byte).
void LoadQQWdtl();
BOOL SaveQQWdtl();
// Lets the next Load read its file again (a new user folder).
void ForgetQQTlFiles();

// Monitored: every underlying with a count of -1, else one of the first underlyingNum indices.
bool IsMonitoredUnderlying(int index);
// A combination of MyTlList with the same kind, variant and legs; -1 when none.
int FindMyTl(const QQTlRecord& r);
// Appends a copy with the markets and codes of the underlying and legs filled in; FALSE (and
// nothing added) when the combination is already there.
BOOL AddMyTl(const QQTlRecord& r);
// Removes the first combination that FindMyTl finds; FALSE when none was removed.
BOOL DeleteMyTl(const QQTlRecord& r);

// The settings dialog's choice of underlyings. A product is offered for stock options when its
// underlying market is 0 or 1, for futures options otherwise.
bool TlSettOffersProduct(const FuturesProduct& p, int stockOptOn, int futuresOptOn);
// Chosen: every underlying with a count of -1, else one of the chosen (market, main code) keys.
bool TlSettChoosesProduct(const FuturesProduct& p);
// The choice replaced by the underlyings of the given product table positions, in order, each
// looked up (-1 when not found); the first 500 are kept.
void SetTlSettChoice(const std::vector<int>& products);
