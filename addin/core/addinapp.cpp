// The module object: start and end of the module, and its message pre-translation.
#include "addin/core/addinapp.h"

#include "addin/res/strings.h"
#include "platform/wnd/wnd.h"

namespace {
// Holds the add-in's one app object, which the first TheApp() call builds, and runs the module's
// start, end and message filter on it. InitInstance registers the built-in strings under the
// handle from AddinState before it fills the string table through that same handle.
// PreTranslateMessage consults the add-in's port first, then climbs from the target window through
// its parents.
char g_selfMarker;
UINT g_stockMessage = 0;
}  // namespace

AddinModuleState* AddinState() {
  // The address of a file-local variable is unique in the process, which is what a module handle
  // needs to be here.
  static AddinModuleState s = {reinterpret_cast<HINSTANCE>(&g_selfMarker),
                               reinterpret_cast<HINSTANCE>(&g_selfMarker)};
  return &s;
}

COptionAddinApp::COptionAddinApp() : m_pAddin(&m_addin) {}
COptionAddinApp::~COptionAddinApp() = default;

COptionAddinApp& TheApp() {
  static COptionAddinApp app;
  return app;
}

COptionAddin* TheAddin() { return TheApp().m_pAddin; }

UINT StockMessage() {
  if (!g_stockMessage) g_stockMessage = RegisterWindowMessage("Stock");
  return g_stockMessage;
}

void COptionAddinApp::InitInstance() {
  HINSTANCE self = AddinState()->instance;
  RegisterBuiltinStrings(self, kPelvarStrings, kPelvarStringCount);
  InitResStrings(&m_strings, self, "noname", 10240);
  StockMessage();
}

void COptionAddinApp::ExitInstance() { InitResStrings(nullptr, nullptr, "noname", 10240); }

BOOL COptionAddinApp::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  IAddinPort* port = m_addin.GetPort();
  if (port) {
    // Reported before the busy test, so a click that is swallowed below still counts as user
    // input.
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_KEYDOWN) port->NotifyUserInput();
    if (port->IsBusy()) {
      if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
      } else if (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK) {
        // While the port is busy, the left, right and middle button messages end here; keys and
        // the wheel lie outside this range and go on.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
      }
    }
  }
  if (!msg->hwnd) return FALSE;
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    // Windows without a permanent CWnd are offered to the port instead, and the first TRUE ends
    // the climb.
    if (w ? w->PreTranslateMessage(msg) : (port && port->PreTranslate(h, msg))) return TRUE;
  }
  return FALSE;
}
