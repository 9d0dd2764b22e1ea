// HQ10_UNIT, the ten-level order book unit (unit type 30): the current security's book ten levels
// deep on each side with the change marks and side summaries, fed by the store and the quote host.
#pragma once

#include <vector>

#include "panels/hq10book.h"
#include "units/unitbase.h"

class CDC;
class CTipCtrl;

// The trading host's quick-order setting "a double click places an order"; it installs the
// reader. Without one the setting reads as off.
using QuickOrderDblClickReader = BOOL (*)();
void SetQuickOrderDblClickReader(QuickOrderDblClickReader reader);
// The setting as the reader gives it (off without one); the quote panel follows it too.
BOOL QuickOrderByDblClick();

// The command of a double click at a price cell: 5090 + k on ask level k, 5110 + k on bid
// level k (k 1..10, the rects' index + 1), 0 elsewhere.
int BookCommandAt(POINT pt, const RECT* sellRects, const RECT* buyRects);

class CNewMenu;

class HQ10_UNIT : public CUnitBase {
 public:
  explicit HQ10_UNIT(const UnitCreateInfo* info);
  ~HQ10_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override {}

  // For the tests and the painter: the state after the last Rebuild and paint.
  const TenLevelBook& Current() const { return m_current; }
  // The tooltip of the title's margin or HS300 mark under a unit point (hit: that mark), empty
  // elsewhere.
  std::string TipAt(POINT pt, RECT* hit) const;
  // The book's popup at a unit point: the trade items of the price row under it while the
  // security may be traded quickly, else (right button only) the amount switch of an A-share-like
  // class. FALSE when none was shown.
  BOOL ShowBookMenu(POINT pt, bool rightButton);
  // That popup's items put into menu; FALSE when there are none.
  BOOL BuildBookMenu(CNewMenu* menu, POINT pt, bool rightButton) const;
  const Hq10History& History() const { return m_history; }
  int Top() const { return m_nTop; }

  // ---- Fields of the unit.
  int m_bChangeArmed = 0;
  int m_bNoData = 1;
  CurrQuote m_quote = {};
  ExtQuoteInfo m_extQuote = {};
  BookLevels6to10 m_deepBook = {};
  int m_bAnswerSeen = 0;
  RECT m_sellRects[10] = {};
  RECT m_buyRects[10] = {};
  int m_bNewSecurity = 1;
  StockInfo* m_pLastSecurity = nullptr;
  StockInfo m_lastRecord = {};
  RECT m_hs300Rect = {}, m_marginRect = {};
  // Today's orders of the user in this security, from the trading host at each Rebuild.
  int m_nMyOrderCount = 0;
  std::vector<OwnOrder> m_myOrders;

 private:
  void Refresh(bool answer, bool request);
  void Rebuild();
  void ReadStore();
  void Paint();
  void DrawBook(CDC* dc);
  void DrawSummaries(CDC* dc, int y0, bool barsMode);
  void OnDoubleClick(POINT pt);

  TenLevelBook m_current = {};
  Hq10History m_history;
  int m_nTop = 1;
  std::vector<JelkOrderRecord> m_orderAnswer;   // the host's records, kMaxTodayOrders long
  CTipCtrl* m_pTip = nullptr;                   // of the owner view
};
