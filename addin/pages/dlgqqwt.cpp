// The option order window.
#include "addin/pages/dlgqqwt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/config.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/noticedlg.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "addin/support/textutil.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/windc.h"

namespace {

// Runs the option order window: the form, its lists and the quotes that feed the buy and sell
// buttons. A code typed, picked, taken from a list row or followed from the host's display ends in
// LoadContract, whose 1300 answer sets market, tick and reminders and normally starts the quote
// timer. The quotes write the button captions, which some price types use as the order price.
// PlaceOrder confirms and sends; OnAnswer routes every answer by function number. List answers,
// trades excepted, go to the host cache, and a row chosen later is read back from there by its
// number.
constexpr const char* kHint = "提示";
constexpr UINT kBoxInfo = MB_ICONINFORMATION;           // 0x40
constexpr UINT kBoxQuestion = MB_ICONQUESTION;          // 0x20
constexpr UINT kConfirmStyle = MB_OKCANCEL | MB_ICONINFORMATION;
// One of these bits is added to the confirmation style, so the host's box can tell a buy, a sell
// and a covered order apart.
constexpr UINT kBuyBit = 0x100000, kSellBit = 0x200000, kCoveredBit = 0x400000;
constexpr int kStrCoveredNotice = 100;
constexpr int kStrMarketPrice = 15670;   // "市价"

// The position in this table is the index into m_lists, and Layout and OnSize use the bare
// indices: 0 positions, 1 orders, 2 contracts, 3 cancellable, 4 trades. A change of order here
// must be made there too.
const int kListIds[5] = {CDlgQQWT::kListPositions, CDlgQQWT::kListOrders,
                         CDlgQQWT::kListContracts, CDlgQQWT::kListCancellable,
                         CDlgQQWT::kListTrades};

LONG Qsid() { return DataSetting(&GGQQ_DATA::qsid); }
LONG Setting(LONG GGQQ_DATA::*field) { return DataSetting(field); }

// Knows just the two forms PriceText gives a zero, so it is meant for formatted text; a typed "0"
// does not match.
bool IsZeroPrice(const std::string& t) { return t == "0.000" || t == "0.0000"; }

std::string Decimals(int decimals, double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

// The price-format text of a value ("%.3f" or "%.4f").
std::string PriceText(const std::string& format, double v) {
  // Any format other than "%.4f" counts as three decimals: 0.1234 becomes "0.123", or "0.1234"
  // with the four-decimal format.
  return Decimals(format == "%.4f" ? 4 : 3, v);
}

}  // namespace

CFeatureObject* CreateDlgQQWT() { return new CDlgQQWT; }

// Timers, spin steps, the tab and the two list toggles 4103 and 4105 have no entry here;
// WindowProc takes them.
BEGIN_MESSAGE_MAP(CDlgQQWT, CFeatureDlg)
  ON_BN_CLICKED(4140, OnOpenClicked)
  ON_BN_CLICKED(4141, OnCloseClicked)
  ON_BN_CLICKED(4127, OnCoveredClicked)
  ON_BN_CLICKED(4214, OnAutoClicked)
  ON_BN_CLICKED(4194, ResetOrderForm)
  ON_BN_CLICKED(4162, OnBuy)
  ON_BN_CLICKED(4104, OnSell)
  ON_BN_CLICKED(4195, OnCloseToday)
  ON_BN_CLICKED(4134, OnCloseAll)
  ON_BN_CLICKED(4208, OnCheckAvailable)
  ON_CBN_EDITCHANGE(4126, OnCodeEdited)
  ON_CBN_SELCHANGE(4128, OnPriceTypeChanged)
  ON_EN_KILLFOCUS(4007, OnPriceKillFocus)
  ON_EN_KILLFOCUS(4015, OnQuantityKillFocus)
  ON_EN_CHANGE(4007, OnPriceChanged)
  ON_EN_CHANGE(4015, OnQuantityChanged)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostDataReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_MESSAGE(kMsgListRowActivated, OnListRowActivated)
  ON_MESSAGE(kMsgMiniQuotePick, OnQuotePricePicked)
  ON_CBN_DROPDOWN(4126, OnCodeDropDown)
  ON_CBN_SELCHANGE(4126, OnCodeSelected)
  ON_CBN_SELENDCANCEL(4126, OnCodeSelectCancel)
END_MESSAGE_MAP()

CDlgQQWT::CDlgQQWT() : CFeatureDlg(kDlgOptionOrder) {}

CDlgQQWT::~CDlgQQWT() {
  if (m_hWnd) {
    KillTimer(kTimerQuote);
    KillTimer(kTimerFollow);
    KillTimer(kTimerResubmit);
  }
}

// Gives null for a list that was not created, such as the trades list outside qsid 33, so callers
// test the result before sending to it.
CWnd* CDlgQQWT::List(int id) {
  for (int i = 0; i < 5; ++i)
    if (kListIds[i] == id) return m_lists[i].GetSafeHwnd() ? &m_lists[i] : nullptr;
  return nullptr;
}

std::string CDlgQQWT::ItemText(UINT id) { return DlgItemTextGb(this, (int)id); }

void CDlgQQWT::SetItemText(UINT id, const std::string& gb) {
  // The edits send their change notification during the write. The flag makes OnPriceChanged and
  // OnQuantityChanged ignore it; otherwise every quote written to the price edit would look like
  // typing and stop the quote timer. The caller keeps the member up to date itself.
  m_writing = true;   // only a change is written
  SetDlgItemTextGb(this, (int)id, gb);
  m_writing = false;
}

void CDlgQQWT::SetLabel(CHostTypedCtrl<IHostLabel>& label, UINT id, const std::string& text) {
  if (IHostLabel* l = label.Typed()) l->SetText(text.c_str());
  else SetItemText(id, text);
}

int CDlgQQWT::Box(const char* text, const char* caption, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, caption, style, m_hWnd, 0) : 0;
}

int CDlgQQWT::Confirm(const char* text, const char* caption, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  // Without the host's GUI object the result is 0. Callers go on at 1 alone, so an order or a
  // cancel is then not sent.
  return gui ? gui->ConfirmBox(text, caption, style, m_hWnd, 1, 0) : 0;
}

void CDlgQQWT::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  // A later data exchange must not bind the controls a second time.
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4126, m_codeCombo);
  DDX_Control(pDX, 4128, m_priceTypes);
  DDX_Control(pDX, 4000, m_gddmCombo);
  DDX_Control(pDX, 4276, m_tabs);
  DDX_Control(pDX, 4007, m_priceEdit);
  DDX_Control(pDX, 4015, m_quantityEdit);
  IAddinPort* port = Port();
  m_radioOpen.AttachToDlgItem(port, this, 4140);
  m_radioClose.AttachToDlgItem(port, this, 4141);
  m_checkCovered.AttachToDlgItem(port, this, 4127);
  m_checkAuto.AttachToDlgItem(port, this, 4214);
  m_labelAuto.AttachToDlgItem(port, this, 4259);
  m_labelCode.AttachToDlgItem(port, this, 4040);
  m_labelCounts.AttachToDlgItem(port, this, 4197);
  m_labelMaxima.AttachToDlgItem(port, this, 4070);
  m_labelReminder.AttachToDlgItem(port, this, 4279);
  m_reset.AttachToDlgItem(port, this, 4194);
  m_closeToday.AttachToDlgItem(port, this, 4195);
  m_closeAll.AttachToDlgItem(port, this, 4134);
  m_checkAvail.AttachToDlgItem(port, this, 4208);
  m_buy.AttachToDlgItem(port, this, 4162);
  m_sell.AttachToDlgItem(port, this, 4104);
  m_toggleUpper.AttachToDlgItem(port, this, 4103);
  m_toggleLower.AttachToDlgItem(port, this, 4105);
}

void CDlgQQWT::ReadFields() {
  // Just the close button is read, so a form with neither radio button checked counts as opening.
  m_close = IsDlgButtonChecked(4141) == BST_CHECKED ? 1 : 0;
  m_covered = IsDlgButtonChecked(4127) == BST_CHECKED ? 1 : 0;
  m_auto = IsDlgButtonChecked(4214) == BST_CHECKED ? 1 : 0;
  m_price = ItemText(4007);
  m_quantity = ItemText(4015);
  m_code = ItemText(4126);
  m_name = ItemText(4207);
}

void CDlgQQWT::WriteFields() {
  // The two radio buttons are written as a pair from m_close, which keeps exactly one of them
  // checked.
  CheckDlgButton(4140, m_close ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(4141, m_close ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(4127, m_covered ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(4214, m_auto ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(4007, m_price);
  SetItemText(4015, m_quantity);
  SetItemText(4207, m_name);
  SetItemText(4126, m_code);
}

// ---- Layout ----------------------------------------------------------------------------------

void CDlgQQWT::Layout() {
  LONG qsid = Qsid();
  IAddinPort* port = Port();
  m_close = 0;
  CheckDlgButton(4140, BST_CHECKED);
  RECT empty = {0, 0, 0, 0};
  // Creates a list at its index in kListIds. An empty rectangle will do here, as OnSize gives the
  // lists their real places.
  auto make = [&](int index, const RECT& r) {
    m_lists[index].CreateByHost(port, this, r, (UINT)kListIds[index], WS_CHILD | WS_VISIBLE, "");
  };
  // The extra controls of qsid 32: close all, close today, the position counts and the automatic
  // netting box with its label.
  if (qsid == 32) {
    SetItemText(4127, "备兑优先");
    if (IHostLabel* l = m_labelCode.Typed()) {
      l->SetStyleFlag(0);
      l->SetTextColor(RGB(255, 0, 0));
    }
    ShowDlgItem(this, 4134, true);
    ShowDlgItem(this, 4195, true);
    ShowDlgItem(this, 4197, true);
    if (IHostLabel* l = m_labelCounts.Typed()) {
      l->SetTextColor(RGB(255, 0, 0));
      l->SetStyleFlag(1);
    }
    ShowDlgItem(this, 4214, true);
    ShowDlgItem(this, 4259, true);
    if (IHostLabel* l = m_labelAuto.Typed()) {
      l->SetTextColor(RGB(255, 0, 0));
      l->SetStyleFlag(1);
    }
  }
  // Here the window has a small quote panel, and the orders, cancellable and trades lists share
  // one area under a tab. The lower toggle strip is hidden because the tab does its work.
  if (qsid == 33) {
    if (m_mini.Create(port, this, DlgItemRect(this, 4035), kMiniQuoteId) && m_mini.Typed()) {
      m_mini.Typed()->SetNotify(1, kMsgMiniQuotePick);
      m_mini.Typed()->SetOption(0, 1);
    }
    make(0, empty);
    make(2, empty);
    if (IHostBitmapButton* b = m_toggleUpper.Typed()) b->SetBitmap(4033, 0xFFFFFF, 0, 0);
    // The flag and the visible list must agree from the start, as OnListToggle flips the flag and
    // shows the list that follows from it.
    m_positionsShown = 1;
    m_lists[0].ShowWindow(SW_SHOW);
    m_lists[2].ShowWindow(SW_HIDE);
    ShowDlgItem(this, 4105, false);
    ShowDlgItem(this, 4276, true);
    m_tabs.DeleteAllItems();
    const char* tabs[3] = {"委托查询", "撤单查询", "成交查询"};
    int width = 0;
    {
      // The first caption stands for all three, since each has four characters. The old font goes
      // back before the device context is released.
      CClientDC dc(&m_tabs);
      CFont* old = dc.SelectObject(m_tabs.GetFont());
      width = dc.GetTextExtent(QelGbToDisplay(tabs[0]).c_str()).cx;
      dc.SelectObject(old);
    }
    for (int i = 0; i < 3; ++i) m_tabs.InsertItem(i, QelGbToDisplay(tabs[i]).c_str());
    m_tabs.SetCurSel(0);
    RECT t = DlgItemRect(this, 4276);
    // Three captions plus 48 pixels for the borders: a caption width of 50 gives a tab 198 pixels
    // wide.
    t.right = t.left + 3 * width + 48;
    MoveDlgItem(this, 4276, t);
    RECT r = {0, 0, 100, 100};
    make(1, r);
    make(3, r);
    make(4, r);
    m_lists[1].ShowWindow(SW_SHOW);
    m_lists[3].ShowWindow(SW_HIDE);
    m_lists[4].ShowWindow(SW_HIDE);
    ShowDlgItem(this, 4070, true);
    if (IHostLabel* l = m_labelMaxima.Typed()) {
      l->SetStyleFlag(1);
      l->SetTextColor(RGB(255, 0, 0));
    }
    ShowDlgItem(this, 4208, true);
  } else {
    // Four lists in two pairs, positions with contracts and orders with cancellable. One list of a
    // pair is visible at a time, and a toggle strip switches between them.
    for (int i = 0; i < 4; ++i) make(i, empty);
    if (IHostBitmapButton* b = m_toggleUpper.Typed()) b->SetBitmap(4033, 0xFFFFFF, 0, 0);
    m_positionsShown = 1;
    m_lists[0].ShowWindow(SW_SHOW);
    m_lists[2].ShowWindow(SW_HIDE);
    if (IHostBitmapButton* b = m_toggleLower.Typed()) b->SetBitmap(4036, 0xFFFFFF, 0, 0);
    m_ordersShown = 1;
    m_lists[1].ShowWindow(SW_SHOW);
    m_lists[3].ShowWindow(SW_HIDE);
    // Without "查可用" the quantity edit reaches the price edit's right edge.
    RECT q = DlgItemRect(this, 4015), p = DlgItemRect(this, 4007);
    q.right = p.right;
    MoveDlgItem(this, 4015, q);
    // The quantity spin moves to the left edge of the price spin, because the quantity edit has
    // just been widened to the price edit's right edge.
    RECT s1 = DlgItemRect(this, 4160), s2 = DlgItemRect(this, 4161);
    ::OffsetRect(&s1, s2.left - s1.left, 0);
    MoveDlgItem(this, 4160, s1);
  }
  RECT reminder = DlgItemRect(this, 4279), buy = DlgItemRect(this, 4162);
  // The height of the label as designed is kept for the larger area below. For qsid 32 the label
  // stays level with the buy button, and ShowReminderLabel later moves the buttons down to make
  // room for it.
  int h = reminder.bottom - reminder.top;
  ::OffsetRect(&reminder, 0, buy.top - reminder.top);
  MoveDlgItem(this, 4279, reminder);
  if (IHostLabel* l = m_labelReminder.Typed()) l->SetTextColor(RGB(255, 0, 0));
  if (qsid != 32) {
    // The label goes 5 pixels under the buy button and becomes ten times as high: with the
    // button's bottom at 200 and a height of 12 it covers 205 to 325.
    reminder.top = buy.bottom + 5;
    reminder.bottom = reminder.top + 10 * h;
    MoveDlgItem(this, 4279, reminder);
    ShowDlgItem(this, 4279, true);
  }
  if (Setting(&GGQQ_DATA::EnableSZGGQQ)) {
    if (Setting(&GGQQ_DATA::ShowStyleMarket)) SetItemText(4043, GetResString(15075));
    FillGddmCombo(this, &m_gddmCombo);
    // The account label and combo take the places of the code row, and the whole form then moves
    // down one row. The combo keeps its own width but takes the top and bottom of the code combo.
    MoveDlgItem(this, 4043, DlgItemRect(this, 4040));
    RECT code = DlgItemRect(this, 4126), g = DlgItemRect(this, 4000);
    RECT place = {code.left, code.top, code.left + (g.right - g.left), code.bottom};
    MoveDlgItem(this, 4000, place);
    ShowDlgItem(this, 4043, true);
    ShowDlgItem(this, 4000, true);
    // Measured before the loop, because 4040 and 4014 are both among the moved controls. With 4040
    // at 10 and 4014 at 34 every listed control moves by 24.
    int dy = DlgItemRect(this, 4014).top - DlgItemRect(this, 4040).top;
    const UINT moved[] = {4040, 4126, 4182, 4014, 4207, 4194, 4281, 4140, 4141,
                          4214, 4259, 4127, 4197, 4282, 4128, 4057, 4007, 4161,
                          4059, 4015, 4160, 4208, 4162, 4195, 4134, 4104, 4279};
    for (UINT id : moved) {
      RECT r = DlgItemRect(this, id);
      ::OffsetRect(&r, 0, dy);
      MoveDlgItem(this, id, r);
    }
  }
  // From here OnSize may work; size messages that come before this point are ignored.
  m_listsMade = true;
}

BOOL CDlgQQWT::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  Layout();
  for (auto* b : {&m_buy, &m_sell}) {
    IHostBitmapButton* t = b->Typed();
    // The buttons keep their plain look when the host's typed object is not available.
    if (!t) continue;
    bool buy = b == &m_buy;
    // A COLORREF stores blue, green and red from the high byte down, so 0x0000FF is red for buying
    // and 0x008000 is green for selling.
    COLORREF face = buy ? 0x0000FF : 0x008000;
    t->SetBitmap(buy ? 4015 : 4016, 0xFFFFFF, 0, 0);
    t->SetColor(2, 0xFFFFFF, 1);
    t->SetColor(4, 0xFFFFFF, 1);
    t->SetColor(0, 0xFFFFFF, 1);
    t->SetColor(3, face, 1);
    t->SetColor(5, face, 1);
    t->SetColor(1, face, 1);
    t->OffsetColor(0, 30, 1);
    t->SetMode(1, 1);
  }
  bool shortList = Setting(&GGQQ_DATA::WTFSSHORTENABLE) != 0;
  bool gt = Setting(&GGQQ_DATA::GTWTFSQQWT) != 0;
  // Two settings choose one of four price type lists: 1 and 3 for the short form, 2 and 4
  // otherwise. GTWTFSQQWT also changes the order of the entries, which IsLimitType and
  // EffectiveIndex allow for.
  FillPriceTypeCombo(&m_priceTypes, shortList ? (gt ? 1 : 3) : (gt ? 2 : 4));
  // Eight characters is the full length of a code, the length at which OnCodeEdited loads the
  // contract.
  m_codeCombo.LimitText(8);
  return TRUE;
}

void CDlgQQWT::OnSize(int, int) {
  if (!m_listsMade) return;
  RECT self;
  GetWindowRect(&self);
  ScreenToClient(&self);
  int l = self.left, r = self.right;
  int H = self.bottom - self.top, h = H / 2;
  // The top of 4138 is where the lists begin, and half the height of the window goes to the upper
  // list.
  RECT place = DlgItemRect(this, 4138);
  int T = place.top;
  RECT upper = DlgItemRect(this, 4103);
  // A list that does not exist is skipped, so the same code can serve windows with four or five
  // lists.
  auto put = [&](int index, int x, int y, int w, int hh) {
    if (m_lists[index].GetSafeHwnd()) m_lists[index].MoveWindow(x, y, w, hh, TRUE);
  };
  if (Qsid() == 33) {
    if (m_mini.GetSafeHwnd()) {
      RECT g = DlgItemRect(this, 4035);
      m_mini.MoveWindow(g.left, g.top, g.right - g.left, g.bottom - g.top, TRUE);
    }
    // Both upper lists get the same rectangle, since just one of them is visible. The same holds
    // for the lists that share the lower area.
    put(0, place.left, T, r - place.left - l - 1, h);
    put(2, place.left, T, r - place.left - l - 1, h);
    MoveDlgItem(this, 4103, RECT{upper.left, upper.top, upper.right, upper.top + h});
    RECT tab = DlgItemRect(this, 4276);
    // The tab keeps its size and is moved under the upper half; the three lists below it start at
    // its height plus 3 pixels further down.
    int th = tab.bottom - tab.top;
    ::OffsetRect(&tab, upper.left + 2 - tab.left, h + T + 1 - tab.top);
    MoveDlgItem(this, 4276, tab);
    for (int i : {4, 1, 3}) put(i, upper.left, h + T + th + 3, r - upper.left - l, H - h - T - th - 3);
  } else {
    // The toggle strips stand at the left edge of 4035, and the lists begin one pixel to their
    // right: L 200 and W 10 give x 211.
    int L = DlgItemRect(this, 4035).left, W = upper.right - upper.left, x = L + W + 1;
    put(0, x, T, r - x - l - 1, h);
    put(2, x, T, r - x - l - 1, h);
    MoveDlgItem(this, 4103, RECT{L, upper.top, L + W, upper.top + h});
    // With H 600, h 300 and T 4 the lower lists start at 307 and are 293 high, so they end at the
    // bottom of the window.
    put(1, x, h + T + 3, r - x - l - 1, H - h - T - 3);
    put(3, x, h + T + 3, r - x - l - 1, H - h - T - 3);
    MoveDlgItem(this, 4105, RECT{L, T + h, L + W, H});
  }
}

LRESULT CDlgQQWT::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    if (wParam == kTimerQuote) {
      OnQuoteTimer();
      return 0;
    }
    if (wParam == kTimerFollow) {
      OnFollowTimer();
      return 0;
    }
    if (wParam == kTimerResubmit) {
      // A Windows timer repeats until it is killed. Stopping it first and clearing the armed flag
      // makes this a single new attempt.
      KillTimer(kTimerResubmit);
      if (!m_resubmitArmed) return 0;
      m_resubmitArmed = 0;
      // The order goes out with tag 1, one answer expected, so the count has to start from zero
      // again for OnOrderAnswer to see it complete. m_resubmitted then prevents a further repeat.
      if (Qsid() == 32) m_answerCount = 0;
      m_resubmitted = 1;
      // Sends the saved order instead of the form, which may have changed during the wait. The
      // price was kept as a number and is written again with the present decimals; the last
      // argument marks the risk as confirmed.
      SubmitOrder(m_saved.priceType, m_saved.code, PriceToStr(m_saved.price, m_priceDecimals),
                  std::to_string(m_saved.quantity), m_saved.openClose, m_saved.covered,
                  m_saved.direction, 1, true);
      return 0;
    }
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == 4103 || LOWORD(wParam) == 4105) &&
      HIWORD(wParam) == BN_CLICKED) {
    OnListToggle(LOWORD(wParam));
    return 0;
  }
  if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->code == (UINT)UDN_DELTAPOS) {
    const NMUPDOWN* step = reinterpret_cast<const NMUPDOWN*>(lParam);
    UINT from = (UINT)step->hdr.idFrom;
    // 4161 steps the price and 4160 the quantity. Steps from other spin controls fall through to
    // the base class.
    if (from == 4161 || from == 4160) {
      if (from == 4161) StepPriceEdit(&m_priceEdit, m_priceFormat.c_str(), step->iDelta);
      else StepQuantityEdit(&m_quantityEdit, true, 1, step->iDelta);
      // Brings the members in line with the stepped edit. The edit then gets the focus with all
      // its text selected, so typing replaces the value.
      ReadFields();
      CEdit& edit = from == 4161 ? m_priceEdit : m_quantityEdit;
      edit.Invalidate();
      edit.SetFocus();
      edit.SetSel(0, -1);
      return 0;
    }
  }
  if (message == WM_NOTIFY && lParam &&
      reinterpret_cast<NMHDR*>(lParam)->idFrom == 4276 &&
      reinterpret_cast<NMHDR*>(lParam)->code == (UINT)TCN_SELCHANGE) {
    OnTabChanged();
    return 0;
  }
  if (message == WM_LBUTTONDOWN) {
    // The casts to short keep negative coordinates, which a plain LOWORD would turn into large
    // positive ones.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    RECT lock = LockArea();
    // The lock is no control but a drawing on the page, so its clicks are found by position.
    if (::PtInRect(&lock, pt)) {
      ToggleLock();
      InvalidateRect(&lock);
      InvalidateDlgItem(this, 4126);
    } else if (Qsid() == 32) {
      // A click on the label works like a click on the check box beside it. The box is switched by
      // code, which sends no click notification, so OnAutoClicked is called directly.
      RECT label = DlgItemRect(this, 4259);
      if (::PtInRect(&label, pt)) {
        CheckDlgButton(4214, IsDlgButtonChecked(4214) ? BST_UNCHECKED : BST_CHECKED);
        OnAutoClicked();
      }
    }
  }
  // The base class goes first: the lists are placed after the dialog has taken its new size, and
  // the lock is drawn over the finished background, which would otherwise cover it.
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) OnSize(LOWORD(lParam), HIWORD(lParam));
  if (message == WM_PAINT) PaintLock();
  return r;
}

// ---- The lock: the page follows the security the host's quote display shows -----------------

RECT CDlgQQWT::LockArea() {
  RECT combo = DlgItemRect(this, 4126);
  // The combo's own height, not its drop-down list's.
  RECT edit = combo;
  if (m_codeCombo.GetSafeHwnd()) {
    RECT shown;
    m_codeCombo.GetWindowRect(&shown);
    ScreenToClient(&shown);
    edit = shown;
  }
  // The height is capped at 24 pixels. For an edit with its right side at 150, its top at 40 and a
  // height of 20, the lock begins at 160 and reaches from 42 to 55.
  int height = std::min<LONG>(edit.bottom - edit.top, 24);
  RECT r = {edit.right + 10, edit.top + 2, edit.right + 10 + kLockHalfWidth, edit.top + height - 5};
  return r;
}

void CDlgQQWT::PaintLock() {
  RECT r = LockArea();
  if (r.bottom <= r.top) return;
  CClientDC dc(this);
  // A padlock: the body, and the shackle closed while locked, open while not.
  COLORREF ink = m_locked ? RGB(192, 0, 0) : RGB(96, 96, 96);
  CPen pen(PS_SOLID, 2, ink);
  CBrush body(ink);
  CPen* oldPen = dc.SelectObject(&pen);
  // The lower half is the filled body and the upper half holds the shackle.
  int mid = (r.top + r.bottom) / 2;
  RECT box = {r.left + 2, mid, r.right - 2, r.bottom};
  dc.FillRect(&box, &body);
  int left = r.left + 4, right = r.right - 4;
  // Open, the shackle stands 4 pixels to the right, and its right leg ends at r.top + 6 instead of
  // reaching the body.
  if (!m_locked) {
    left += 4;
    right += 4;
  }
  dc.MoveTo(left, mid);
  dc.LineTo(left, r.top + 3);
  dc.LineTo(right, r.top + 3);
  dc.LineTo(right, m_locked ? mid : r.top + 6);
  // The old pen returns before the local one is destroyed, because a pen must not be deleted while
  // it is selected.
  dc.SelectObject(oldPen);
}

void CDlgQQWT::ToggleLock() {
  m_locked = !m_locked;
  KillTimer(kTimerFollow);
  if (m_locked) {
    // While locked the code comes from the host's display, asked every 100 milliseconds, so typing
    // in the combo is switched off.
    SetTimer(kTimerFollow, 100, nullptr);
    EnableDlgItem(this, 4126, false);
  } else {
    // ResetContent also empties the combo's edit, so the code is saved first and put back
    // afterwards.
    std::string text = ItemText(4126);
    m_codeCombo.ResetContent();
    SetItemText(4126, text);
    InvalidateDlgItem(this, 4126);
    EnableDlgItem(this, 4126, true);
  }
}

void CDlgQQWT::OnFollowTimer() {
  IAddinPort* port = Port();
  if (!port) return;
  // Two steps: the first query gives an index, or -1 when there is nothing to follow, and the
  // second fills the record for that index.
  int index = port->QueryQuoteData("", 8, 124, nullptr, 1, 0, 0, 0, 0);
  if (index == -1) return;
  BYTE record[64] = {};
  port->QueryQuoteData("", 8, 126, record, 1, 0, 0, 0, &index);
  // The code sits at the start of the record. The length is limited to 19 bytes, so an
  // unterminated field cannot run into the next ones; the market is a 16-bit value at offset 60.
  std::string code(reinterpret_cast<const char*>(record), strnlen(reinterpret_cast<const char*>(record), 19));
  WORD market = 0;
  std::memcpy(&market, record + 60, sizeof market);
  int sel = m_codeCombo.GetCurSel();
  std::string selected;
  if (sel >= 0) {
    char shown[64] = {};
    m_codeCombo.GetLBText(sel, shown);
    selected = shown;
  }
  // Acts just on markets 8 and 9 and on a code that differs from the one selected. Without that
  // comparison the contract would be loaded again on every tick of the timer.
  if (!code.empty() && (market == 8 || market == 9) && code != selected) {
    if (Setting(&GGQQ_DATA::EnableSZGGQQ))
      SwitchOrderMarket(this, market == 9 ? '*' : '%', &m_marketKey, &m_priceTypes, &m_gddmCombo);
    // The followed code becomes the single, selected entry. The next tick compares with it, and
    // OnCodeSelected reads it from there.
    m_codeCombo.ResetContent();
    m_codeCombo.SetCurSel(m_codeCombo.AddString(code.c_str()));
    InvalidateDlgItem(this, 4126);
    OnCodeSelected();
  }
}

BOOL CDlgQQWT::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    CWnd* focus = CWnd::GetFocus();
    HWND f = focus ? focus->GetSafeHwnd() : nullptr;
    // True when the focus is on the control or on a child of it; a combo's edit is such a child
    // window.
    auto inItem = [&](UINT id) {
      HWND item = ::GetDlgItem(m_hWnd, (int)id);
      return item && (f == item || ::IsChild(item, f));
    };
    WPARAM key = msg->wParam;
    if ((key == VK_RETURN || key == VK_DOWN) && inItem(4126)) {
      ReadFields();
      // A short code is completed by PadOptionCode. If that fails, the key is swallowed and the
      // focus stays in the combo for the user to go on.
      if (m_code.size() < 8) {
        char padded[16] = {};
        std::snprintf(padded, sizeof padded, "%.8s", m_code.c_str());
        if (!PadOptionCode(padded)) return TRUE;
        m_code = padded;
        SetItemText(4126, m_code);
      }
      // Called directly so that a completed code is checked and loaded in the same way as a typed
      // one.
      OnCodeEdited();
      FocusDlgItem(this, 4140);
      return TRUE;
    }
    if (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) {
      // The order form's own order of fields.
      const UINT from[] = {4140, 4141, 4127, 4128, 4007};
      for (UINT id : from) {
        if (!inItem(id) || (id == 4007 && !DlgItemEnabled(this, 4007))) continue;
        if (id == 4128 && key != VK_TAB && ::SendMessage(m_priceTypes.m_hWnd, CB_GETDROPPEDSTATE, 0, 0))
          break;   // keys of an open list stay the list's
        // The way is 4140, 4141, 4127, 4128, 4007, 4015. When the price type has switched the
        // price edit off, 4128 leads straight to the quantity.
        UINT to = id == 4140 ? 4141 : id == 4141 ? 4127 : id == 4127 ? 4128
                  : id == 4128 ? (DlgItemEnabled(this, 4007) ? 4007 : 4015) : 4015;
        FocusDlgItem(this, to);
        return TRUE;
      }
    }
    // Up goes back one control, except in the two combos, where the arrow keys move through the
    // entries.
    if (key == VK_UP && f && !inItem(4128) && !inItem(4126)) {
      HWND previous = ::GetNextDlgTabItem(m_hWnd, f, TRUE);
      if (previous && previous != f) {
        ::SetFocus(previous);
        return TRUE;
      }
    }
    // Enter in the quantity buys if the buy button is on and sells otherwise. Moving the focus
    // first makes the quantity's kill-focus handler run before the order.
    if (key == VK_RETURN && inItem(4015)) {
      if (DlgItemEnabled(this, 4162)) {
        FocusDlgItem(this, 4162);
        OnBuy();
      } else {
        FocusDlgItem(this, 4104);
        OnSell();
      }
      return TRUE;
    }
    if (key == VK_F1 || key == VK_F2) {
      UINT button = key == VK_F1 ? 4162 : 4104;
      if (DlgItemEnabled(this, button)) {
        if (key == VK_F1) OnBuy();
        else OnSell();
        FocusDlgItem(this, button);
      }
      return TRUE;   // taken even when the button is off
    }
  }
  return CFeatureDlg::PreTranslateMessage(msg);
}

// ---- The form ----------------------------------------------------------------------------------

void CDlgQQWT::OnOpenClicked() {
  m_close = 0;
  // A covered opening order is a sell, so the buy button goes off while the covered box is
  // checked.
  EnableDlgItem(this, 4162, !m_covered);
  EnableDlgItem(this, 4104, true);
  // The open check of the broker depends on opening, so it is asked again with the quantity
  // already entered.
  if (!m_covered && IsQsidGroupB(Qsid())) OnQuantityKillFocus();
}

void CDlgQQWT::OnQuantityKillFocus() {
  ReadFields();
  // Needs a nonzero quantity, a full code and a broker of group B; otherwise no check is sent.
  // atoi turns an empty text into 0.
  if (std::atoi(m_quantity.c_str()) == 0 || m_code.size() != 8 || !IsQsidGroupB(Qsid())) return;
  // Opening a put asks the broker's open check (its answer is reminder 2).
  int market = 37;
  if (Setting(&GGQQ_DATA::EnableSZGGQQ)) {
    CopySelectedGddm();
    market = m_gddm.market;
  }
  GGQQ_CONTRACT rec = {};
  FindContractInCache(Port(), m_currentCode.c_str(), &rec, 1296, market);
  if (rec.optionType == 1)
    RequestContractInfo(m_currentCode, std::string(rec.underlying, strnlen(rec.underlying, sizeof rec.underlying)),
                        "", "", "0", "1", 1, 0, 205);
}

void CDlgQQWT::OnCloseClicked() {
  m_close = 1;
  EnableDlgItem(this, 4162, true);
  // A covered close is a buy, the reverse of the covered opening.
  EnableDlgItem(this, 4104, !m_covered);
}

void CDlgQQWT::OnCoveredClicked() {
  ReadFields();
  if (!m_covered) {
    EnableDlgItem(this, 4162, true);
    EnableDlgItem(this, 4104, true);
  } else {
    // With the covered box checked one button is left: buy when closing, sell when opening.
    // ConfirmOrder relies on this and reads the side as close or open.
    EnableDlgItem(this, 4162, m_close != 0);
    EnableDlgItem(this, 4104, m_close == 0);
    if (Qsid() == 33) {
      // The profile is loaded before the setting is tested. While GGQQBDTXPERDAY is zero, the
      // notice appears each time the box is checked.
      LoadUserProfile(Port(), 1);
      if (!Setting(&GGQQ_DATA::GGQQBDTXPERDAY)) {
        CNoticeDlg notice(Binding(), this);
        notice.m_mode = CNoticeDlg::kModeDontShowAgain;
        notice.m_text = GetResString(kStrCoveredNotice);
        notice.m_caption = "信息提示";
        notice.m_width = 450;
        notice.m_height = 280;
        notice.DoModal();
      }
    }
  }
  WriteFields();
}

void CDlgQQWT::OnAutoClicked() {
  ReadFields();
  // With automatic netting PlaceOrder decides between opening and closing from the positions held,
  // so the two radio buttons are switched off.
  EnableDlgItem(this, 4140, !m_auto);
  EnableDlgItem(this, 4141, !m_auto);
  WriteFields();
}

void CDlgQQWT::OnCodeEdited() {
  std::string text = ItemText(4126);
  if (!CheckInputChars(text.c_str(), 1, 0)) {
    SetItemText(4126, m_code);   // the last good text returns
    return;
  }
  // The members are read after the character check, so m_code still holds the last good text when
  // a bad character has to be undone.
  ReadFields();
  KillTimer(kTimerQuote);
  // A part of a code clears the data of the contract before; the eighth character loads the new
  // one.
  if (m_code.size() < 8) {
    ClearOrderFields();
  } else if (m_code.size() == 8) {
    m_currentCode = m_code;
    LoadContract(m_code);
  }
}

int CDlgQQWT::SelectedPriceType() {
  int sel = m_priceTypes.GetSafeHwnd() ? m_priceTypes.GetCurSel() : -1;
  // The code sent in field 166 is the entry's item data, not its place in the list. Without a
  // selection it is 0.
  return sel < 0 ? 0 : (int)m_priceTypes.GetItemData(sel);
}

bool CDlgQQWT::IsLimitType(int index) {
  // Entries that take a typed price: 0 and 1 in the list of GTWTFSQQWT, 0 and 7 in the other.
  // EffectiveIndex turns entry 1 of the first list into 7, so the two agree.
  return Setting(&GGQQ_DATA::GTWTFSQQWT) ? index == 0 || index == 1 : index == 0 || index == 7;
}

void CDlgQQWT::OnPriceTypeChanged() {
  KillTimer(kTimerQuote);
  ReadFields();
  int sel = m_priceTypes.GetCurSel();
  if (sel < 0 || m_code.empty()) return;
  m_currentCode = m_code;
  ShowCodeInQuote(Port(), m_hWnd, -1, m_code.c_str(), false);
  // The next quote fills the captions and the price by the rule of the new type.
  SetTimer(kTimerQuote, 100, nullptr);
  bool limit = IsLimitType(sel);
  EnableDlgItem(this, 4007, limit);
  EnableDlgItem(this, 4161, limit);
}

// A typed character the field does not take is undone at once.
void CDlgQQWT::OnPriceChanged() {
  if (m_writing) return;
  // A typed price stops the quotes, which would otherwise write over it. The program's own writes
  // have returned above and leave the timer running.
  KillTimer(kTimerQuote);
  std::string text = ItemText(4007);
  if (CheckInputChars(text.c_str(), 4, m_priceDecimals)) {
    m_price = text;
    return;
  }
  // The last accepted text returns and the caret goes to its end, as setting the text moves it to
  // the start.
  SetItemText(4007, m_price);
  int end = m_priceEdit.GetWindowTextLength();
  m_priceEdit.SetSel(end, end);
}

void CDlgQQWT::OnQuantityChanged() {
  if (m_writing) return;
  std::string text = ItemText(4015);
  if (CheckInputChars(text.c_str(), 10, 0)) {
    m_quantity = text;
    return;
  }
  SetItemText(4015, m_quantity);
  int end = m_quantityEdit.GetWindowTextLength();
  m_quantityEdit.SetSel(end, end);
}

void CDlgQQWT::OnPriceKillFocus() {
  ReadFields();
  // A missing or zero price is left alone, so the captions keep what they show.
  if (m_price.empty() || IsZeroPrice(m_price)) return;
  // Brings the typed price to the contract's decimals: "0.5" becomes "0.500" with three of them,
  // in the edit and on both buttons.
  m_price = PriceText(m_priceFormat, std::atof(m_price.c_str()));
  SetItemText(4007, m_price);
  SetCaptions(m_price, m_price);
}

void CDlgQQWT::SetCaptions(const std::string& buy, const std::string& sell) {
  // Quotes may come ten times a second, so a button is written and redrawn just on a change. The
  // shown text is compared as well as the member. m_buyPrice and m_sellPrice are later used as
  // order prices.
  if (buy != m_buyPrice || ItemText(4162) != buy) {
    m_buyPrice = buy;
    SetItemText(4162, buy);
    InvalidateDlgItem(this, 4162);
  }
  if (sell != m_sellPrice || ItemText(4104) != sell) {
    m_sellPrice = sell;
    SetItemText(4104, sell);
    InvalidateDlgItem(this, 4104);
  }
}

void CDlgQQWT::ClearOrderFields() {
  m_price.clear();
  m_quantity.clear();
  m_name.clear();
  // Forgets the quantity of the row chosen before. The code, the radio buttons and the check boxes
  // are left as they are.
  m_positionQuantity = 0;
  SetItemText(4207, "");
  SetItemText(4007, "");
  SetItemText(4015, "");
  SetCaptions("", "");
  SetLabel(m_labelReminder, 4279, "");
  SetLabel(m_labelMaxima, 4070, "");
  if (m_mini.GetSafeHwnd() && m_mini.IsWindowVisible() && m_mini.Typed()) m_mini.Typed()->SetCode("");
}

void CDlgQQWT::ResetOrderForm() {
  // Both timers stop first, so that no quote or followed code fills the form again after it has
  // been emptied.
  KillTimer(kTimerQuote);
  KillTimer(kTimerFollow);
  // The price edit is switched on here because selecting an entry by code, as done below, does not
  // send the combo's change notification.
  for (UINT id : {4126u, 4162u, 4104u, 4140u, 4141u, 4007u}) EnableDlgItem(this, id, true);
  m_close = m_auto = m_covered = 0;
  m_quantity.clear();
  m_price.clear();
  m_name.clear();
  m_code.clear();
  SetLabel(m_labelCounts, 4197, "");
  SetLabel(m_labelMaxima, 4070, "");
  SetLabel(m_labelReminder, 4279, "");
  // Three decimals hold until the next contract answer brings its own tick.
  m_priceFormat = "%.3f";
  m_priceDecimals = 3;
  if (Qsid() == 32) ShowReminderLabel(false);
  m_locked = 0;
  // The lock is drawn by the page itself, so the page must be repainted to show it open.
  Invalidate();
  if (m_priceTypes.GetSafeHwnd() && m_priceTypes.GetCount() > 0) m_priceTypes.SetCurSel(0);
  SetCaptions("", "");
  WriteFields();
  if (m_mini.GetSafeHwnd() && m_mini.IsWindowVisible() && m_mini.Typed()) m_mini.Typed()->SetCode("");
}

void CDlgQQWT::ShowReminderLabel(bool show) {
  if (Qsid() != 32) return;
  CWnd* label = GetDlgItem(4279);
  // Does nothing when the label is already in the wanted state; a second call would move the
  // buttons again.
  if (!label || (label->IsWindowVisible() != FALSE) == show) return;
  RECT lr = DlgItemRect(this, 4279);
  // The buttons move by the label's own height, 12 pixels down to show it and 12 up to hide it, so
  // the two steps cancel out.
  int dy = (lr.bottom - lr.top) * (show ? 1 : -1);
  for (UINT id : {4162u, 4195u, 4134u, 4104u}) {
    RECT r = DlgItemRect(this, id);
    ::OffsetRect(&r, 0, dy);
    MoveDlgItem(this, id, r);
  }
  label->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgQQWT::CopySelectedGddm() { CopyChosenGddm(&m_gddmCombo, &m_gddm); }

void CDlgQQWT::LoadContract(const std::string& code) {
  UpdatePositionCounts(code);
  // Set by OnListRowChosen for a position. The quantity of that row is taken, and the close side
  // and the buttons set there are kept. The flag serves one load and is cleared at once.
  if (m_positionChosen) {
    m_positionChosen = 0;
    m_quantity = std::to_string(m_positionQuantity);
    SetItemText(4015, m_quantity);
  } else {
    // Any other choice starts as a plain opening order with both buttons on. Brokers of group B
    // begin with an empty quantity, others with one contract.
    m_quantity = IsQsidGroupB(Qsid()) ? "" : "1";
    m_close = 0;
    m_covered = 0;
    WriteFields();
    EnableDlgItem(this, 4162, true);
    EnableDlgItem(this, 4104, true);
  }
  EnableDlgItem(this, 4140, true);
  EnableDlgItem(this, 4141, true);
  m_auto = 0;
  CheckDlgButton(4214, BST_UNCHECKED);
  // 37 is the character code of '%', the market key used when no second market is switched on.
  int market = 37;
  if (Setting(&GGQQ_DATA::EnableSZGGQQ)) {
    CopySelectedGddm();
    market = m_gddm.market;
  }
  GGQQ_CONTRACT rec = {};
  FindContractInCache(Port(), code.c_str(), &rec, 1296, market);
  // The name may fill its whole field without a closing zero, so its length is limited to the size
  // of the field.
  m_name.assign(rec.name, strnlen(rec.name, sizeof rec.name));
  SetItemText(4207, m_name);
  // Tag 206 asks for the full data: OnContractInfoAnswer then sets the market, the tick, the
  // maxima and the reminders.
  RequestContractInfo(code, std::string(rec.underlying, strnlen(rec.underlying, sizeof rec.underlying)),
                      "", Qsid() == 33 ? "C" : "", "", "", rec.optionType, SelectedPriceType(), 206);
}

void CDlgQQWT::ApplyChosenCode(const std::string& code, int marketKey) {
  if (Setting(&GGQQ_DATA::EnableSZGGQQ))
    SwitchOrderMarket(this, marketKey, &m_marketKey, &m_priceTypes, &m_gddmCombo);
  m_code = code;
  WriteFields();
  // While locked the page follows the host's display, so the display is moved to the new code.
  // Otherwise the follow timer would bring the old one back.
  if (m_locked) {
    ShowCodeInQuote(Port(), m_hWnd, marketKey == '%' ? 8 : 9, code.c_str(), false);
    KillTimer(kTimerQuote);
  }
  m_currentCode = code;
  LoadContract(code);
}

// ---- Requests and answers ----------------------------------------------------------------------

void CDlgQQWT::RequestContractInfo(const std::string& code, const std::string& underlying,
                                   const std::string& price, const char* f1217,
                                   const char* direction, const char* openClose, int optionType,
                                   int priceType, int tag) {
  IJelkClient* client = nullptr;
  CJobHolder job(NewRequest(Port(), &client));
  CClientHolder holder(client);
  if (!job) return;
  job->SetField(140, underlying.c_str(), 0);
  job->SetField(391, code.c_str(), 0);
  job->SetFieldInt(234, optionType);
  job->SetField(113, openClose, 0);
  job->SetField(130, direction, 0);
  job->SetField(1217, f1217, 0);
  job->SetFieldInt(166, priceType);
  job->SetField(145, price.c_str(), 0);
  // Price types other than 0 and 1 have no price of their own, so a fixed "1.00" replaces whatever
  // was passed in.
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  // Uses the account copied into m_gddm earlier. The callers run CopySelectedGddm under the same
  // setting before they come here.
  if (Setting(&GGQQ_DATA::EnableSZGGQQ)) {
    job->SetFieldInt(125, m_gddm.market);
    job->SetField(123, m_gddm.code, 0);
  }
  job->Reset(0);
  job->SetFunction(1300);
  job->Submit(m_hWnd, kMsgJobAnswer, tag, 0);
}

void CDlgQQWT::UpdatePositionCounts(const std::string& code) {
  // The counts start at zero, so a missing cache or a code without positions shows zeros and gives
  // automatic netting nothing to close.
  m_longQty = m_shortQty = m_coveredQty = 0;
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  CJobHolder cached(client ? port->GetCachedResult(client.get(), GetReqFuncName(1320).c_str(), 0)
                           : nullptr);
  if (cached) {
    int codeField = Qsid() == 102 ? 502 : 391;
    cached->MoveFirst();
    while (cached->NextRow(0)) {
      if (JobField(cached.get(), codeField, 32) != code) continue;
      int qty = std::atoi(JobField(cached.get(), 756, 32).c_str());
      std::string kind = JobField(cached.get(), 660, 16);
      // An empty field 660 must be ruled out first, because atoi would read it as 0 and count the
      // row as long. Such a row can still count as covered through field 662.
      if (!kind.empty() && std::atoi(kind.c_str()) == 0) m_longQty += qty;
      else if (kind == "1") m_shortQty += qty;
      else if (JobField(cached.get(), 662, 16) == "1") m_coveredQty += qty;
    }
  }
  char text[64];
  // Short and covered positions are shown as one sum: 3 long, 2 short and 1 covered give "权利3义务3".
  // PlaceOrder uses the separate long and short counts.
  std::snprintf(text, sizeof text, "权利%d义务%d", m_longQty, m_shortQty + m_coveredQty);
  SetLabel(m_labelCounts, 4197, text);
  InvalidateDlgItem(this, 4197);
}

bool CDlgQQWT::ConfirmOrder(std::string* price, int side) {
  ReadFields();
  if (m_code.empty()) {
    Box("请选择合约编码", kHint, kBoxInfo);
    FocusDlgItem(this, 4126);
    return false;
  }
  if (m_quantity.empty()) {
    Box("请输入委托数量", kHint, kBoxInfo);
    FocusDlgItem(this, 4015);
    return false;
  }
  if (m_price.empty()) {
    Box("请输入委托价格", kHint, kBoxInfo);
    FocusDlgItem(this, 4007);
    return false;
  }
  // m_open is worked out here, after ReadFields; PlaceOrder reads it once the confirmation is
  // given.
  m_open = m_close == 0 ? 1 : 0;
  int sel = m_priceTypes.GetCurSel();
  if (sel < 0) return false;
  // For these entries the price edit shows the name of the type, and the real price stands on the
  // button of the chosen side. Every other entry takes the text of the edit.
  if (!Setting(&GGQQ_DATA::GTWTFSQQWT) && sel >= 1 && sel <= 6)
    *price = side ? m_buyPrice : m_sellPrice;
  else
    *price = m_price;
  // Netting sends its orders without the covered mark, so the two boxes exclude each other.
  if (m_auto && m_covered) {
    Confirm("自动净仓无法做备兑开平!", kHint, kBoxInfo);
    return false;
  }
  // A separate question for opening orders whose contract has a reminder. Refusing it ends the
  // order before the normal confirmation appears.
  if (Setting(&GGQQ_DATA::GGQQKCMESBOX) && !m_reminder1.empty() && m_open) {
    char prompt[1024];
    // With this setting the reminder is shown alone; otherwise a heading and a closing question
    // are put around it.
    if (Setting(&GGQQ_DATA::BDDGTZDXQENABLE))
      std::snprintf(prompt, sizeof prompt, "%s", m_reminder1.c_str());
    else
      std::snprintf(prompt, sizeof prompt, "合约开仓委托提醒:\r\n%s%s\r\n\r\n是否继续委托?", "        ",
                    m_reminder1.c_str());
    if (Confirm(prompt, "风险提示", 0x41) != 1) return false;
  }
  // The confirmation: the operation, the contract lines, then the reminders that apply.
  bool b32 = Qsid() == 32;
  std::string op, reminders;
  UINT style = kConfirmStyle;
  const std::string& r1 = m_reminder1;
  const std::string& r2 = m_reminder2;
  if (m_covered) {
    style |= kCoveredBit;
    // Among covered orders the buy side is the close and the sell side the opening, matching the
    // buttons OnCoveredClicked leaves on.
    op = side ? (b32 ? "备兑优先平仓" : "备兑平仓") : (b32 ? "备兑优先开仓" : "备兑开仓");
    if (!side && !r1.empty()) reminders = "提醒信息:" + r1 + "\r\n";
  } else {
    style |= side ? kBuyBit : kSellBit;
    if (m_auto) {
      op = side ? "自动净仓\r\n买卖方向:买" : "自动净仓\r\n买卖方向:卖";
    } else if (m_open) {
      op = side ? "买入开仓" : "卖出开仓";
      // A buy to open can carry both reminders, the one of the contract and the one of the open
      // check. A sell to open shows the first one alone.
      if (side && !r1.empty() && !r2.empty())
        reminders = "提醒信息:" + r1 + "\r\n         " + r2 + "\r\n";
      else if (side && (!r1.empty() || !r2.empty()))
        reminders = "提醒信息:" + (r1.empty() ? r2 : r1) + "\r\n";
      else if (!side && !r1.empty())
        reminders = "提醒信息:" + r1 + "\r\n";
    } else {
      op = side ? "买入平仓" : "卖出平仓";
    }
  }
  std::string text = "当前操作:" + op + "\r\n合约编码:" + m_code + "\r\n合约名称:" + m_name +
                     "\r\n委托价格:" + *price + "\r\n委托数量:" + m_quantity + "\r\n\r\n" +
                     reminders + "您确定吗?";
  return Confirm(text.c_str(), "委托确认", style) == 1;
}

void CDlgQQWT::SubmitOrder(int priceType, const std::string& code, const std::string& price,
                           const std::string& quantity, const char* openClose,
                           const char* covered, const char* direction, int tag,
                           bool riskConfirmed) {
  // Orders from the two buttons and repeated orders pass here. The flag set to true allows the
  // extra field for covered orders in SendOrder.
  SendOrder(priceType, code, price, quantity, openClose, covered, direction, tag, true,
            riskConfirmed);
}

void CDlgQQWT::SubmitCloseOrder(int priceType, const std::string& code, const std::string& price,
                                const std::string& quantity, const char* openClose,
                                const char* covered, const char* direction, int tag) {
  // Orders of the close-today and close-all buttons: no extra covered field and no confirmed risk.
  SendOrder(priceType, code, price, quantity, openClose, covered, direction, tag, false, false);
}

void CDlgQQWT::SendOrder(int priceType, const std::string& code, const std::string& price,
                         const std::string& quantity, const char* openClose, const char* covered,
                         const char* direction, int tag, bool buttonOrder, bool riskConfirmed) {
  IJelkClient* client = nullptr;
  CJobHolder job(NewRequest(Port(), &client));
  CClientHolder holder(client);
  if (!job) return;
  job->SetFieldInt(166, priceType);
  job->SetField(145, price.c_str(), 0);
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetField(391, code.c_str(), 0);
  job->SetField(144, quantity.c_str(), 0);
  job->SetField(113, openClose, 0);
  job->SetField(130, direction, 0);
  job->SetField(1217, covered, 0);
  // Sent just for covered button orders of qsid 32, the broker whose covered box is labelled as a
  // preference.
  if (buttonOrder && std::strcmp(covered, "1") == 0 && Qsid() == 32) job->SetField(333, "1", 0);
  if (riskConfirmed) job->SetField(1223, "1", 0);
  if (Setting(&GGQQ_DATA::EnableSZGGQQ)) {
    // The account is read at the moment of sending, so a change made after the contract was loaded
    // counts.
    CopySelectedGddm();
    job->SetFieldInt(125, m_gddm.market);
    job->SetField(123, m_gddm.code, 0);
  }
  m_feature.BeginWait();
  // Orders and cancels both use function 1294, and this flag tells OnOrderAnswer which of them was
  // sent. The tag says how many answers belong together.
  m_waitingCancel = 0;
  job->Reset(0);
  job->SetFunction(1294);
  job->Submit(m_hWnd, kMsgJobAnswer, tag, 0);
}

void CDlgQQWT::OnBuy() { PlaceOrder(1); }
void CDlgQQWT::OnSell() { PlaceOrder(0); }

void CDlgQQWT::PlaceOrder(int side) {
  // The Enter key can get here while the button is off, so the state is tested again.
  if (!DlgItemEnabled(this, side ? 4162 : 4104)) return;
  int priceType = SelectedPriceType();
  std::string price;
  if (!ConfirmOrder(&price, side)) return;
  const char* direction = side ? "0" : "1";
  if (m_auto) {
    // The opposite positions are closed first, the rest opens.
    m_answerCount = 0;
    int c = side ? m_shortQty : m_longQty, q = std::atoi(m_quantity.c_str());
    // Buying 5 against 3 short contracts closes 3 and opens 2, and both orders carry tag 2 for two
    // answers. Buying 3 against 5 closes 3 with one order; without opposite positions everything
    // opens.
    if (c > 0 && c < q) {
      SubmitOrder(priceType, m_code, price, std::to_string(c), "2", "", direction, 2);
      SubmitOrder(priceType, m_code, price, std::to_string(q - c), "1", "", direction, 2);
    } else {
      SubmitOrder(priceType, m_code, price, m_quantity, c > 0 ? "2" : "1", "", direction, 1);
    }
    return;
  }
  const char* openClose = m_open ? "1" : "2";
  const char* covered = m_covered ? "1" : "";
  if (Qsid() == 32) {
    m_answerCount = 0;
    m_resubmitted = 0;
    // Kept for the one repeat that follows when the broker asks for a risk confirmation. The
    // answer handler also reads the covered and open marks from it.
    m_saved = QQWT_SAVED_ORDER{};
    std::snprintf(m_saved.code, sizeof m_saved.code, "%s", m_code.c_str());
    m_saved.price = std::atof(price.c_str());
    m_saved.quantity = std::atoi(m_quantity.c_str());
    std::snprintf(m_saved.openClose, sizeof m_saved.openClose, "%s", openClose);
    std::snprintf(m_saved.direction, sizeof m_saved.direction, "%s", direction);
    std::snprintf(m_saved.covered, sizeof m_saved.covered, "%s", covered);
    m_saved.priceType = priceType;
  }
  SubmitOrder(priceType, m_code, price, m_quantity, openClose, covered, direction, 1);
}

void CDlgQQWT::CloseKind(bool today) {
  ReadFields();
  int priceType = SelectedPriceType();
  if (m_code.empty()) {
    Box("请选择合约编码", kHint, kBoxInfo);
    FocusDlgItem(this, 4126);
    return;
  }
  if (m_price.empty()) {
    Box("请输入委托价格", kHint, kBoxInfo);
    FocusDlgItem(this, 4007);
    return;
  }
  char prompt[512];
  std::snprintf(prompt, sizeof prompt,
                today ? "当前操作:平今\r\n合约编码:%s\r\n合约名称:%s\r\n\r\n您确定吗?"
                      : "当前操作:全平\r\n合约编码:%s\r\n合约名称:%s\r\n\r\n您确定吗?",
                m_code.c_str(), m_name.c_str());
  if (Confirm(prompt, "提示确认", 0x41) != 1) return;
  // The rows of one kind add up.
  long shortQty = 0, longQty = 0, coveredQty = 0;
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  CJobHolder cached(client ? port->GetCachedResult(client.get(), GetReqFuncName(1320).c_str(), 0)
                           : nullptr);
  if (cached) {
    cached->MoveFirst();
    while (cached->NextRow(0)) {
      if (JobField(cached.get(), 391, 32) != m_code) continue;
      // Field 755 counts for closing today's positions and 756 for closing everything.
      long qty = std::atol(JobField(cached.get(), today ? 755 : 756, 32).c_str());
      if (qty == 0) continue;
      std::string kind = JobField(cached.get(), 660, 16);
      bool covered = JobField(cached.get(), 662, 16) == "1";
      // The covered mark is tested first, so a covered row is not counted again as short or long.
      if (covered) coveredQty += qty;
      else if (kind == "1") shortQty += qty;
      else if (kind.empty() || kind == "0") longQty += qty;
    }
  }
  // The number of kinds that have something to close, used as the tag of each order: 2 long and 1
  // covered contracts give n = 2, so OnOrderAnswer waits for two answers.
  int n = (shortQty > 0) + (longQty > 0) + (coveredQty > 0);
  m_answerCount = 0;
  if (n == 0) {
    Box(today ? "当前合约无今仓可平!" : "当前合约没有持仓!", kHint, kBoxInfo);
    return;
  }
  // Short and covered positions are closed by a buy at the price on the buy button, long ones by a
  // sell at the price on the sell button.
  if (shortQty > 0)
    SubmitCloseOrder(priceType, m_code, m_buyPrice, std::to_string(shortQty), "2", "", "0", n);
  if (longQty > 0)
    SubmitCloseOrder(priceType, m_code, m_sellPrice, std::to_string(longQty), "2", "", "1", n);
  if (coveredQty > 0)
    SubmitCloseOrder(priceType, m_code, m_buyPrice, std::to_string(coveredQty), "2", "1", "0", n);
}

void CDlgQQWT::OnCheckAvailable() {
  ReadFields();
  if (m_code.size() != 8) return;
  // The caption of the buy button is the price the question is asked with.
  std::string caption = ItemText(4162);
  GGQQ_CONTRACT rec = {};
  int market = 37;
  if (Setting(&GGQQ_DATA::EnableSZGGQQ)) {
    CopySelectedGddm();
    market = m_gddm.market;
  }
  FindContractInCache(Port(), m_code.c_str(), &rec, 1296, market);
  // The answer comes back with tag 206, which would start the quotes again. The flag suppresses
  // that once, so the price in the form stays.
  m_skipTimer = 1;
  RequestContractInfo(std::string(rec.code, strnlen(rec.code, sizeof rec.code)),
                      std::string(rec.underlying, strnlen(rec.underlying, sizeof rec.underlying)),
                      caption, "C", "", "", rec.optionType, SelectedPriceType(), 206);
}

void CDlgQQWT::CancelRows(const char* rows) {
  std::string text = rows ? std::string(rows, strnlen(rows, 4096)) : std::string();
  std::vector<int> chosen;
  // Each comma closes one row number: "3,7," gives rows 3 and 7. Text after the last comma is not
  // used.
  for (size_t at = 0, comma; (comma = text.find(',', at)) != std::string::npos; at = comma + 1)
    chosen.push_back(std::atoi(text.substr(at, comma - at).c_str()));
  if (chosen.empty()) {
    Confirm("请选择你要撤消的交易单!\r\n", kHint, kBoxInfo);
    return;
  }
  // One prompt names how many rows go; each chosen row is cancelled.
  char prompt[128];
  if (chosen.size() == 1)
    std::snprintf(prompt, sizeof prompt, "请确认是否撤单?");
  else
    std::snprintf(prompt, sizeof prompt, "请确认是否撤消选中的%d笔委托?", (int)chosen.size());
  if (Confirm(prompt, kHint, 0x41) != 1) return;
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  CJobHolder cached(client ? port->GetCachedResult(client.get(), GetReqFuncName(1310).c_str(), 0)
                           : nullptr);
  if (!cached) return;
  for (int row : chosen) {
    cached->MoveFirst();
    // A row that is no longer in the cached list is passed over, and the rest are still cancelled.
    if (!cached->SeekRow(row)) continue;
    std::string order = JobField(cached.get(), 146, 32);
    std::string f606 = JobField(cached.get(), 606, 64);
    std::string f1227 = JobField(cached.get(), 1227, 64);
    IJelkClient* c = nullptr;
    CJobHolder job(NewRequest(port, &c));
    CClientHolder holder(c);
    if (!job) return;
    job->SetField(121, RequestUserId(c).c_str(), 0);
    job->SetField(146, order.c_str(), 0);
    job->SetField(606, f606.c_str(), 0);
    job->SetFieldInt(130, 67);
    job->SetField(1227, f1227.c_str(), 0);
    m_feature.BeginWait();
    // Marks the coming 1294 answers as cancels, so that OnOrderAnswer shows the cancel text for
    // qsid 32 as well.
    m_waitingCancel = 1;
    job->Reset(0);
    job->SetFunction(1294);
    job->Submit(m_hWnd, kMsgJobAnswer, 1294, 0);
  }
}

LRESULT CDlgQQWT::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  IJelkJob* answer = port ? port->GetAnswer(handle) : nullptr;
  if (!answer) {
    // Without an answer there is no function number to go by, so the wait is ended here; otherwise
    // the page would stay blocked.
    m_feature.EndWait();
    Box(GetResString(15078), GetResString(15077), MB_ICONHAND);
    return -1;
  }
  CJobHolder job(answer);
  // The function number is in the low 16 bits of the job's tag, while the tag parameter is the
  // value given to Submit.
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 1308: case 1310: case 1312: case 1320: case 1296:
      OnListAnswer(job.get(), function);
      return job->HasError() ? -1 : 0;
    case 102: {
      if (job->HasError()) return -1;
      double bid = std::atof(FirstRowField(job.get(), 910).c_str());
      double ask = std::atof(JobField(job.get(), 930).c_str());
      double last = std::atof(JobField(job.get(), 949).c_str());
      // Quotes from the server take the same path as those the quote timer reads from the host.
      ApplyPriceTable(last, bid, ask);
      return 0;
    }
    case 1300:
      if (job->HasError()) {
        job->GetErrorText();
        return -1;
      }
      OnContractInfoAnswer(job.get(), tag);
      return 0;
    case 1294:
      OnOrderAnswer(job.get(), tag);
      return job->HasError() ? -1 : 0;
    default:
      return 0;
  }
}

void CDlgQQWT::OnContractInfoAnswer(IJelkJob* job, LPARAM tag) {
  // The answer of the open check brings the second reminder and nothing else; the contract data in
  // the form stays.
  if (tag == 205) {
    m_reminder2 = FirstRowField(job, 149, 256);
    WriteFields();
    return;
  }
  if (tag != 206) {
    WriteFields();
    return;
  }
  // The reminders of the contract before must go first, since the new answer may have none.
  m_reminder1.clear();
  m_reminder2.clear();
  SetLabel(m_labelReminder, 4279, "");
  std::string kindText = FirstRowField(job, 234, 16);
  // Anything but "0" or "1" becomes -1, which the distance below treats like 1.
  int kind = kindText == "0" ? 0 : kindText == "1" ? 1 : -1;
  std::string marketText = JobField(job, 125, 16);
  if (marketText.empty()) marketText = JobField(job, 100, 16);
  SwitchOrderMarket(this, std::atoi(marketText.c_str()), &m_marketKey, &m_priceTypes, &m_gddmCombo);
  m_currentCode = JobField(job, 391, 32);
  if (m_mini.GetSafeHwnd() && m_mini.IsWindowVisible() && m_mini.Typed()) {
    char shown[48];
    // Where codes of the two markets can overlap, a digit for the market goes in front: '%' and
    // 10000001 give "810000001".
    if (Setting(&GGQQ_DATA::IsOverlapQQCode))
      std::snprintf(shown, sizeof shown, "%d%s", m_marketKey == '%' ? 8 : 9, m_currentCode.c_str());
    else
      std::snprintf(shown, sizeof shown, "%s", m_currentCode.c_str());
    m_mini.Typed()->SetCode(shown);
  }
  // Not while locked, because then the display leads and the page follows.
  if (!m_locked) ShowCodeInQuote(Port(), m_hWnd, m_marketKey, m_currentCode.c_str(), false);
  double strike = std::atof(JobField(job, 538, 32).c_str());
  double underlying = std::atof(JobField(job, 949, 32).c_str());
  std::string maxima = JobField(job, 201, 256);
  // Field 201 holds six numbers: sell open, sell close, buy open, buy close, covered open, covered
  // close. "5,0,20,3,0,0" thus shows 20 and 3 in the buy line and 5 and 0 in the sell line.
  int v[6];
  for (int i = 0; i < 6; ++i) {
    char f[32];
    GetDelimitedField(maxima.c_str(), f, sizeof f, i + 1, ',');
    v[i] = std::atoi(f);
  }
  char text[256];
  std::snprintf(text, sizeof text, "买开:%4d 买平:%4d\r\n卖开:%4d 卖平:%4d\r\n备开:%4d 备平:%4d", v[2],
                v[3], v[0], v[1], v[4], v[5]);
  SetLabel(m_labelMaxima, 4070, text);
  double tick = std::atof(JobField(job, 226, 32).c_str());
  // The tick gives the number of decimals, compared with a tolerance as it is a floating-point
  // value. Any other tick leaves the format unchanged.
  if (IsSameDouble(tick, 0.001)) {
    m_priceDecimals = 3;
    m_priceFormat = "%.3f";
  } else if (IsSameDouble(tick, 0.0001)) {
    m_priceDecimals = 4;
    m_priceFormat = "%.4f";
  }
  // The flag from OnCheckAvailable is used up here; every other load starts the quotes.
  if (m_skipTimer) m_skipTimer = 0;
  else SetTimer(kTimerQuote, 100, nullptr);
  double distance = 0;
  // How far the option is out of the money, relative to the underlying. For kind 0 a strike of
  // 3.30 and an underlying of 3.00 give 0.10, compared below as 10 percent. The test avoids a
  // division by zero.
  if (underlying > 0.00001)
    distance = kind == 0 ? (strike - underlying) / underlying : (underlying - strike) / underlying;
  const char* prefix = distance * 100 > Setting(&GGQQ_DATA::GGQQJWTXRATIO) ? "严重价外期权\r\n" : "";
  std::string reminder = JobField(job, 149, 256);
  // The prefix is added just when the broker sent a reminder and belongs to group A.
  if (!reminder.empty()) m_reminder1 = IsQsidGroupA(Qsid()) ? prefix + reminder : reminder;
  // The setting governs the label alone. m_reminder1 keeps the text either way, because
  // ConfirmOrder puts it into its questions.
  SetLabel(m_labelReminder, 4279, Setting(&GGQQ_DATA::GGQQKCMESTEXT) ? m_reminder1 : "");
  InvalidateDlgItem(this, 4279);
  InvalidateDlgItem(this, 4070);
  if (Qsid() == 32) ShowReminderLabel(!m_reminder1.empty() && Setting(&GGQQ_DATA::GGQQKCMESTEXT));
  WriteFields();
}

void CDlgQQWT::OnOrderAnswer(IJelkJob* job, LPARAM tag) {
  bool b32 = Qsid() == 32;
  // Cancels, and orders of every broker but qsid 32, are reported one by one: the wait ends, a box
  // appears and, unless there was an error, the lists are asked again.
  if (!b32 || m_waitingCancel) {
    m_feature.EndWait();
    if (job->HasError()) {
      Box(job->GetErrorText(), kHint, kBoxQuestion);
      return;
    }
    std::string text = FirstRowField(job, 149, 512);
    if (m_waitingCancel) {
      Box(text.empty() ? "撤单操作已提交" : text.c_str(), kHint, kBoxInfo);
    } else if (!text.empty()) {
      Box(text.c_str(), kHint, kBoxQuestion);
    } else {
      char t[128];
      std::snprintf(t, sizeof t, "个股期权委托已提交，委托编号%s", JobField(job, 146, 32).c_str());
      Box(t, kHint, kBoxQuestion);
    }
    OnHostDataReady(0, 0);
    return;
  }
  // For qsid 32 the answers of one action are counted, and the tag says how many were sent.
  ++m_answerCount;
  std::string text;
  if (job->HasError()) {
    text = job->GetErrorText();
    // The error of a single order is shown at once, and the lists are not asked again. In a group
    // it waits until the last answer.
    if (tag == 1) {
      m_feature.EndWait();
      Box(text.c_str(), kHint, kBoxInfo);
      return;
    }
  } else {
    text = FirstRowField(job, 149, 512);
    bool coveredOpen = std::strcmp(m_saved.covered, "1") == 0 && std::strcmp(m_saved.openClose, "1") == 0;
    // For a covered opening the value "2" asks for a confirmed risk. A yes sends the order again
    // after two seconds through the resubmit timer, unless it was already repeated.
    if (coveredOpen && JobField(job, 1223, 16) == "2") {
      m_feature.EndWait();
      int r = Box(text.c_str(), "风险提示", 0x129);
      // The order goes again once, marked as confirmed.
      if (r == IDYES && !m_resubmitted) {
        m_resubmitArmed = 1;
        SetTimer(kTimerResubmit, 2000, nullptr);
      }
      return;
    }
    if (text.empty()) text = "个股期权委托已提交";
  }
  // Just the last answer of a group ends the wait and refreshes the lists, and its text is the one
  // shown.
  if (m_answerCount == (int)tag) {
    m_feature.EndWait();
    Box(text.c_str(), kHint, kBoxInfo);
    OnHostDataReady(0, 0);
  }
}

void CDlgQQWT::RebuildRows(IJelkJob* job) {
  m_rows.clear();
  job->MoveFirst();
  while (job->NextRow(0)) {
    CONTRACT_ROW r = {};
    auto put = [&](char* out, size_t size, const std::string& v) {
      std::snprintf(out, size, "%s", v.c_str());
    };
    put(r.underlying, sizeof r.underlying, JobField(job, 140, 32));
    put(r.code, sizeof r.code, JobField(job, 391, 9));
    put(r.name, sizeof r.name, JobField(job, 511, 32));
    put(r.underlyingName, sizeof r.underlyingName, JobField(job, 141, 32));
    put(r.expiry, sizeof r.expiry, JobField(job, 540, 32));
    // Name of the underlying plus expiry makes the entry for the second level of the contract
    // picker. OnCodeSelected compares it to find the contracts of a series.
    std::snprintf(r.series, sizeof r.series, "%s%s", r.underlyingName, r.expiry);
    m_rows.push_back(r);
  }
}

void CDlgQQWT::OnListAnswer(IJelkJob* job, int function) {
  int list = function == 1320 ? kListPositions : function == 1308 ? kListOrders
             : function == 1296 ? kListContracts : function == 1310 ? kListCancellable
                                                 : kListTrades;
  bool error = job->HasError() != 0;
  // The rows for the picker go even on an error, so it does not offer contracts of an earlier
  // answer.
  if (function == 1296) m_rows.clear();
  IAddinPort* port = Port();
  // Trades are not cached, as no row is picked from them. An error answer is kept out of the
  // cache, except for positions, where it replaces the earlier result.
  if (function != 1312 && (!error || function == 1320))
    port->SetCachedResult(GetReqFuncName(function).c_str(), job, 0);
  if (CWnd* w = List(list)) {
    // The option is sent before the job, so the list knows the mode when it shows the rows: 1 for
    // an error, 16 for positions and contracts, 18 for the rest.
    int mode = error ? 1 : (function == 1320 || function == 1296) ? 16 : 18;
    w->SendMessage(kMsgListOption, (WPARAM)mode, 1);
    w->SendMessage(kMsgListShowJob, (WPARAM)job, 0);
  }
  if (function == 1296 && !error) RebuildRows(job);
}

void CDlgQQWT::SubmitQuery(int function) {
  IJelkClient* client = nullptr;
  CJobHolder job(NewRequest(Port(), &client));
  CClientHolder holder(client);
  if (!job) return;
  if (function == 1296 && Qsid() == 33) job->SetField(1227, "1", 0);
  job->Reset(0);
  job->SetFunction(function);
  // The tag repeats the function number. No wait is begun, so the form stays usable while the
  // lists load.
  job->Submit(m_hWnd, kMsgJobAnswer, function, 0);
}

LRESULT CDlgQQWT::OnRefresh(WPARAM, LPARAM) {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  CJobHolder cached(client ? port->GetCachedResult(client.get(), GetReqFuncName(1296).c_str(), 0)
                           : nullptr);
  // A contract list already in the cache is shown at once, without a new request.
  if (cached) {
    m_rows.clear();
    if (CWnd* w = List(kListContracts)) {
      w->SendMessage(kMsgListOption, 16, 1);
      w->SendMessage(kMsgListShowJob, (WPARAM)cached.get(), 0);
    }
    RebuildRows(cached.get());
  } else {
    SubmitQuery(1296);
  }
  ResetOrderForm();
  // Posted, not called, so the list queries start after this message has been finished.
  PostMessage(kMsgFeatureShow, 0, 0);
  return 0;
}

LRESULT CDlgQQWT::OnHostDataReady(WPARAM, LPARAM) {
  IAddinPort* port = Port();
  IFeature* active = port ? port->GetActiveFeature() : nullptr;
  // Just the page that is active in the host asks for data; a hidden one leaves its lists alone.
  if (!active || active->GetHwnd() != m_hWnd) return 0;
  if (m_refill) {
    // Cleared before OnRefresh, which posts this same message again. With the flag still set the
    // page would keep refreshing and never reach the queries.
    m_refill = 0;
    FillGddmCombo(this, &m_gddmCombo);
    OnRefresh(0, 0);
    return 0;
  }
  SubmitQuery(1308);
  SubmitQuery(1320);
  SubmitQuery(1310);
  if (Qsid() == 33) SubmitQuery(1312);
  return 0;
}

LRESULT CDlgQQWT::OnAccountsChanged(WPARAM, LPARAM) {
  // Notes the change and nothing more; the accounts are read again when the page next gets its
  // ready message.
  m_refill = 1;
  return 0;
}

LRESULT CDlgQQWT::OnListRowChosen(WPARAM list, LPARAM text) {
  const char* rows = reinterpret_cast<const char*>(text);
  std::string t = rows ? std::string(rows, strnlen(rows, 4096)) : std::string();
  if ((int)list == kListCancellable) {
    CancelRows(rows);
    return 0;
  }
  if ((int)list != kListPositions && (int)list != kListContracts) return 0;
  // The row number stands before the first comma. Text without one names no row and is turned
  // down.
  size_t comma = t.find(',');
  if (comma == std::string::npos) return -1;
  int row = std::atoi(t.substr(0, comma).c_str());
  int function = (int)list == kListPositions ? 1320 : 1296;
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  CJobHolder cached(client ? port->GetCachedResult(client.get(), GetReqFuncName(function).c_str(), 0)
                           : nullptr);
  std::string code, underlying, market, kind, covered;
  if (cached) {
    cached->MoveFirst();
    if (cached->SeekRow(row)) {
      code = JobField(cached.get(), 391, 32);
      underlying = JobField(cached.get(), 140, 32);
      market = JobField(cached.get(), 125, 16);
      if (market.empty()) market = JobField(cached.get(), 100, 16);
      kind = JobField(cached.get(), 660, 16);
      covered = JobField(cached.get(), 662, 16);
      if (function == 1320) m_positionQuantity = std::atoi(JobField(cached.get(), 756, 32).c_str());
    }
  }
  int marketKey;
  if (!market.empty()) {
    // Market 1 or 37 gives '%', any other '*'. When the row has no market, the host's information
    // on the underlying decides instead.
    marketKey = std::atoi(market.c_str()) == 1 || market == "37" ? '%' : '*';
  } else {
    BYTE info[8] = {};
    GetHostCodeInfo(port, underlying.c_str(), info);
    marketKey = info[0] ? '%' : '*';
  }
  if (function == 1320) {
    // Must be set before ApplyChosenCode, whose LoadContract would otherwise return the form to an
    // opening order with a default quantity.
    m_positionChosen = 1;
    if (Setting(&GGQQ_DATA::EnableSZGGQQ))
      SwitchOrderMarket(this, marketKey, &m_marketKey, &m_priceTypes, &m_gddmCombo);
    m_close = 1;
    // A position leaves just the button that closes it: sell for a long one, buy for a short or
    // covered one. The covered box follows the row.
    if (kind == "0") {
      EnableDlgItem(this, 4162, false);
      EnableDlgItem(this, 4104, true);
      m_covered = 0;
    } else if (kind == "1") {
      EnableDlgItem(this, 4162, true);
      EnableDlgItem(this, 4104, false);
      m_covered = 0;
    } else if (covered == "1") {
      m_covered = 1;
      EnableDlgItem(this, 4162, true);
      EnableDlgItem(this, 4104, false);
    }
    WriteFields();
  }
  ApplyChosenCode(code, marketKey);
  return 0;
}

LRESULT CDlgQQWT::OnListRowActivated(WPARAM list, LPARAM text) {
  if ((int)list != kListPositions) return 0;
  if (Qsid() == 32) return -1;
  const char* rows = reinterpret_cast<const char*>(text);
  std::string t = rows ? std::string(rows, strnlen(rows, 4096)) : std::string();
  size_t comma = t.find(',');
  if (comma == std::string::npos) return -1;
  GGQQ_CONTRACT rec = {};
  // Takes the contract from the cached positions by row number. m_positionChosen is not set here,
  // so LoadContract begins a plain opening order.
  GetContractFromCache(Port(), std::atoi(t.substr(0, comma).c_str()), &rec, 1320);
  int marketKey = rec.market;
  if (marketKey != '%' && marketKey != '*') {
    BYTE info[8] = {};
    GetHostCodeInfo(Port(), rec.underlying, info);
    marketKey = info[0] ? '%' : '*';
  }
  SwitchOrderMarket(this, marketKey, &m_marketKey, &m_priceTypes, &m_gddmCombo);
  std::string code(rec.code, strnlen(rec.code, sizeof rec.code));
  m_code = code;
  WriteFields();
  if (m_locked) {
    ShowCodeInQuote(Port(), m_hWnd, marketKey == '%' ? 8 : 9, code.c_str(), false);
    KillTimer(kTimerQuote);
  }
  LoadContract(code);
  return 0;
}

LRESULT CDlgQQWT::OnQuotePricePicked(WPARAM price, LPARAM) {
  ReadFields();
  // The picked price comes in ten-thousandths: 1234 is 0.1234, shown as "0.123" with three
  // decimals.
  std::string text = PriceText(m_priceFormat, (double)price * 0.0001);
  int sel = m_priceTypes.GetCurSel();
  if (std::atof(text.c_str()) <= 0.00001 || sel < 0 || !IsLimitType(sel)) return 0;
  FocusDlgItem(this, 4007);
  // Set after the focus has moved, because leaving the quantity edit runs a handler that reads the
  // old price back into m_price.
  m_price = text;
  if (!IsZeroPrice(m_price)) {
    SetCaptions(m_price, m_price);
    SetItemText(4007, m_price);
  }
  return 0;
}

// ---- The contract picker: underlying, then series, then contract ------------------------------

void CDlgQQWT::OnCodeDropDown() {
  // OnCodeSelected opens the list itself for the next level. That must not take the picker back to
  // the list of underlyings.
  if (m_reopen) return;
  KillTimer(kTimerQuote);
  m_codeCombo.ResetContent();
  m_chosenUnderlying.clear();
  m_chosenSeries.clear();
  m_level = 1;
  for (const CONTRACT_ROW& r : m_rows) {
    std::string shown = QelGbToDisplay(r.underlyingName);
    // Many contracts share an underlying, so a name already in the list is not added again.
    if (m_codeCombo.FindString(-1, shown.c_str()) == CB_ERR) m_codeCombo.AddString(shown.c_str());
  }
}

void CDlgQQWT::OnCodeSelected() {
  int sel = m_codeCombo.GetCurSel();
  auto selected = [&] {
    if (sel < 0) return std::string();
    char shown[128] = {};
    m_codeCombo.GetLBText(sel, shown);
    return std::string(shown);
  };
  auto addOnce = [&](const std::string& gb) {
    std::string shown = QelGbToDisplay(gb);
    if (m_codeCombo.FindString(-1, shown.c_str()) == CB_ERR) m_codeCombo.AddString(shown.c_str());
  };
  // The picker's levels apply just while unlocked. In the locked state OnFollowTimer has put the
  // final code into the combo, so the work goes straight to loading it.
  if (!m_locked) {
    if (m_level == 1) {
      m_chosenUnderlying = selected();
      m_codeCombo.ResetContent();
      const CONTRACT_ROW* last = nullptr;
      for (const CONTRACT_ROW& r : m_rows)
        if (QelGbToDisplay(r.underlyingName) == m_chosenUnderlying) {
          addOnce(r.series);
          last = &r;
        }
      // The last matching row stands for the group, as its rows share an underlying, and its
      // market sets the account and the price types.
      if (last && Setting(&GGQQ_DATA::EnableSZGGQQ)) {
        BYTE info[8] = {};
        GetHostCodeInfo(Port(), last->underlying, info);
        SwitchOrderMarket(this, info[0] == 1 ? '%' : '*', &m_marketKey, &m_priceTypes, &m_gddmCombo);
      }
      m_level = 2;
      // Set before ShowDropDown, which sends the drop-down notification while it runs.
      m_reopen = 1;
      m_codeCombo.ShowDropDown(TRUE);
      return;
    }
    if (m_level == 2) {
      m_chosenSeries = selected();
      m_codeCombo.ResetContent();
      bool byName = Setting(&GGQQ_DATA::SELHYMCQQWT) != 0;
      for (const CONTRACT_ROW& r : m_rows)
        if (QelGbToDisplay(r.series) == m_chosenSeries) {
          addOnce(byName ? r.name : r.code);
          // With names in the list the code is lost to view, so this map leads from the chosen
          // name back to it.
          if (byName) m_nameToCode[QelGbToDisplay(r.name)] = r.code;
        }
      m_level = 3;
      m_reopen = 1;
      m_codeCombo.ShowDropDown(TRUE);
      return;
    }
    if (m_level != 3) return;
  }
  m_reopen = 0;
  if (sel < 0) return;
  std::string code = selected();
  if (!m_locked && Setting(&GGQQ_DATA::SELHYMCQQWT)) {
    // An unknown name gives an empty code. The map is emptied after use, and the combo then shows
    // the code in place of the name.
    auto it = m_nameToCode.find(code);
    code = it == m_nameToCode.end() ? std::string() : it->second;
    m_nameToCode.clear();
    m_codeCombo.SetWindowText(code.c_str());
  }
  m_code = code;
  m_currentCode = code;
  KillTimer(kTimerQuote);
  // Clears the data and captions of the contract before; LoadContract then fills in the new one.
  ClearOrderFields();
  LoadContract(code);
}

// After a cancelled choice the next opening starts again with the underlyings.
void CDlgQQWT::OnCodeSelectCancel() { m_reopen = 0; }

// ---- Quotes ------------------------------------------------------------------------------------

int CDlgQQWT::EffectiveIndex() {
  int sel = m_priceTypes.GetSafeHwnd() ? m_priceTypes.GetCurSel() : 0;
  if (sel < 0) {
    m_priceTypes.SetCurSel(0);
    sel = 0;
  }
  // Brings both lists to one numbering for ApplyPriceTable: in the list of GTWTFSQQWT entry 1
  // counts as 7 and entry 2 as 8, while entry 0 stays.
  return sel + (Setting(&GGQQ_DATA::GTWTFSQQWT) && sel != 0 ? 6 : 0);
}

void CDlgQQWT::ApplyPriceTable(double last, double bid, double ask) {
  int index = EffectiveIndex();
  int sel = m_priceTypes.GetCurSel();
  // A price that formats to zero means there is none, so it becomes an empty text.
  auto text = [&](double v) {
    std::string t = PriceText(m_priceFormat, v);
    return IsZeroPrice(t) ? std::string() : t;
  };
  std::string lastText = text(last), bidText = text(bid), askText = text(ask);
  // Starts from what is shown now, so an index without a rule changes nothing.
  std::string buy = m_buyPrice, sell = m_sellPrice, edit = m_price;
  std::string entry;
  if (sel >= 0) {
    char shown[128] = {};
    m_priceTypes.GetLBText(sel, shown);
    // The combo holds its text in the display code page, while the form's members are GB, hence
    // the way through UTF-16.
    entry = QelFromUtf16(QelToUtf16(shown, CP_BIG5), CP_GB);
  }
  if (index == 0 || index == 7) {
    buy = sell = edit = lastText;
  } else if (index == 1) {
    // Index 1 takes the other side's price, buying at the ask and selling at the bid; index 2
    // takes the own side's, the other way round.
    buy = askText;
    sell = bidText;
    edit = entry;
  } else if (index == 2) {
    buy = bidText;
    sell = askText;
    edit = entry;
  } else if (index >= 3 && index <= 6) {
    char up[32], down[32];
    std::snprintf(up, sizeof up, "%s", askText.c_str());
    std::snprintf(down, sizeof down, "%s", bidText.c_str());
    // Index 3 to 6 passes 1 to 4 steps: at index 4 the buy price goes two steps up from the ask
    // and the sell price two down from the bid. An empty side stays empty.
    if (*up) StepPriceText(up, sizeof up, index - 2, true, m_priceDecimals);
    if (*down) StepPriceText(down, sizeof down, index - 2, false, m_priceDecimals);
    buy = up;
    sell = down;
    edit = entry;
  } else if (index >= 8 && index <= 12) {
    buy = sell = GetResString(kStrMarketPrice);
    edit = entry;
  }
  SetCaptions(buy, sell);
  if (edit != m_price) {
    m_price = edit;
    SetItemText(4007, edit);
  }
}

void CDlgQQWT::OnQuoteTimer() {
  // Stopped at once and set again at the end just when another quote is wanted.
  KillTimer(kTimerQuote);
  IAddinPort* port = Port();
  if (!port) return;
  bool hostData = !Setting(&GGQQ_DATA::GetPriceCXHQQQWT);
  if (!hostData) {
    // With the setting on, the host is used just if its mode is 0 and the probe's byte 5 is set.
    // Otherwise the server is asked with function 102, and its answer fills the prices.
    if (port->GetHostMode() == 0) {
      BYTE probe[96] = {};
      port->QueryQuoteData("", 0, 122, probe, 1, 0, 0, 0, nullptr);
      hostData = probe[5] != 0;
    }
    if (!hostData) {
      IJelkClient* client = nullptr;
      CJobHolder job(NewRequest(port, &client, false));
      CClientHolder holder(client);
      if (!job) return;
      job->Reset(0);
      job->SetFunction(102);
      job->SetField(140, m_currentCode.c_str(), 0);
      job->SetFieldInt(125, m_marketKey);
      job->Submit(m_hWnd, kMsgJobAnswer, 102, 0);
      return;
    }
  }
  BYTE block[161] = {};
  std::string code = m_currentCode.substr(0, 31);
  // Shenzhen contracts are asked in their own market group.
  port->QueryQuoteData(code.c_str(), m_marketKey == '*' ? 9 : 8, 102, block, 1, 0, 0, 0, nullptr);
  float last, bid, ask;
  // The prices are 4-byte floats at fixed offsets in the block, two of them at odd addresses, so
  // they are copied out and not read through a pointer.
  std::memcpy(&last, block + 20, sizeof last);
  std::memcpy(&bid, block + 61, sizeof bid);
  std::memcpy(&ask, block + 101, sizeof ask);
  ApplyPriceTable(last, bid, ask);
  int index = EffectiveIndex();
  // For index 0 and 7 the quotes stop once a button has a price, which leaves the edit free for
  // typing. The other types follow the market every 100 milliseconds.
  if ((m_buyPrice.empty() && m_sellPrice.empty()) || (index != 0 && index != 7))
    SetTimer(kTimerQuote, 100, nullptr);
}

// ---- Lists ---------------------------------------------------------------------------------------

void CDlgQQWT::OnListToggle(int button) {
  if (button == 4103) {
    // The flag decides which list of the pair is visible and which picture the strip shows, so the
    // three change together.
    m_positionsShown = !m_positionsShown;
    if (CWnd* w = List(kListPositions)) w->ShowWindow(m_positionsShown ? SW_SHOW : SW_HIDE);
    if (CWnd* w = List(kListContracts)) w->ShowWindow(m_positionsShown ? SW_HIDE : SW_SHOW);
    if (IHostBitmapButton* b = m_toggleUpper.Typed())
      b->SetBitmap(m_positionsShown ? 4033 : 4034, 0xFFFFFF, 0, 0);
  } else {
    m_ordersShown = !m_ordersShown;
    if (CWnd* w = List(kListOrders)) w->ShowWindow(m_ordersShown ? SW_SHOW : SW_HIDE);
    if (CWnd* w = List(kListCancellable)) w->ShowWindow(m_ordersShown ? SW_HIDE : SW_SHOW);
    if (IHostBitmapButton* b = m_toggleLower.Typed())
      b->SetBitmap(m_ordersShown ? 4036 : 4035, 0xFFFFFF, 0, 0);
  }
}

void CDlgQQWT::OnTabChanged() {
  int tab = m_tabs.GetCurSel();
  // The same order as the tab captions set in Layout, so the number of the tab picks the list.
  const int lists[3] = {kListOrders, kListCancellable, kListTrades};
  for (int i = 0; i < 3; ++i)
    if (CWnd* w = List(lists[i])) w->ShowWindow(i == tab ? SW_SHOW : SW_HIDE);
}
