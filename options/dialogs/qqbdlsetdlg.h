// CQQBdlSetDlg (1021): the custom volatilities of one product's underlying per expiry month and
// the greeks mode, painted off-screen. Modeless; closing posts 167 to the main window, which
// destroys it, so each command builds a fresh one.
#pragma once

#include <memory>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CDropDownBox;
class CSkinButton;

// The products offered: those whose underlying market is 0, 1 or 47, in table order.
std::vector<int> BdlSetProducts();
// The product's months as 200000 + YYMM, distinct and ascending (series share a month), at most 90.
std::vector<int> BdlSetMonths(const FuturesProduct& p);
// The record of (market, code), exactly matched, gets the checked months in order; a new record
// is appended when there is none (with n = 0 when nothing is checked).
struct BdlSetMonth {
  int month = 0;
  BOOL checked = FALSE;
  float value = 0;
};
void ApplyBdlSetMonths(short market, const char* code, const std::vector<BdlSetMonth>& months);
// The value boxes' steps: up 0.01; down 0.01 only above 0.01.
float BdlStepUp(float v);
float BdlStepDown(float v);

class CQQBdlSetDlg : public CDialog {
 public:
  enum { IDD = 1021 };
  static constexpr UINT kIdProduct = 2116, kIdValue0 = 1200, kIdSave = 1016, kIdCancel = 1017;

  explicit CQQBdlSetDlg(CWnd* parent = nullptr);
  ~CQQBdlSetDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The work of the clicks, callable without one.
  void LoadProduct(int row);
  void ApplyProduct();
  void ToggleMonth(int i);
  void ChooseMode(int mode);
  // "保存": apply, write the table, close; FALSE (and the user told) when the write failed.
  BOOL Save();
  void Close();
  // The scheme's colours on the buttons and boxes, then a repaint.
  void ApplyScheme();

  std::vector<int> m_products;   // product table positions of the product box's items
  int m_row = -1;                // the product shown
  std::vector<BdlSetMonth> m_months;
  float m_defaultVol = 0;
  int m_greeksMode = 0;
  CDropDownBox* ValueBox(int i) const;
  CRect CheckRect(int i) const;
  CRect ModeRect(int mode) const;

 private:
  void Layout();
  void ShowMonth(int i);
  void Paint();
  void OnStep(UINT id, int button);
  int ColumnWidth() const;

  std::unique_ptr<CDropDownBox> m_productBox;
  std::vector<std::unique_ptr<CDropDownBox>> m_valueBoxes;
  std::unique_ptr<CSkinButton> m_save, m_cancel;
  CFont m_font;
  CBrush m_backBrush;
  BOOL m_closing = FALSE;
};
