// CStatusWnd ("Vesk_StatusWnd", control 90 of the main status bar): the index tickers, the two
// main indices' breadth and trend marks, the connection state that a click reconnects, and the
// status icons; repainted whole through a memory bitmap.
#pragma once

#include "frame/statuslayout.h"
#include "platform/ctl/commonctl.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/wnd.h"

constexpr UINT kStatusWndId = 90;
constexpr UINT_PTR kStatusTimerTickers = 256;   // 5 s: the other ticker set
constexpr UINT_PTR kStatusTimerBlink = 257;     // 800 ms: new messages
// Commands the window sends or posts to the main window.
constexpr UINT kCmdStatusStockPool = 9275;
constexpr UINT kCmdStatusMessages = 34398;
constexpr UINT kCmdStatusInfo = 31704;
constexpr UINT kCmdToggleRollInfo = 33315;
constexpr UINT kCmdStatusConnectExt = 34384;
constexpr UINT kCmdMainForceMonitor = 1927;
constexpr UINT kCmdMarketRadar = 33000;
constexpr UINT kCmdCondAlerts = 33719;
constexpr UINT kCmdIndexPane = 570;
constexpr UINT kCmdRollSettings = 1700, kCmdRollClose = 1701, kCmdRollOpen = 1702;

class CStatusWnd : public CWnd {
  DECLARE_DYNAMIC(CStatusWnd)
 public:
  static constexpr const char* kClassName = "Vesk_StatusWnd";
  CStatusWnd();
  ~CStatusWnd() override;
  // As a visible child of the status bar, id 90.
  BOOL CreateIn(CWnd* statusBar);

  void UpdateTickerLayout(const CRect& client);
  CRect GetPaneRect(int pane) const;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // What painting decided, for the clicks and the tests.
  int GetConnectAction() const { return m_nConnectAction; }
  const CRect& GetConnectTextRect() const { return m_rcConnectText; }
  const TickerLayout& GetTickerLayout() const { return m_layout; }
  BOOL GetTickerToggle() const { return m_bToggle; }
  // The ticker slot under a client point, -1 when none.
  int TickerSlotAt(CPoint pt) const;
  // The connection text as the pane shows it (GB), with its click action.
  static void ConnectionText(char* out, size_t size, int* action);

  static const TrendMarks& MarksOf(int index) { return s_marks[index & 1]; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Paint(CDC& dc, const CRect& client);
  void DrawTickers(CDC& dc, const CRect& pane);
  void DrawTicker(CDC& dc, int x, int y, const TickerEntry& e);
  void DrawIndexPair(CDC& dc, const CRect& pane);
  void DrawConnection(CDC& dc, const CRect& pane);
  void DrawIcons(CDC& dc);
  void DrawText(CDC& dc, int x, int y, const char* gb, COLORREF colour, CFont* font);
  void DrawShown(CDC& dc, int x, int y, const char* shown, COLORREF colour, CFont* font);
  CFont* NumberFont() const;
  CFont* TextFont() const;
  CFont* SmallFont() const;
  bool TradeOnlyOffline() const;
  CRect RollButtonRect() const;
  CWnd* MainWnd() const;

  CToolTipCtrl m_tip;
  BOOL m_bTipReady = FALSE;
  int m_nRollWidth = 16;
  BOOL m_bToggle = FALSE;
  BOOL m_bNewMsg = FALSE;
  int m_nMsgBlink = 0;
  int m_nPoolBlink = 0;
  TickerLayout m_layout{215, 3};
  StatusLayoutInputs m_inputs;
  CRect m_client;
  CRect m_rcConnectText;
  StatusColours m_colours;
  int m_nTickerOffset = 1;
  int m_nConnectAction = 0;   // 0 none, 1 the quote host, 2 the extended host
  TickerEntry m_entries[kTickerEntryNum]{};

  static int s_nInstances;
  static CFont *s_pLarge, *s_pBold, *s_pNormal, *s_pSmall;
  static TrendMarks s_marks[2];   // 999999 and 399001
};
