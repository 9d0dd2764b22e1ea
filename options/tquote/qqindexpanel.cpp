// CQQIndexPanel: the product box of the board and the quote line of its underlying and of the
// chosen contract.
#include "options/tquote/qqindexpanel.h"

#include <cstdio>
#include <cstring>

#include "app/funchelp.h"
#include "app/marks.h"
#include "platform/docview/winapp.h"
#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionchain.h"
#include "options/columns/tgridcols.h"
#include "options/tquote/tgridhead.h"
#include "options/tquote/tgridunit.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/memdc.h"

namespace {

// Runs a band with a product drop-down on the left and two quote lines to its right, the
// underlying at x 180 and the selected contract at x 360. The setters store what the board tells
// them and invalidate the window; Paint then looks both securities up in the data manager and
// draws whatever it holds at that moment. A choice in the drop-down travels the other way, to the
// owner's SetProduct. Commands arriving here are translated and posted to the main window. The
// drop-down lives from WM_CREATE to WM_DESTROY, so code outside that span has to test m_box.
constexpr int kInfoLeft = 180, kInfoTop = 6;

// Name, last price and change of a security from x; the x after it.
int DrawQuoteLine(CDC* dc, int x, const StockInfo* s, const CurrQuote& q, BOOL withCode) {
  CSize e;
  if (withCode) {
    e = g_DrawToolkit.TextOutF(dc, x, kInfoTop, GetSchemeColor(kSlotChartText), "%s", s->Code);
    x += e.cx + 8;
  }
  char name[64];
  GetStockName(name, sizeof name, s);
  // Names are kept in the store in their shown form.
  e = g_DrawToolkit.TextOutF(dc, x, kInfoTop, GetSchemeColor(kSlotChartText), "%s", name);
  x += e.cx;
  // A quote without a usable last price or previous close ends after the name. The division by
  // fPrevClose below relies on this exit.
  if (TGridTiny(q.fNow) || TGridTiny(q.fPrevClose)) return x;
  const int decimals = GetPriceDecimals(s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, q.fNow);
  e = g_DrawToolkit.TextOutF(dc, x + 8, kInfoTop, GetPriceColor(q.fNow, q.fPrevClose, 0, decimals), "%s", buf);
  x += 8 + e.cx;
  // Percent against the previous close: 2.10 after 2.00 gives 0.10 * 100 / 2.00, shown as "5.00%".
  const float change = (q.fNow - q.fPrevClose) * 100 / q.fPrevClose;
  // The change is coloured by comparing it with 0, so it follows the sign of the move just as the
  // price does against the previous close.
  e = g_DrawToolkit.TextOutF(dc, x + 8, kInfoTop, GetPriceColor(change, 0, 0, 2), "%.2f%%", change);
  return x + 8 + e.cx;
}

}  // namespace

// A result of 0 means the command is not one of these, or is 1003 with no contract to take a
// market from. A contract of market 8 turns 1003 into 9308.
UINT PanelCommandTarget(UINT id, int contract) {
  switch (id) {
    case 1002: return 912;   // "定价计算"
    case 1006: return 913;   // "期权筛选"
    case 1005: return 914;   // "期权卖方分析"
    case 1003: {
      // The index is tested before the lookup because -1 stands for no contract.
      const StockInfo* s = contract >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(contract) : nullptr;
      return s ? 9300u + static_cast<UINT>(s->nMarket) : 0u;
    }
    default: return 0;
  }
}

// Unlike SelectedContract, this falls back to the other side: with side 1, left -1 and right 57 it
// returns 57. Any side other than 1 prefers the right contract, and the result is negative when
// neither side has one.
int CQQIndexPanel::SelectedOrOther() const {
  if (m_side == 1) return m_left >= 0 ? m_left : m_right;
  return m_right >= 0 ? m_right : m_left;
}

CQQIndexPanel::CQQIndexPanel(TGREPORT_UNIT* owner) : m_owner(owner) {}

CQQIndexPanel::~CQQIndexPanel() {
  // The window has to go while this class is still whole. By the time the base destructor runs,
  // WM_DESTROY would no longer reach the WindowProc below.
  if (m_hWnd) DestroyWindow();
}

BOOL CQQIndexPanel::Create(CWnd* parent) {
  RegisterToolkitClass("Vesk_QQIndexPanel", 0);
  if (!CreateEx(0, "Vesk_QQIndexPanel", "", WS_CHILD, CRect(), parent, kIdQQIndexPanel)) return FALSE;
  // WM_CREATE is handled inside CreateEx, so the box exists here unless its own creation failed.
  // In that case the fill does nothing and the result is FALSE although the window is there.
  FillBox();
  return m_box != nullptr;
}

// Items are added in product order, so an item's position is its product index. SelectProduct and
// the chosen message both depend on that.
void CQQIndexPanel::FillBox() {
  if (!m_box) return;
  m_box->ResetList();
  for (int i = 0; i < GetFuturesProductCount(); ++i) {
    const FuturesProduct* p = GetFuturesProduct(i);
    char text[128];
    // The code is padded to six characters so that the dashes can line up: "IO" becomes "IO", four
    // spaces, then " - " and the name.
    std::snprintf(text, sizeof text, "%-6s - %s", p->Code, p->Name);
    m_box->AddItem(ToTradStr(text));
  }
  // A product index past the end of the list shows item 0, while m_product itself is left as it
  // was.
  if (m_box->GetItemCount() > 0) m_box->SelectItem(m_product < m_box->GetItemCount() ? m_product : 0);
}

// A negative index, the result of a failed lookup, keeps the current product. An index the box
// cannot show yet is still remembered, and FillBox selects it once the list is long enough.
void CQQIndexPanel::SelectProduct(int index) {
  if (index < 0) return;
  m_product = index;
  if (m_box && index < m_box->GetItemCount()) m_box->SelectItem(index);
}

void CQQIndexPanel::SetSecurity(short market, const char* code) {
  SelectProduct(FindOptionProductByUnderlying(market, code));
  // The owner gets m_product rather than the lookup result, so after a negative lookup it is told
  // the product already in force.
  if (m_owner) m_owner->SetProduct(m_product);
}

void CQQIndexPanel::SetUnderlying(short market, const char* code, const char* product, int month) {
  // A negative index is kept as "no underlying", and Paint then leaves that line out.
  m_underlying = FindOptionUnderlying(market, code, product, month);
  if (m_hWnd) Invalidate(FALSE);
}

// Side, left and right decide which contract is quoted and which market command 1003 uses.
void CQQIndexPanel::SetSelection(char sideA, int leftCount, char sideB, int rightCount, int first,
                                 int side, int left, int right) {
  m_sideA = sideA;
  m_leftCount = leftCount;
  m_sideB = sideB;
  m_rightCount = rightCount;
  m_first = first;
  m_side = side;
  m_left = left;
  m_right = right;
  if (m_hWnd) Invalidate(FALSE);
}

void CQQIndexPanel::ApplyScheme() {
  // The fonts are made before the box is styled, because the box is handed m_font13.
  MakeTGridBandFont(&m_font12, 12);
  MakeTGridBandFont(&m_font13, 13);
  if (m_box) ApplyTGridBoxLook(m_box.get(), &m_font13);
  if (m_hWnd) Invalidate(FALSE);
}

void CQQIndexPanel::Paint() {
  // Constructed ahead of the early returns: it validates the update region, without which Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CMemDC mem(&dc, &client);   // copied to the window when it goes
  if (!mem.IsValid()) return;
  mem.FillSolidRect(&client, GetSchemeColor(kSlotGridBack));
  mem.FillSolidRect(0, client.bottom - 1, client.Width(), 1, GetSchemeColor(kSlotAxis));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 3);
  if (g_pHqDataMgr) {
    CurrQuote q{};
    const int c = SelectedContract();
    if (const StockInfo* s = c >= 0 ? g_pHqDataMgr->GetStockByIndex(c) : nullptr) {
      // The contract line needs a successful extended quote. Contracts of markets 8 and 9 show
      // their code in front of the name.
      if (g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr))
        DrawQuoteLine(&mem, kInfoLeft + 180, s, q, s->nMarket == 8 || s->nMarket == 9);
    }
    if (const StockInfo* u = m_underlying >= 0 ? g_pHqDataMgr->GetStockByIndex(m_underlying) : nullptr) {
      // Cleared so that the contract's figures cannot appear as the underlying's if the next call
      // fills nothing in.
      q = CurrQuote{};
      g_pHqDataMgr->GetCurrQuote(u, &q, nullptr, nullptr);
      DrawQuoteLine(&mem, kInfoLeft, u, q, FALSE);
    }
  }
  g_DrawToolkit.RestoreFont(&mem, oldFont);
}

LRESULT CQQIndexPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      // The base has refused the window, so no box is made for it.
      if (r == -1) return r;
      m_box = std::make_unique<CDropDownBox>(kIdQQIndexProductBox, kDropDisplay);
      if (!m_box->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(3, 3, 171, 24), this,
                         kIdQQIndexProductBox))
        m_box.reset();
      // Runs after the box is made, since ApplyScheme skips a missing box.
      ApplyScheme();
      return r;
    }
    case WM_SIZE:
      // Same place and size as at creation (171 - 3 = 168 wide, 24 - 3 = 21 high); the box does
      // not stretch with the band.
      if (m_box && m_box->m_hWnd) m_box->MoveWindow(3, 3, 168, 21);
      break;
    // Paint fills the whole client area itself, so erasing first would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_KEYDOWN:
      // Esc goes to the view as if pressed there.
      if (wParam == VK_ESCAPE && GetParent()) {
        GetParent()->PostMessage(WM_KEYDOWN, VK_ESCAPE, lParam);
        return 0;
      }
      break;
    case kMsgDropBoxButton:
      if (wParam == kIdQQIndexProductBox && lParam == kDropListButton && m_box) {
        CRect r;
        m_box->GetWindowRect(&r);
        // ShowList gets screen coordinates, as GetWindowRect delivers them, and opens one pixel
        // below the box.
        m_box->ShowList(r.left, r.bottom + 1, 168);
      }
      return 0;
    case kMsgDropBoxChosen:
      if (wParam == kIdQQIndexProductBox && static_cast<int>(lParam) >= 0) {
        m_product = static_cast<int>(lParam);
        if (m_owner) m_owner->SetProduct(m_product);
      }
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      CWinApp* app = AfxGetApp();
      HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
      const UINT post = PanelCommandTarget(id, SelectedOrOther());
      if (post && main) ::PostMessage(main, WM_COMMAND, post, 0);
      else if (id == 1009) ShowFuncHelp("QQZBHelp", "期权指标");
      // A translated command counts as handled even when there is no main window to post it to.
      // Command 1003 without a contract translates to 0 and goes on to the base.
      if (post || id == 1009) return 0;
      break;
    }
    case WM_DESTROY:
      // The parent receives WM_DESTROY before its children are destroyed, so the box can still be
      // taken down here in good order.
      if (m_box && m_box->m_hWnd) m_box->DestroyWindow();
      m_box.reset();
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
