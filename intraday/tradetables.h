// The trade tables beside the intraday chart: FJB_UNIT (unit type 4), the price-volume table of
// today kept current from pushed quotes or of a past day, and FSB_UNIT (unit type 5), the
// per-minute table of today (live) or of a past day.
#pragma once

#include <vector>

#include "datastore/classify/sessions.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

constexpr int kFjbMaxRows = 800;
constexpr int kFjbCompactStyle = 401, kFsbCompactStyle = 501;

// One row of the price-volume table.
struct PriceVolRow {
  LONG price;        // in the security's price scale
  LONG volume;       // for an index the amount / 100
  DWORD buyVolume;
  DWORD sellVolume;
  float buyRatio;    // 100 x buyVolume / volume, 0 ... 100
};

// What both tables ask of their view and the hosts (the tests replace them), and the steps they
// share: the paint of a table without a security, the request, the paging keys, the paint's frame.
class CTradeTableBase : public CUnitBase {
 public:
  explicit CTradeTableBase(const UnitCreateInfo* info) : CUnitBase(info) {}

  virtual void RequestData(BOOL read, BOOL send) = 0;
  virtual void Draw(CDC* dc) = 0;

  int m_nFirstRow = 0, m_nLastRow = 0, m_nPageRows = 0;
  int m_nRowCount = 0;
  int m_bAnswered = 0;

 protected:
  virtual LRESULT SendToView(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void ReadSnapshot(CurrQuote* quote, ExtQuoteInfo* ext);
  virtual BOOL Online() const { return IsServerOnline(); }
  void Repaint();
  // Up, Down, PageUp, PageDown and Esc over rows first..last of count (compactStyle swallows the
  // page keys and leaves Esc to the host); 0 when the key is the host's.
  LRESULT PagingKey(int key, int compactStyle, int* first, int* last, int pageRows, int count);
  // The quote push of message 2233 is for this unit's security.
  bool IsOwnSecurity(int security) const { return security == m_nGpIndex && m_pStock; }
  // The messages both tables handle alike (paint, the request, the paging keys of compactStyle; a
  // table without a security only paints its background); FALSE for the table's own.
  bool TableProc(UINT message, WPARAM wParam, LPARAM lParam, int compactStyle, LRESULT* result);
  void Paint(CDC* dc);
};

class FJB_UNIT : public CTradeTableBase {
 public:
  explicit FJB_UNIT(const UnitCreateInfo* info) : CTradeTableBase(info) {}

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RequestData(BOOL read, BOOL send) override;
  void Draw(CDC* dc) override;

  const PriceVolRow* Rows() const { return m_Rows; }

  // ---- State, in the order of the object.
  CurrQuote m_Quote = {};
  PriceVolRow m_Rows[kFjbMaxRows] = {};
  double m_dRefVolume = 0;
  float m_fRefPrice = 0;
  int m_nMaxVolume = 0;

 protected:
  // The answer kind (unit, sub) set and the table asked: sub 1 of the extended host, else 0
  // (today or the past day).
  virtual BOOL SendTableRequest(int sub);
  // The table answer being delivered into out (at most max); for a past day *prevClose.
  virtual int ReadTable(bool extended, PriceVolEntry* out, int max, float* prevClose);

 private:
  bool IsHomeIndex() const { return m_bIndex && m_pStock && m_pStock->nMarket < 2; }
  void BuildRows(const PriceVolEntry* entries, int count);
  void FinishRows();
  void OnQuotePushed(int security);
};

class FSB_UNIT : public CTradeTableBase {
 public:
  explicit FSB_UNIT(const UnitCreateInfo* info);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RequestData(BOOL read, BOOL send) override;
  void Draw(CDC* dc) override;
  int GetCurMinute();
  void UpdateLastMinute();

  const ZstMinuteRec* Minutes() const { return m_Minutes.data(); }

  // ---- State, in the order of the object.
  CurrQuote m_Quote = {};
  ExtQuoteInfo m_ExtQuote = {};
  int m_nMinuteCount = 0;
  double m_dRefVolume = 0;
  int m_bWholeDay = 0;

 protected:
  // The answer kind (unit, sub) set and the minute line asked (today from the count held, or
  // the past day); a count of 1 or more left in *count: served from the local cache.
  virtual BOOL SendLineRequest(int sub, int* count);
  // The minute-line answer being delivered into m_Minutes; for a past day *prevClose.
  virtual int ReadLine(bool pastDay, float* prevClose);
  // The current minute index of the trading sessions (today).
  virtual int CurMinuteIndex();
  // Today's line from the local intraday cache when the host is not connected.
  virtual BOOL ReadCache();

 private:
  bool IsToday() const { return m_lShownDay == 0; }
  SessionTable Sessions() const;
  void Refresh();

  std::vector<ZstMinuteRec> m_Minutes = std::vector<ZstMinuteRec>(kZstMinutes);
};
