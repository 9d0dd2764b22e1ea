// The line dialogs 469 and 880.
#include "drawing/selflinedlgs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/gdi/dc.h"
#include "platform/sys/cstring.h"
#include "platform/wnd/cmdtarget.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"

// Fills and reads back two dialogs that edit a drawn line's text, colour, style and prices, and
// keeps the last choices in UserSettings for later lines. The text dialog leaves its answer in its
// members and the font size setting, and ApplySelfLineText then moves it into the record. The
// properties dialog works on its own copy: SetLine must come before it opens, FillFields shows the
// copy, OnOK writes it and GetLine hands it out. Text goes to the controls through ToTradStr and
// comes back through ItemText, so the records stay in GB.
int g_nSelfLineAutoAdjust = 0;

namespace {

// Blank text returns early, because the length below needs a last character to exist. For "  ab "
// b is 2, the last hit is 3, and substr(2, 2) gives "ab".
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A dialog item's text, as typed, back in GB.
std::string ItemText(const CWnd* dlg, int id) {
  CString t;
  dlg->GetDlgItemText(id, t);
  return t.IsEmpty() ? std::string() : std::string(ToSimpStr(t));
}

// The limits are tested on the long, before the cast, so a huge number ends at 50 instead of
// wrapping. Text without a leading number parses as 0 and becomes 1; "12px" gives 12.
int ClampSize(const std::string& typed) {
  const long v = std::strtol(typed.c_str(), nullptr, 10);
  return v > 50 ? 50 : v < 1 ? 1 : (int)v;
}

void SetupSpin(CWnd* dlg, int spin, int edit, int pos) {
  if (auto* s = static_cast<CSpinButtonCtrl*>(dlg->GetDlgItem(spin))) {
    s->SetBuddy(dlg->GetDlgItem(edit));
    s->SetBase(10);
    // The same 1 to 50 that ClampSize enforces on typed text; change both together.
    s->SetRange(1, 50);
    s->SetPos(pos);
  }
  // Outside the test, so the edit shows the size even when the spin control is missing.
  dlg->SetDlgItemInt(edit, pos);
}

// These two keep their colour, style flag and adjustment in TextColor, TextStyleSet and
// TextAutoAdjust, the other tools in Color, StyleSet and AutoAdjust, so the code below has to
// branch on this.
bool IsTextTool(int tool) { return tool == kToolText || tool == kToolFixedText; }

// The owner-drawn colour button: a frame (sunken while pressed), the colour inside, the button's
// label over it in black or white, whichever stands out; grey and without the colour when
// disabled.
void DrawColorButton(const DRAWITEMSTRUCT* item, COLORREF color) {
  CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
  if (!dc) return;
  const CRect r(item->rcItem);
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  // Draw3dRect takes the top-left colour first, so swapping the two turns the raised frame into a
  // sunken one.
  dc->Draw3dRect(&r, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                 GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  CRect inner = r;
  inner.DeflateRect(3, 3);
  // The label is drawn into the same rectangle, so colour and label move together by a pixel.
  if (pressed) inner.OffsetRect(1, 1);
  if (!disabled) dc->FillSolidRect(&inner, color);
  char label[64] = {};
  if (CWnd* w = CWnd::FromHandle(item->hwndItem)) w->GetWindowText(label, sizeof label);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(disabled ? GetSysColor(COLOR_GRAYTEXT)
                            : IsDarkColor(color) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc->DrawText(label, -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (item->itemState & ODS_FOCUS) {
    CRect focus = r;
    focus.DeflateRect(2, 2);
    dc->DrawFocusRect(&focus);
  }
}

}  // namespace

int UpdateDrawingCommand(CCmdUI* ui, int currentTool) {
  if (!ui || ui->m_nID < 4105 || ui->m_nID > 4199) return 0;
  // Without a store this is 0, which leaves the drawing commands disabled.
  const int shown = g_pSelfLineMgr && g_pSelfLineMgr->GetShowAll();
  if (ui->m_nID == kLineCmdShowAll) {
    ui->Enable(g_pSelfLineMgr != nullptr);
    ui->SetCheck(!shown);
    return 1;
  }
  ui->Enable(shown);
  ui->SetCheck(shown && (int)ui->m_nID == currentTool);
  return 1;
}

// ---- 469.

BEGIN_MESSAGE_MAP(CSelfLineTextDlg, CDialog)
  ON_BN_CLICKED(CSelfLineTextDlg::kColorId, OnColor)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSelfLineTextDlg::CSelfLineTextDlg(CWnd* parent)
    : CDialog(kSelfLineTextDlgId, parent), m_Color((COLORREF)UserSettings.LineColor) {}

BOOL CSelfLineTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // m_bFixed has to be set before the dialog opens, as the title is chosen here.
  SetWindowText(ToTradStr(m_bFixed ? "添加定点文字" : "添加文字"));
  if (auto* e = static_cast<CEdit*>(GetDlgItem(kTextId))) e->SetLimitText(180);
  SetupSpin(this, kSpinId, kSizeId, std::clamp(UserSettings.TxtFontSize, 1, 50));
  return TRUE;
}

void CSelfLineTextDlg::OnColor() {
  CColorDialog dlg(m_Color, CC_FULLOPEN, this);
  if (dlg.DoModal() != IDOK) return;
  m_Color = dlg.GetColor();
  // Remembered at once, so cancelling the text dialog afterwards does not take it back.
  UserSettings.LineColor = (int)m_Color;
  if (CWnd* b = GetDlgItem(kColorId)) b->Invalidate();
}

void CSelfLineTextDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id == kColorId) DrawColorButton(item, m_Color);
}

void CSelfLineTextDlg::OnOK() {
  // ApplySelfLineText takes the size from this setting, not from the dialog. An empty text still
  // closes with IDOK; it is ApplySelfLineText that turns it down.
  UserSettings.TxtFontSize = ClampSize(ItemText(this, kSizeId));
  m_strText = Trim(ItemText(this, kTextId));
  EndDialog(IDOK);
}

BOOL ApplySelfLineText(const CSelfLineTextDlg& dlg, SELFLINE* line) {
  if (dlg.m_strText.empty()) return FALSE;
  SetSelfLineText(line, dlg.m_strText.c_str());
  line->FontSize = std::clamp(UserSettings.TxtFontSize, 1, 50);
  // Marks the colour as the note's own; with 0 here DrawTextNote would overwrite TextColor with
  // scheme colour 5.
  line->TextStyleSet = 1;
  line->TextColor = dlg.m_Color;
  return TRUE;
}

// ---- 880.

const char* SelfLineTypeName(int tool, int* points) {
  // The point count decides how many value fields the properties dialog fills, enables and stores.
  // It must not exceed 9, the size of m_Chart and m_Raw: 4150 uses all nine, 4133 none. The
  // horizontal ray and segment (4141, 4142) count 1 because their two ends share a price.
  static const struct {
    int tool;
    const char* name;
    int points;
  } kNames[] = {
      {4106, "线段", 2},      {4107, "直线", 2},       {4108, "黄金分割", 2},   {4109, "百分比线", 2},
      {4110, "波段线", 2},    {4111, "线性回归带", 2}, {4112, "延长回归带", 2}, {4113, "线性回归", 2},
      {4114, "周期线", 2},    {4115, "费波拉契线", 2}, {4116, "阻速线", 2},     {4117, "江恩角度线", 2},
      {4118, "文字注释", 1},  {4119, "矩形", 2},       {4120, "圆弧线", 2},     {4121, "江恩时间线", 2},
      {4122, "涨标记", 1},    {4123, "跌标记", 1},     {4124, "价格通道线", 3}, {4125, "平行直线", 3},
      {4126, "对称角度线", 2}, {4127, "黄金价位线", 2}, {4128, "黄金目标线", 3}, {4129, "箭头", 2},
      {4130, "射线", 2},      {4131, "圆", 2},         {4132, "外接圆", 3},     {4133, "定点文字", 0},
      {4134, "水平直线", 1},  {4135, "垂直线", 1},     {4136, "平行射线", 3},   {4138, "标价线", 1},
      {4139, "预警线", 2},    {4140, "三角形", 3},     {4141, "水平射线", 1},   {4142, "水平线段", 1},
      {4143, "黄金周期线", 2}, {4144, "自由费氏线", 3}, {4145, "平方线", 2},     {4146, "M头W底", 5},
      {4147, "头肩型", 7},    {4148, "五浪线", 6},     {4149, "三浪线", 4},     {4150, "八浪线", 9}};
  for (const auto& n : kNames)
    if (n.tool == tool) {
      if (points) *points = n.points;
      return n.name;
    }
  if (points) *points = 0;
  return "无法识别";
}

BEGIN_MESSAGE_MAP(CSelfLinePropDlg, CDialog)
  ON_BN_CLICKED(CSelfLinePropDlg::kColorId, OnColor)
  ON_BN_CLICKED(CSelfLinePropDlg::kDefaultId, OnUseDefault)
  ON_BN_CLICKED(CSelfLinePropDlg::kAdjustId, OnAutoAdjust)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSelfLinePropDlg::CSelfLinePropDlg(CWnd* parent)
    : CDialog(kSelfLinePropDlgId, parent),
      m_bUseDefault(UserSettings.DefaultLine ? 1 : 0),
      m_Color((COLORREF)UserSettings.LineColor),
      m_nPenStyle(UserSettings.LineStyle),
      m_nWidth(UserSettings.LineWidth) {}

// Meant for a freshly built dialog: a line without a style of its own keeps the colour, pen and
// width the constructor took from UserSettings, and on a reused dialog those could be the previous
// line's.
void CSelfLinePropDlg::SetLine(const SELFLINE& line, const BarRecord* chart, const BarRecord* raw) {
  m_Line = line;
  SelfLineTypeName(line.ToolId, &m_nPoints);
  m_bBars = chart && raw;
  // Nine bars are copied whatever the tool, so both arrays must hold nine. If either pointer is
  // null, m_bBars is false and prices are not converted.
  for (int i = 0; i < 9; ++i) {
    m_Chart[i] = m_bBars ? chart[std::min(i, 8)] : BarRecord{};
    m_Raw[i] = m_bBars ? raw[std::min(i, 8)] : BarRecord{};
  }
  if (IsTextTool(line.ToolId)) {
    m_bUseDefault = line.TextStyleSet == 1 ? 0 : 1;
    m_Color = line.TextStyleSet == 1 ? line.TextColor : g_DrawToolkit.GetSchemeColor(5);
    m_nPenStyle = m_nWidth = 0;
  } else if (line.ToolId >= 4106 && line.ToolId <= 4150 && line.ToolId != kToolMeasure && line.StyleSet == 1) {
    m_bUseDefault = 0;
    m_Color = line.Color;
    m_nPenStyle = line.PenStyle;
    m_nWidth = line.Width;
  }
}

// When the line follows the adjustment, the ratio of the point's two closes turns the stored price
// into the chart's scale: with a chart close of 10 and a raw close of 20, a stored 18 is shown as
// 9.
double CSelfLinePropDlg::ShownValue(int i) const {
  double v = SelfLinePointPrice(m_Line, i);
  const BYTE adjust = IsTextTool(m_Line.ToolId) ? m_Line.TextAutoAdjust : m_Line.AutoAdjust;
  // A close near 0 would give a division by zero or a price of 0, so the stored value is then
  // shown as it is.
  if (adjust && m_bBars && std::fabs(m_Chart[i].fClose) > 0.0001 && std::fabs(m_Raw[i].fClose) > 0.0001)
    v = v * m_Chart[i].fClose / m_Raw[i].fClose;
  return v;
}

// The inverse of ShownValue under the same conditions: 9 typed with closes of 10 and 20 is stored
// as 9 * 20 / 10 = 18. The two formulas have to change together.
double CSelfLinePropDlg::StoredValue(int i, double typed) const {
  const BYTE adjust = IsTextTool(m_Line.ToolId) ? m_Line.TextAutoAdjust : m_Line.AutoAdjust;
  if (adjust && m_bBars && std::fabs(m_Chart[i].fClose) > 0.0001 && std::fabs(m_Raw[i].fClose) > 0.0001)
    return typed * m_Raw[i].fClose / m_Chart[i].fClose;
  return typed;
}

BOOL CSelfLinePropDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must come first: EnableControls reads the default check box that FillFields sets.
  FillFields();
  EnableControls();
  SetWindowText(ToTradStr(m_bBars ? "画线属性(纵坐标数值为分析图定位值)" : "画线属性(纵坐标数值为未复权值)"));
  return TRUE;
}

void CSelfLinePropDlg::FillFields() {
  SetDlgItemText(kTypeId, ToTradStr(SelfLineTypeName(m_Line.ToolId, &m_nPoints)));
  char buf[64];
  if (m_Line.Market == 2) std::snprintf(buf, sizeof buf, "无法识别");
  else std::snprintf(buf, sizeof buf, "%s%s", m_Line.Market == 0 ? "SZ" : m_Line.Market == 1 ? "SH" : "DS", m_Line.Code);
  SetDlgItemText(kStockId, ToTradStr(buf));
  if (strcasecmp(m_Line.WindowName, "STANDK") == 0) std::snprintf(buf, sizeof buf, "STANDK(K线)");
  else if (strcasecmp(m_Line.WindowName, "ZST_PX") == 0) std::snprintf(buf, sizeof buf, "ZST_PX(分时价线)");
  else std::snprintf(buf, sizeof buf, "%s", m_Line.WindowName);
  SetDlgItemText(kWindowId, ToTradStr(buf));
  SetDlgItemText(kPeriodId, ToTradStr(m_Line.Period == kPeriodIntraday ? "分时走势" : GetPeriodNameDef(m_Line.Period, "无法识别")));
  if (IsTextTool(m_Line.ToolId)) {
    // One byte larger than the field and zeroed, so the text is terminated even when the record's
    // bytes are full.
    char text[sizeof m_Line.Text + 1] = {};
    std::memcpy(text, m_Line.Text, kSelfLineTextMax);
    SetDlgItemText(kTextId, ToTradStr(text));
    SetupSpin(this, kSpinId, kSizeId, std::clamp<int>(int(m_Line.FontSize), 1, 50));
  }
  // Both ends of these have a time of their own although they share one price field.
  const int shownTimes = m_Line.ToolId == kToolHRay || m_Line.ToolId == kToolHSegment ? 2 : m_nPoints;
  for (int i = 0; i < 9; ++i) {
    // Emptied first, so that fields past the tool's points are cleared.
    buf[0] = 0;
    if (i < m_nPoints) std::snprintf(buf, sizeof buf, m_Line.Decimals < 3 ? "%.2f" : "%.3f", ShownValue(i));
    SetDlgItemText(kValue0Id + i, buf);
    buf[0] = 0;
    if (i < shownTimes) {
      // A minute time is packed: the low 11 bits print as four digits and the high word counts
      // minutes of the day, so 570 there reads 09:30. The cast to DWORD keeps a sign bit from
      // being shifted down. A period of no known kind leaves the field empty.
      const LONG t = SelfLinePointTime(m_Line, i);
      if (m_Line.Period == kPeriodIntraday || IsDayPeriod(m_Line.Period)) std::snprintf(buf, sizeof buf, "%d", (int)t);
      else if (IsMinutePeriod(m_Line.Period))
        std::snprintf(buf, sizeof buf, "%04d/%02d:%02d", (int)(t & 0x7FF), (int)(((DWORD)t >> 16) / 60),
                      (int)(((DWORD)t >> 16) % 60));
    }
    SetDlgItemText(kTime0Id + i, buf);
  }
  auto fill = [&](int id, std::initializer_list<const char*> items, int sel) {
    auto* c = static_cast<CComboBox*>(GetDlgItem(id));
    if (!c) return;
    c->ResetContent();
    int k = 0;
    // The position in the list is the value itself, as OnOK stores GetCurSel into PenStyle, Width
    // and the extend modes. The entries must keep their order.
    for (const char* s : items) c->SetItemData(c->AddString(ToTradStr(s)), k++);
    c->SetCurSel(sel);
  };
  fill(kStyleId, {"LineType0", "LineType1", "LineType2", "LineType3", "LineType4"}, std::clamp(m_nPenStyle, 0, 4));
  fill(kWidthId, {"LineWidth0", "LineWidth1", "LineWidth2", "LineWidth3", "LineWidth4", "LineWidth5",
                  "LineWidth6", "LineWidth7", "LineWidth8", "LineWidth9"},
       std::clamp(m_nWidth, 0, 9));
  fill(kHExtendId, {"双向", "向左", "向右", "不延长"}, std::min<int>(m_Line.HExtendMode, 3));
  fill(kVExtendId, {"双向", "向上", "向下", "不延长"}, std::min<int>(m_Line.VExtendMode, 3));
  const int t = m_Line.ToolId;
  // Which tools can be extended does not depend on the check boxes, so it is set here and
  // EnableControls leaves these two lists alone.
  if (CWnd* w = GetDlgItem(kHExtendId)) w->EnableWindow(t == 4108 || t == 4109 || t == 4110 || t == 4127 || t == 4128);
  if (CWnd* w = GetDlgItem(kVExtendId))
    w->EnableWindow(t == 4114 || t == 4115 || t == 4121 || t == 4143 || t == 4144 || t == 4145);
  CheckDlgButton(kDefaultId, m_bUseDefault ? BST_CHECKED : BST_UNCHECKED);
}

void CSelfLinePropDlg::EnableControls() {
  // Read back from the control, since a click on the check box comes here directly through
  // OnUseDefault.
  m_bUseDefault = IsDlgButtonChecked(kDefaultId) == BST_CHECKED;
  auto enable = [&](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  // The first value of tool 4127 is shown but cannot be typed over.
  for (int i = 0; i < 9; ++i) enable(kValue0Id + i, i < m_nPoints && !(m_Line.ToolId == 4127 && i == 0));
  const bool text = IsTextTool(m_Line.ToolId);
  enable(kColorId, !m_bUseDefault);
  enable(kStyleId, !text && !m_bUseDefault);
  enable(kWidthId, !text && !m_bUseDefault);
  enable(kTextId, text);
  enable(kSizeId, text);
  enable(kSpinId, text);
  CheckDlgButton(kAdjustId, (text ? m_Line.TextAutoAdjust : m_Line.AutoAdjust) ? BST_CHECKED : BST_UNCHECKED);
}

void CSelfLinePropDlg::OnColor() {
  CColorDialog dlg(m_Color, CC_FULLOPEN, this);
  if (dlg.DoModal() != IDOK) return;
  m_Color = dlg.GetColor();
  UserSettings.LineColor = (int)m_Color;
  if (CWnd* b = GetDlgItem(kColorId)) b->Invalidate();
}

void CSelfLinePropDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id == kColorId) DrawColorButton(item, m_Color);
}

// Takes effect with the click, even if the dialog is then cancelled; the edited line gets its own
// flag in OnOK.
void CSelfLinePropDlg::OnAutoAdjust() { g_nSelfLineAutoAdjust = IsDlgButtonChecked(kAdjustId) == BST_CHECKED; }

void CSelfLinePropDlg::OnOK() {
  // Scheme colour 0 is the background. Returning without EndDialog keeps the dialog open with its
  // entries, as the empty text does below.
  if (m_Color == g_DrawToolkit.GetSchemeColor(0)) {
    AppMessageBox(GetSafeHwnd(), "您设置的颜色与背景色一样,这不对吧?", MB_ICONINFORMATION);
    return;
  }
  m_bUseDefault = IsDlgButtonChecked(kDefaultId) == BST_CHECKED;
  const bool adjust = IsDlgButtonChecked(kAdjustId) == BST_CHECKED;
  const int tool = m_Line.ToolId;
  if (tool == kToolMeasure) return;
  if (IsTextTool(tool)) {
    const std::string text = Trim(ItemText(this, kTextId));
    // Tested before the first write to m_Line, so a refusal leaves the copy as it was.
    if (text.empty()) {
      AppMessageBox(GetSafeHwnd(), "不想显示文本就直接删掉吧...", MB_ICONINFORMATION);
      return;
    }
    m_Line.TextStyleSet = m_bUseDefault ? 0 : 1;
    m_Line.TextColor = m_Color;
    m_Line.TextAutoAdjust = adjust ? 1 : 0;
    m_Line.FontSize = UserSettings.TxtFontSize = ClampSize(ItemText(this, kSizeId));
    SetSelfLineText(&m_Line, text.c_str());
  } else {
    auto sel = [&](int id) {
      auto* c = static_cast<CComboBox*>(GetDlgItem(id));
      // GetCurSel gives -1 without a selection; that and a missing list both become 0.
      return c ? std::max(0, c->GetCurSel()) : 0;
    };
    m_Line.StyleSet = m_bUseDefault ? 0 : 1;
    m_Line.AutoAdjust = adjust ? 1 : 0;
    m_Line.Color = m_Color;
    const int style = sel(kStyleId);
    m_Line.PenStyle = style >= 1 && style <= 4 ? style : 0;
    m_Line.Width = sel(kWidthId);
    m_Line.HExtendMode = (BYTE)sel(kHExtendId);
    m_Line.VExtendMode = (BYTE)sel(kVExtendId);
    // The constructor starts from the default flag, style, width and colour, so the next line
    // without a style of its own opens with this choice.
    UserSettings.DefaultLine = m_bUseDefault;
    UserSettings.LineStyle = m_Line.PenStyle;
    UserSettings.LineWidth = m_Line.Width;
    UserSettings.LineColor = (int)m_Color;
    UserSettings.HEXTEND = m_Line.HExtendMode;
    UserSettings.VEXTEND = m_Line.VExtendMode;
  }
  const int stored = tool == kToolFixedText ? 0 : m_nPoints;
  for (int i = 0; i < stored; ++i) {
    // The time goes back unchanged, as the dialog edits the values alone. atof gives 0 for a blank
    // field.
    const double typed = std::atof(ItemText(this, kValue0Id + i).c_str());
    SetSelfLinePointValue(&m_Line, i, SelfLinePointTime(m_Line, i), (float)StoredValue(i, typed));
  }
  EndDialog(IDOK);
}
