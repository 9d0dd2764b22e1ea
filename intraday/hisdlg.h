// CHisDlg (dialog 502): one past trading day of one security: the day's intraday chart on the
// left and, in a right column chosen with a switch bar, the tick list, the per-minute table or
// the one-day data panel. PageUp, PageDown and the wheel page through days (the owner answers
// message 5097). The dialog hosts its units as the views do: its own requester id of view kind
// 12, answers of both hosts handed to them, input relayed.
#pragma once

#include "platform/ctl/dialog.h"
#include "records/barrecord.h"
#include "units/hisdlgslot.h"
#include "units/unitbase.h"

class CSwitchEx;
class ZST_UNIT;
struct StockInfo;

constexpr UINT kHisDlgTemplate = 502;
constexpr int kHisDlgViewKind = 12;
constexpr int kHisColumnMin = 200, kHisColumnMax = 480;
constexpr UINT kHisCmdFirstTab = 33287, kHisCmdOneDay = 4870, kHisCmdToggleColumn = 4021;
constexpr UINT kHisCmdExport = 33233, kHisCmdAxisFirst = 33195, kHisCmdFlip = 33185;
// The chart menu's overlays, indicators and market review, and what the chart gets for them.
constexpr UINT kHisCmdOverlay = 33180, kHisCmdMarketIndex = 33231, kHisCmdIndustryIndex = 33232;
constexpr UINT kHisCmdIndexFirst = 35398, kHisCmdIndexItems = 35401, kHisCmdIndexLast = 35450;
constexpr UINT kHisCmdMarketReview = 9277;
constexpr UINT kHisChartOverlays = 1154, kHisChartChooseMain = 1178, kHisChartIndexItem = 1181;


// The right column's width after the splitter is released at x of a client cw wide.
int HisColumnWidth(int clientWidth, int x);
// A saved place is taken when it lies within 30 pixels inside the main window's edges.
bool HisPlaceAccepted(int left, int top, const RECT& mainRect);

class CHisDlg : public CDialog {
 public:
  CHisDlg();
  ~CHisDlg() override;

  // Set by the creator before DoModal.
  int m_nSecurity = -1;
  LONG m_lDate = 0;
  CWnd* m_pOwner = nullptr;

  BOOL CreateUnit(int slot, int security, int type, int value);
  BOOL SetUnitSecurity(int slot, int security);
  void SetUnitDate(int slot, LONG date);
  void LayoutUnits(int mode);
  void SwitchRightUnit(int tab);
  int HitTestUnit(int x, int y) const;
  void AllocCommId();
  // PageUp (forward 0) or PageDown (1): the owner's answer to 5097 becomes the day.
  void StepDay(int forward);
  // The text export of the right unit, or the picture of the client area as PNG (kind 2);
  // FALSE when nothing was written.
  BOOL ExportTo(const char* path, int kind);
  // Command 33233: the export dialog with "<date>-<code>", then ExportTo and the question to open
  // the file.
  void OnExport();

  CUnitBase* Unit(int slot) const { return slot >= 0 && slot < 2 ? m_Slots.pUnit[slot] : nullptr; }
  int RightTab() const { return m_nRightTab; }
  BOOL ColumnShown() const { return m_bColumnShown; }
  WORD RequesterId() const { return m_wRequester; }
  const char* Caption() const { return m_szCaption; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The warning of a text export that the right unit cannot write.
  virtual void ShowExportWarning(const char* gbText);
  // The main window's last rectangle (the saved place is checked against it).
  virtual BOOL MainWindowRect(RECT* rect) const;
  // The chart's operation menu (its layout corner's), popped up for Space.
  virtual void ShowChartMenu(ZST_UNIT* chart);
  // The overlay's security from the picker; -1 when none was chosen.
  virtual int PickOverlaySecurity();

 private:
  void WriteCaption();
  void MoveSwitchBar();
  void OnAnswer(int connection);
  bool OnSplitterMouse(UINT message, int x);
  void RestorePlace();
  void SavePlace();
  void DeleteUnits();
  // 33180: the chosen overlay off, or a security picked and overlaid.
  void OnOverlaySecurity();
  // 9277: the day's market review through the internal command "py_bkturn@<light>|<date>".
  void OnMarketReview();

  UnitSlotTable m_Slots;
  short m_nUnitType[2] = {-1, -1};
  short m_nUnitValue[2] = {};
  CRect m_rcUnit[2];
  CSwitchEx* m_pSwitch = nullptr;
  const StockInfo* m_pStock = nullptr;
  short m_nRightTab = 0;
  int m_bDragging = 0;
  int m_nLastSplitX = -10;
  int m_bMoved = 0;
  int m_bColumnShown = 1;
  WORD m_wRequester = 0;
  char m_szCaption[256] = {};
};

// The K-line chart's opening of the dialog on a day bar: the day's bar and previous close for the
// one-day panel, the dialog run modally; its result.
INT_PTR OpenHisDayDialog(CWnd* owner, int security, const BarRecord& bar, float prevClose);
