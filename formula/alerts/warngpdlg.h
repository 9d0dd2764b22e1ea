// CWarnGPDlg (dialog 263), the modeless hit list of the market radar (mode 0) or of the condition
// alerts (mode 1): newest first, the engine's switch, settings, analyse, clear, save and export;
// and the row, caption and progress texts it shows.
#pragma once

#include <string>
#include <vector>

#include "formula/alerts/warnrecords.h"
#include "platform/ctl/dialog.h"

class CWarnManager;
class CImageList;

// One shown row of a hit; texts are GB.
struct WarnListRow {
  int image = 3;
  std::string time, price, change, desc;
  int security = -1;
  int status = 0;
};
// The row of a hit in the mode's list; false when it is hidden (kind 5 while big volume is off).
// kindName gives the kind's text (formula kinds included); myStockMark appends "-自".
bool MakeWarnListRow(const WarnHit& hit, int mode, const WarnSettings& settings, int decimals,
                     const std::string& kindName, bool myStockMark, WarnListRow* row);
// " " below 160 securities or outside the five steps, else ">" to ">>>>>" by the polling position.
const char* GetWarnProgressText(int pollPos, int setSize);
// The caption (GB) of the mode's list.
std::string WarnListCaption(int mode, bool running, int items, int hits, const char* marks);
// The distinct securities of the hits in list order, at most max.
std::vector<int> DistinctHitStocks(const std::vector<WarnHit>& hits, int max = 9900);
// Whether a saved position lies where the dialog may be placed in the work area.
bool WarnDlgPositionUsable(int x, int y, const RECT& work);

class CWarnGPDlg : public CDialog {
 public:
  enum {
    IDD = 263, kList = 1025, kAnalyse = 16, kSettings = 38, kSwitch = 19, kOperations = 1593,
    kCmdClear = 3, kCmdToSector = 18, kCmdExportText = 34070, kCmdExportExcel = 34071, kTimer = 16,
  };
  static constexpr UINT kMsgClosed = 0xA7;
  static constexpr UINT kMsgBuy = 6471, kMsgSell = 6472;

  CWarnGPDlg(CWarnManager* manager, int mode, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  int Mode() const { return m_nMode; }
  void FillList();
  void UpdateStatus();
  // The row's security and status (-1 and 0 outside the rows).
  int RowSecurity(int row) const;
  int RowStatus(int row) const;
  void Analyse(int row);
  void SaveToSector();
  BOOL ExportTo(const char* path);
  BOOL IsDirty() const { return m_bDirty; }

  afx_msg LRESULT OnWarnUpdate(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnAnalyse();
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnSettings();
  afx_msg void OnSwitch();
  afx_msg void OnOperations();
  afx_msg void OnClear();
  afx_msg void OnSaveToSector() { SaveToSector(); }
  afx_msg void OnExportText();
  afx_msg void OnExportExcel();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  void Export(bool excel);
  std::vector<WarnHit>& Hits() const;
  const char* Section() const { return m_nMode == 0 ? "WarnGPDlg" : "TJWarnGPDlg"; }

  CWarnManager* m_pManager;
  int m_nMode;
  BOOL m_bDirty = FALSE;
  std::vector<std::pair<int, int>> m_rows;   // security and status of each shown row
};
