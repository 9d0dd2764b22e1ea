// CLineOrderDlg: the confirmation of an order drawn on a chart (dialog 1056) with its quantity
// in lots; CExternItemDlg: an outside order program's description and path (dialog 737).
#pragma once

#include "platform/ctl/dialog.h"

struct StockInfo;

class CLineOrderDlg : public CDialog {
 public:
  enum { IDD = 1056, kText = 1001, kLots = 1002 };
  // kind 1 buy to open, 2 sell to open, 3 close.
  CLineOrderDlg(CWnd* view, const StockInfo* sec, int kind);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_nLots = 1;   // after IDOK: the quantity in lots (1..999999)
  // The confirmation line, GB: "<name>(<code>) 买入开仓".
  static CString Describe(const StockInfo* sec, int kind);
  // The confirmations open now (shown and not yet answered).
  static int OpenCount() { return s_nOpen; }

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  const StockInfo* m_pSec;
  int m_nKind;
  bool m_bCounted = false;
  static int s_nOpen;
};

class CExternItemDlg : public CDialog {
 public:
  enum { IDD = 737, kDesc = 1401, kPath = 1402, kBrowse = 1403 };
  explicit CExternItemDlg(CWnd* parent = nullptr);
  CString m_strCaption, m_strDesc, m_strPath;   // GB
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()
};
