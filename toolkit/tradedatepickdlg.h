// CTradeDatePickDlg (dialog 341), the trading-day picker: one day (the default) or a range;
// dates are yyyymmdd numbers, in and out; OK refuses a date before 1980 or after today.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

constexpr UINT kTradeDatePickDlgId = 341;

class CTradeDatePickDlg : public CDialog {
 public:
  explicit CTradeDatePickDlg(CWnd* parent = nullptr);
  // The program's GB text replacing the title "选择交易日" when not empty.
  CString m_strCaption;
  // 1 one day (m_lDate1); 0 a range (m_lDate1 to m_lDate2).
  BOOL m_bSingleDay = TRUE;
  // A date that is not a calendar day opens on today.
  LONG m_lDate1 = 0;
  LONG m_lDate2 = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // A date OK takes: from 19800101 up to today.
  static BOOL IsAcceptedDate(LONG date, LONG today);
  static LONG Today();

  enum { kLabel1Id = 1001, kLabel2Id = 1002, kDate1Id = 1003, kDate2Id = 1004 };

 private:
  void ShowDate(int id, LONG date);
  LONG ReadDate(int id) const;
};
