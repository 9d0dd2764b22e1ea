// The page bases: window procedure routing to the host, waiting state, client tracking.
#include "addin/core/pagebase.h"

#include "addin/core/optionaddin.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"

namespace {
bool IsCtlColor(UINT m) { return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC; }

// The parent's window object, a temporary one when the host window has none of its own.
CWnd* ParentObject(HWND parent) {
  CWnd* p = CWnd::FromHandlePermanent(parent);
  return p ? p : CWnd::FromHandle(parent);
}

// The page's window from the add-in's own template (the host's resources do not hold them).
BOOL CreateFromAddinTemplate(CDialog& page, UINT id, CWnd* parent) {
  page.m_lpszTemplateName = MAKEINTRESOURCE(id);
  return page.CreateIndirect(AddinDialogTemplate(id), parent);
}
}  // namespace

void CFeatureImpl::Clear() {
  m_binding.port = nullptr;
  m_binding.skin = nullptr;
  m_binding.gui = nullptr;
  m_binding.comm = nullptr;
  m_binding.gina = nullptr;
  m_binding.note = nullptr;
  m_binding.addin = nullptr;
  m_binding.reserved = nullptr;
  m_binding.entry = nullptr;
  m_waiting = 0;
  m_lastClient = nullptr;
}

void CFeatureImpl::Destroy() {
  AddinStateGuard state;
  m_page->DestroyWindow();
  delete m_page;
}

HWND CFeatureImpl::GetHwnd() { return m_page->GetSafeHwnd(); }

int CFeatureImpl::Create(HWND parent, UINT templateId) {
  AddinStateGuard state;
  CWnd* p = ParentObject(parent);
  return m_page->CreatePage(p, templateId);
}

int CFeatureImpl::BeginWait() {
  if (m_waiting) return m_waiting;
  m_waiting = 1;
  return m_binding.port ? m_binding.port->SetBusy(1) : 1;
}

int CFeatureImpl::EndWait() {
  if (!m_waiting) return 0;
  m_waiting = 0;
  return m_binding.port ? m_binding.port->SetBusy(0) : 1;
}

int CFeatureImpl::RefreshClient() {
  if (!m_binding.port) return 1;
  IJelkClient* client = m_binding.port->GetClient();
  int changed = client != m_lastClient ? 1 : 0;
  m_lastClient = client;
  if (client) client->Release();
  return changed;
}

CFeatureDlg::CFeatureDlg(UINT templateId) : m_feature(this), m_templateId(templateId) {}

CFeatureDlg::~CFeatureDlg() {
  if (m_feature.m_waiting && m_feature.m_binding.port) m_feature.m_binding.port->SetBusy(0);
  m_feature.m_waiting = 0;
}

bool CFeatureDlg::IsActiveFeature() {
  IAddinPort* port = Port();
  IFeature* active = port ? port->GetActiveFeature() : nullptr;
  return active && active->GetHwnd() == m_hWnd;
}

IJelkJob* CFeatureDlg::TakeAnswer(WPARAM handle) {
  IAddinPort* port = Port();
  if (IJelkJob* answer = port ? port->GetAnswer(handle) : nullptr) return answer;
  m_feature.EndWait();
  if (IJelkGUIUtility* gui = Binding().gui)
    gui->MessageBox(GetResString(15078), GetResString(15077), MB_ICONHAND, m_hWnd, 0);
  return nullptr;
}

BOOL CFeatureDlg::CreatePage(CWnd* parent, UINT) {
  return CreateFromAddinTemplate(*this, m_templateId, parent);
}

LRESULT CFeatureDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) return 0;
  const CAddinPortRef& b = m_feature.m_binding;
  LRESULT result = 0;
  if (b.port && b.port->FilterMessage(m_hWnd, message, wParam, lParam, &result)) return result;
  if (message == WM_ERASEBKGND && b.skin && b.skin->EraseBackground(m_hWnd, (HDC)wParam))
    return 1;
  if (IsCtlColor(message) && b.skin) {
    HBRUSH brush = nullptr;
    if (b.skin->CtlColor((HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX, &brush))
      return (LRESULT)brush;
  }
  if (message == kMsgFeatureShow || message == kMsgAccountsChanged) {
    LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    m_feature.RefreshClient();
    return r;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CFeatureDlg::PreTranslateMessage(MSG* msg) {
  IAddinPort* port = m_feature.m_binding.port;
  LRESULT result = 0;
  if (port && port->PreTranslateFeature(m_hWnd, msg, m_preTranslateIds.data(),
                                        (int)m_preTranslateIds.size(), &result))
    return (BOOL)result;
  return CDialog::PreTranslateMessage(msg);
}

CSettingDlg::CSettingDlg(UINT templateId) : m_templateId(templateId) {}
CSettingDlg::~CSettingDlg() = default;

void CSettingDlg::Destroy() {
  AddinStateGuard state;
  DestroyWindow();
  delete this;
}

const char* CSettingDlg::GetHint(int* value) {
  if (value) *value = 0;
  return "";
}

int CSettingDlg::Create(HWND parent, UINT templateId) {
  AddinStateGuard state;
  return CreatePage(ParentObject(parent), templateId);
}

BOOL CSettingDlg::CreatePage(CWnd* parent, UINT) {
  return CreateFromAddinTemplate(*this, m_templateId, parent);
}

LRESULT CSettingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (m_binding.port && m_binding.port->FilterMessage(m_hWnd, message, wParam, lParam, &result))
    return result;
  return CDialog::WindowProc(message, wParam, lParam);
}
