// CColorPage: the scheme list and its buttons, the colour items, the palette and other-colour
// dialog, the font roles, and the preview drawn off-screen.
#include "app/options/colorpage.h"

#include <cstdio>
#include <cstring>

#include "app/options/colorpreview.h"
#include "app/options/pagecommon.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/menu.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/sys/resource.h"
#include "platform/wnd/windc.h"
#include "toolkit/inputdlg.h"

// Edits colour schemes and fonts on an option page: m_edit is a working copy of one scheme, picked
// colours go into it, and the preview is drawn from it. Selecting a scheme loads the copy;
// recolouring any scheme but 0 moves the selection to scheme 0 while keeping the copy. Leaving
// scheme 0 writes the copy back to g_ColorScheme[0]. Saving and deleting schemes, and choosing
// fonts, change the global settings at once, and m_bChanged records that something was altered.
const ColorItemDef g_ColorItems[kColorItemNum] = {
    {"背景色", 0, 21},
    {"阳线及上涨字", 3, 26},
    {"阴线", 4, -1},
    {"下跌字", 6, 27},
    {"平线", 5, 28},
    {"其它线", 8, -1},
    {"坐标轴,框", 1, -1},
    {"大标题", 7, -1},
    {"坐标文字颜色", 2, -1},
    {"成交量颜色/资料文本颜色", 18, 30},
    {"图形文字", 9, -1},
    {"高亮背景色", 10, -1},
    {"画线工具默认颜色", 11, -1},
    {"指标输出1颜色", 12, -1},
    {"指标输出2颜色", 13, -1},
    {"指标输出3颜色", 14, -1},
    {"指标输出4颜色", 15, -1},
    {"指标输出5颜色", 16, -1},
    {"指标输出6颜色", 17, -1},
    {"行情表框线(与背景相同则隐去)", 22, -1},
    {"行情表选中线", 23, -1},
    {"行情表固定行列文本", 24, -1},
    {"行情表固定行列排序箭头", 25, -1},
    {"行情表品种代码和名称", 29, -1},
    {"行情表其它颜色", 31, -1},
    {"分时图谷峰渐进填充色", 19, -1},
    {"财经资讯文本", 32, -1},
    {"功能树文本", 34, -1},
    {"财经资讯和功能树背景", 33, 35},
};

// The position in this table is the swatch number that SwatchAt returns, so reordering entries
// moves colours to other swatches.
const COLORREF g_PaletteColors[kPaletteNum] = {
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(0, 0, 255),     RGB(255, 255, 0),   RGB(0, 255, 255),   RGB(255, 0, 255),
    RGB(128, 128, 0),   RGB(128, 128, 128), RGB(128, 0, 128),   RGB(0, 128, 128),
    RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(128, 0, 0),     RGB(192, 192, 192),
    RGB(128, 0, 255),   RGB(255, 0, 128),   RGB(0, 128, 255),   RGB(0, 255, 128),
    RGB(128, 255, 0),   RGB(255, 128, 0),   RGB(0, 128, 192),   RGB(0, 192, 128),
    RGB(128, 192, 0)};

namespace {

// Schemes 0 to 5 cannot be deleted; rows from here up can.
constexpr int kFirstSavedScheme = 6;
constexpr int kSchemeNameMax = 20;

CListBox* List(CWnd* page, int id) { return static_cast<CListBox*>(page->GetDlgItem(id)); }

}  // namespace

BEGIN_MESSAGE_MAP(CColorPage, CPropertyPage)
  ON_LBN_SELCHANGE(CColorPage::kSchemeList, OnSchemeChange)
  ON_LBN_SELCHANGE(CColorPage::kItemList, OnItemChange)
  ON_BN_CLICKED(CColorPage::kOtherColor, OnOtherColor)
  ON_BN_CLICKED(CColorPage::kSaveAs, OnSaveAs)
  ON_BN_CLICKED(CColorPage::kDelete, OnDeleteScheme)
  ON_BN_CLICKED(CColorPage::kFontButton, OnFontButton)
  ON_BN_CLICKED(CColorPage::kDefaultFonts, OnDefaultFonts)
  ON_COMMAND_RANGE(CColorPage::kFirstFontCmd, CColorPage::kLastFontCmd, OnFontRole)
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CColorPage::CColorPage() : CPropertyPage(kColorPageId), m_nChosen(g_nCurrentScheme) {
  m_edit = g_ColorScheme[g_nCurrentScheme];
}

BOOL CColorPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FillSchemes();
  CListBox* items = List(this, kItemList);
  // Rows go in with table order, and the selected row later indexes g_ColorItems directly, so the
  // list box must not sort.
  for (const ColorItemDef& d : g_ColorItems) items->AddString(ToTradStr(d.text));
  m_nChosen = g_nCurrentScheme;
  m_edit = g_ColorScheme[m_nChosen];
  m_nShownKind = m_nChosen == 0 ? 0 : 1;
  SetButtonsByKind();
  m_bChanged = FALSE;
  if (CWnd* frame = GetDlgItem(kPreviewFrame)) {
    // The frame control only marks the place: its screen rectangle is converted to page
    // coordinates, adjusted slightly and kept for OnPaint, then the control is hidden so that it
    // does not cover the drawing.
    frame->GetWindowRect(&m_rcPreview);
    ScreenToClient(&m_rcPreview);
    m_rcPreview.left -= 1;
    m_rcPreview.top += 7;
    m_rcPreview.bottom += 2;
    frame->ShowWindow(SW_HIDE);
  }
  if (CWnd* group = GetDlgItem(kPaletteGroup)) {
    group->GetWindowRect(&m_rcPalette);
    ScreenToClient(&m_rcPalette);
  }
  return TRUE;
}

void CColorPage::FillSchemes() {
  CListBox* list = List(this, kSchemeList);
  list->ResetContent();
  for (int i = 0; i < g_nSchemeNum; ++i) list->AddString(ToTradStr(g_strSchemeName[i]));
  list->SetCurSel(m_nChosen);
}

// Scheme 0 enables only saving, schemes 1 to 5 enable neither button, and later ones enable only
// deletion. Call it after every change of m_nChosen.
void CColorPage::SetButtonsByKind() {
  EnableItem(this, kDelete, m_nChosen >= kFirstSavedScheme);
  EnableItem(this, kSaveAs, m_nChosen == 0);
}

void CColorPage::RepaintPreview() {
  if (GetSafeHwnd()) {
    InvalidateRect(&m_rcPreview, FALSE);
    InvalidateRect(&m_rcPalette, FALSE);
  }
}

void CColorPage::OnSchemeChange() {
  const int sel = List(this, kSchemeList)->GetCurSel();
  if (sel < 0) return;
  // Scheme 0's edits must be stored before m_nChosen and m_edit are replaced, or they would be
  // lost. Reselecting row 0 just stores and reloads the same colours.
  if (m_nChosen == 0) g_ColorScheme[0] = m_edit;
  m_nChosen = sel;
  m_nShownKind = sel == 0 ? 0 : 1;
  SetButtonsByKind();
  m_edit = g_ColorScheme[sel];
  RepaintPreview();
}

// With no selection GetCurSel gives -1, which ApplyColor rejects.
void CColorPage::OnItemChange() { m_nItem = List(this, kItemList)->GetCurSel(); }

void CColorPage::SwitchToScheme0() {
  // SetCurSel sends no selection notice, so OnSchemeChange does not run and m_edit is not reloaded
  // from scheme 0.
  List(this, kSchemeList)->SetCurSel(0);
  m_nChosen = 0;
  m_nShownKind = 0;
  SetButtonsByKind();
}

void CColorPage::ApplyColor(COLORREF color) {
  if (m_nItem < 0 || m_nItem >= kColorItemNum) return;
  // For example, with scheme 3 shown, recolouring item 4 selects scheme 0, whose working colours
  // are now those of scheme 3 with slots 5 and 28 changed. Scheme 3 itself stays as it was.
  if (m_nShownKind != 0) SwitchToScheme0();   // the buffer keeps the colours being edited
  const ColorItemDef& d = g_ColorItems[m_nItem];
  m_edit.color[d.slot1] = color;
  if (d.slot2 >= 0) m_edit.color[d.slot2] = color;
  m_bChanged = TRUE;
  RepaintPreview();
}

int CColorPage::SwatchAt(CPoint pt) const {
  for (int n = 0; n < kPaletteNum; ++n) {
    const CRect r = PaletteSwatchRect(m_rcPalette, n);
    if (PtInRect(&r, pt)) return n;
  }
  return -1;
}

void CColorPage::OnLButtonDown(UINT flags, CPoint pt) {
  const int n = SwatchAt(pt);
  if (n >= 0) {
    m_nClicked = n;
    // The clicked swatch is redrawn here because ApplyColor returns without repainting when no
    // item is picked.
    InvalidateRect(&m_rcPalette, FALSE);
    ApplyColor(g_PaletteColors[n]);
  }
  CPropertyPage::OnLButtonDown(flags, pt);
}

void CColorPage::OnOtherColor() {
  CColorDialog dlg(RGB(0, 0, 0), CC_FULLOPEN, this);
  if (dlg.DoModal() == IDOK) ApplyColor(dlg.GetColor());
}

void CColorPage::OnSaveAs() {
  if (g_nSchemeNum >= kMaxSchemeNum) {
    PageBox(this, "配色方案太多，不能再添加!", MB_OK | MB_ICONWARNING);
    return;
  }
  CInputDlg dlg(this);
  dlg.m_strCaption = "保存方案";
  dlg.m_strPrompt = "将此配色方案另存为:";
  if (dlg.DoModal() != IDOK) return;
  char name[256];
  std::snprintf(name, sizeof name, "%s", (LPCSTR)dlg.m_strText);
  TrimInPlace(name);
  if (!name[0]) return;
  CutGb(name, kSchemeNameMax);
  int found = -1;
  // The loop runs to the end even after a match, since it also trims the stored names in place;
  // the first match is kept.
  for (int i = 0; i < g_nSchemeNum; ++i) {
    g_strSchemeName[i].Trim();
    if (found < 0 && std::strcmp(g_strSchemeName[i], name) == 0) found = i;
  }
  if (found >= 0) {
    g_ColorScheme[found] = m_edit;
  } else {
    g_strSchemeName[g_nSchemeNum] = name;
    g_ColorScheme[g_nSchemeNum] = m_edit;
    ++g_nSchemeNum;
    // The refilled list selects m_nChosen again, so the new scheme is added but not selected.
    FillSchemes();
  }
  m_bChanged = TRUE;
}

void CColorPage::OnDeleteScheme() {
  if (m_nChosen == g_nCurrentScheme) {
    PageBox(this, "不能删除当前正在使用的方案!", MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_nChosen < kFirstSavedScheme || m_nChosen >= g_nSchemeNum) return;
  if (PageBox(this, "您确定删除此方案吗?", MB_OKCANCEL) != IDOK) return;
  const int del = m_nChosen;
  // Later schemes move down to close the gap: with 9 schemes, deleting 7 copies 8 into 7, empties
  // name 8 and leaves a count of 8.
  for (int i = del; i + 1 < g_nSchemeNum; ++i) {
    g_strSchemeName[i] = g_strSchemeName[i + 1];
    g_ColorScheme[i] = g_ColorScheme[i + 1];
  }
  g_strSchemeName[g_nSchemeNum - 1].Empty();
  // The current scheme's index follows its shifted entry: if 8 is in use and 6 is deleted, it
  // becomes 7.
  if (g_nCurrentScheme > del) --g_nCurrentScheme;
  --g_nSchemeNum;
  // Since del is at least 6, the row before it always exists. FillSchemes below needs both this
  // and the reduced count.
  m_nChosen = del - 1;
  m_nShownKind = m_nChosen == 0 ? 0 : 1;
  m_edit = g_ColorScheme[m_nChosen];
  FillSchemes();
  SetButtonsByKind();
  m_bChanged = TRUE;
  RepaintPreview();
}

void CColorPage::OnFontButton() {
  CMenu menu;
  if (!menu.LoadMenu(kFontMenu)) return;
  CMenu* sub = menu.GetSubMenu(0);
  if (!sub) return;
  CRect r;
  GetDlgItem(kFontButton)->GetWindowRect(&r);
  // The page owns the menu, so a chosen entry arrives as a command in the font range and reaches
  // OnFontRole.
  sub->TrackPopupMenu(TPM_LEFTALIGN, r.left, r.bottom, this);
}

void CColorPage::OnFontRole(UINT id) {
  // Command 1634 gives index 0 and 1642 gives index 8.
  const int k = static_cast<int>(id) - kFirstFontCmd;   // role k + 1 at index k
  if (k < 0 || k >= kFontNum) return;
  LOGFONTA lf{};
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", UserSettings.FONTNAME[k]);
  lf.lfHeight = UserSettings.FONTSIZE[k];
  lf.lfWeight = UserSettings.FontWeigth[k];
  CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  if (dlg.DoModal() != IDOK) return;
  std::strncpy(UserSettings.FONTNAME[k], dlg.m_lf.lfFaceName, sizeof UserSettings.FONTNAME[k] - 1);
  // strncpy adds no terminator when the name fills the buffer, so the last byte is set explicitly.
  UserSettings.FONTNAME[k][sizeof UserSettings.FONTNAME[k] - 1] = 0;
  // A zero height or weight from the dialog leaves the stored value unchanged.
  if (dlg.m_lf.lfHeight) UserSettings.FONTSIZE[k] = dlg.m_lf.lfHeight;
  if (dlg.m_lf.lfWeight) UserSettings.FontWeigth[k] = dlg.m_lf.lfWeight;
  m_bChanged = TRUE;
}

void CColorPage::OnDefaultFonts() {
  if (PageBox(this, "您确定将所有字体都恢复到系统缺省设置吗?",
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  RestoreDefaultFonts();
  m_bChanged = TRUE;
  RepaintPreview();
}

void CColorPage::OnPaint() {
  // The paint DC is created before the early return because it validates the update region;
  // otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (m_rcPreview.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, m_rcPreview.Width(), m_rcPreview.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  const CRect local(0, 0, m_rcPreview.Width(), m_rcPreview.Height());
  // Drawing m_edit in memory and copying it in one step avoids flicker, which is also why
  // RepaintPreview invalidates without erasing.
  DrawSchemePreview(&mem, local, m_edit);
  dc.BitBlt(m_rcPreview.left, m_rcPreview.top, local.Width(), local.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before bmp is destroyed, since GDI does not delete a selected
  // bitmap.
  mem.SelectObject(old);
  DrawPalette(&dc, m_rcPalette, m_nClicked);
}
