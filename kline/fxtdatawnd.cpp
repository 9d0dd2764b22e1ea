// CDataWindowDlg: the data window's texts and colours from the bar-information record, Escape
// told to the owner, the scheme's background; and the chart's opening, placing and closing of it.
#include "kline/fxtdatawnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/editions.h"
#include "app/util/tradstr.h"
#include "kline/fxtchart.h"
#include "app/settings/usersettings.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Keeps a floating dialog of bar figures in step with the chart that owns it. The dialog holds a
// pointer to the chart's m_BarInfo, so a refresh message carries no data: UpdateDataWindow posts
// kDataWindowRefresh, WindowProc calls Refresh, and Refresh rewrites the texts and stores colours
// in m_Colour. Those colours take effect later, when painting asks OnCtlColor about a control. The
// window's place and minimised state live in g_FxtShared, written by CloseDataWindow and read back
// by ShowDataWindow.
constexpr int kTime = 1354, kValue = 1355, kOpen = 1356, kHigh = 1357, kLow = 1358, kClose = 1359,
              kVolume = 1360, kAmount = 1361, kChange = 1362, kAmplitude = 1363, kTurnover = 1364,
              kCapital = 1365;
constexpr int kTimeCaption = 1352, kValueCaption = 1353, kAmountCaption = 1841, kTurnoverCaption = 1934,
              kCapitalCaption = 1935;
// Runs parallel to m_Colour: the index found here by ColourOf picks the colour, so a change of
// order must be made in Refresh too. kClose stands at 3, hence m_Colour[3].
constexpr int kColoured[6] = {kOpen, kHigh, kLow, kClose, kVolume, kChange};

// Captions written in this code pass through ToTradStr, while SetText puts up the record's texts
// unchanged. Both skip a control that the dialog does not have.
void SetShown(CWnd* dlg, int id, const char* gb) {
  if (CWnd* w = dlg->GetDlgItem(id)) w->SetWindowText(ToTradStr(gb));
}
void SetText(CWnd* dlg, int id, const std::string& shown) {
  if (CWnd* w = dlg->GetDlgItem(id)) w->SetWindowText(shown.c_str());
}
// "a(b)" of two shown texts, or a alone without b.
std::string WithNote(const char* a, const char* b) {
  return b && *b ? std::string(a) + "(" + b + ")" : std::string(a);
}
COLORREF VersusColour(double value, double reference, bool hasReference) {
  // A gap of up to 0.0001 counts as equal. Against 10.00, a price of 10.05 gets scheme colour 3,
  // 9.95 gets 6, and 10.00 gets 5, as does any price without a reference.
  if (!hasReference || std::abs(value - reference) <= 0.0001) return GetSchemeColor(5);
  return GetSchemeColor(value > reference ? 3 : 6);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataWindowDlg, CDialog)
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDataWindowDlg::CDataWindowDlg(CWnd* owner, const FxtBarInfo* info, int position)
    : m_pOwner(owner), m_pInfo(info), m_nPosition(position) {
  // The brush is a member because OnCtlColor hands out its bare handle, which must stay valid
  // after that call returns.
  m_Back.CreateSolidBrush(GetSchemeColor(0));
}

BOOL CDataWindowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls exist by now, so the window comes up with the record's current texts and need not
  // wait for a refresh message.
  Refresh();
  return TRUE;
}

void CDataWindowDlg::OnCancel() {
  // Posted, so this handler has returned before the owner acts on it. Position 0 arrives as 1.
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->PostMessage(kDataWindowEscape, 0, (LPARAM)(m_nPosition + 1));
}

LRESULT CDataWindowDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDataWindowRefresh) {
    if (wParam == 1) Clear();
    else Refresh();
    return 1;
  }
  // The window is never maximised.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDataWindowDlg::Clear() {
  // Captions, title and m_Colour stay as the last refresh left them.
  for (int id : {kTime, kValue, kOpen, kHigh, kLow, kClose, kVolume, kAmount, kChange, kAmplitude, kTurnover,
                 kCapital})
    SetText(this, id, "");
}

void CDataWindowDlg::Refresh() {
  if (!m_hWnd || !m_pInfo) return;
  const FxtBarInfo& r = *m_pInfo;
  const char* const* t = nullptr;
  (void)t;
  auto text = [&](int field) { return r.text[field]; };
  SetShown(this, kTimeCaption, r.range ? "开始于" : "时间");
  SetShown(this, kValueCaption, r.range ? "结束于" : "数值");
  SetWindowText(text(kBiName));
  // An empty text means no reference. It needs its own flag because atof turns it into 0, and
  // every positive price would then look risen.
  const bool hasReference = text(kBiReference)[0] != 0;
  const double ref = std::atof(text(kBiReference));
  SetText(this, kOpen, WithNote(text(kBiOpen), text(kBiOpenChange)));
  SetText(this, kHigh, text(kBiHigh));
  SetText(this, kLow, text(kBiLow));
  SetText(this, kClose, text(kBiClose));
  m_Colour[0] = VersusColour(std::atof(text(kBiOpen)), ref, hasReference);
  m_Colour[1] = VersusColour(std::atof(text(kBiHigh)), ref, hasReference);
  m_Colour[2] = VersusColour(std::atof(text(kBiLow)), ref, hasReference);
  m_Colour[3] = VersusColour(std::atof(text(kBiClose)), ref, hasReference);
  m_Colour[4] = GetSchemeColor(18);
  // The change is measured against zero: "-0.12" takes the falling colour, and an empty text the
  // neutral one.
  m_Colour[5] = VersusColour(std::atof(text(kBiChange)), 0, text(kBiChange)[0] != 0);
  SetText(this, kChange, WithNote(text(kBiChange), text(kBiChangePercent)));
  SetText(this, kTime, text(kBiTime));
  SetText(this, kValue, text(kBiValue));
  SetText(this, kVolume, text(kBiVolume));
  SetText(this, kTurnover, text(kBiTurnover));
  SetText(this, kCapital, text(kBiCapital));
  SetText(this, kAmplitude, text(kBiChange)[0] ? WithNote(text(kBiAmplitude), text(kBiAmplitudePercent))
                                                : std::string(text(kBiAmplitude)));
  // One control serves two figures: open interest takes the place of the amount when the amount is
  // empty and open interest is not. The caption is set in both branches, so it follows the figure
  // when the chart moves to another instrument.
  if (!text(kBiAmount)[0] && text(kBiOpenInterest)[0]) {
    SetText(this, kAmount, WithNote(text(kBiOpenInterest), text(kBiOiChange)));
    SetShown(this, kAmountCaption, r.spot ? (g_DZVerType == 1 ? "库存量" : "订货量") : "持仓量");
  } else {
    SetText(this, kAmount, text(kBiAmount));
    SetShown(this, kAmountCaption, "成交额");
  }
  // m_Colour is read while painting, so new colours need a repaint even where the texts are the
  // same.
  Invalidate(FALSE);
}

COLORREF CDataWindowDlg::ColourOf(int id) const {
  for (int i = 0; i < 6; ++i)
    if (kColoured[i] == id) return m_Colour[i];
  return GetSchemeColor(9);
}

HBRUSH CDataWindowDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  if (dc) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ColourOf(wnd ? wnd->GetDlgCtrlID() : 0));
  }
  // The dialog keeps ownership of the brush; the caller must not delete it.
  return (HBRUSH)m_Back.GetSafeHandle();
}

BOOL CDataWindowDlg::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  if (dc) dc->FillSolidRect(&r, GetSchemeColor(0));
  // TRUE tells Windows that the background is already painted.
  return TRUE;
}

void CDataWindowDlg::OnLButtonDown(UINT, CPoint) {
  // Dragged by any point of it.
  SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

// ---- The chart's side.

void CFxtChart::ShowDataWindow() {
  if (CreationMode() != 0 || !UserSettings.FxtShowInfoDlg || m_pDataWindow || !m_pView || !m_pView->m_hWnd)
    return;
  // Creating the window runs message handlers before m_pDataWindow is set. While this flag is up
  // CloseDataWindow does nothing, so every way out from here must lower it.
  m_bOpeningDataWindow = 1;
  auto dlg = std::make_unique<CDataWindowDlg>(m_pView, &m_BarInfo, m_nSlot);
  CWnd* parent = m_pView->GetParent() ? m_pView->GetParent() : m_pView;
  if (!dlg->CreateWindowed(parent)) {
    m_bOpeningDataWindow = 0;
    return;
  }
  CRect screen;
  ::GetWindowRect(::GetDesktopWindow(), &screen);
  FxtSharedState& s = g_FxtShared;
  // On a 1920 by 1080 screen a left of -40 to 1880 and a top of -60 to 1020 are accepted. Anything
  // else is replaced by 600, 500 from the screen's corner, and the shared state keeps that new
  // place.
  const bool inside = s.nDataWindowLeft >= screen.left - 40 && s.nDataWindowLeft <= screen.right - 40 &&
                      s.nDataWindowTop >= screen.top - 60 && s.nDataWindowTop <= screen.bottom - 60;
  if (!inside) {
    s.nDataWindowLeft = screen.left + 600;
    s.nDataWindowTop = screen.top + 500;
  }
  // The zero width and height are ignored because of SWP_NOSIZE, and the chart keeps the focus.
  dlg->SetWindowPos(nullptr, s.nDataWindowLeft, s.nDataWindowTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dlg->ShowWindow(s.bDataWindowMin ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
  m_pDataWindow = std::move(dlg);
  m_bOpeningDataWindow = 0;
}

void CFxtChart::CloseDataWindow() {
  if (!m_pDataWindow || m_bOpeningDataWindow) return;
  if (m_pDataWindow->m_hWnd) {
    FxtSharedState& s = g_FxtShared;
    s.bDataWindowMin = m_pDataWindow->IsIconic() ? 1 : 0;
    // Windows reports an off-screen place for a minimised window, so the last normal position is
    // kept instead.
    if (!s.bDataWindowMin) {
      CRect r;
      m_pDataWindow->GetWindowRect(&r);
      s.nDataWindowLeft = r.left;
      s.nDataWindowTop = r.top;
    }
    m_pDataWindow->DestroyWindow();
  }
  m_pDataWindow.reset();
}

void CFxtChart::UpdateDataWindow() {
  if (!Bars()) return;
  if (!UserSettings.FxtShowInfoDlg) {
    if (m_pDataWindow) {
      CloseDataWindow();
      m_bNeedLayout = 1;
    }
    return;
  }
  // The opening code sets m_pDataWindow last, so a call that comes during creation ends here.
  if (!m_pDataWindow || !m_pDataWindow->m_hWnd) return;
  CWnd* turnover = m_pDataWindow->GetDlgItem(kTurnoverCaption);
  CWnd* capital = m_pDataWindow->GetDlgItem(kCapitalCaption);
  const bool home = m_pStock && m_pStock->nMarket < 2;
  const bool futures = m_nClassCode == 3 || m_nClassCode == 12;
  auto show = [](CWnd* w, bool on) {
    if (w) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
  };
  // The order of the tests matters: a stock of a market below 2 that is no index takes this branch
  // whatever its class code.
  if (home && !m_bIndex) {
    SetShown(m_pDataWindow.get(), kTurnoverCaption, "换手率");
    show(turnover, true);
    show(capital, true);
  } else if (futures) {
    SetShown(m_pDataWindow.get(), kTurnoverCaption, g_DZVersion && g_DZVerType == 2 ? "均价" : "结算价");
    show(turnover, true);
    show(capital, false);
  } else if (m_nClassCode == 2) {
    SetShown(m_pDataWindow.get(), kTurnoverCaption, "换手率");
    SetShown(m_pDataWindow.get(), kCapitalCaption, "抛空量");
    show(turnover, true);
    show(capital, true);
  } else {
    show(turnover, false);
    show(capital, false);
  }
  // Posted, so the record is read when the message is handled, not at this point.
  m_pDataWindow->PostMessage(kDataWindowRefresh, 0, 0);
}
