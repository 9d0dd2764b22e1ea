// TICK_UNIT (unit type 3): the tick list of one security, in the tick page (style 300), the compact
// panel beside a chart (301) and the history-day dialog: the newest page first, older pages on
// demand, one tick for every pushed change, frozen at an outside cursor, and its text export.
#pragma once

#include <string>
#include <vector>

#include "records/intradayrecs.h"
#include "toolkit/tipctrl.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

constexpr int kTickPageStyle = 300, kTickPanelStyle = 301;
constexpr int kTickRoom = 1000;          // ticks allocated for a page
constexpr int kTickOlderPage = 900;      // ticks asked for an older page
constexpr int kTickPastFirstPage = 60;   // ticks asked for a past day's first page
constexpr int kTickAppendRoom = 100;     // room kept for pushed ticks beyond a load
// Sub-requests of the unit's answer kinds.
constexpr int kTickSubFirst = 0, kTickSubOlderToday = 1, kTickSubOlderPast = 2;

// The trade nature of a tick of a security with open interest (display text): v volume and d the
// open-interest change, both doubled for markets that count both sides; s = side / 10000.
const char* GetTradeNature(BOOL bothSides, const TickRec& tick);
// A tick record that cannot be shown: negative minute, price below 1.
inline bool IsInvalidTick(const TickRec& t) { return t.nMinute < 0 || t.lPrice < 1; }

class TICK_UNIT : public CUnitBase {
 public:
  explicit TICK_UNIT(const UnitCreateInfo* info);
  ~TICK_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The newest page: the answer taken (read) or a request sent (send), see the message 5086.
  void LoadTicks(BOOL read, BOOL send);
  // The export of the day's ticks to a file (the view's data-export command); it completes once
  // every older page has arrived.
  void ExportTicks(const char* path, int option);
  // 1 when the pending export was written now.
  int ContinueExport();
  // The painter of the contents (the off-screen picture prepared).
  void Draw(CDC* dc);

  // The tooltip's text at a point of the unit (shown text; empty for none): the fund-flow note
  // over its summary, a Hong Kong tick's broker seat near the panel's right edge.
  std::string TipTextAt(POINT local) const;

  const TickRec* Ticks() const { return m_Ticks.data(); }
  int TickCount() const { return m_nTickCount; }

  // ---- State, in the order of the object.
  int m_bFrozen = 0;
  SHORT m_nCursorMinute = 0;
  int m_nShownCount = 0;
  int m_nTickCount = 0;
  int m_nFirstRow = 0;
  int m_nLastRow = -1;
  int m_nPageRows = 0;
  int m_nAppended = 0;
  int m_nFirstPainted = -1;
  double m_dLastVolume = 0;
  DWORD m_nLastVolume = 0;
  DWORD m_nLastDeals = 0;
  float m_fLastPrice = 0;
  int m_nPendingMinute = -1;
  int m_bAnswered = 0;
  int m_bRequesting = 0;
  int m_bNoOlder = 0;
  CurrQuote m_Quote = {};
  int m_bExportPending = 0;
  char m_szExportPath[260] = {};
  int m_nExportOption = 0;
  RECT m_rcFundFlow = {};
  RECT m_rcHkIcon = {};
  DWORD m_dwRequestTick = 0;            // when the outstanding request was sent (ms)
  CTipCtrl m_Tip;

 protected:
  // What the unit asks of its view and of the hosts; the tests record them.
  virtual LRESULT SendToView(UINT message, WPARAM wParam, LPARAM lParam);
  // One tick page: the answer kind (unit, sub) set and the request sent; FALSE when not sent.
  virtual BOOL SendTickRequest(int sub, int start, int count);
  // The tick answer being delivered, decoded into out (at most max); its count.
  virtual int ReadTickAnswer(int sub, TickRec* out, int max, float* prevClose);
  virtual void ReadSnapshot(CurrQuote* quote);
  // The message box of a failed export.
  virtual void ShowExportError(const char* gbText);
  // The clock of the lost-answer timeout (ms).
  virtual DWORD NowMs() const;

 private:
  bool IsToday() const { return m_lShownDay == 0; }
  bool IsOpenInterest() const;
  bool HasTradeNature() const { return IsOpenInterest(); }
  bool BothSides() const;
  void Repaint();
  void Paint(CDC* dc);
  void OnAnswer(int sub);
  // The next older page, when the server is online and nothing is outstanding.
  void RequestOlderPage();
  void PageBack();
  void PageForward();
  void ShowMinute(int minute);
  void ShowUpToMinute(int minute);
  void OnQuotePushed(int security);
  void SetAccounted();
  int WriteExportFile();
  // The compact panel's fund-flow summary (panel width W): the first row's y below it, 0 for none.
  int DrawFundFlow(CDC* dc, int W);
  // Tick page or compact panel, rows from y with the column metrics.
  void DrawRows(CDC* dc, int x0, int width, int y, int rowHeight, int rows, int groups, int groupWidth,
                bool panel);
  void DrawRow(CDC* dc, const TickRec& t, int x0, int y, int rowHeight, int groupWidth, bool panel,
               int previousMinute);

  std::vector<TickRec> m_Ticks;   // the tick array, oldest first (its size the room)
};
