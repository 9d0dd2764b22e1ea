// CRollInfoSetDlg (dialog 566 "滾動資訊設置"): what each of the two rolling rows of the status bar
// shows, how it scrolls, its interval and pause factors and its text colour.
#pragma once

#include "platform/ctl/controls.h"
#include "platform/ctl/dialog.h"

constexpr UINT kRollInfoSetDlgId = 566;

class CRollInfoSetDlg : public CDialog {
 public:
  enum {
    kRowCombo = 11027, kContent = 1374, kScroll = 1378, kInterval = 1757, kPause = 1758, kSwatch = 2012
  };
  // The rolling block: RollOpen, RollOpen_Slow, ScrollType, ScrollType_Slow, InfoType,
  // InfoType_Slow, the interval, pause and colour pairs, bSomeRollOpen.
  static constexpr int kBlockSize = 13;

  explicit CRollInfoSetDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // The private copy, read and written back by index.
  int m_block[kBlockSize] = {};
  int m_nRow = 0;

 protected:
  afx_msg void OnRowChange();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadRow();
  void StoreRow();
  void PaintSwatch();

  int m_nContent = 0, m_nScroll = 0;
  UINT m_nInterval = 1, m_nPause = 1;
  COLORREF m_color = 0;
  CComboBox m_rowCombo;
};

// The rolling block of the user settings, in the dialog's order.
void ReadRollBlock(int out[CRollInfoSetDlg::kBlockSize]);
void WriteRollBlock(const int in[CRollInfoSetDlg::kBlockSize]);
