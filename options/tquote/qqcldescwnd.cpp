// CQQClDescWnd: the pictures and descriptions, the button layout, painting, the tooltips, the
// help icon and the more menu.
#include "options/tquote/qqcldescwnd.h"

#include <algorithm>
#include <cstdio>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "extlibs/qelimage/qelimage.h"
#include "info/openers/urlopen.h"
#include "options/optpicture.h"
#include "options/profit/qqypgraphunit.h"
#include "options/tquote/tgridunit.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"
#include "trade/modulehost.h"
#include "units/unitmsg.h"

// Draws a strip of strategy buttons into its owner's window and turns mouse input into a selection
// on the board. The layout is computed from the strip's width and shared by painting, hit testing
// and the overflow menu, so what is drawn, clickable and listed in the menu stays in step. Layout
// rectangles are relative to the strip while mouse points arrive in owner window coordinates, so
// the handlers shift them first. Create has to run before anything can be painted, and the
// rectangle message has to follow for the layout to match the real width.
const QQClDescPictures kQQClDescPictures[kTGridStrategies] = {
    {938, 937}, {934, 949}, {946, 945}, {932, 933}, {936, 935}, {938, 937}, {940, 939},
    {942, 941}, {944, 943}, {946, 945}, {948, 947}, {951, 950}, {953, 952}, {964, 963},
    {962, 965}, {955, 954}, {957, 956}, {959, 958}, {961, 960}};

namespace {

// This comes to 1386 and has to agree with ButtonLeft(18) = 1306 plus the button width of 80.
constexpr int kAllButtonsWidth = 739 + 81 * 7 + 80;   // the last button's right edge
constexpr int kMoreWidth = 13;
constexpr UINT kRequestData = 5086;

struct Colours {
  COLORREF line, back, button, current, text;
};
Colours ColoursOf(BOOL dark) {
  if (dark) return {RGB(58, 90, 145), RGB(20, 40, 65), RGB(40, 60, 88), RGB(195, 45, 35), RGB(255, 255, 255)};
  return {RGB(192, 192, 192), RGB(240, 255, 240), RGB(240, 255, 240), RGB(255, 200, 200), RGB(55, 55, 55)};
}

// The jumps between the groups leave room for the captions that Paint draws at 219 and 479; the
// numbers in both places must change together.
int ButtonLeft(int i) {
  if (i < 3) return 51 + 56 * i;
  if (i < 7) return 255 + 56 * (i - 3);
  if (i < 11) return 515 + 56 * (i - 7);
  return 739 + 81 * (i - 11);
}

}  // namespace

// At width 500, button 6 ends at 478 and fits with the 14 pixels kept for the arrow, but button 7
// would end at 570, so lastVisible is 6. Below width 120 no button fits and it stays -1.
QQClDescLayout LayoutQQClDesc(int width) {
  QQClDescLayout l;
  // Wide only when every button fits, so that no strategy is out of reach at any width.
  l.wide = width >= kAllButtonsWidth ? TRUE : FALSE;
  l.lastVisible = l.wide ? kTGridStrategies - 1 : -1;
  for (int i = 0; i < kTGridStrategies; ++i) {
    const int x = ButtonLeft(i);
    const int right = x + (i < 11 ? 55 : 80);
    if (!l.wide && right + kMoreWidth + 1 > width) break;
    l.buttons[i] = CRect(x, 0, right, kQQClDescHeight);
    if (!l.wide) l.lastVisible = i;
  }
  return l;
}

std::vector<std::string> ReadQQClDescriptions() {
  const std::string file = std::string(g_ProgramDir) + "idesc.dat";
  const int num = std::min(static_cast<int>(GetPrivateProfileIntA("QQCLDESC", "num", 0, file.c_str())),
                           kTGridStrategies);
  // The result has one entry per strategy whatever the file says, so callers may index it freely;
  // a missing file or a num of 0 or less leaves the texts empty.
  std::vector<std::string> out(kTGridStrategies);
  for (int i = 1; i <= num; ++i) {
    char key[16], text[kQQClDescMaxChars + 1] = {};
    std::snprintf(key, sizeof key, "desc%d", i);
    GetPrivateProfileStringA("QQCLDESC", key, "", text, sizeof text, file.c_str());
    out[static_cast<size_t>(i - 1)] = text;
  }
  return out;
}

CQQClDescWnd::CQQClDescWnd(TGREPORT_UNIT* owner) : CUnitBase(nullptr), m_owner(owner) {
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "細明體");
  m_font.CreateFontIndirect(&lf);
  m_layout = LayoutQQClDesc(kAllButtonsWidth);
}

CQQClDescWnd::~CQQClDescWnd() {
  // The pictures are owned by this object and are released nowhere else in the class.
  for (IQelImg* p : m_pictures) DeleteOptionPicture(p);
}

BOOL CQQClDescWnd::Create(CWnd* ownerWnd) {
  m_ownerWnd = ownerWnd;
  m_pView = ownerWnd;
  ApplyScheme();
  // The descriptions do not depend on the pictures: a missing picture keeps the tooltips.
  ReadDescriptions();
  std::vector<WORD> ids;
  for (const QQClDescPictures& p : kQQClDescPictures) {
    ids.push_back(p.normal);
    ids.push_back(p.current);
  }
  ids.push_back(kOptionHelpPicture);
  for (WORD id : ids) {
    IQelImg* image = NewOptionPicture(id);
    // Stopping keeps the positions right: Picture finds images by number, so skipping one would
    // shift every later image onto the wrong button.
    if (!image) break;
    m_pictures.push_back(image);
  }
  return TRUE;
}

void CQQClDescWnd::ReadDescriptions() {
  const std::vector<std::string> d = ReadQQClDescriptions();
  for (int i = 0; i < kTGridStrategies; ++i) m_desc[i] = d[static_cast<size_t>(i)];
}

// Paint takes some colours straight from the scheme and others by m_dark, so call this after a
// scheme change or the two sets no longer match. It does not repaint.
void CQQClDescWnd::ApplyScheme() { m_dark = IsDarkColor(GetSchemeColor(kSlotBack)); }

// Neither repaints nor tells the board; an index out of range leaves the current strategy alone.
void CQQClDescWnd::SetCurrent(int strategy) {
  if (strategy >= 0 && strategy < kTGridStrategies) m_current = strategy;
}

void CQQClDescWnd::OnStrategyCommand(UINT command) {
  // Accepts 3315 to 3333, the identifiers ShowMoreMenu hands out.
  if (command < kCmdQQClStrategy0 || command >= kCmdQQClStrategy0 + kTGridStrategies) return;
  m_current = static_cast<int>(command - kCmdQQClStrategy0);
  Paint();
  if (m_owner) m_owner->SelectStrategy(m_current);
}

CRect CQQClDescWnd::MoreRect() const {
  const int w = m_rcUnit.Width(), h = m_rcUnit.Height();
  return CRect(w - kMoreWidth, 0, w, h);
}

int CQQClDescWnd::ButtonAt(CPoint at) const {
  for (int i = 0; i <= m_layout.lastVisible; ++i)
    if (m_layout.buttons[i].PtInRect(at)) return i;
  return -1;
}

std::vector<int> CQQClDescWnd::MoreStrategies() const {
  std::vector<int> out;
  if (m_layout.wide) return out;
  // With no visible button lastVisible is -1, so the menu starts at strategy 0 and offers the full
  // set.
  for (int i = m_layout.lastVisible + 1; i < kTGridStrategies; ++i) out.push_back(i);
  return out;
}

std::string CQQClDescWnd::TipText(int strategy) const {
  const TGridStrategy* s = GetTGridStrategy(strategy);
  if (!s) return "";
  return std::string(s->name) + "\r\n" + m_desc[strategy];
}

std::string CQQClDescWnd::HelpAddress() { return QQHelpSiteAddress("/qelqhjy/qqyp_help.mht"); }

// Strategy i has its pictures at 2i and 2i + 1, and the help icon follows at 38. Null stands for a
// picture that was not loaded, and callers then draw nothing.
IQelImg* CQQClDescWnd::Picture(int n) const {
  return n >= 0 && n < static_cast<int>(m_pictures.size()) ? m_pictures[static_cast<size_t>(n)] : nullptr;
}

LRESULT CQQClDescWnd::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      // The base class goes first because the layout below reads m_rcUnit.
      CUnitBase::UnitProc(message, wParam, lParam);
      m_layout = LayoutQQClDesc(m_rcUnit.Width());
      // The buttons may have moved, so the next mouse move has to set the tooltip rectangle anew.
      m_tipButton = -1;
      return 1;
    }
    case kUmPaint:
      // The request for data passes through this same method to the base class before the strip is
      // painted.
      if (wParam == 1) UnitProc(kRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign: a low word of 0xFFFB is -5, a point left of the window,
      // and not 65531.
      const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (message == WM_MOUSEMOVE) OnMouseMove(at);
      else OnLButtonDown(at);
      return 1;
    }
    default: return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void CQQClDescWnd::OnMouseMove(CPoint at) {
  const CPoint local(at.x - m_rcUnit.left, at.y - m_rcUnit.top);
  const int button = m_rcUnit.PtInRect(at) ? ButtonAt(local) : -1;
  // Moves within one button end here, so the tooltip is set only when the button under the mouse
  // changes.
  if (button == m_tipButton) return;
  m_tipButton = button;
  if (!m_owner) return;
  if (button < 0) {
    m_owner->SetTip("", CRect());
    return;
  }
  CRect r = m_layout.buttons[button];
  r.OffsetRect(m_rcUnit.left, m_rcUnit.top);
  m_owner->SetTip(ToTradStr(TipText(button).c_str()), r);
}

void CQQClDescWnd::OnLButtonDown(CPoint at) {
  if (!m_rcUnit.PtInRect(at)) return;
  const CPoint local(at.x - m_rcUnit.left, at.y - m_rcUnit.top);
  // The help icon and the arrow are tested before the buttons and return without changing the
  // selection.
  if (HelpRect().PtInRect(local)) {
    const std::string url = HelpAddress();
    CWnd* main = AfxGetMainWnd();
    if (!url.empty()) OpenURL(main ? main->m_hWnd : nullptr, url.c_str(), 2, 0, 1);
    return;
  }
  if (!m_layout.wide && MoreRect().PtInRect(local)) {
    ShowMoreMenu();
    return;
  }
  const int button = ButtonAt(local);
  // A click on a caption or an empty part keeps the current strategy, yet the board is still told
  // to select it again.
  if (button >= 0) m_current = button;
  Paint();
  if (m_owner) m_owner->SelectStrategy(m_current);
}

void CQQClDescWnd::ShowMoreMenu() {
  CMenu menu;
  if (!m_ownerWnd || !m_ownerWnd->m_hWnd || !menu.CreatePopupMenu()) return;
  for (int s : MoreStrategies())
    menu.AppendMenu(MF_STRING, kCmdQQClStrategy0 + static_cast<UINT>(s), ToTradStr(GetTGridStrategy(s)->name));
  CPoint at(m_rcUnit.right, m_rcUnit.bottom);
  m_ownerWnd->ClientToScreen(&at);
  // The choice comes back as a WM_COMMAND to the owner window, which has to pass it to
  // OnStrategyCommand. The menu's right edge is aligned with the strip's right edge.
  menu.TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON, at.x, at.y, m_ownerWnd);
}

void CQQClDescWnd::Paint() {
  const int w = m_rcUnit.Width(), h = m_rcUnit.Height();
  // Covers calls made before Create or before the strip has a size.
  if (!m_ownerWnd || !m_ownerWnd->m_hWnd || w <= 0 || h <= 0) return;
  // Drawing goes to a bitmap with its origin at the strip's corner and is copied over in one step,
  // which avoids flicker.
  CClientDC target(m_ownerWnd);
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&target) || !bitmap.CreateCompatibleBitmap(&target, w, h)) return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  const Colours c = ColoursOf(m_dark);
  mem.FillSolidRect(0, 0, w, h, GetSchemeColor(kSlotBack));
  // The separators between the buttons are the line colour showing through their 1-pixel gaps.
  const int last = m_layout.lastVisible;
  const int lineRight = last >= 0 ? static_cast<int>(m_layout.buttons[last].right) : 51;
  mem.FillSolidRect(0, 0, std::min(lineRight, w), h, c.line);
  if (lineRight < w) mem.FillSolidRect(lineRight, 0, w - lineRight, h, c.back);
  CFont* oldFont = mem.SelectObject(&m_font);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(GetSchemeColor(kSlotChartText));

  mem.FillSolidRect(0, 0, 51, kQQClDescHeight, c.back);
  if (IQelImg* help = Picture(2 * kTGridStrategies)) help->Draw(mem.GetSafeHdc(), 4, 10, -1, -1, 0, 0);
  const CRect cap1(20, 0, 50, kQQClDescHeight), cap2(219, 0, 254, kQQClDescHeight), cap3(479, 0, 514, kQQClDescHeight);
  g_DrawToolkit.DrawTextF(&mem, &cap1, GetSchemeColor(kSlotChartText), DT_LEFT | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("期现"));
  mem.FillSolidRect(&cap2, c.back);
  mem.FillSolidRect(&cap3, c.back);
  g_DrawToolkit.DrawTextF(&mem, &cap2, GetSchemeColor(kSlotChartText), DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("单式"));
  g_DrawToolkit.DrawTextF(&mem, &cap3, GetSchemeColor(kSlotChartText), DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("复式"));

  for (int i = 0; i <= last; ++i) {
    const CRect& b = m_layout.buttons[i];
    const bool current = i == m_current;
    mem.FillSolidRect(&b, current ? c.current : c.button);
    // A button without its picture shows its name alone.
    if (IQelImg* p = Picture(2 * i + (current ? 1 : 0))) p->Draw(mem.GetSafeHdc(), b.left, b.top + 2, -1, -1, 0, 0);
    // The name starts 25 pixels in, leaving the left part to the picture.
    const CRect name(b.left + 25, b.top, b.right, b.bottom);
    g_DrawToolkit.DrawTextF(&mem, &name, c.text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s",
                            ToTradStr(GetTGridStrategy(i)->name));
  }
  if (!m_layout.wide) {
    // This also paints over the caption of a group whose buttons do not fit: at width 250 the last
    // button ends at 218 and the fill runs from 219 to 236, across the second caption.
    const int from = last >= 0 ? static_cast<int>(m_layout.buttons[last].right) + 1 : 51;
    if (w - kMoreWidth - 1 > from) mem.FillSolidRect(from, 0, w - kMoreWidth - 1 - from, h, c.back);
    const CRect more = MoreRect();
    mem.FillSolidRect(&more, c.back);
    // Five one-pixel columns with heights 10, 8, 6, 4 and 2 form a triangle pointing right.
    for (int k = 0; k < 5; ++k) mem.FillSolidRect(more.left + 5 + k, 10 + k, 1, 10 - 2 * k, c.line);
  }
  // Drawn after the fills above, which reach down to the bottom row and would cover it.
  mem.FillSolidRect(0, h - 1, w, 1, c.line);
  target.BitBlt(m_rcUnit.left, m_rcUnit.top, w, h, &mem, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected, so the old objects go back before the locals
  // are destroyed.
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
}
