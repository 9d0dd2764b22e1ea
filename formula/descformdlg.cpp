// CDescFormDlg and CIndexHelpDlg: the parameter form's boxes over its painted text, the values
// written into the engine's cells of the form's period, and the usage text dialog.
#include "formula/descformdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"
#include "formula/selectindexdlg.h"
#include "platform/ctl/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/windc.h"
#include "platform/sys/cstring.h"

namespace {

const UINT kEditIds[kDescFormParams] = {1397, 1398, 1399, 1400, 1401, 1402, 1407, 1430,
                                        1431, 1432, 1433, 1434, 1435, 1436, 1437, 1438};
const UINT kSpinIds[kDescFormParams] = {1270, 1271, 1272, 1273, 1274, 1275, 1490, 1491,
                                        1492, 1493, 1494, 1495, 1496, 1497, 1498, 1499};
constexpr UINT kEnChange = 0x0300;
constexpr UINT kVkEscape = 0x1B, kVkF1 = 0x70, kVkF12 = 0x7B, kWmKeyDown = 0x0100;

int EditIndex(UINT id) {
  for (int k = 0; k < kDescFormParams; ++k)
    if (kEditIds[k] == id) return k;
  return -1;
}
int SpinIndex(UINT id) {
  for (int k = 0; k < kDescFormParams; ++k)
    if (kSpinIds[k] == id) return k;
  return -1;
}

}  // namespace

// The scroll offset is program-wide: every form opens where the last one was scrolled to, until
// SetIndex returns it to the top.
int CDescFormDlg::s_nScroll = 0;

BEGIN_MESSAGE_MAP(CDescFormDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_VSCROLL()
  ON_MESSAGE(kMsgRestoreParams, OnRestoreParams)
END_MESSAGE_MAP()

CDescFormDlg::CDescFormDlg() : CDialog(static_cast<UINT>(IDD), nullptr) {}

BOOL CDescFormDlg::CreateIn(CWnd* host, const RECT& rect, CWnd* notify) {
  if (!Create(static_cast<UINT>(IDD), host)) return FALSE;
  m_pNotify = notify;
  MoveWindow(&rect);
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDescFormDlg::CreateOver(CWnd* host, UINT placeholderId, CWnd* notify) {
  if (!host) return FALSE;
  CRect r;
  if (CWnd* frame = host->GetDlgItem(placeholderId)) {
    frame->GetWindowRect(&r);
    host->ScreenToClient(&r);
  }
  r.DeflateRect(2, 2);
  if (!CreateIn(host, r, notify)) return FALSE;
  SetDlgCtrlID(0x5800);
  return TRUE;
}

BOOL CDescFormDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                        ToTradStr("細明體"))) {
    for (UINT id : kEditIds)
      if (CWnd* e = GetDlgItem(id)) e->SetFont(&m_font);
  }
  HideParams();
  return TRUE;
}

CFont* CDescFormDlg::TextFont() { return m_font.GetSafeHandle() ? &m_font : GetFont(); }

void CDescFormDlg::Measure() {
  if (m_measured) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(TextFont());
  const CSize x = dc.GetTextExtent("X", 1);
  dc.SelectObject(old);
  if (x.cx > 0) m_charW = x.cx;
  if (x.cy > 0) m_charH = x.cy;
  if (CWnd* e = GetDlgItem(kEditIds[0])) {
    CRect r;
    e->GetWindowRect(&r);
    m_editW = r.Width() + 10;
  }
  m_measured = true;
}

void CDescFormDlg::HideParams() {
  for (int k = 0; k < kDescFormParams; ++k) {
    if (CWnd* e = GetDlgItem(kEditIds[k])) e->ShowWindow(SW_HIDE);
    if (CWnd* s = GetDlgItem(kSpinIds[k])) s->ShowWindow(SW_HIDE);
  }
}

void CDescFormDlg::SetIndex(int kind, int number, int period, BOOL reset, BOOL useGiven,
                            const float* given) {
  HideParams();
  m_info = nullptr;
  m_layout = DescFormLayout{};
  if (!reset && g_pCalcInterface)
    m_info = g_pCalcInterface->GetIndexInfo(static_cast<BYTE>(kind), number);
  m_nPeriod = period;
  s_nScroll = 0;
  if (m_info) {
    for (int k = 0; k < m_info->nParamNum && k < kDescFormParams; ++k) {
      const INDEXPARAM& p = m_info->aParam[k];
      float v = VandelGetParamValue(m_info, k, period);
      if (useGiven && given)
        v = (given[k] >= p.fMin && given[k] <= p.fMax) ? given[k] : p.fDefault;
      m_current[k] = m_saved[k] = v;
    }
    Measure();
    Place();
  }
  if (GetSafeHwnd()) Invalidate();
}

void CDescFormDlg::Place() {
  CRect client;
  GetClientRect(&client);
  const int width = (client.Width() - GetSystemMetrics(SM_CXVSCROLL)) / (m_charW > 0 ? m_charW : 1);
  m_layout = LayoutDescForm(DescFormText(m_info, m_nPeriod), width, m_editW / m_charW + 1);
  m_updating = true;
  for (int k = 0; k < m_layout.paramCount && k < m_info->nParamNum; ++k) {
    CWnd* e = GetDlgItem(kEditIds[k]);
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpinIds[k]));
    if (!e) continue;
    const int x = m_layout.column[k] * m_charW + 2;
    const int y = m_layout.row[k] * (m_charH + 8) + 6 - s_nScroll;
    e->MoveWindow(x, y, m_editW - 10, m_charH + 4);
    e->SetWindowText(SmartFloatToStr(m_current[k], 2));
    e->ShowWindow(SW_SHOW);
    if (spin) {
      spin->MoveWindow(x + m_editW - 10, y, 10, m_charH + 4);
      spin->ShowWindow(SW_SHOW);
    }
  }
  m_updating = false;
  const int size = (static_cast<int>(m_layout.rows.size()) + 1) * (m_charH + 8);
  m_nScrollRange = size > client.Height() ? size - client.Height() : 0;
  SetScrollRange(SB_VERT, 0, m_nScrollRange, FALSE);
  SetScrollPos(SB_VERT, s_nScroll > m_nScrollRange ? m_nScrollRange : s_nScroll, TRUE);
}

void CDescFormDlg::ScrollTo(int pos) {
  if (pos > m_nScrollRange) pos = m_nScrollRange;
  if (pos < 0) pos = 0;
  if (pos == s_nScroll) return;
  s_nScroll = pos;
  if (m_info) Place();
  Invalidate();
}

void CDescFormDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int line = m_nScrollRange / 100 > 1 ? m_nScrollRange / 100 : 1;
  const int page = m_nScrollRange / 10 > 1 ? m_nScrollRange / 10 : 1;
  switch (code) {
    case SB_LINEUP: ScrollTo(s_nScroll - line); break;
    case SB_LINEDOWN: ScrollTo(s_nScroll + line); break;
    case SB_PAGEUP: ScrollTo(s_nScroll - page); break;
    case SB_PAGEDOWN: ScrollTo(s_nScroll + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(pos)); break;
    case SB_TOP: ScrollTo(0); break;
    default: break;
  }
}

void CDescFormDlg::StoreValue(int k, float v, bool rewrite) {
  if (!m_info || k < 0 || k >= m_info->nParamNum) return;
  const INDEXPARAM& p = m_info->aParam[k];
  v = ClampParam(v, p.fMin, p.fMax);
  VandelSetParamValue(m_info, k, m_nPeriod, v);
  m_current[k] = v;
  if (rewrite) {
    m_updating = true;
    SetDlgItemText(kEditIds[k], SmartFloatToStr(v, 2));
    m_updating = false;
  }
  Notify();
}

void CDescFormDlg::Notify() {
  if (m_pNotify && m_pNotify->GetSafeHwnd()) m_pNotify->SendMessage(kMsgParamsChanged, 0, 0);
}

void CDescFormDlg::GetParamValues(float* out) {
  for (int k = 0; m_info && k < m_info->nParamNum && k < kDescFormParams; ++k) {
    CString text;
    GetDlgItemText(kEditIds[k], text);
    StoreValue(k, static_cast<float>(std::atof(text)), true);
  }
  std::memcpy(out, m_current, sizeof m_current);
}

BOOL CDescFormDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int k = EditIndex(LOWORD(wParam));
  if (k >= 0 && HIWORD(wParam) == kEnChange && !m_updating && m_info && k < m_info->nParamNum) {
    CString text;
    GetDlgItemText(kEditIds[k], text);
    const float v = static_cast<float>(std::atof(text));
    const float engine = VandelGetParamValue(m_info, k, m_nPeriod);
    if (v - engine >= 0.0001f || engine - v >= 0.0001f) StoreValue(k, v, false);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDescFormDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == UDN_DELTAPOS) {
    const int k = SpinIndex(static_cast<UINT>(hdr->idFrom));
    if (k >= 0 && m_info && k < m_info->nParamNum) {
      const auto* ud = reinterpret_cast<const NMUPDOWN*>(lParam);
      const INDEXPARAM& p = m_info->aParam[k];
      StoreValue(k, SpinParam(m_current[k], ud->iDelta > 0, p.fMin, p.fMax), true);
      if (result) *result = 1;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CDescFormDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == kWmKeyDown) {
    if (msg->wParam == kVkEscape) {
      if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE, 0, 0);
      return TRUE;
    }
    if (msg->wParam >= kVkF1 && msg->wParam <= kVkF12) return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

LRESULT CDescFormDlg::OnRestoreParams(WPARAM, LPARAM) {
  std::memcpy(m_current, m_saved, sizeof m_current);
  return 0;
}

void CDescFormDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  if (!m_info) return;
  CFont* old = dc.SelectObject(TextFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  if (m_info->nParamNum == 0) {
    const char* none = ToTradStr("无参数需要设置");
    dc.TextOut(1, 8, none, static_cast<int>(std::strlen(none)));
  } else {
    // Character cells of the measured width, so that the boxes sit where the blanks are.
    for (size_t r = 0; r < m_layout.rows.size(); ++r) {
      const std::string& row = m_layout.rows[r];
      const int y = 8 + static_cast<int>(r) * (m_charH + 8) - s_nScroll;
      for (size_t i = 0, col = 0; i < row.size();) {
        const bool wide = QelIsLeadByte(static_cast<unsigned char>(row[i])) && i + 1 < row.size();
        const size_t len = wide ? 2 : 1;
        if (row[i] != ' ') {
          const char* cell = ToTradStr(row.substr(i, len).c_str());
          dc.TextOut(static_cast<int>(col) * m_charW, y, cell, static_cast<int>(std::strlen(cell)));
        }
        i += len;
        col += len;
      }
    }
  }
  dc.SelectObject(old);
}

// ---- The usage dialog ---------------------------------------------------------------------------

CIndexHelpDlg::CIndexHelpDlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {}

void CIndexHelpDlg::SetIndex(int kind, const char* name) {
  m_caption.clear();
  m_text.clear();
  if (!name) return;
  char caption[80];
  if (kind == 6) {
    // The special drawing indicators: the entry of that exact name gives its text.
    int count = 0;
    const SpecialIndexName* table = GetSpecialIndexNames(&count);
    for (int i = 0; i < count; ++i) {
      if (!table[i].name || std::strcmp(table[i].name, name) != 0) continue;
      m_text = table[i].desc ? table[i].desc : "";
      std::snprintf(caption, sizeof caption, "[%s]指标用法", name);
      m_caption = caption;
      return;
    }
    return;
  }
  if (!g_pCalcInterface) return;
  const int number = g_pCalcInterface->GetIndexNo(static_cast<BYTE>(kind), name);
  if (number < 0) return;
  const char* note = g_pCalcInterface->GetIndexNote(static_cast<BYTE>(kind), number);
  m_text = note && note[0] ? note : "无用法注释";
  const char* what = kind == 2 ? "专家系统指示用法" : kind == 3 ? "五彩K线指示用法" : "指标用法";
  std::snprintf(caption, sizeof caption, "[%s]%s", name, what);
  m_caption = caption;
}

void CIndexHelpDlg::SetIndexByNumber(int kind, int number, BOOL special) {
  if (special) {
    int count = 0;
    const SpecialIndexName* table = GetSpecialIndexNames(&count);
    SetIndex(6, number >= 0 && number < count ? table[number].name : nullptr);
    return;
  }
  const tag_INDEXINFO* info =
      g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(static_cast<BYTE>(kind), number) : nullptr;
  if (!info) {
    m_caption.clear();
    m_text.clear();
    return;
  }
  char name[15] = {};
  std::memcpy(name, info->acName, 14);
  SetIndex(kind, name);
}

BOOL CIndexHelpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(ToTradStr(m_caption.c_str()));
  const std::string shown = "\r\n" + m_text;
  SetDlgItemText(1996, ToTradStr(shown.c_str()));
  return TRUE;
}
