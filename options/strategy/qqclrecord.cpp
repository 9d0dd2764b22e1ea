// The strategy record's lists and files: the my-strategies list and the kept screening results,
// their loaders with the checks of each record, their savers, and the legs text.
#include "options/strategy/qqclrecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/numfmt.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/qqdatafiles.h"

// Holds the current strategy and two strategy lists, and moves the lists to and from their files.
// In memory a security is known by its store index, on disk by market and code, because an index
// has no meaning in a later run. Loading therefore turns keys into indices and drops what the
// store does not know, while the keys are written from the indices when a record is added to the
// user's list or when the screening list is saved. The loaders need the data manager in place,
// since without it the lookups fail and the records are dropped.
QQClRecord CurQQCl = {};
std::vector<QQClRecord> MyClList;
std::vector<QQClRecord> ClChosePzList;

namespace {

constexpr const char* kMyClFile = "QQMyCl.dat";
constexpr const char* kChosePzFile = "QQClChosePz.dat";

const StockInfo* StockOf(LONG index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// An empty code gives -1 without a search, so a record or leg saved without a key counts as
// unknown.
LONG Lookup(short market, const char* code) {
  if (!g_pHqDataMgr || !code[0]) return -1;
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, market);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

// The security's market (its byte sign-extended) and code into a record's fields.
void TakeKey(const StockInfo& s, short* setcode, char (&code)[23]) {
  *setcode = static_cast<short>(static_cast<signed char>(s.nMarket));
  // Clearing the whole field first leaves no remains of a longer code behind, which matters
  // because DeleteMyCl compares raw bytes.
  std::memset(code, 0, sizeof code);
  std::memcpy(code, s.Code, strnlen(s.Code, sizeof s.Code));
}

// Legs in use of a record held in memory: at most the four it has.
int LegCount(const QQClRecord& r) { return std::clamp<int>(static_cast<int>(r.legNum), 0, kMaxClLegs); }

// The records of a file with their texts cut and the leg count in range.
BOOL ReadRecords(const char* name, std::vector<QQClRecord>* out) {
  std::string bytes;
  if (!ReadQQDataFile(name, &bytes)) return FALSE;
  // Whole records only: 500 bytes hold two records of 227, and the last 46 bytes are ignored.
  const size_t n = bytes.size() / sizeof(QQClRecord);
  for (size_t i = 0; i < n; ++i) {
    QQClRecord r;
    std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
    r.code[sizeof r.code - 1] = 0;
    r.name[sizeof r.name - 1] = 0;
    for (QQClLeg& leg : r.legs) leg.code[sizeof leg.code - 1] = 0;
    const LONG legs = r.legNum;
    // Later code indexes legs by this count, so a count from the file that does not fit the four
    // slots must not get through.
    if (legs < 1 || legs > kMaxClLegs) continue;
    out->push_back(r);
  }
  return TRUE;
}

BOOL Write(const char* name, const std::vector<QQClRecord>& list) {
  return WriteQQDataFile(name, list.data(), list.size() * sizeof(QQClRecord)) ? TRUE : FALSE;
}

}  // namespace

// Works on its own copy, so the caller's record keeps its old keys and may differ from the one
// stored in the list.
void AddMyCl(QQClRecord record) {
  if (record.legNum <= 0) return;
  const StockInfo* under = StockOf(record.index);
  if (!under) return;
  // The key goes through a local because the record is packed, and a short pointer into it could
  // be misaligned.
  short setcode = 0;
  TakeKey(*under, &setcode, record.code);
  record.setcode = setcode;
  for (int k = 0; k < LegCount(record); ++k) {
    QQClLeg& leg = record.legs[k];
    if (const StockInfo* s = StockOf(leg.index)) {
      TakeKey(*s, &setcode, leg.code);
      leg.setcode = setcode;
    }
  }
  MyClList.insert(MyClList.begin(), record);
}

// Index, kind and the bytes behind each text's end count too, so pass a copy taken from the list,
// not the record once given to AddMyCl.
void DeleteMyCl(const QQClRecord& record) {
  MyClList.erase(std::remove_if(MyClList.begin(), MyClList.end(),
                                [&](const QQClRecord& r) {
                                  return std::memcmp(&r, &record, sizeof r) == 0;
                                }),
                 MyClList.end());
}

// Any negative index empties the list, so a failed lookup's -1 must not be passed on as if it were
// an underlying.
void ClearMyCl(int underlyingIndex) {
  if (underlyingIndex < 0) {
    MyClList.clear();
    return;
  }
  MyClList.erase(std::remove_if(MyClList.begin(), MyClList.end(),
                                [&](const QQClRecord& r) { return r.index == underlyingIndex; }),
                 MyClList.end());
}

BOOL ReadMyClFile(std::vector<QQClRecord>* out) {
  std::vector<QQClRecord> recs;
  if (!out || !ReadRecords(kMyClFile, &recs)) return FALSE;
  for (QQClRecord& r : recs) {
    r.index = Lookup(r.setcode, r.code);
    if (r.index < 0) continue;
    bool whole = true;
    for (int k = 0; k < LegCount(r) && whole; ++k) {
      QQClLeg& leg = r.legs[k];
      leg.index = Lookup(leg.setcode, leg.code);
      // The first unknown leg ends the loop and drops the record; the legs after it are not looked
      // up.
      whole = leg.index >= 0;
    }
    if (whole) out->push_back(r);
  }
  return TRUE;
}

BOOL ReadQQClChosePzFile(std::vector<QQClRecord>* out) {
  std::vector<QQClRecord> recs;
  if (!out || !ReadRecords(kChosePzFile, &recs)) return FALSE;
  for (QQClRecord& r : recs) {
    r.index = Lookup(r.setcode, r.code);
    if (r.index < 0) continue;
    // The legs found move up in their order, so the counted legs are the found ones.
    int found = 0;
    const int legs = LegCount(r);
    // With three legs of which the second is unknown, the third moves to slot 1, slot 2 is zeroed
    // and the count becomes 2. Writing in place works because found never passes k.
    for (int k = 0; k < legs; ++k) {
      QQClLeg leg = r.legs[k];
      leg.index = Lookup(leg.setcode, leg.code);
      if (leg.index < 0) continue;
      r.legs[found++] = leg;
    }
    for (int k = found; k < legs; ++k) std::memset(&r.legs[k], 0, sizeof r.legs[k]);
    if (found == 0) continue;
    r.legNum = found;
    out->push_back(r);
  }
  return TRUE;
}

int LoadMyCl() {
  static bool loaded = false;
  if (loaded) return 0;
  // Set before the read, so a file that could not be opened is not tried again in this run.
  loaded = true;
  std::vector<QQClRecord> recs;
  if (!ReadMyClFile(&recs)) return 0;
  // Appended, not put in front: strategies added before the load stay ahead as the newer ones.
  MyClList.insert(MyClList.end(), recs.begin(), recs.end());
  return static_cast<int>(recs.size());
}

int LoadQQClChosePz() {
  static bool loaded = false;
  if (loaded) return 0;
  loaded = true;
  std::vector<QQClRecord> recs;
  if (!ReadQQClChosePzFile(&recs)) return 0;
  ClChosePzList.insert(ClChosePzList.end(), recs.begin(), recs.end());
  return static_cast<int>(recs.size());
}

// No keys are refreshed here, as AddMyCl has written them and loaded records bring theirs from the
// file.
BOOL SaveMyCl() { return Write(kMyClFile, MyClList); }

BOOL SaveQQClChosePz() {
  std::vector<QQClRecord> out;
  // The copy takes the refreshed keys, so the list in memory stays as it was, including records
  // left out of the file.
  for (QQClRecord r : ClChosePzList) {
    const StockInfo* under = StockOf(r.index);
    if (!under) continue;
    short setcode = 0;
    TakeKey(*under, &setcode, r.code);
    r.setcode = setcode;
    bool whole = true;
    for (int k = 0; k < LegCount(r) && whole; ++k) {
      QQClLeg& leg = r.legs[k];
      const StockInfo* s = StockOf(leg.index);
      whole = s != nullptr;
      if (s) {
        TakeKey(*s, &setcode, leg.code);
        leg.setcode = setcode;
      }
    }
    if (whole) out.push_back(r);
  }
  return Write(kChosePzFile, out);
}

std::string GetQQClLegsText(QQClRecord record) {
  char name[128] = {};
  if (record.legNum == 1) {
    if (const StockInfo* s = StockOf(record.legs[0].index)) GetStockName(name, sizeof name, s);
    return name;
  }
  if (const StockInfo* under = StockOf(record.index)) GetStockName(name, sizeof name, under);
  int minMonth = 0, maxMonth = 0;
  double minStrike = 0, maxStrike = 0;
  bool any = false;
  for (int k = 0; k < LegCount(record); ++k) {
    const StockInfo* s = StockOf(record.legs[k].index);
    // A non-null s implies that the data manager exists, which is why it is used here without a
    // test of its own.
    const ExtStockInfo* x = s ? g_pHqDataMgr->GetExtInfoByIndex(record.legs[k].index) : nullptr;
    if (!x) continue;
    const int month = x->lContractMonth;
    const double strike = x->fStrike;
    // The first leg with terms sets both ends of the ranges; starting from 0 would pin the minimum
    // there.
    if (!any) {
      minMonth = maxMonth = month;
      minStrike = maxStrike = strike;
      any = true;
    }
    minMonth = std::min(minMonth, month);
    maxMonth = std::max(maxMonth, month);
    minStrike = std::min(minStrike, strike);
    maxStrike = std::max(maxStrike, strike);
  }
  const StockInfo* first = StockOf(record.legs[0].index);
  const int decimals = first ? GetPriceDecimals(first) : 2;
  char months[48];
  // Legs of months 2606 and 2609 at one strike of 2.500 read "2606-2609/2.500"; a range collapses
  // to one value when its ends agree.
  if (minMonth != maxMonth) std::snprintf(months, sizeof months, "%d-%d", minMonth, maxMonth);
  else std::snprintf(months, sizeof months, "%s", IntToStr(minMonth, 0).GetString());
  std::string strikes;
  // Strikes closer than the tolerance count as equal, so rounding noise does not print the same
  // strike twice.
  if (std::fabs(maxStrike - minStrike) >= kStrikeTolerance)
    strikes = std::string(FloatToStr(static_cast<float>(minStrike), decimals).GetString()) + "-" +
              FloatToStr(static_cast<float>(maxStrike), decimals).GetString();
  else
    strikes = FloatToStr(static_cast<float>(minStrike), decimals).GetString();
  return std::string(name) + months + "/" + strikes;
}
