// CSmartSelectDlg (dialog 426, "智能選股"): the modeless window over the smart-selection engine:
// six tabs of K-line patterns, fundamental groups and buy signals, each pattern marked by whether
// it selects anything, the securities of the chosen one with live figures, the analysis view and
// the save as a sector. The main frame makes the engine and then this window (command 33177).
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "records/stockrecs.h"

class CSmartSelectEngine;

// The four live figures of a result row (GB): " 现价", "涨幅%", "换手%", "市盈(动)"; empty where
// a figure does not apply.
struct SmartRowFigures {
  std::string price, change, turnover, pe;
};
SmartRowFigures SmartResultFigures(const StockInfo& s, const CurrQuote& q, int decimals, bool isIndex);
// Whether a saved window position is used: its top more than 10 pixels inside the main window's
// top and bottom edges, its left less than 20 pixels outside its left and right edges.
bool SmartPositionUsable(int top, int left, const RECT& mainRect);

class CSmartSelectDlg : public CDialog {
 public:
  enum {
    IDD = 426, kTabs = 1301, kPatterns = 1302, kResults = 1303, kAnalyse = 1326, kSaveSector = 1325,
    kCount = 1328
  };
  static constexpr UINT kTimerId = 17;
  static constexpr int kMaxResults = 19900;
  // The window takes the engine: it is deleted when the window closes.
  CSmartSelectDlg(CWnd* frame, CSmartSelectEngine* engine, const char* caption = nullptr);
  ~CSmartSelectDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override {}

  // What the tabs and rows do, for the frame and the tests.
  void ShowTab(int tab);
  void ShowPattern(int row);
  void RefreshFigures();
  // The engine's selection of a pattern or group number (capacity 19,900): the count.
  int Select(int number, std::vector<int>* out) const;

  int m_nTab = 0;
  int m_nPattern = -1;
  std::vector<int> m_results;
  CSmartSelectEngine* m_pEngine = nullptr;

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnTabChanged(NMHDR* hdr, LRESULT* result);
  afx_msg void OnPatternClick(NMHDR* hdr, LRESULT* result);
  afx_msg void OnResultDblClk(NMHDR* hdr, LRESULT* result);
  afx_msg void OnAnalyse();
  afx_msg void OnSaveSector();
  DECLARE_MESSAGE_MAP()

 private:
  void FillRow(int row, int index, bool insert);
  CWnd* m_pFrame = nullptr;
  std::string m_caption;
  CImageList m_icons;
};
