// CTGridHeadWnd: the side names, the month boxes and the page caption of a T-quote board, and
// what it tells the board after every refill and choice.
#include "options/tquote/tgridhead.h"

#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "options/columns/tgridcols.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/tgridrect.h"
#include "options/tquote/tgridunit.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/menu.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/memdc.h"
#include "toolkit/tipctrl.h"
#include "trade/modulehost.h"

namespace {

// Keeps the month or series lists of a T-quote head and reports every resulting choice to the
// board. A change of product or kind runs RefreshLists, which rebuilds the first list, restores
// the remembered month where it can, derives the second list from the first choice and ends in
// TellOwner. A user's choice enters through ChooseItem and joins the same path. Modes 0 to 2 talk
// to m_owner in months, while mode 3 talks to m_rectOwner in series. The item vectors mirror the
// boxes and translate a list position into the data behind it.
constexpr UINT_PTR kCaptionTool = 206;

// The item's data is the position in the product's contract arrays, not the month code;
// MonthCodeOf does that translation. It is needed because lists may leave positions out or begin
// with an extra item.
TGridMonthItem MonthItem(const FuturesProduct* p, int pos, int today) {
  return {TGridMonthText(p->lMonthKey[pos], p->lExpiry[pos], today), pos};
}

}  // namespace

void MakeTGridBandFont(CFont* font, int height) {
  // Frees the previous font, so the function can be called again on the same object after a scheme
  // or font change.
  font->DeleteObject();
  ToolkitFontRole roles[9] = {};
  GetUserFontRoles(roles);
  const ToolkitFontRole& role = roles[4];
  LOGFONT lf{};
  // A positive height asks for the cell height, internal leading included, rather than the
  // character height.
  lf.lfHeight = height;
  lf.lfWeight = role.weight;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", role.face);
  // The "System" face is requested with the GB2312 character set, other faces with the default
  // one.
  lf.lfCharSet = std::strcmp(role.face, "System") == 0 ? GB2312_CHARSET : DEFAULT_CHARSET;
  font->CreateFontIndirect(&lf);
}

// Colours are read from the scheme at the time of the call, so it has to be repeated after a
// scheme change; both ApplyScheme methods do so.
void ApplyTGridBoxLook(CDropDownBox* box, CFont* font) {
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor();
  const COLORREF back = GetSchemeColor(kSlotBack), text = GetSchemeColor(kSlotChartText);
  box->SetFont(font, FALSE);
  box->SetColors(gray, back, text, text, gray);
  box->SetListColors(gray, back, text, RGB(128, 128, 128), 18, 30);
}

std::vector<TGridMonthItem> TGridBox1Items(const FuturesProduct* p, int mode, BOOL calendar,
                                           int today) {
  std::vector<TGridMonthItem> items;
  if (!p) return items;
  // In mode 0 this extra item shifts the months by one: list item 1 is position 0.
  if (mode == 0) items.push_back({"全部月份的期权合约", kTGridAllMonths});
  // The stored count is held within the size of the contract arrays, and a negative one counts as
  // none.
  int n = std::clamp<int>(+p->nCount, 0, kMaxProductContracts);
  // A calendar pair needs a later month for the second box, so the last one is not offered here:
  // of four months, positions 0 to 2 remain. With no months the count becomes -1 and the loop does
  // not run.
  if (mode == 2 && calendar) --n;
  for (int i = 0; i < n; ++i) items.push_back(MonthItem(p, i, today));
  return items;
}

std::vector<TGridMonthItem> TGridBox2Items(const FuturesProduct* p, int box1Choice, BOOL calendar,
                                           int today) {
  std::vector<TGridMonthItem> items;
  if (!p) return items;
  const int n = std::clamp<int>(+p->nCount, 0, kMaxProductContracts);
  for (int i = 0; i < n; ++i) {
    // With four months and position 1 in the first box, a calendar kind leaves positions 2 and 3,
    // while other kinds leave 0, 2 and 3.
    if (calendar ? i <= box1Choice : i == box1Choice) continue;
    items.push_back(MonthItem(p, i, today));
  }
  return items;
}

// Gives one item per distinct series in order of first appearance, 30 at most. Here the data is
// the series number, not a contract position.
std::vector<TGridMonthItem> TGridSeriesItems(const FuturesProduct* p, const char* name) {
  std::vector<TGridMonthItem> items;
  if (!p) return items;
  const int n = std::clamp<int>(+p->nCount, 0, kMaxProductContracts);
  for (int i = 0; i < n && items.size() < 30; ++i) {
    const int s = OptionMonthSeries(p->lMonthKey[i]);
    bool seen = false;
    for (const TGridMonthItem& it : items) seen = seen || it.data == s;
    if (seen) continue;
    std::string text = name ? name : "";
    // Series 1 to 26 get a letter, so 1 appends "-A" and 3 appends "-C". A number outside that
    // range leaves the bare name.
    if (s >= 1 && s <= 26) text += std::string("-") + static_cast<char>('A' + s - 1);
    items.push_back({text, s});
  }
  return items;
}

CTGridHeadWnd::CTGridHeadWnd(TGREPORT_UNIT* owner, int mode) : m_owner(owner), m_mode(mode) {}

// Without m_owner, page commands are passed to the base and choices go to the rectangle unit.
CTGridHeadWnd::CTGridHeadWnd(TGRECT_UNIT* rectOwner)
    : m_owner(nullptr), m_rectOwner(rectOwner), m_mode(3) {}

CTGridHeadWnd::~CTGridHeadWnd() {
  // Destroyed here so that WM_DESTROY still reaches this class and releases the boxes and the
  // font.
  if (m_hWnd) DestroyWindow();
}

BOOL CTGridHeadWnd::Create(CWnd* parent) {
  RegisterToolkitClass("Vesk_TGridHead", 0);
  return CreateEx(0, "Vesk_TGridHead", "", WS_CHILD, CRect(), parent, kIdTGridHeadWnd);
}

void CTGridHeadWnd::SetKind(int kind, char sideA, char sideB, BOOL twoBoxes) {
  m_kind = kind;
  m_sideA = sideA;
  m_sideB = sideB;
  m_twoBoxes = twoBoxes;
  // The fields above are set first because Layout reads the box count and RefreshLists reads the
  // kind. RefreshLists also tells the owner, so the owner's month setters run inside this call.
  Layout();
  RefreshLists();
  if (m_hWnd) Invalidate(FALSE);
}

void CTGridHeadWnd::SetProduct(const FuturesProduct* product) {
  // The pointer is kept, not a copy, so the product must stay valid until another one is set. Null
  // empties both lists without telling the owner.
  m_product = product;
  RefreshLists();
}

void CTGridHeadWnd::SetPage(int page) {
  m_page = page;
  // The page is remembered even before the window exists; with a window, just the caption strip is
  // repainted.
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CRect r = CaptionRect(client.Height());
  InvalidateRect(&r, FALSE);
}

void CTGridHeadWnd::ApplyScheme() {
  m_font.DeleteObject();
  MakeTGridBandFont(&m_font, 14);
  for (CDropDownBox* b : {m_box1.get(), m_box2.get()})
    if (b) ApplyTGridBoxLook(b, &m_font);
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor();
  if (m_box1) m_box1->SetBorderColors(gray, gray);
  if (m_hWnd) Invalidate(FALSE);
}

// The all-months marker is tested before the range because it is not a position. Positions outside
// the product give -1, which callers treat as no month.
int CTGridHeadWnd::MonthCodeOf(int data) const {
  if (data == kTGridAllMonths) return kTGridAllMonths;
  if (!m_product || data < 0 || data >= m_product->nCount) return -1;
  return m_product->lMonthKey[data];
}

void CTGridHeadWnd::RefreshLists() {
  // Positions are dropped here since they mean nothing in another product. The month codes in
  // m_month1 and m_month2 survive, and the choice is restored from them.
  m_box1Choice = m_box2Choice = -1;
  m_items1.clear();
  m_items2.clear();
  if (m_box1) m_box1->ResetList();
  if (m_box2) m_box2->ResetList();
  if (!m_product) return;
  if (m_mode == 3) {
    char name[64] = {};
    if (g_pHqDataMgr)
      GetStockNameByIndex(name, sizeof name,
                          g_pHqDataMgr->GetIndexByMarketCode(m_product->MainCode, m_product->nMarket));
    m_items1 = TGridSeriesItems(m_product, name);
    if (m_box1) {
      // The series carry the store's name, already in display form.
      for (const TGridMonthItem& it : m_items1) m_box1->AddItem(it.text.c_str());
      // A single series leaves nothing to choose, so the box is made read-only.
      m_box1->SetReadOnly(m_items1.size() < 2);
    }
    if (m_items1.empty()) return;
    if (m_box1) m_box1->SelectItem(0);
    m_box1Choice = m_items1[0].data;
    // The rectangle unit learns the series before TellOwner asks it to load that series.
    if (m_rectOwner) m_rectOwner->SetSeries(m_box1Choice);
    TellOwner();
    return;
  }
  const int today = static_cast<int>(ServerDate);
  m_items1 = TGridBox1Items(m_product, m_mode, IsCalendarKind(), today);
  // Mode 0 starts on the first real month, behind the all-months item; the other modes have no
  // such item and start at 0.
  int select = m_mode == 0 ? 1 : 0;
  for (size_t i = 0; i < m_items1.size(); ++i) {
    const int code = MonthCodeOf(m_items1[i].data);
    // The remembered month wins over the default wherever it now stands in the list. -1 is
    // excluded because it is also the answer for an invalid position.
    if (code == m_month1 && m_month1 != -1) select = static_cast<int>(i);
  }
  // In mode 0 with no months the list has one item and the default of 1 falls back to 0. An empty
  // list gives -1, and no choice is made.
  if (select >= static_cast<int>(m_items1.size())) select = m_items1.empty() ? -1 : 0;
  if (m_box1)
    for (const TGridMonthItem& it : m_items1) m_box1->AddItem(ToTradStr(it.text.c_str()));
  if (select >= 0) {
    if (m_box1) m_box1->SelectItem(select);
    m_box1Choice = m_items1[static_cast<size_t>(select)].data;
    // After a fallback the new month replaces the remembered one. With an empty list this is
    // skipped, so the old month can still return with the next product.
    m_month1 = MonthCodeOf(m_box1Choice);
  }
  // Must follow the first choice, which decides what the second list leaves out.
  FillBox2();
  TellOwner();
}

void CTGridHeadWnd::FillBox2() {
  m_items2.clear();
  if (m_box2) m_box2->ResetList();
  if (!m_twoBoxes) {
    // With one box both choices are the same month, so the owner can be given a pair in either
    // case.
    m_box2Choice = m_box1Choice;
    m_month2 = m_month1;
    return;
  }
  m_box2Choice = -1;
  if (!m_product) return;
  m_items2 = TGridBox2Items(m_product, m_box1Choice, IsCalendarKind(),
                            static_cast<int>(ServerDate));
  int select = 0;
  for (size_t i = 0; i < m_items2.size(); ++i)
    if (MonthCodeOf(m_items2[i].data) == m_month2) select = static_cast<int>(i);
  if (m_box2)
    for (const TGridMonthItem& it : m_items2) m_box2->AddItem(ToTradStr(it.text.c_str()));
  // The choice stays -1 and the remembered second month is kept for a later fill.
  if (m_items2.empty()) return;
  if (m_box2) m_box2->SelectItem(select);
  m_box2Choice = m_items2[static_cast<size_t>(select)].data;
  m_month2 = MonthCodeOf(m_box2Choice);
}

// The item is a position in the visible list. In mode 0, item 3 is contract position 2, because
// item 0 stands for all months.
void CTGridHeadWnd::ChooseItem(int box, int item) {
  if (!m_product || item < 0) return;
  if (box == 0) {
    if (item >= static_cast<int>(m_items1.size())) return;
    m_box1Choice = m_items1[static_cast<size_t>(item)].data;
    // Here the data is a series number, so it must not go through the month lookup, and there is
    // no second list to refill.
    if (m_mode == 3) {
      TellOwner();
      return;
    }
    m_month1 = MonthCodeOf(m_box1Choice);
    // The second list excludes months according to the first choice, so it is rebuilt before the
    // owner hears of either.
    FillBox2();
  } else {
    if (item >= static_cast<int>(m_items2.size())) return;
    m_box2Choice = m_items2[static_cast<size_t>(item)].data;
    m_month2 = MonthCodeOf(m_box2Choice);
  }
  TellOwner();
}

BOOL CTGridHeadWnd::AddCurrentToMine() {
  // A strategy without legs is not stored, and FALSE tells the caller that nothing was added.
  if (CurQQCl.legNum < 1) return FALSE;
  AddMyCl(CurQQCl);
  // The notice depends on an entry point that may be absent; the strategy has been added by then
  // either way.
  if (g_ModuleEntry.pTFrame_ShowNotify) {
    CPoint at(0, 0);
    if (m_hWnd) ClientToScreen(&at);
    g_ModuleEntry.pTFrame_ShowNotify(m_hWnd, "", ToTradStr("成功加入我的策略"), 2, 0, 3, at.x, at.y, 0);
  }
  return TRUE;
}

void CTGridHeadWnd::TellOwner() {
  if (m_mode == 3) {
    if (m_rectOwner) m_rectOwner->LoadSeries(m_box1Choice);
    return;
  }
  if (!m_owner) return;
  // The owner's mode is set before the months, 1 for all months and 0 for a single one. Other
  // modes of this head leave it alone.
  if (m_mode == 0) m_owner->SetMode(m_box1Choice == kTGridAllMonths ? 1 : 0);
  m_owner->SetMonths(m_box1Choice, m_box2Choice);
}

void CTGridHeadWnd::Layout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // The boxes are placed around the centre: at width 600 two boxes cover 150 to 300 and 300 to
  // 450, a single one 225 to 375.
  const int half = client.Width() / 2;
  if (m_box1 && m_box1->m_hWnd) {
    if (m_twoBoxes) {
      m_box1->MoveWindow(half - 150, 0, 150, 27);
      if (m_box2 && m_box2->m_hWnd) m_box2->MoveWindow(half, 0, 150, 27);
    } else {
      m_box1->MoveWindow(half - 75, 0, 150, 27);
      if (m_box2 && m_box2->m_hWnd) m_box2->MoveWindow(0, 0, 0, 0);
    }
    m_box1->ShowWindow(SW_SHOW);
    if (m_box2) m_box2->ShowWindow(m_twoBoxes ? SW_SHOW : SW_HIDE);
  }
}

void CTGridHeadWnd::Paint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CMemDC mem(&dc, &client);   // copied to the window when it goes
  if (!mem.IsValid()) return;
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 4);
  mem.SetBkMode(TRANSPARENT);
  const int w = client.Width(), h = client.Height(), half = w / 2;
  const COLORREF text = GetSchemeColor(kSlotChartText);
  mem.FillSolidRect(0, 0, half, h, g_DrawToolkit.GetUpDownTintColor(m_sideA == 'C'));
  CRect left(0, 0, half - 20, h);
  g_DrawToolkit.DrawTextF(&mem, &left, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s",
                          ToTradStr(GetOptionSideName(m_sideA == 'C')));
  // The right tint starts 20 pixels left of the centre, over the left one. At width 600 it begins
  // at 280 and is 320 wide, ending exactly at the client edge.
  mem.FillSolidRect(half - 20, 0, w - half + 20, h, g_DrawToolkit.GetUpDownTintColor(m_sideB == 'C'));
  CRect right(half, 0, w, h);
  g_DrawToolkit.DrawTextF(&mem, &right, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s",
                          ToTradStr(GetOptionSideName(m_sideB == 'C')));
  if (m_mode != 3) {
    const COLORREF c = GetSchemeColor(m_captionHover ? kSlotGridName : kSlotChartText);
    CRect cap(5, 0, 100, h);
    g_DrawToolkit.DrawTextF(&mem, &cap, c, DT_LEFT | DT_VCENTER | DT_SINGLELINE, "%s",
                            ToTradStr(kTGridPageNames[std::clamp(m_page, 0, 3)]));
    // Draws a small down arrow as four lines, 7, 5, 3 and 1 pixels wide, each one pixel further in
    // and down.
    for (int i = 0; i < 4; ++i) mem.FillSolidRect(73 + i, 12 + i, 7 - 2 * i, 1, c);
  }
  if (m_mode == 2) {
    CRect link = LinkRect(w, h);
    g_DrawToolkit.DrawTextF(&mem, &link, GetSchemeColor(m_linkHover ? kSlotGridName : kSlotChartText),
                            DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("加入我的策略"));
  }
  g_DrawToolkit.RestoreFont(&mem, oldFont);
}

LRESULT CTGridHeadWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (r == -1) return r;
      m_box1 = std::make_unique<CDropDownBox>(kIdTGridHeadBox1, kDropDisplay);
      m_box2 = std::make_unique<CDropDownBox>(kIdTGridHeadBox2, kDropDisplay);
      m_box1->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, kIdTGridHeadBox1);
      // Created without WS_VISIBLE, since Layout shows the second box when two are in use.
      m_box2->Create(WS_CHILD | WS_TABSTOP, CRect(), this, kIdTGridHeadBox2);
      m_tip = std::make_unique<CTipCtrl>();
      m_tip->CreateFor(this);
      // Comes after both boxes exist, so that they receive the font and colours.
      ApplyScheme();
      return r;
    }
    case WM_SIZE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      Layout();
      return r;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_MOUSEMOVE: {
      CRect client;
      GetClientRect(&client);
      const CRect cap = CaptionRect(client.Height());
      const BOOL over = m_mode != 3 && cap.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)),
                                                           static_cast<short>(HIWORD(lParam))));
      // Windows sends WM_MOUSELEAVE once per request, so the request is renewed while the mouse
      // moves.
      TrackMouseLeave(m_hWnd);
      const CRect link = LinkRect(client.Width(), client.Height());
      const BOOL onLink = m_mode == 2 && link.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)),
                                                              static_cast<short>(HIWORD(lParam))));
      // Repaints on a change of state, not on every mouse move.
      if (onLink != m_linkHover) {
        m_linkHover = onLink;
        InvalidateRect(&link, FALSE);
      }
      if (over != m_captionHover) {
        m_captionHover = over;
        if (m_tip) {
          // The old tip is removed first, and its text is fetched again each time the pointer
          // enters the caption.
          m_tip->RemoveWindowTool(this);
          if (over) m_tip->AddWindowTool(this, ToTradStr(CaptionTip()), &cap, kCaptionTool);
        }
        InvalidateRect(&cap, FALSE);
      }
      break;
    }
    case WM_MOUSELEAVE:
      // Both hover states have to be cleared here, since no further mouse move arrives once the
      // pointer has left the window.
      if (m_linkHover) {
        m_linkHover = FALSE;
        CRect client;
        GetClientRect(&client);
        const CRect link = LinkRect(client.Width(), client.Height());
        InvalidateRect(&link, FALSE);
      }
      if (m_captionHover) {
        m_captionHover = FALSE;
        if (m_tip) m_tip->RemoveWindowTool(this);
        CRect client;
        GetClientRect(&client);
        CRect cap = CaptionRect(client.Height());
        InvalidateRect(&cap, FALSE);
      }
      break;
    case WM_LBUTTONDOWN: {
      CRect client;
      GetClientRect(&client);
      const CRect cap = CaptionRect(client.Height());
      const CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (m_mode != 3 && cap.PtInRect(p)) {
        static const char* const kItems[] = {"实时行情", "价值分析",   "统计指标",    "自定栏目",
                                             "显示期权代码", "自定栏目设置", "期权指标说明"};
        CMenu menu;
        if (menu.CreatePopupMenu()) {
          // The commands are consecutive from kCmdTGridPage0, so the order of kItems decides what
          // each entry does. Item 4 follows a separator and carries the check mark.
          for (UINT i = 0; i < 7; ++i) {
            if (i == 4) menu.AppendMenu(MF_SEPARATOR);
            UINT flags = MF_STRING;
            if (i == 4 && UserSettings.QQTGridShowCode) flags |= MF_CHECKED;
            menu.AppendMenu(flags, kCmdTGridPage0 + i, ToTradStr(kItems[i]));
          }
          CPoint at(cap.left + 1, cap.bottom + 1);
          ClientToScreen(&at);
          // This window owns the menu, so the chosen entry comes back as the WM_COMMAND handled
          // below.
          menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
        }
      }
      if (m_mode == 2 && LinkRect(client.Width(), client.Height()).PtInRect(p)) AddCurrentToMine();
      break;
    }
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      // Covers the range the caption menu sends. Without m_owner the command goes on to the base.
      if (id >= kCmdTGridPage0 && id <= kCmdTGridHelp && m_owner) {
        m_owner->OnPageCommand(id);
        return 0;
      }
      break;
    }
    case kMsgDropBoxButton: {
      CDropDownBox* b = wParam == kIdTGridHeadBox1 ? m_box1.get()
                        : wParam == kIdTGridHeadBox2 ? m_box2.get() : nullptr;
      // Messages from other controls and other buttons of the two boxes end here without opening a
      // list.
      if (!b || lParam != kDropListButton) return 0;
      CRect r;
      b->GetWindowRect(&r);
      b->ShowList(r.left, r.bottom + 1, r.Width());
      return 0;
    }
    case kMsgDropBoxChosen:
      if (wParam == kIdTGridHeadBox1) ChooseItem(0, static_cast<int>(lParam));
      else if (wParam == kIdTGridHeadBox2) ChooseItem(1, static_cast<int>(lParam));
      return 0;
    case WM_DESTROY:
      // The boxes go before m_font is deleted, because they were handed that font.
      for (auto* b : {&m_box1, &m_box2})
        if (*b && (*b)->m_hWnd) (*b)->DestroyWindow();
      m_box1.reset();
      m_box2.reset();
      m_font.DeleteObject();
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
