// CMainStatusBar, the main window's status bar: a container of up to three rolling-information
// rows, a clickable logo and the status window below them; and the extra heights of the status
// area that the main frame adds to its base height.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ctl/bars.h"
#include "platform/ctl/controls.h"

class CStatusWnd;
class IMarquee;

// The height of one rolling-information row.
constexpr int kRollRowHeight = 24;
// Messages of the bar: apply the rolling settings, load the rows' items (wparam 0 texts, 1
// my-stocks quotes); from the rows, passed on to the main window: an item of row 1, 2 or the
// fading row clicked, the close mark of row 1 or 2.
constexpr UINT kMsgRollApply = 7427, kMsgRollLoad = 7428;
constexpr UINT kMsgRollClick = 7429, kMsgRollSlowClick = 7430, kMsgRollFadeClick = 7431;
constexpr UINT kMsgRollClose = 7432, kMsgRollSlowClose = 7433;
constexpr UINT kRollRowId = 197, kRollSlowRowId = 198, kRollFadeRowId = 199, kRollLogoId = 180;
constexpr int kMaxRollQuotes = 50;
// The client version the fading row's version tags are held against.
constexpr double kRollClientVersion = 5.891;

// A title record of a rolling list (156 bytes): its text from byte 18; an at sign at byte 112
// starts a version tag "id@minimum version" from byte 113.
constexpr size_t kRollRecordSize = 156;
struct RollRecord {
  char bytes[kRollRecordSize];
};
// The record's text (at most to the record's end).
std::string RollRecordText(const RollRecord& r);
// Whether the fading row shows the record: a tag naming id 0 or this broker is shown only when
// its version is at least 0.0001 and the client version is at least that version + 0.0001.
bool RollRecordShownFading(const RollRecord& r, int brokerId, double clientVersion);

// The rows' sources: the three text lists (first row, second row, fading row) and the host
// notice; filled from the information library and the quote host where the caller gives none.
struct RollSources {
  std::vector<RollRecord> lists[3];
  std::string hostNotice;
};
RollSources CollectRollSources();

class CMainStatusBar : public CStatusBar {
  DECLARE_DYNAMIC(CMainStatusBar)
 public:
  CMainStatusBar() = default;
  ~CMainStatusBar() override;

  CStatusWnd* GetStatusWnd() const { return m_pStatusWnd; }
  // Has the status window repainted (when it exists).
  void RefreshStatusWnd();
  // Loads the rows' text items from these sources (7428 with wparam 0 collects them itself).
  void LoadRollTexts(const RollSources& sources);
  // Loads the first 50 my-stocks securities found in the store into the quote rows.
  void LoadRollQuotes(const std::vector<int>& myStocks);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Fields in the order the bar keeps them.
  IMarquee* m_pRoll = nullptr;       // first row (instant information), control 197
  IMarquee* m_pRollSlow = nullptr;   // second row (fixed columns), control 198
  IMarquee* m_pRollFade = nullptr;   // fading row at the right of the first, control 199
  CStatusWnd* m_pStatusWnd = nullptr;
  int m_nLeftMargin = 0;
  int m_nRightMargin = 0;
  CStatic m_wndLogo;                 // control 180
  int m_nLogoWidth = 0;
  HBITMAP m_hLogo = nullptr;         // "roll_logo.bmp" (one row)
  HBITMAP m_hLogo2 = nullptr;        // "roll_logo2.bmp" (two rows)
  int m_bDarkStyle = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  afx_msg LRESULT OnRollApply(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRollLoad(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  IMarquee* MakeRow(UINT id, UINT clickMsg, UINT closeMsg);
  void PlaceRows();
  void PlaceStatusWnd();
  void PlaceLogo();
  void ReleaseChildren();
};

// Makes the rolling rows (the marquee library's NewMarquee unless replaced); a row it cannot
// make fails the bar's creation.
using RollRowMaker = IMarquee* (*)(CWnd* parent, UINT id);
void SetRollRowMaker(RollRowMaker maker);

// 40 when the broker edition 3 shows its function bar (user.ini [Other] ShowVorbFuncBar), else 0.
int GetBrokerFuncBarHeight();
// The rows shown in the status area: 24 for the first row, 24 more for the second where the
// edition has one.
int GetRollInfoHeight();
// The status bar's minimum height: the base height of the edition and settings, the rows while
// rolling information is shown, the broker function bar.
int GetMainStatusBarHeight();
// The rolling block's switches: the rows take the shown switch (SyncRollRows), or the shown
// switch follows the rows (UpdateRollShown).
void SyncRollRows();
void UpdateRollShown();
// The rows' quote callback: the price data of a security of the store.
int RollQuoteCallback(const char* code, int market, struct MarqueeQuote* out);
