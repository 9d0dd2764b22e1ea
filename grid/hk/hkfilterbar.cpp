// CHkWarrantFilterBar: the kind tabs and filter boxes of the warrant grid and their caption.
#include "grid/hk/hkfilterbar.h"

#include <strings.h>

#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "grid/hk/hkqzfxunit.h"
#include "app/settings/usersettings.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/switchex.h"

namespace {

struct BoxDef {
  int x, width, listWidth;
};
const BoxDef kBoxDefs[CHkWarrantFilterBar::kBoxes] = {
    {280, 50, 50}, {340, 60, 60}, {410, 110, 110}, {530, 108, 110}, {648, 90, 90}};

const char* const kMoneyness[] = {"价内/价外比％", "内/外-10-10％", "内/外10-20％", "内/外>20％"};
const char* const kStreet[] = {"街货量比率％", "街货率<30％", "街货率30-70％", "街货率>70％"};
const char* const kDays[] = {"剩余日(天)", "最近三个月", "3-6个月", "6个月-1年", "1年以上"};

COLORREF Slot(int n) { return GetSchemeColor(n); }

}  // namespace

void CreateHkStripFont(CFont* font) {
  ToolkitFontRole roles[kFontNum];
  GetUserFontRoles(roles);
  const ToolkitFontRole& r = roles[5];
  font->DeleteObject();
  const BYTE charset = strcasecmp(r.face, "System") == 0 ? ANSI_CHARSET : DEFAULT_CHARSET;
  font->CreateFont(13, 0, 0, 0, r.weight, 0, 0, 0, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                   ANTIALIASED_QUALITY, DEFAULT_PITCH, r.face);
}

BEGIN_MESSAGE_MAP(CHkWarrantFilterBar, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_COMMAND_RANGE(kCmdWarrants, kCmdBullBear, OnKindTab)
  ON_MESSAGE(kMsgDropBoxButton, OnBoxButton)
  ON_MESSAGE(kMsgDropBoxChosen, OnBoxChosen)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHkWarrantFilterBar::CHkWarrantFilterBar(CWnd* parent, HKQZFX_UNIT* grid)
    : CDialog(IDD, parent), m_pGrid(grid) {}

CHkWarrantFilterBar::~CHkWarrantFilterBar() = default;

BOOL CHkWarrantFilterBar::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pTabs = std::make_unique<CSwitchEx>(1, this);
  m_pTabs->Create("Vesk_SwitchEx", "", WS_CHILD | WS_VISIBLE, CRect(-1, -1, 190, 24), this, kTabsId);
  for (int i = 0; i < kBoxes; ++i) {
    m_Boxes[i] = std::make_unique<CDropDownBox>(kFirstBox + i, kDropDisplay);
    const BoxDef& d = kBoxDefs[i];
    m_Boxes[i]->Create(WS_CHILD | WS_VISIBLE, CRect(d.x, 0, d.x + d.width, 23), this, kFirstBox + i);
  }
  ApplyLook();
  m_pTabs->DeleteAllItems();
  m_pTabs->InsertItem(0, ToTradStr("认股证即市表现"), WM_COMMAND, kCmdWarrants);
  m_pTabs->InsertItem(1, ToTradStr("牛熊证即市表现"), WM_COMMAND, kCmdBullBear);
  m_pTabs->SetCurSel(m_nKind);
  FillKindBox();
  const std::pair<int, std::vector<const char*>> lists[] = {
      {2, {std::begin(kMoneyness), std::end(kMoneyness)}},
      {3, {std::begin(kStreet), std::end(kStreet)}},
      {4, {std::begin(kDays), std::end(kDays)}}};
  for (const auto& [box, items] : lists) {
    m_Boxes[box]->ResetList();
    for (const char* t : items) m_Boxes[box]->AddItem(ToTradStr(t));
    m_Boxes[box]->SelectItem(0);
  }
  FillIssuers({});
  return TRUE;
}

void CHkWarrantFilterBar::FillKindBox() {
  CDropDownBox* b = m_Boxes[0].get();
  if (!b) return;
  b->ResetList();
  b->AddItem(ToTradStr("种类"));
  b->AddItem(ToTradStr(m_nKind == 0 ? "认购" : "牛证"));
  b->AddItem(ToTradStr(m_nKind == 0 ? "认沽" : "熊证"));
  b->SelectItem(m_Filters[0]);
}

void CHkWarrantFilterBar::FillIssuers(const std::vector<std::string>& issuers) {
  CDropDownBox* b = m_Boxes[1].get();
  if (!b) return;
  b->ResetList();
  b->AddItem(ToTradStr("发行商"));
  for (const std::string& s : issuers) b->AddItem(ToTradStr(s.c_str()));
  b->SelectItem(0);
}

void CHkWarrantFilterBar::ResetFilters() {
  for (int i = 0; i < kBoxes; ++i) {
    m_Filters[i] = 0;
    if (m_Boxes[i]) m_Boxes[i]->SelectItem(0);
  }
  m_bAllShown = TRUE;
  if (GetSafeHwnd()) InvalidateRect(&m_rcCaption, FALSE);
}

void CHkWarrantFilterBar::ApplyLook() {
  const COLORREF back = Slot(kSlotBack), axis = Slot(kSlotAxis), text = Slot(kSlotChartText);
  if (m_pTabs && m_pTabs->GetSafeHwnd()) {
    m_pTabs->SetLook(back, back, back, back, axis, text, Slot(kSlotDownCandle), text, 128, 12,
                     "\xB2\xD3\xA9\xFA\xC5\xE9");   // 細明體 in Big5
    m_pTabs->Invalidate();
  }
  CreateHkStripFont(&m_Font);
  for (auto& b : m_Boxes) {
    if (!b || !b->GetSafeHwnd()) continue;
    b->SetFont(&m_Font, FALSE);
    b->SetColors(back, back, text, text, text);
    b->SetListColors(g_DrawToolkit.GetGrayLineColor(), back, text, 0x808080, 18, 30);
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CHkWarrantFilterBar::Apply() {
  if (m_pGrid) m_pGrid->SetFilter(m_nKind, m_Filters);
}

const char* CHkWarrantFilterBar::CaptionText() const { return m_bAllShown ? "简易筛选" : "显示全部"; }

void CHkWarrantFilterBar::UpdateAllShown() {
  BOOL all = TRUE;
  for (int f : m_Filters) all = all && f == 0;
  m_bAllShown = all;
  if (GetSafeHwnd()) InvalidateRect(&m_rcCaption, FALSE);
}

void CHkWarrantFilterBar::SelectKind(int kind) {
  m_nKind = kind ? 1 : 0;
  if (m_pTabs && m_pTabs->GetSafeHwnd()) m_pTabs->SetCurSel(m_nKind);
  FillKindBox();
  Apply();
}

void CHkWarrantFilterBar::OnKindTab(UINT id) { SelectKind(static_cast<int>(id - kCmdWarrants)); }

void CHkWarrantFilterBar::ChooseFilter(int box, int item) {
  if (box < 0 || box >= kBoxes || item < 0) return;
  m_Filters[box] = item;
  if (m_Boxes[box]) m_Boxes[box]->SelectItem(item);
  Apply();
  UpdateAllShown();
}

void CHkWarrantFilterBar::ClickCaption() {
  if (m_bAllShown) return;
  for (int i = 0; i < kBoxes; ++i) {
    m_Filters[i] = 0;
    if (m_Boxes[i]) m_Boxes[i]->SelectItem(0);
  }
  Apply();
  m_bAllShown = TRUE;
  if (GetSafeHwnd()) InvalidateRect(&m_rcCaption, FALSE);
}

LRESULT CHkWarrantFilterBar::OnBoxButton(WPARAM wParam, LPARAM lParam) {
  const int box = static_cast<int>(wParam) - kFirstBox;
  if (box < 0 || box >= kBoxes || lParam != kDropListButton || !m_Boxes[box]) return 0;
  CRect r;
  m_Boxes[box]->GetWindowRect(&r);
  m_Boxes[box]->ShowList(r.left, r.bottom + 1, kBoxDefs[box].listWidth);
  return 1;
}

LRESULT CHkWarrantFilterBar::OnBoxChosen(WPARAM wParam, LPARAM lParam) {
  if (lParam < 0) return 0;
  ChooseFilter(static_cast<int>(wParam) - kFirstBox, static_cast<int>(lParam));
  return 1;
}

void CHkWarrantFilterBar::OnLButtonDown(UINT, CPoint point) {
  if (m_rcCaption.PtInRect(point)) ClickCaption();
}

void CHkWarrantFilterBar::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_pTabs && m_pTabs->GetSafeHwnd()) m_pTabs->MoveWindow(-1, -1, 191, 25);
  for (int i = 0; i < kBoxes; ++i)
    if (m_Boxes[i] && m_Boxes[i]->GetSafeHwnd())
      m_Boxes[i]->MoveWindow(kBoxDefs[i].x, 0, kBoxDefs[i].width, 23);
}

BOOL CHkWarrantFilterBar::OnEraseBkgnd(CDC*) { return TRUE; }

void PaintHkStrip(CWnd* strip, CFont* font, const std::function<void(CDC* mem)>& body) {
  CPaintDC paint(strip);
  CRect rc;
  strip->GetClientRect(&rc);
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(&rc, Slot(kSlotGridBack));
  mem.FillSolidRect(0, rc.bottom - 1, rc.Width(), 1, Slot(kSlotAxis));
  CFont* oldFont = mem.SelectObject(font);
  mem.SetBkMode(TRANSPARENT);
  body(&mem);
  mem.SelectObject(oldFont);
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CHkWarrantFilterBar::OnPaint() {
  PaintHkStrip(this, &m_Font, [this](CDC* mem) {
    mem->SetTextColor(m_bAllShown ? Slot(kSlotChartText) : Slot(kSlotUp));
    const char* caption = ToTradStr(CaptionText());
    mem->TextOut(m_rcCaption.left, m_rcCaption.top, caption, static_cast<int>(std::strlen(caption)));
  });
}

void CHkWarrantFilterBar::OnDestroy() {
  for (auto& b : m_Boxes)
    if (b && b->GetSafeHwnd()) b->DestroyWindow();
  CDialog::OnDestroy();
}
