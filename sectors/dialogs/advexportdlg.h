// CAdvancedExportDlg (dialog 950): the local day, five-minute or one-minute history of chosen
// securities written as one text file each, with the file-name rule, date format, separator,
// adjustment and title lines of user.ini [Export]. The formatting is kept apart from the window.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "records/barrecord.h"

struct StockInfo;

// The date of a yyyymmdd in format 0..8; empty for any other format.
std::string FormatExportDate(long date, int format);
// The file name of the rule: "XXXXXX" the code, "YY" "SZ", "SH" or the market number. Empty when
// the code or the name would not be a plain file name of the folder.
std::string MakeExportFileName(const std::string& rule, int market, const std::string& code);
// The separator of index 0..3 (tab for any other).
const char* ExportSeparator(int index);

enum ExportKind { kExportDay = 0, kExportMin5 = 1, kExportMin1 = 2 };
struct ExportOptions {
  int kind = kExportDay;
  int dateFormat = 1;
  int separator = 2;
  int adjust = 1;   // 0 none, 1 forward, 2 backward
  bool title = true;
};
// The whole text of one security's file (lines end with a line feed only). `holdsInterest` for
// the futures and options of the extended markets (open interest and settlement price in place
// of the amount).
std::string FormatExportFile(const StockInfo& s, const BarRecord* bars, int count,
                             const ExportOptions& o, int decimals, bool holdsInterest);

class CAdvancedExportDlg : public CDialog {
 public:
  enum {
    IDD = 950, kFolder = 951, kRule = 952, kSeparator = 953, kDateFormat = 954, kAdjust = 2183,
    kTitle = 957, kDay = 2032, kMin5 = 2033, kMin1 = 2034, kList = 1303, kAdd = 25, kRemove = 35,
    kBrowse = 1603, kProgress = 501, kDayRange = 955, kMin5Range = 956, kMin1Range = 958,
    kMaxStocks = 19900
  };
  explicit CAdvancedExportDlg(CWnd* parent = nullptr);
  std::vector<int> m_Stocks;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Files written by the last export.
  int m_nWritten = 0;
  void FillList();

 protected:
  afx_msg void OnAddStocks();
  afx_msg void OnRemoveStocks();
  afx_msg void OnBrowseFolder();
  DECLARE_MESSAGE_MAP()

 private:
  void SaveSettings();
  BOOL m_bStopped = TRUE;   // clear while an export runs
};
