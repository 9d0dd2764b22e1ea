// The notice box.
#include "addin/pages/noticedlg.h"

#include <strings.h>

#include <cstring>

#include "addin/core/config.h"
#include "addin/core/ggqqdata.h"
#include "addin/res/dialogs.h"
#include "platform/docview/winapp.h"
#include "platform/sys/codepage.h"
#include "platform/sys/process.h"

namespace {
constexpr UINT kOk = 3999;
constexpr UINT kCancel = 4103;
constexpr UINT kText = 4307;
constexpr UINT kWait = 3998;
constexpr UINT kAgree = 4313;

RECT ChildRect(CWnd* dlg, UINT id) {
  RECT r = {};
  if (CWnd* w = dlg->GetDlgItem((int)id)) {
    w->GetWindowRect(&r);
    dlg->ScreenToClient(&r);
  }
  return r;
}

void MoveChild(CWnd* dlg, UINT id, const RECT& r) {
  if (CWnd* w = dlg->GetDlgItem((int)id))
    w->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}
}  // namespace

bool IsWebAddress(const char* text) {
  if (!text) return false;
  size_t n = std::strlen(text);
  if (n > 7 && strncasecmp(text, "http://", 7) == 0) return true;
  return n > 8 && strncasecmp(text, "https://", 8) == 0;
}

BEGIN_MESSAGE_MAP(CNoticeDlg, CAddinModalDlg)
  ON_BN_CLICKED(3999, OnOkButton)
  ON_BN_CLICKED(4313, OnAgreeClicked)
  ON_NOTIFY(EN_LINK, 4307, OnLinkClicked)
END_MESSAGE_MAP()

CNoticeDlg::CNoticeDlg(const CAddinPortRef& binding, CWnd* parent)
    : CAddinModalDlg(kDlgNotice, binding, parent) {
  m_skinErase = true;
}

CNoticeDlg::~CNoticeDlg() = default;

void CNoticeDlg::DoDataExchange(CDataExchange* pDX) {
  CAddinModalDlg::DoDataExchange(pDX);
  if (!m_attached) {
    m_attached = true;
    IAddinPort* port = Port();
    DDX_Control(pDX, kText, m_rich);
    m_okButton.AttachToDlgItem(port, this, kOk);
    m_cancelButton.AttachToDlgItem(port, this, kCancel);
    m_waitLabel.AttachToDlgItem(port, this, kWait);
    m_agree.AttachToDlgItem(port, this, kAgree);
  }
  DDX_Check(pDX, kAgree, m_check);
}

void CNoticeDlg::ResizeTo(int width, int height) {
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  int frameW = (window.right - window.left) - (client.right - client.left);
  int frameH = (window.bottom - window.top) - (client.bottom - client.top);
  int dx = (width - frameW) - (client.right - client.left);
  int dy = (height - frameH) - (client.bottom - client.top);
  RECT text = ChildRect(this, kText);
  text.right += dx;
  text.bottom += dy;
  MoveChild(this, kText, text);
  for (UINT id : {kWait, kAgree, kCancel, kOk}) {
    RECT r = ChildRect(this, id);
    int mx = id == kWait ? 0 : dx;
    ::OffsetRect(&r, mx, dy);
    MoveChild(this, id, r);
  }
  SetWindowPos(nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  m_sizePending = true;
}

LRESULT CNoticeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CAddinModalDlg::WindowProc(message, wParam, lParam);
  // A framed window learns its frame once shown: the outer size is taken again then.
  if (m_sizePending && (message == WM_ACTIVATE || message == WM_WINDOWPOSCHANGED) &&
      IsWindowVisible()) {
    m_sizePending = false;
    RECT w;
    GetWindowRect(&w);
    if (w.right - w.left != m_width || w.bottom - w.top != m_height) ResizeTo(m_width, m_height);
    m_sizePending = false;
  }
  return r;
}

BOOL CNoticeDlg::OnInitDialog() {
  CAddinModalDlg::OnInitDialog();
  AfxInitRichEdit2();
  if (!m_caption.empty()) SetWindowText(QelGbToDisplay(m_caption).c_str());
  if (m_width != 0 && m_height != 0) ResizeTo(m_width, m_height);
  m_rich.SetEventMask(m_rich.GetEventMask() | ENM_LINK);
  m_rich.SetAutoURLDetect(TRUE);
  m_rich.SetReadOnly(TRUE);
  m_rich.SetWindowText(QelGbToDisplay(m_text).c_str());
  m_rich.SetFocus();
  RECT cancel = ChildRect(this, kCancel);
  if (m_mode == kModeDontShowAgain) {
    RECT window = {};
    GetWindowRect(&window);
    ScreenToClient(&window);
    RECT box = ChildRect(this, kAgree);
    int w = box.right - box.left;
    box.left = window.left + 5;
    box.right = box.left + w;
    MoveChild(this, kAgree, box);
    if (CWnd* agree = GetDlgItem(kAgree)) {
      agree->ShowWindow(SW_SHOW);
      agree->SetWindowText(QelGbToDisplay("下次不再提示").c_str());
    }
    LoadUserProfile(Port(), 1);
    m_check = g_pGGQQData ? g_pGGQQData->GGQQBDTXPERDAY : 0;
  }
  MoveChild(this, kOk, cancel);
  if (CWnd* c = GetDlgItem(kCancel)) c->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  if (CWnd* agree = GetDlgItem(kAgree)) {
    agree->SendMessage(BM_SETCHECK, m_check ? BST_CHECKED : BST_UNCHECKED, 0);
    agree->Invalidate();
  }
  return FALSE;   // the focus is set
}

void CNoticeDlg::OnAgreeClicked() {
  m_check = !m_check;
  UpdateData(FALSE);
}

void CNoticeDlg::OnOkButton() {
  UpdateData(TRUE);
  if (m_mode == kModeDontShowAgain && g_pGGQQData) {
    g_pGGQQData->GGQQBDTXPERDAY = m_check;
    SaveUserProfile(Port(), 1);
  }
  EndDialog(IDOK);
}

void CNoticeDlg::OnLinkClicked(NMHDR* nm, LRESULT* result) {
  *result = 0;
  ENLINK* link = reinterpret_cast<ENLINK*>(nm);
  if (link->msg != WM_LBUTTONUP) return;
  m_rich.SetSel(link->chrg);
  CString shown = m_rich.GetSelText();
  std::string text = QelFromUtf16(QelToUtf16((LPCSTR)shown, CP_BIG5), CP_GB);
  if (text.size() > 511) text.resize(511);
  // Only web addresses go to the desktop's handler; a failure to open is ignored.
  if (IsWebAddress(text.c_str())) ShellExecuteA(m_hWnd, "open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
