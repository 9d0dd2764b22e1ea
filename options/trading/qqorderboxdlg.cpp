// CQQOrderBoxDlg: the controls made in code and their layout, the painting, the notifications of
// the buttons and boxes, the funds line and the placing of the orders.
#include "options/trading/qqorderboxdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "login/accountkinds.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"
#include "platform/win/winuser.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinbutton.h"
#include "trade/modulehost.h"

namespace {

constexpr UINT kCmdStockTrade = 33029, kCmdMultiPurpose = 611;

// Rows are 20 pixels high, 30 apart: leg 0 spans 60 to 80, leg 2 spans 120 to 140. Layout,
// OnBoxChosen and Paint share it, which keeps the painted name frames in line with the controls.
CRect LegRow(int k, int x, int w) { return CRect(x, 60 + 30 * k, x + w, 80 + 30 * k); }

void SendMainCommand(UINT id) {
  CWinApp* app = AfxGetApp();
  // Posted, not sent: the call returns at once and the command runs later from the message loop.
  // Without a main window nothing happens.
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    app->m_pMainWnd->PostMessage(WM_COMMAND, id, 0);
}

std::string Gb(const CString& s) { return std::string(static_cast<const char*>(s)); }

}  // namespace

CQQOrderBoxDlg::CQQOrderBoxDlg() = default;

CQQOrderBoxDlg::~CQQOrderBoxDlg() {
  // Destroyed here, while this class is still whole: once only the base part is left, virtual
  // calls no longer reach this WindowProc and its WM_DESTROY clean-up.
  if (m_hWnd) DestroyWindow();
}

BOOL CQQOrderBoxDlg::Create(CWnd* parent) {
  RegisterToolkitClass("Vesk_QQOrderBox", 0);
  // Made without WS_VISIBLE and with an empty rectangle, so size and visibility are up to the
  // owner.
  if (!CreateEx(0, "Vesk_QQOrderBox", "", WS_CHILD, CRect(), parent, kQQOrderBoxId)) return FALSE;
  auto button = [this](std::unique_ptr<CSkinButton>* b, UINT id, const char* text, int style) {
    *b = std::make_unique<CSkinButton>(id, ToTradStr(text), style);
    (*b)->Create(WS_CHILD | WS_VISIBLE, CRect(), this, id);
  };
  button(&openBtn, kIdOpen, "开仓", kSkinLatch);
  button(&closeBtn, kIdClose, "平仓", kSkinLatch);
  button(&queryBtn, kIdQuery, "查询", kSkinPush);
  button(&placeBtn, kIdPlace, "下单", kSkinPush);
  // Controls are made for every possible leg, not just the held ones, so the loops elsewhere can
  // use them without null checks. Layout hides the spare rows.
  for (int k = 0; k < kMaxClLegs; ++k) {
    button(&buyBtn[k], kIdBuyFirst + k, "买", kSkinLatch);
    button(&sellBtn[k], kIdSellFirst + k, "卖", kSkinLatch);
    const UINT q = kIdQuantityFirst + k, t = kIdPriceTypeFirst + k, p = kIdPriceFirst + k;
    qtyBox[k] = std::make_unique<CDropDownBox>(q, kDropSpin);
    qtyBox[k]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, q);
    qtyBox[k]->SetEditOption(1);
    // Only the first quantity is typed; the others follow from it by their volumes in
    // EditQuantity.
    if (k > 0) qtyBox[k]->SetReadOnly(TRUE);
    typeBox[k] = std::make_unique<CDropDownBox>(t, kDropDisplay);
    typeBox[k]->Create(WS_CHILD | WS_VISIBLE, CRect(), this, t);
    priceBox[k] = std::make_unique<CDropDownBox>(p, kDropSpin);
    priceBox[k]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, p);
    priceBox[k]->SetEditOption(2);
  }
  // Colours and lists come after the loop because both functions dereference the controls made
  // there.
  ApplyScheme();
  FillPriceTypes();
  box.SetOpenClose(0);
  ShowState();
  UpdateStatus();
  // Once a second the timer brings the status line up to date; WM_DESTROY stops it.
  SetTimer(kTimerQQOrderFunds, 1000, nullptr);
  return TRUE;
}

CSkinButton* CQQOrderBoxDlg::Button(UINT id) const {
  switch (id) {
    case kIdOpen: return openBtn.get();
    case kIdClose: return closeBtn.get();
    case kIdQuery: return queryBtn.get();
    case kIdPlace: return placeBtn.get();
    default: break;
  }
  // Ids of one kind run consecutively by leg, so the distance from the first is the leg:
  // kIdBuyFirst + 2 is buyBtn[2]. The range is tested first because the ids are unsigned and a
  // subtraction below the first would wrap.
  if (id >= kIdBuyFirst && id < kIdBuyFirst + kMaxClLegs) return buyBtn[id - kIdBuyFirst].get();
  if (id >= kIdSellFirst && id < kIdSellFirst + kMaxClLegs) return sellBtn[id - kIdSellFirst].get();
  return nullptr;
}

CDropDownBox* CQQOrderBoxDlg::Box(UINT id) const {
  if (id >= kIdQuantityFirst && id < kIdQuantityFirst + kMaxClLegs) return qtyBox[id - kIdQuantityFirst].get();
  if (id >= kIdPriceTypeFirst && id < kIdPriceTypeFirst + kMaxClLegs) return typeBox[id - kIdPriceTypeFirst].get();
  if (id >= kIdPriceFirst && id < kIdPriceFirst + kMaxClLegs) return priceBox[id - kIdPriceFirst].get();
  return nullptr;
}

void CQQOrderBoxDlg::ApplyScheme() {
  // Font and brush are released before they are made again, so repeated scheme changes leave no
  // GDI objects behind.
  font.DeleteObject();
  ToolkitFontRole roles[9] = {};
  GetUserFontRoles(roles);
  LOGFONT lf{};
  // Just the face and weight come from the user's settings. The height is fixed, as the layout is
  // in fixed pixels; a positive value means the cell height.
  lf.lfHeight = 12;
  lf.lfWeight = roles[0].weight;
  lf.lfCharSet = std::strcmp(roles[0].face, "System") == 0 ? GB2312_CHARSET : DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", roles[0].face);
  font.CreateFontIndirect(&lf);
  const COLORREF back = GetSchemeColor(kSlotBack), text = GetSchemeColor(kSlotChartText),
                 gray = g_DrawToolkit.GetGrayLineColor();
  const COLORREF normal = IsDarkColor(back) ? RGB(200, 200, 200) : RGB(54, 54, 54);
  // The local colour hides the member brush of the same name, hence this->.
  this->back.DeleteObject();
  this->back.CreateSolidBrush(back);
  for (UINT id : {kIdOpen, kIdClose, kIdQuery, kIdPlace}) {
    Button(id)->SetTextColors(normal, RGB(255, 50, 50), RGB(255, 50, 50));
    Button(id)->SetFrameColors(gray, gray);
  }
  for (int k = 0; k < kMaxClLegs; ++k) {
    buyBtn[k]->SetTextColors(normal, RGB(255, 50, 50), RGB(255, 50, 50));
    // Active buy buttons are red and active sell buttons green.
    sellBtn[k]->SetTextColors(normal, RGB(0, 230, 0), RGB(0, 230, 0));
    buyBtn[k]->SetFrameColors(gray, gray);
    sellBtn[k]->SetFrameColors(gray, gray);
    for (CDropDownBox* b : {qtyBox[k].get(), typeBox[k].get(), priceBox[k].get()}) {
      // Needed each time, since the font handle was replaced above.
      b->SetFont(&font, FALSE);
      b->SetColors(gray, back, text, RGB(128, 128, 128), text);
      b->SetListColors(gray, back, text, RGB(128, 128, 128), 18, 8);
      b->SetBorderColors(gray, gray);
    }
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CQQOrderBoxDlg::FillPriceTypes() {
  for (int k = 0; k < kMaxClLegs; ++k) {
    typeBox[k]->ResetList();
    // Rows are added in index order, so the item number reported by the list is the price type
    // that OnBoxChosen stores.
    for (int i = 0; i < QQPriceTypeCount(box.marketMode); ++i)
      typeBox[k]->AddItem(ToTradStr(QQPriceTypeText(box.marketMode, i, false)));
    // Shows the choice as limited to this mode, which can differ from the saved one.
    typeBox[k]->SelectItem(box.PriceTypeOf(k));
  }
}

void CQQOrderBoxDlg::LoadStrategy(const QQClRecord& record) {
  // The lists depend on the market mode alone and are refilled only when it changes.
  if (box.LoadStrategy(record)) FillPriceTypes();
  // Runs at every load because the number of legs may differ; it also sets sides and prices again
  // and fills the boxes.
  Layout();
  Invalidate(FALSE);
}

void CQQOrderBoxDlg::RefreshPrices() {
  box.RefreshPrices();
  ShowState();
}

// The boxes show the state; the buttons of the legs follow open or close.
void CQQOrderBoxDlg::ShowState() {
  // Setting the edit texts below can raise change messages. While the flag is set OnBoxEdited
  // ignores them; otherwise filling a box would count as typing and, for the first leg, call back
  // into this function.
  showing = true;
  openBtn->SetCheck(box.openClose == 0);
  closeBtn->SetCheck(box.openClose == 1);
  for (int k = 0; k < kMaxClLegs; ++k) {
    const bool sells = k < box.LegCount() && box.LegSells(k);
    buyBtn[k]->SetCheck(!sells);
    sellBtn[k]->SetCheck(sells);
    // Only the button of the leg's actual side is enabled, so the opposite side cannot be picked
    // by hand.
    buyBtn[k]->EnableWindow(!sells);
    sellBtn[k]->EnableWindow(sells);
    qtyBox[k]->SetEditText(std::to_string(box.quantity[k]).c_str());
    priceBox[k]->SetEditText(box.price[k].c_str());
  }
  showing = false;
}

void CQQOrderBoxDlg::ReadBoxes() {
  for (int k = 0; k < kMaxClLegs; ++k) {
    // Typed prices are not followed while editing, so actions fetch the texts through here first.
    // This bypasses EditQuantity's minimum of 1: an empty box gives 0, which Plan reports and
    // leaves out.
    box.quantity[k] = std::atoi(Gb(qtyBox[k]->GetText()).c_str());
    box.price[k] = Gb(priceBox[k]->GetText());
  }
}

void CQQOrderBoxDlg::Layout() {
  // The window's first size comes while it is made, before its controls.
  if (!m_hWnd || !priceBox[kMaxClLegs - 1]) return;
  const int legs = box.LegCount();
  auto place = [](CWnd* w, const CRect& r, bool shown) {
    // Hidden controls are shrunk to nothing as well as hidden.
    w->MoveWindow(shown ? r : CRect(), TRUE);
    w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  };
  place(openBtn.get(), CRect(5, 30, 45, 50), true);
  place(closeBtn.get(), CRect(45, 30, 85, 50), true);
  place(queryBtn.get(), CRect(190, 30, 230, 50), true);
  // The order button stands with either trading module: the stock trading host takes the legs
  // one by one.
  place(placeBtn.get(), CRect(240, 30, 300, 50), true);
  for (int k = 0; k < kMaxClLegs; ++k) {
    // The first row stays visible even with no strategy loaded.
    const bool on = k == 0 || k < legs;
    place(buyBtn[k].get(), LegRow(k, 5, 30), on);
    place(sellBtn[k].get(), LegRow(k, 35, 30), on);
    place(qtyBox[k].get(), LegRow(k, 190, 55), on);
    place(typeBox[k].get(), LegRow(k, 250, 70), on);
    place(priceBox[k].get(), LegRow(k, 325, 65), on && k < legs && box.PriceShown(k));
  }
  // Besides placing controls, each run derives the sides again and replaces the prices with
  // current quotes, so a resize also drops a typed price.
  box.SetOpenClose(box.openClose);
  ShowState();
}

void CQQOrderBoxDlg::OnButton(UINT id) {
  if (id == kIdOpen || id == kIdClose) {
    // Read first so typed quantities survive: ShowState would otherwise write the stored ones over
    // them. Prices are renewed for the new sides anyway.
    ReadBoxes();
    box.SetOpenClose(id == kIdClose ? 1 : 0);
    ShowState();
    return;
  }
  if (id == kIdQuery) {
    SendMainCommand(g_CTPWTVersion ? kCmdMultiPurpose : kCmdStockTrade);
    return;
  }
  if (id == kIdPlace) {
    PlaceOrders();
    return;
  }
  // A leg's side follows open or close: a click keeps it as it is.
  ShowState();
}

void CQQOrderBoxDlg::OnBoxStep(UINT id, int button) {
  // The step must start from what is typed in the box, not from the last stored value.
  ReadBoxes();
  if (id >= kIdQuantityFirst && id < kIdQuantityFirst + kMaxClLegs) {
    // The button code is passed on as the direction, and the Spin functions take 0 as up and
    // anything else as down; kDropStepUp has to stay 0 for this to hold.
    if (button == kDropStepUp || button == kDropStepDown) box.SpinQuantity(static_cast<int>(id - kIdQuantityFirst), button);
  } else if (id >= kIdPriceFirst && id < kIdPriceFirst + kMaxClLegs) {
    if (button == kDropStepUp || button == kDropStepDown) box.SpinPrice(static_cast<int>(id - kIdPriceFirst), button);
  } else if (id >= kIdPriceTypeFirst && id < kIdPriceTypeFirst + kMaxClLegs && button == kDropListButton) {
    CDropDownBox* b = Box(id);
    CRect r;
    b->GetWindowRect(&r);
    b->ShowList(r.left, r.bottom, r.Width());
    // Nothing has changed yet: the choice arrives later as kMsgDropBoxChosen.
    return;
  }
  ShowState();
}

void CQQOrderBoxDlg::OnBoxChosen(UINT id, int item) {
  if (id < kIdPriceTypeFirst || id >= kIdPriceTypeFirst + kMaxClLegs) return;
  const int k = static_cast<int>(id - kIdPriceTypeFirst);
  box.ChoosePriceType(k, item);
  const bool shown = k < box.LegCount() && box.PriceShown(k);
  // Moves just this price box instead of calling Layout, which would reset every leg's price. In
  // mode 1, choosing item 1 (市价IOC) hides the box and item 3 (限价FOK) brings it back.
  priceBox[k]->MoveWindow(shown ? LegRow(k, 325, 65) : CRect(), TRUE);
  priceBox[k]->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CQQOrderBoxDlg::OnBoxEdited(UINT id) {
  // Only quantities are handled, and not the changes ShowState makes itself.
  if (showing || !box.loaded || id < kIdQuantityFirst || id >= kIdQuantityFirst + kMaxClLegs) return;
  const int k = static_cast<int>(id - kIdQuantityFirst);
  const int before = box.quantity[k];
  box.EditQuantity(k, std::atoi(Gb(qtyBox[k]->GetText()).c_str()));
  // The first leg always refreshes, because the others were rescaled with it: with volumes 1 and
  // 2, typing 3 gives 3 and 6. Another leg is rewritten only if its stored quantity changed.
  if (box.quantity[k] != before || k == 0) ShowState();
}

void CQQOrderBoxDlg::UpdateStatus() {
  if (!IsCurJyLogin()) {
    status = "未登录交易";
  } else if (g_CTPWTVersion && IsCtpJyLogin()) {
    double available = 0, pnl = 0;
    // When the query fails, the last text stays on show.
    if (QueryCtpFunds(GetCtpBrannokGN(), &available, &pnl)) {
      char text[128];
      std::snprintf(text, sizeof text, "可用资金 %s  浮动盈亏 %s", Gb(DoubleToStr(available, 2)).c_str(),
                    Gb(DoubleToStr(pnl, 2)).c_str());
      status = text;
    }
  } else if (status == "未登录交易") {
    // Removes only the login notice and leaves any other text. The test compares the whole string,
    // so it must match the literal set above.
    status.clear();
  }
  if (m_hWnd) {
    CRect client;
    GetClientRect(&client);
    // Repaints just the strip of the status line, as this runs every second.
    CRect r(5, 8, client.right, 25);
    InvalidateRect(&r, FALSE);
  }
}

int CQQOrderBoxDlg::Show(const std::string& gb, UINT style) { return AppMessageBox(GetSafeHwnd(), gb.c_str(), style); }

void CQQOrderBoxDlg::PlaceOrders() {
  // Takes over typed values that have not reached the state yet, prices above all.
  ReadBoxes();
  if (box.LegCount() <= 0) {
    Show("请在策略交易的T型报价行权价两方勾选合约或选择自定义交易策略或套利策略.", MB_ICONWARNING);
    return;
  }
  // A reminder only: the placing goes on after it.
  if (box.held.kind >= 100 && box.held.kind <= 102)
    Show("请确保拥有足额的标的证券(备兑开仓须先锁定标的证券).", MB_ICONWARNING);
  if (!IsCurJyLogin()) {
    // Without a login the user is taken to the trading page and the placing ends; it is not
    // resumed afterwards.
    SendMainCommand(g_CTPWTVersion ? kCmdMultiPurpose : kCmdStockTrade);
    return;
  }
  // A finished copy, so quotes or edits arriving while the question is open cannot change what the
  // user confirmed.
  const QQOrderPlan plan = box.Plan();
  if (plan.result == QQOrderPlan::kBadPrice) {
    Show("下单价格不合法!", MB_ICONWARNING);
    return;
  }
  if (Show(plan.confirmation, MB_ICONQUESTION | MB_OKCANCEL) != IDOK) return;
  std::vector<QQBoxMessage> messages;
  // The login is tested again because it may have ended while the question was open; if neither
  // road applies, nothing is sent and no message appears.
  if (g_CTPWTVersion && IsCtpJyLogin()) messages = box.SendFuturesBlock(GetCtpBrannokGN(), plan);
  else if (IsJyLogin()) messages = CQQOrderBox::SendStockOrders(g_ModuleEntry.pJelk_DoBrannokGN, plan);
  for (const QQBoxMessage& m : messages) Show(m.text, m.icon);
}

void CQQOrderBoxDlg::Paint() {
  // Constructed before any early return: it validates the window, without which WM_PAINT would
  // keep coming.
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // Everything is drawn into a bitmap and copied over in one go, which avoids flicker.
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
    return;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, client.Width(), client.Height(), GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = mem.SelectObject(&font);
  const COLORREF text = GetSchemeColor(kSlotChartText), gray = g_DrawToolkit.GetGrayLineColor();
  mem.SetTextColor(text);
  if (!status.empty()) mem.TextOut(5, 8, ToTradStr(status.c_str()));
  // The covered option is painted, not a control. Its click area in WindowProc, (105, 30) to (145,
  // 45), must be moved together with these coordinates.
  if (box.coveredOffered) {
    mem.Draw3dRect(105, 33, 12, 12, gray, gray);
    if (box.coveredTicked) {
      CPen pen(PS_SOLID, 2, text);
      CPen* op = mem.SelectObject(&pen);
      mem.MoveTo(107, 38);
      mem.LineTo(110, 42);
      mem.LineTo(115, 35);
      // The pen must leave the DC before it is destroyed at the end of this block.
      mem.SelectObject(op);
    }
    mem.TextOut(120, 33, ToTradStr("备兑"));
  }
  for (int k = 0; k < box.LegCount(); ++k) {
    const QQClLeg& leg = box.held.legs[k];
    CRect r = LegRow(k, 70, 90);
    mem.Draw3dRect(&r, gray, gray);
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(leg.index) : nullptr;
    if (s) {
      // The store keeps names in display form.
      std::string name(s->Name, strnlen(s->Name, sizeof s->Name));
      // Option names are shortened to begin at 购 or 沽, for a frame only 90 pixels wide; the
      // underlying keeps its full name.
      if (leg.cp != kLegUnderlying) name = QQOptionShortName(name.c_str());
      mem.DrawText(name.c_str(), static_cast<int>(name.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    mem.TextOut(190 - 26, 63 + 30 * k, ToTradStr("数量"));
  }
  mem.SelectObject(oldFont);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the DC, in reverse order of declaration, so it has to be
  // selected out first.
  mem.SelectObject(old);
}

LRESULT CQQOrderBoxDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Reports the background as erased, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    // The brush is a member, so it remains valid after this message returns.
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(back));
    case WM_SIZE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      Layout();
      return r;
    }
    case WM_LBUTTONDOWN: {
      // Cast to short first because coordinates can be negative; LOWORD alone would turn -1 into
      // 65535.
      const CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (box.coveredOffered && CRect(105, 30, 145, 45).PtInRect(p)) {
        box.ToggleCovered();
        CRect r(105, 30, 145, 45);
        InvalidateRect(&r, FALSE);
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimerQQOrderFunds) {
        UpdateStatus();
        return 0;
      }
      // Other timers go on to the base class.
      break;
    // Button clicks carry the control's id in lParam, the drop-down box messages in wParam.
    case kMsgSkinButtonClick: OnButton(static_cast<UINT>(lParam)); return 0;
    case kMsgDropBoxButton: OnBoxStep(static_cast<UINT>(wParam), static_cast<int>(lParam)); return 0;
    case kMsgDropBoxChosen: OnBoxChosen(static_cast<UINT>(wParam), static_cast<int>(lParam)); return 0;
    case kMsgDropBoxChanged: OnBoxEdited(static_cast<UINT>(wParam)); return 0;
    case WM_DESTROY:
      // Windows sends WM_DESTROY to a parent before its children, so their windows still exist
      // here and are taken down explicitly, skipping any never made. The base class then gets the
      // message too.
      KillTimer(kTimerQQOrderFunds);
      for (int k = 0; k < kMaxClLegs; ++k)
        for (CWnd* w : {static_cast<CWnd*>(buyBtn[k].get()), static_cast<CWnd*>(sellBtn[k].get()),
                        static_cast<CWnd*>(qtyBox[k].get()), static_cast<CWnd*>(typeBox[k].get()),
                        static_cast<CWnd*>(priceBox[k].get())})
          if (w && w->m_hWnd) w->DestroyWindow();
      for (CSkinButton* b : {openBtn.get(), closeBtn.get(), queryBtn.get(), placeBtn.get()})
        if (b && b->m_hWnd) b->DestroyWindow();
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
