// The screening result panel.
#include "options/tquote/qqclresultdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "options/profit/qqprofitdlg.h"
#include "options/tquote/qqdiyclunit.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinbutton.h"

namespace {

constexpr int kButtonW = 40, kButtonH = 20, kBoxW = 60;
// The buttons stand 45 pixels apart and are 40 wide, so their left edges lie 135, 90 and 45 from
// the right and the last one ends 5 pixels before the edge.
constexpr int kButtonsFromRight = 135;   // "刷新"'s left edge from the right
constexpr int kSummaryGap = 6;           // between the summary's end and "刷新"
const char* const kButtonTexts[3] = {"刷新", "筛选", "加入"};

std::string Range(float from, float to) {
  char text[64];
  std::snprintf(text, sizeof text, "[%.2f,%.2f]", from, to);
  return text;
}

}  // namespace

std::string QQClSummaryRanges(const QQClChoseRecord& c, float S) {
  std::string text;
  // The order is that of the group numbers passed to QQClOutlookRange: 0 rise, 1 fall, 2 range.
  // Inactive groups add nothing, so the text is empty when none is on.
  const LONG on[3] = {c.riseOn, c.fallOn, c.rangeOn};
  for (int g = 0; g < 3; ++g) {
    if (!on[g]) continue;
    if (g == 1 && c.riseOn) text += "或";
    float from = 0, to = 0;
    QQClOutlookRange(c, g, S, &from, &to);
    text += Range(from, to);
  }
  return text;
}

// mode chooses between win probability and return, rankKind between a threshold and a top-N
// ranking. Mode 0 with rankKind 0 and threshold 60 gives "获胜概率大于 60%".
std::string QQClSummaryCondition(const QQClChoseRecord& c) {
  char text[64];
  if (c.mode == 0 && c.rankKind == 0) std::snprintf(text, sizeof text, "获胜概率大于 %.0f%%", c.threshold);
  else if (c.mode == 0) std::snprintf(text, sizeof text, "获胜概率排名 前%d名", (int)c.topN);
  else if (c.rankKind == 0) std::snprintf(text, sizeof text, "收益率大于 %.2f%%", c.threshold);
  else std::snprintf(text, sizeof text, "收益率排名 前%d名", (int)c.topN);
  return text;
}

CQQClResultDlg::CQQClResultDlg(CWnd* parent, QQDIYCL_UNIT* owner) : CDialog(IDD, parent), m_owner(owner) {}

CQQClResultDlg::~CQQClResultDlg() {
  // A child window may already have gone with its parent, so only live handles are destroyed. This
  // happens before the unique_ptrs free the objects behind the windows.
  for (auto& b : m_buttons)
    if (b && b->GetSafeHwnd()) b->DestroyWindow();
  if (m_box && m_box->GetSafeHwnd()) m_box->DestroyWindow();
}

// Maps ids 1001 to 1003 to array places 0 to 2, which needs the three ids to stay consecutive.
// Gives null for other ids and before CreateParts has run.
CSkinButton* CQQClResultDlg::Button(UINT id) const {
  return id >= kIdQQClRefresh && id <= kIdQQClAdd ? m_buttons[id - kIdQQClRefresh].get() : nullptr;
}

// Reached from both WM_CREATE and OnInitDialog; the test on m_box makes the second call do
// nothing. The stored choices are loaded first, because ShowTargetPrice at the end reads the
// target price from them.
void CQQClResultDlg::CreateParts() {
  if (m_box) return;
  LoadQQClChose();
  for (int k = 0; k < 3; ++k) {
    const UINT id = kIdQQClRefresh + static_cast<UINT>(k);
    m_buttons[k] = std::make_unique<CSkinButton>(id, ToTradStr(kButtonTexts[k]));
    // Created without WS_VISIBLE at a provisional place; Layout positions the buttons and then
    // shows them.
    m_buttons[k]->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, kButtonW, kButtonH), this, id);
  }
  m_box = std::make_unique<CDropDownBox>(kIdQQClTargetBox, kDropSpin);
  m_box->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 3, kBoxW, 3 + kButtonH), this, kIdQQClTargetBox);
  m_box->SetEditOption(2);
  ApplySkin();
  ShowTargetPrice();
}

BOOL CQQClResultDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateParts();
  return TRUE;
}

// Can run again after a colour scheme change: the old brush is deleted before a new one is made.
// The brush must outlive this call, because WM_CTLCOLORBTN hands it out later.
void CQQClResultDlg::ApplySkin() {
  const COLORREF back = GetSchemeColor(kSlotBack), gray = g_DrawToolkit.GetGrayLineColor();
  m_dark = IsDarkColor(back);
  m_back.DeleteObject();
  m_back.CreateSolidBrush(back);
  MakeProfitBoxFont(&m_font);
  const COLORREF text = m_dark ? RGB(200, 200, 200) : RGB(54, 54, 54);
  for (auto& b : m_buttons) {
    if (!b) continue;
    b->SetTextColors(text, RGB(255, 50, 50), RGB(255, 50, 50));
    b->SetFrameColors(gray, gray);
  }
  if (m_box) ApplyProfitBoxLook(m_box.get(), &m_font);
  if (m_hWnd) Invalidate(FALSE);
}

// Formats with m_decimals, which starts at 2 and is updated by DrawSummary from the underlying's
// price.
void CQQClResultDlg::ShowTargetPrice() {
  if (m_box) m_box->SetEditText(FloatToStr(g_QQClChose.targetPrice, m_decimals).GetString());
}

// For a panel 600 wide the summary ends at 600 - 135 - 6 = 459.
int QQClSummaryRight(int cx) { return cx - kButtonsFromRight - kSummaryGap; }

void CQQClResultDlg::Layout(int cx) {
  for (int k = 0; k < 3; ++k)
    if (m_buttons[k] && m_buttons[k]->GetSafeHwnd()) {
      m_buttons[k]->MoveWindow(cx - kButtonsFromRight + 45 * k, 4, kButtonW, kButtonH);
      m_buttons[k]->ShowWindow(SW_SHOW);
    }
  if (m_box && m_box->GetSafeHwnd()) {
    // The box's place and visibility come from the latest DrawSummary, since they depend on how
    // long the painted text was.
    m_box->MoveWindow(m_boxLeft, 3, kBoxW, kButtonH);
    m_box->ShowWindow(m_boxShown ? SW_SHOW : SW_HIDE);
  }
}

// Besides painting, it keeps the target box in step: it moves, shows or hides the real child
// window according to the text's length and the screening mode, and updates m_decimals, which
// OnSpin and ShowTargetPrice use.
void CQQClResultDlg::DrawSummary(CDC* dc, const CRect& rc) {
  dc->FillSolidRect(&rc, GetSchemeColor(kSlotBack));
  g_DrawToolkit.DrawLineEx(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, GetSchemeColor(kSlotAxis), PS_SOLID, 1);
  // The summary ends before the buttons: what does not fit is cut there.
  const int right = std::max<int>(rc.left, QQClSummaryRight(rc.right));
  // The saved state takes the clip region back off at the end. Both ways out of the function have
  // to restore it, or the caller's DC would stay clipped.
  const int savedDc = dc->SaveDC();
  dc->IntersectClipRect(rc.left, rc.top, right, rc.bottom - 1);
  CFont* old = g_DrawToolkit.SelectFont(dc, 4);
  dc->SetBkMode(TRANSPARENT);
  const COLORREF label = GetSchemeColor(kSlotAxisText), value = GetSchemeColor(kSlotChartText);
  const int index = g_QQClChose.gpIndex;
  const StockInfo* s = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  // ShowWindow is called only when the state changes, because this runs on every paint.
  auto setBox = [&](BOOL shown) {
    if (m_box && m_box->GetSafeHwnd() && shown != m_boxShown) m_box->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_boxShown = shown;
  };
  if (!s) {
    g_DrawToolkit.TextOutF(dc, 10, 6, label, "%s", ToTradStr("请点击右边的【筛选】按钮进行筛选"));
    setBox(FALSE);
    g_DrawToolkit.RestoreFont(dc, old);
    dc->RestoreDC(savedDc);
    return;
  }
  const float S = QQClUnderlyingPrice(index, &m_decimals);
  char name[64];
  GetStockNameByIndex(name, sizeof name, index);
  const std::string pairs[4][2] = {{"标的", name},
                                   {"策略", g_QQClChose.clName},
                                   {"目标区间", QQClSummaryRanges(g_QQClChose, S)},
                                   {"条件", g_QQClChose.mode == 0 ? "按价格区间" : "按目标价位"}};
  int x = 10;
  for (int k = 0; k < 4; ++k) {
    if (k > 0) x += 6;
    // x moves on by the width TextOutF returns, so each label and value follows the one before it
    // whatever their lengths.
    x += g_DrawToolkit.TextOutF(dc, x, 6, label, "%s", ToTradStr(pairs[k][0].c_str())).cx + 4;
    // The underlying's name is display text already.
    x += g_DrawToolkit.TextOutF(dc, x, 6, value, "%s", k == 0 ? pairs[k][1].c_str() : ToTradStr(pairs[k][1].c_str())).cx;
  }
  if (g_QQClChose.mode == 1) {
    // The box too stays clear of the buttons (over the summary's end when it is long).
    const int left = std::max(10, std::min(x + 4, right - kBoxW));
    if (left != m_boxLeft && m_box && m_box->GetSafeHwnd()) m_box->MoveWindow(left, 3, kBoxW, kButtonH);
    m_boxLeft = left;
    setBox(TRUE);
    x = left + kBoxW + 6;
  } else {
    setBox(FALSE);
    x += 10;
  }
  g_DrawToolkit.TextOutF(dc, x, 6, value, "%s", ToTradStr(QQClSummaryCondition(g_QQClChose).c_str()));
  g_DrawToolkit.RestoreFont(dc, old);
  dc->RestoreDC(savedDc);
}

// EndPaint is reached even when the memory bitmap cannot be made; without it the area would stay
// invalid and WM_PAINT would come again and again.
void CQQClResultDlg::Paint() {
  PAINTSTRUCT ps;
  CDC* dc = BeginPaint(&ps);
  if (!dc) return;
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bitmap;
  if (client.Width() > 0 && client.Height() > 0 && mem.CreateCompatibleDC(dc) &&
      bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    DrawSummary(&mem, client);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBitmap);
  }
  EndPaint(&ps);
}

// Takes the typed price into g_QQClChose and then has the owner repaint. The owner's figures point
// at the same record and its visible rows are recalculated while painting, so the order matters.
// Text that is not a number becomes 0.
void CQQClResultDlg::OnRefresh() {
  if (m_box) g_QQClChose.targetPrice = static_cast<float>(std::atof(m_box->GetText().GetString()));
  if (m_owner) m_owner->UnitProc(15, 0, 0);
}

void CQQClResultDlg::OnButtonClick(UINT id) {
  if (id == kIdQQClRefresh) {
    OnRefresh();
  } else if (id == kIdQQClScreen) {
    // Posted, so the click handler returns before the main window starts on the command.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kCmdQQClFilter, 0);
  } else if (id == kIdQQClAdd) {
    if (CurQQCl.legNum < 1) return;
    // The list's size is compared around the call, so the tip appears only when a strategy was
    // really added.
    const size_t before = MyClList.size();
    AddMyCl(CurQQCl);
    if (MyClList.size() > before && m_owner) m_owner->ShowAddedTip();
  }
}

// Changes only the text in the box; the target price itself is taken over by OnRefresh. The step
// is one unit of the last shown decimal, 0.001 with three decimals.
void CQQClResultDlg::OnSpin(UINT id, int arrow) {
  if (id != kIdQQClTargetBox || !m_box || arrow == kDropListButton) return;
  const float step = 1.0f / static_cast<float>(std::pow(10.0, std::clamp(m_decimals, 0, 4)));
  float v = static_cast<float>(std::atof(m_box->GetText().GetString()));
  if (arrow == kDropStepUp) v += step;
  else if (v > step + step * 0.001f) v -= step;
  else return;
  m_box->SetEditText(FloatToStr(v, m_decimals).GetString());
}

LRESULT CQQClResultDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
      // -1 means the window's creation was refused, so no children are made for it.
      if (r != -1) CreateParts();
      return r;
    }
    // Claims the background as erased. DrawSummary fills the whole client area anyway, and erasing
    // first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_back));
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: Layout(LOWORD(lParam)); return 0;
    case WM_MOUSEMOVE: {
      // Windows drops a leave request once it has been reported, so it is renewed on every mouse
      // move.
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, GetSafeHwnd(), 0};
      ::TrackMouseEvent(&t);
      break;
    }
    case kMsgSkinButtonClick: OnButtonClick(static_cast<UINT>(lParam)); return 0;
    case kMsgDropBoxButton: OnSpin(static_cast<UINT>(wParam), static_cast<int>(lParam)); return 1;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
