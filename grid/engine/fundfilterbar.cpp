// CFundFilterBar: its boxes, their places and looks, the painting of the title and the link, the
// link's reset of every choice, and the boxes' list button and chosen item.
#include "grid/engine/fundfilterbar.h"

#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"

namespace {
// Runs the filter band as one child window that owns the six boxes and paints the title and link
// itself. WM_CREATE builds the boxes and WM_SIZE puts them in place. A box reports its chosen item
// by message; the item goes into m_choices, and m_bShowAll is then worked out from all six
// choices. That flag decides the link's wording, its colour and whether a click on it does
// anything. The boxes borrow m_font, so their windows have to go before the font does.
const char* const kKindTitles[] = {"", "开放式基金", "货币型基金"};
}  // namespace

CFundFilterBar::CFundFilterBar(CUnitBase* owner) : m_pOwner(owner) {}

// The windows are destroyed in the body, while the members still exist, because the WM_DESTROY
// case works on m_boxes and m_font.
CFundFilterBar::~CFundFilterBar() {
  for (auto& b : m_boxes)
    if (b && b->m_hWnd) b->DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CFundFilterBar::Create(CWnd* parent, UINT id) {
  RegisterToolkitClass("Vesk_FundFilterBar", 0);
  if (!CreateEx(0, "Vesk_FundFilterBar", "", WS_CHILD, CRect(), parent, id)) return FALSE;
  // CreateEx runs WM_CREATE before it returns, so MakeBoxes has already filled the array. A box
  // that could not be made is null by now and turns the result into FALSE.
  for (const auto& b : m_boxes)
    if (!b || !b->m_hWnd) return FALSE;
  return TRUE;
}

void CFundFilterBar::MakeBoxes() {
  for (int i = 0; i < kFundFilterBoxes; ++i) {
    m_boxes[i] = std::make_unique<CDropDownBox>(kIdFundFilterFirstBox + i, kDropDisplay);
    if (!m_boxes[i]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this,
                            kIdFundFilterFirstBox + i))
      m_boxes[i].reset();
  }
  // 13 pixels with the scheme's face and weight, antialiased.
  ToolkitFontRole roles[9];
  GetUserFontRoles(roles);
  LOGFONT lf{};
  lf.lfHeight = 13;
  lf.lfWeight = roles[0].weight;
  lf.lfQuality = ANTIALIASED_QUALITY;
  // lf starts zeroed and the copy stops one byte short, so a long face name is cut but still
  // terminated.
  std::strncpy(lf.lfFaceName, roles[0].face, sizeof lf.lfFaceName - 1);
  lf.lfCharSet = std::strcmp(roles[0].face, "System") == 0 ? GB2312_CHARSET : DEFAULT_CHARSET;
  m_font.CreateFontIndirect(&lf);
  const COLORREF back = GetSchemeColor(kSlotBack), text = GetSchemeColor(kSlotChartText),
                 line = GetSchemeColor(kSlotGridLine);
  for (auto& b : m_boxes) {
    if (!b) continue;
    b->SetFont(&m_font, FALSE);
    b->SetColors(line, back, text, text, text);
    b->SetListColors(line, back, text, GetSchemeColor(kSlotHighlightBack), 18, 30);
  }
}

void CFundFilterBar::PlaceBoxes() {
  for (int i = 0; i < kFundFilterBoxes; ++i)
    if (m_boxes[i] && m_boxes[i]->m_hWnd) {
      // Box 0 spans 270 to 370 and box 5 845 to 945, with gaps of 15. A height of 21 leaves the
      // last row of the 22-pixel band free for the grid line drawn by Paint.
      m_boxes[i]->MoveWindow(BoxLeft(i), 0, 100, 21, TRUE);
      m_boxes[i]->ShowWindow(SW_SHOW);
    }
}

void CFundFilterBar::SetFundKind(int kind) {
  // Paint indexes kKindTitles with this value, so 5 or -1 becomes 0, the empty title.
  m_nFundKind = kind >= 0 && kind <= 2 ? kind : 0;
  if (m_hWnd) Invalidate(FALSE);
}

int CFundFilterBar::GetChoice(int box) const {
  return box >= 0 && box < kFundFilterBoxes ? m_choices[box] : 0;
}

CDropDownBox* CFundFilterBar::GetBox(int box) const {
  return box >= 0 && box < kFundFilterBoxes ? m_boxes[box].get() : nullptr;
}

void CFundFilterBar::RepaintLink() {
  if (!m_hWnd) return;
  CRect r = LinkRect();
  InvalidateRect(&r, FALSE);
}

void CFundFilterBar::ClearChoices() {
  m_choices.fill(0);
  for (auto& b : m_boxes)
    if (b) b->SelectItem(-1);
  m_bShowAll = TRUE;
  RepaintLink();
}

void CFundFilterBar::Paint() {
  // Needed even when nothing gets drawn: it validates the update region, without which WM_PAINT
  // would keep coming back.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC mem;
  CBitmap bmp;
  if (!mem.CreateCompatibleDC(&dc) ||
      !bmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
    return;
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CFont* oldFont = mem.SelectObject(&m_font);
  mem.FillSolidRect(&client, GetSchemeColor(kSlotBack));
  mem.FillSolidRect(0, client.bottom - 1, client.Width(), 1, GetSchemeColor(kSlotGridLine));
  mem.SetBkMode(TRANSPARENT);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  CRect title = TitleRect(), link = LinkRect();
  mem.SetTextColor(text);
  mem.DrawText(ToTradStr(kKindTitles[m_nFundKind]), -1, &title, DT_LEFT | DT_SINGLELINE);
  mem.SetTextColor(m_bShowAll ? text : GetSchemeColor(kSlotHighlightBack));
  mem.DrawText(ToTradStr(m_bShowAll ? "简易筛选" : "显示全部"), -1, &link,
               DT_LEFT | DT_SINGLELINE);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // GDI does not delete an object that is still selected, so the font and bitmap leave the memory
  // DC before bmp is destroyed.
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBmp);
}

LRESULT CFundFilterBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (r != -1) MakeBoxes();
      return r;
    }
    case WM_SIZE:
      PlaceBoxes();
      break;
    case WM_ERASEBKGND:
      // Paint covers the whole client area from its bitmap, so skipping the erase avoids flicker.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN: {
      const CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (!m_bShowAll && LinkRect().PtInRect(p)) ClearChoices();
      return 0;
    }
    case kMsgDropBoxButton: {
      // wParam is the box's control id: 1003 gives box 3, and ids below 1000 turn negative and are
      // rejected.
      const int box = static_cast<int>(wParam) - static_cast<int>(kIdFundFilterFirstBox);
      if (box < 0 || box >= kFundFilterBoxes || lParam != kDropListButton || !m_boxes[box])
        return 0;
      CRect r;
      m_boxes[box]->GetWindowRect(&r);
      m_boxes[box]->ShowList(r.left, r.bottom, 100);
      return 0;
    }
    case kMsgDropBoxChosen: {
      const int box = static_cast<int>(wParam) - static_cast<int>(kIdFundFilterFirstBox);
      if (box < 0 || box >= kFundFilterBoxes || static_cast<int>(lParam) < 0) return 0;
      m_choices[box] = static_cast<int>(lParam);
      bool none = true;
      // Item 0 counts as no choice. With choices 0,0,3,0,0,0, picking item 0 in box 2 brings
      // m_bShowAll back to TRUE.
      for (int c : m_choices) none = none && c == 0;
      m_bShowAll = none;
      RepaintLink();
      return 0;
    }
    case WM_DESTROY:
      for (auto& b : m_boxes)
        if (b && b->m_hWnd) b->DestroyWindow();
      m_font.DeleteObject();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
