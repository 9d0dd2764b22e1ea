// CQQPosEditDlg: dialog 1022 of the profit-and-loss chart, the legs' cost prices from the book or
// typed in, and the margin multiplier, which OK also saves to QQConfig.ini [QQSYT] "bzjcs".
#pragma once

#include <memory>

#include "options/strategy/qqclrecord.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CDropDownBox;
class CSkinButton;

class CQQPosEditDlg : public CDialog {
 public:
  enum { IDD = 1022 };
  static constexpr UINT kIdOk = 1016, kIdCancel = 1017, kIdCost0 = 1230, kIdMultiplier = 1234;

  explicit CQQPosEditDlg(CWnd* parent = nullptr);
  ~CQQPosEditDlg() override;

  // The record, the flag and legNum costs; each leg's decimals from its own security.
  void SetData(QQClRecord record, int useBook, const float* costs);
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The book costs of the legs found (bought at the ask, sold at the bid, else last, else close).
  void RefreshBookCosts();
  void ToggleUseBook();
  void OnBoxStep(UINT id, int button);
  // OK: the costs and the multiplier from the boxes, the multiplier saved; FALSE when the save
  // failed (the user is told, the dialog still closes with OK).
  BOOL TakeBoxes();
  CDropDownBox* Box(UINT id) const;

  QQClRecord record{};
  int useBook = 1;
  float costs[kMaxClLegs] = {};
  int decimals[kMaxClLegs] = {4, 4, 4, 4};
  float marginMultiplier = 1.2f;
  BOOL saveFailed = FALSE;
  CRect checkRect{10, 10, 150, 30};

 private:
  void Paint();
  void ShowCosts();
  std::unique_ptr<CSkinButton> m_ok, m_cancel;
  std::unique_ptr<CDropDownBox> m_boxes[5];
  CFont m_font;
};
