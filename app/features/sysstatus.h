// The system status dialog 387: the facts of the running program (start, folder, window, edition
// switches, host connections, trading, data ranges) in a list, and the system log.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "platform/win/wintypes.h"

struct SysStatusRow {
  int image = 0;             // 0 program, 1 data and connections
  std::string label, value;  // GB
  bool convertValue = true;  // the program folder is shown as it stands
};

// Whether the K-line charts adjust prices backward now (installed by the program; without it the
// row "当前复权处理" is not shown).
using BackwardAdjustSource = bool (*)();
void SetBackwardAdjustSource(BackwardAdjustSource source);

// The rows in the dialog's order, from the program's state at the call.
std::vector<SysStatusRow> BuildSysStatusRows();
// A last trading account with its first two and (past three characters) its last two replaced
// by "*"; the trading status text of the status bits.
std::string MaskAccount(const std::string& account);
std::string TradeStatusText(int bits, const char* account, const char* host, int port,
                            const char* lastAccount);
// The futures trading rows' texts of the futures plug-in's status bits: "交易未登录", or the login
// ("[%s]登录", "交易已锁定") and the connection ("连接%s[%d]", empty without a host).
std::vector<std::string> FuturesStatusTexts(int bits, const char* account, const char* host, int port);
// "%ld-%ld" of a local file's first and last date, "--" without the file.
std::string DateRangeText(LONG first, LONG last);

class CSysStatusDlg : public CDialog {
 public:
  enum { IDD = 387 };
  static constexpr int kIdcList = 1026;
  static constexpr int kIdcLog = 1996;
  static constexpr int kIdcTab = 1875;
  static constexpr UINT kCmdOpenFolder = 34388;
  static constexpr UINT kCmdExport = 34389;

  explicit CSysStatusDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  const std::vector<SysStatusRow>& Rows() const { return m_rows; }
  void ShowTab(int tab);

 protected:
  afx_msg void OnTabChange(NMHDR*, LRESULT* pResult);
  afx_msg void OnListRClick(NMHDR*, LRESULT* pResult);
  afx_msg void OnOpenFolder();
  afx_msg void OnExport();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<SysStatusRow> m_rows;
  CImageList m_images;
};
