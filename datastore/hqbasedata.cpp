// CHqDataMgr, base data: the operations it forwards to its CBaseDataLoader, and the long names of
// the OTC and variety securities.
#include <cstring>
#include <new>
#include <vector>

#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/textlines.h"
#include "datastore/hqdatamgr.h"

// Gives callers access to base data through m_pBaseData, the loader that LoadCodeTables creates
// and SaveAndFree deletes. Requests made without a loader fall back to 0, null, FALSE or no
// action, so a 0.0f from ToPreRightsPrice can mean "not available" as well as a price. Most
// methods only test their arguments and forward them. AdjustPricesForRights first has to turn bars
// into dates, and FillExtInfoNames copies looked-up names into the extended rows, so it also needs
// the extended tables.
float CHqDataMgr::ToPreRightsPrice(const StockInfo* info, LONG fromDate, float price,
                                   LONG toDate) const {
  if (!m_pBaseData || !info) return 0.0f;
  return m_pBaseData->AdjustPriceToDate(info, fromDate, price, toDate);
}

// Fills one circulating figure per bar. The loader works on plain dates, so the bar dates are
// copied out first; circulating must have room for count values.
void CHqDataMgr::AdjustPricesForRights(const StockInfo* info, const BarRecord* bars, int count,
                                       float* circulating, float defCirculating,
                                       float defTotal) const {
  if (!m_pBaseData || !info || !bars || !circulating || count <= 0) return;
  std::vector<LONG> dates;
  std::vector<float> total;
  try {
    // Both buffers are allocated before anything is written, so running out of memory leaves the
    // caller's array as it was.
    dates.resize(static_cast<size_t>(count));
    total.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int i = 0; i < count; ++i) dates[static_cast<size_t>(i)] = bars[i].lDate;
  // The total-capital series is only scratch space for the call and is dropped on return.
  m_pBaseData->GetCapitalSeries(info, dates.data(), circulating, total.data(), count,
                                defCirculating, defTotal);
}

// Without a loader or a security both output arrays keep their old contents and nothing signals
// it, so a caller that reads them regardless must fill them beforehand.
void CHqDataMgr::AdjustPricesForRights2(const StockInfo* info, const LONG* dates,
                                        float* circulating, float* total, int count,
                                        float defCirculating, float defTotal) const {
  if (!m_pBaseData || !info) return;
  m_pBaseData->GetCapitalSeries(info, dates, circulating, total, count, defCirculating, defTotal);
}

void CHqDataMgr::GetCapitalChange(const StockInfo* info, LONG date, float* circulating,
                                  float* total, float defCirculating, float defTotal) const {
  if (!m_pBaseData || !info) return;
  m_pBaseData->GetCapitalAtDate(info, date, circulating, total, defCirculating, defTotal);
}

int CHqDataMgr::ListRightsEvents(const StockInfo* info, GbbqRecord* out, int maxCount,
                                 BOOL priceEventsOnly) const {
  if (!m_pBaseData || !info) return 0;
  return m_pBaseData->GetGbbqList(info, out, maxCount, priceEventsOnly);
}

int CHqDataMgr::CollectAllRightsEvents(GbbqRecord** out, int selection) const {
  // Cleared before the loader test, so a return of 0 for a missing loader comes with a null
  // pointer and not a stale one.
  if (out) *out = nullptr;
  if (!m_pBaseData) return 0;
  return m_pBaseData->CollectGbbqEvents(out, selection);
}

int CHqDataMgr::FindRelatedStocks(const StockInfo* info, RelationRecord* out, int capacity) const {
  if (!m_pBaseData || !info) return 0;
  return m_pBaseData->GetRelatedStocks(info, out, capacity);
}

int CHqDataMgr::GetProfileCount(const RenameRecord** table) const {
  if (table) *table = nullptr;
  if (!m_pBaseData) return 0;
  return m_pBaseData->GetRenameTable(table);
}

int CHqDataMgr::FindProfile(const StockInfo* info, RenameRecord* out, int maxCount) const {
  if (!m_pBaseData || !info) return 0;
  return m_pBaseData->GetRenameRecords(info, out, maxCount);
}

int CHqDataMgr::GetExtFinance(const StockInfo* info, ExtRightsRecord* out, int maxCount) const {
  if (!m_pBaseData || !info) return 0;
  return m_pBaseData->GetExtRightsRecords(info, out, maxCount);
}

BOOL CHqDataMgr::FindQsFund(const StockInfo* info, QsFundEntry* out) const {
  if (!m_pBaseData || !info) return FALSE;
  return m_pBaseData->FindQsFund(info, out);
}

BOOL CHqDataMgr::FindDzCode(const StockInfo* info, DzCodeEntry* out) const {
  if (!m_pBaseData || !info) return FALSE;
  return m_pBaseData->FindDzCode(info, out);
}

int CHqDataMgr::FindMappedStocks(int market, const char* code, int* out, int maxCount) const {
  if (!m_pBaseData) return 0;
  return m_pBaseData->FindMappedStocks(market, code, out, maxCount);
}

int CHqDataMgr::GetCode2NameCount() const {
  return m_pBaseData ? m_pBaseData->GetCode2NameCount() : 0;
}

const Code2NameEntry* CHqDataMgr::FindCode2Name(int market, const char* code) const {
  return m_pBaseData ? m_pBaseData->FindCode2Name(market, code) : nullptr;
}

const Code2NameEntry* CHqDataMgr::GetCode2Name(int index) const {
  return m_pBaseData ? m_pBaseData->GetCode2Name(index) : nullptr;
}

int CHqDataMgr::GetCode2NameText(int index, char* code, char* name) const {
  return m_pBaseData ? m_pBaseData->GetCode2NameText(index, code, name) : 0;
}

void CHqDataMgr::LoadFundData() const {
  if (m_pBaseData) LoadFundHoldings();
}

const OtcNameEntry* CHqDataMgr::FindFundHold(const char* code) const {
  return m_pBaseData ? m_pBaseData->FindOtcName(code) : nullptr;
}

// A free function has no manager of its own, so it goes through the global one and tests both the
// manager and its loader.
const VarietyEntry* FindNameEntry101(const char* code) {
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetBaseDataLoader()) return nullptr;
  return g_pHqDataMgr->GetBaseDataLoader()->FindVariety(code);
}

void CHqDataMgr::FillExtInfoNames() {
  if (!m_pBaseData || !HasExtTables()) return;
  // Position p addresses the same security in m_ExtStocks and m_pExtInfo. A row whose code is not
  // found keeps the LongName it had.
  for (int p = 0; p < m_nExtCount; ++p) {
    const StockInfo& s = m_ExtStocks[static_cast<size_t>(p)];
    ExtStockInfo& x = m_pExtInfo[p];
    // The market numbers are written as characters: '?' is 63 and '=' is 61. Only market 63 also
    // sets lExpiryDate.
    if (s.nMarket == '?') {
      if (const OtcNameEntry* e = m_pBaseData->FindOtcName(s.Code)) {
        CopyText(x.LongName, e->LongName);
        x.lExpiryDate = e->lValue99;
      }
    } else if (s.nMarket == '=') {
      if (const VarietyEntry* e = m_pBaseData->FindVariety(s.Code)) CopyText(x.LongName, e->Name);
    }
  }
}
