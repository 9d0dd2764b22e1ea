// CProgressWnd: the pop-up with its label, bar and button, the disabled main window, the pump
// and the cancel paths.
#include "toolkit/progresswnd.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "app/util/tradstr.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"

namespace {
constexpr char kProgressClass[] = "QelProgressWnd";
constexpr int kWidth = 320, kHeight = 100;
constexpr UINT kLabelId = 1001, kBarId = 1002;
}  // namespace

IMPLEMENT_DYNAMIC(CProgressWnd, CWnd)

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
  ON_WM_CLOSE()
  ON_WM_KEYDOWN()
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd(CWnd* parent, const char* text, int cancelButton)
    : m_parent(parent), m_text(text ? text : ""), m_cancelButton(cancelButton) {}

CProgressWnd::~CProgressWnd() {
  if (m_disabled && ::IsWindow(m_disabled)) ::EnableWindow(m_disabled, TRUE);
  m_disabled = nullptr;
  if (m_hWnd) DestroyWindow();
}

BOOL CProgressWnd::GoModal(const char* title, int) {
  if (m_hWnd) return TRUE;
  RegisterToolkitClass(kProgressClass, 0);
  CWnd* owner = m_parent ? m_parent->GetTopLevelParent() : AfxGetMainWnd();
  if (!owner) owner = m_parent;
  // The title is shown as the system's frame shows it: converted like every text.
  std::string caption = ToTradStr(title ? title : "");
  CRect frame(0, 0, kWidth, kHeight);
  if (!CreateEx(WS_EX_DLGMODALFRAME, kProgressClass, caption.c_str(),
                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER, frame,
                owner, 0))
    return FALSE;
  m_label = std::make_unique<CStatic>();
  m_label->Create(ToTradStr(m_text.c_str()), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                  CRect(10, 10, kWidth - 10, 32), this, kLabelId);
  m_bar = std::make_unique<CSkinProgressCtrl>();
  m_bar->Create(WS_VISIBLE, CRect(10, 38, kWidth - 10, 56), this, kBarId);
  m_bar->SetRange32(m_lower, m_upper);
  m_bar->SetStep(m_step);
  m_bar->SetPos(m_pos);
  if (m_cancelButton) {
    m_button = std::make_unique<CButton>();
    m_button->Create(ToTradStr("取消"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                     CRect(kWidth / 2 - 35, 64, kWidth / 2 + 35, 88), this, IDCANCEL);
  }
  if (CFont* font = g_DrawToolkit.GetFont(0)) {
    m_label->SetFont(font);
    if (m_button) m_button->SetFont(font);
  }
  // The main window waits while the job runs.
  CWnd* main = AfxGetMainWnd();
  if (!main && m_parent) main = m_parent->GetTopLevelParent();
  if (main && main != this && main->IsWindowEnabled()) {
    m_disabled = main->GetSafeHwnd();
    main->EnableWindow(FALSE);
  }
  CenterWindow(owner);
  ShowWindow(SW_SHOW);
  SetFocus();
  UpdateWindow();
  return TRUE;
}

void CProgressWnd::SetRange(int lower, int upper, int step) {
  m_lower = lower;
  m_upper = std::max(lower, upper);
  m_step = step;
  m_pos = std::clamp(m_pos, m_lower, m_upper);
  if (m_bar) {
    m_bar->SetRange32(m_lower, m_upper);
    m_bar->SetStep(step);
  }
}

void CProgressWnd::SetStep(int step) {
  m_step = step;
  if (m_bar) m_bar->SetStep(step);
}

int CProgressWnd::SetPos(int pos) {
  const int previous = m_pos;
  m_pos = std::clamp(pos, m_lower, m_upper);
  if (m_bar) m_bar->SetPos(m_pos);
  return previous;
}

int CProgressWnd::StepIt() {
  return SetPos(static_cast<int>(
      std::clamp<long long>(static_cast<long long>(m_pos) + m_step, m_lower, m_upper)));
}

int CProgressWnd::GetPos() const { return m_pos; }

void CProgressWnd::SetText(const char* text) {
  m_text = text ? text : "";
  if (m_label && m_label->GetSafeHwnd()) m_label->SetWindowText(ToTradStr(m_text.c_str()));
}

void CProgressWnd::SetTextF(const char* format, ...) {
  char buf[700];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format ? format : "", ap);
  va_end(ap);
  SetText(buf);
}

BOOL CProgressWnd::PumpMessages(BOOL dispatch) {
  if (dispatch) QelPumpMessages();
  return m_cancelled;
}

void CProgressWnd::Cancel() { m_cancelled = TRUE; }

BOOL CProgressWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    Cancel();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

BOOL CProgressWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDCANCEL) {
    Cancel();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CProgressWnd::OnClose() { Cancel(); }

void CProgressWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_ESCAPE) Cancel();
  else CWnd::OnKeyDown(ch, repeat, flags);
}

void CProgressWnd::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSchemeColor(kSlotBack));
}

HBRUSH CProgressWnd::OnCtlColor(CDC* dc, CWnd*, UINT) {
  // The brush follows the scheme.
  const COLORREF back = GetSchemeColor(kSlotBack);
  if (!m_back.GetSafeHandle() || m_backColor != back) {
    m_back.DeleteObject();
    m_back.CreateSolidBrush(back);
    m_backColor = back;
  }
  dc->SetTextColor(GetSchemeColor(kSlotChartText));
  dc->SetBkColor(GetSchemeColor(kSlotBack));
  return static_cast<HBRUSH>(m_back.GetSafeHandle());
}
