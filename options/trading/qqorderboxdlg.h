// CQQOrderBoxDlg (967), the multi-leg option order box: a child window whose controls are made
// in code, over the box state of qqorderbox.h; it places the orders with the logged-in trading
// module and shows the module's own answers.
#pragma once

#include <memory>
#include <string>

#include "options/trading/qqorderbox.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"

class CSkinButton;
class CDropDownBox;

constexpr UINT kQQOrderBoxId = 967;
constexpr UINT kIdOpen = 1001, kIdClose = 1002, kIdQuery = 1004, kIdPlace = 1005;
constexpr UINT kIdBuyFirst = 1006, kIdSellFirst = 1010, kIdQuantityFirst = 1218,
               kIdPriceTypeFirst = 1224, kIdPriceFirst = 1230;
constexpr UINT_PTR kTimerQQOrderFunds = 257;

class CQQOrderBoxDlg : public CWnd {
 public:
  CQQOrderBoxDlg();
  ~CQQOrderBoxDlg() override;

  BOOL Create(CWnd* parent);
  void LoadStrategy(const QQClRecord& record);
  void RefreshPrices();
  void ApplyScheme();

  // The buttons, the boxes' notifications and the funds line, as their messages run them.
  void OnButton(UINT id);
  void OnBoxStep(UINT id, int button);
  void OnBoxChosen(UINT id, int item);
  void OnBoxEdited(UINT id);
  void UpdateStatus();
  // "下单": checks, the confirmation, then the trading module in use.
  void PlaceOrders();

  CSkinButton* Button(UINT id) const;
  CDropDownBox* Box(UINT id) const;
  const CQQOrderBox& State() const { return box; }
  CQQOrderBox& State() { return box; }
  const std::string& StatusText() const { return status; }
  void Layout();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillPriceTypes();
  void ShowState();
  void ReadBoxes();
  void Paint();
  int Show(const std::string& gb, UINT style);

  CQQOrderBox box;
  // The boxes are being written: their change notices are the box's own, not the user's.
  bool showing = false;
  std::string status;
  CFont font;
  CBrush back;   // behind the buttons
  std::unique_ptr<CSkinButton> openBtn, closeBtn, queryBtn, placeBtn;
  std::unique_ptr<CSkinButton> buyBtn[kMaxClLegs], sellBtn[kMaxClLegs];
  std::unique_ptr<CDropDownBox> qtyBox[kMaxClLegs], typeBox[kMaxClLegs], priceBox[kMaxClLegs];
};
