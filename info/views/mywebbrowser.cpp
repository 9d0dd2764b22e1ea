// CMyWebBrowser: the browser's widget over the window's client area, its events in GB text, and
// the key window and keyboard flag.
#include "info/views/mywebbrowser.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "info/browser/webexternal.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/winapi.h"

namespace {

// Notes the keys typed into the browser's widgets. Esc is the program's, not the page's: the
// page's widgets have the keyboard without the window layer knowing, so the key goes to the
// window as the layer's own key press (the frame's Esc goes back from any view).
class KeyWatch : public QObject {
 public:
  explicit KeyWatch(CMyWebBrowser* owner) : m_owner(owner) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        !(static_cast<QKeyEvent*>(e)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      if (HWND h = m_owner->GetSafeHwnd()) {
        HWND focus = ::GetFocus();
        if (focus != h && !::IsChild(h, focus)) ::SetFocus(h);
        ::PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 1 | (1 << 16));
      }
      return true;
    }
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
      m_owner->m_hKeyWnd = m_owner->GetSafeHwnd();
      m_owner->m_bKeyboard = TRUE;
    } else if (e->type() == QEvent::FocusOut) {
      m_owner->m_bKeyboard = FALSE;
    } else if (e->type() == QEvent::ChildAdded) {
      // The engine adds its render widget later: watch it too.
      if (auto* c = static_cast<QChildEvent*>(e)->child(); c && c->isWidgetType())
        c->installEventFilter(this);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  CMyWebBrowser* m_owner;
};

std::string Gb(const std::string& utf8) { return QelFromUtf8(utf8, CP_GB); }

}  // namespace

CMyWebBrowser::CMyWebBrowser() = default;

CMyWebBrowser::~CMyWebBrowser() {
  if (GetSafeHwnd()) DestroyWindow();
  m_pBrowser.reset();
  delete m_pKeyWatch;
}

BOOL CMyWebBrowser::Create(CWnd* parent, const CRect& rect, UINT id) {
  LPCSTR cls = AfxRegisterWndClass(0);
  if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
  m_pBrowser = CreateQelBrowser(QelWidget());
  QWidget* w = m_pBrowser->Widget();
  m_pKeyWatch = new KeyWatch(this);
  w->installEventFilter(m_pKeyWatch);
  for (QObject* c : w->children())
    if (c->isWidgetType()) c->installEventFilter(m_pKeyWatch);
  w->setGeometry(0, 0, rect.Width(), rect.Height());
  w->show();
  m_pBrowser->SetExternal(GetWebExternal());
  m_pBrowser->onTitle = [this](const std::string& t) {
    if (onTitle) onTitle(Gb(t));
  };
  m_pBrowser->onUrl = [this](const std::string& u) {
    if (onUrl) onUrl(Gb(u));
  };
  return TRUE;
}

BOOL CMyWebBrowser::Navigate(const std::string& url) {
  if (!m_pBrowser) return FALSE;
  // The external object may have been made after this window.
  m_pBrowser->SetExternal(GetWebExternal());
  return m_pBrowser->Navigate(QelToUtf8(url, CP_GB)) ? TRUE : FALSE;
}

BOOL CMyWebBrowser::RunScript(const std::string& script) {
  return m_pBrowser && m_pBrowser->RunScript(QelToUtf8(script, CP_GB)) ? TRUE : FALSE;
}

void CMyWebBrowser::Reload() {
  if (m_pBrowser) m_pBrowser->Reload();
}

std::string CMyWebBrowser::GetUrl() const { return m_pBrowser ? Gb(m_pBrowser->GetUrl()) : ""; }
std::string CMyWebBrowser::GetTitle() const { return m_pBrowser ? Gb(m_pBrowser->GetTitle()) : ""; }

LRESULT CMyWebBrowser::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (m_pBrowser) m_pBrowser->Widget()->setGeometry(0, 0, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      // The browser's widget goes before the window's own.
      m_pBrowser.reset();
      delete m_pKeyWatch;
      m_pKeyWatch = nullptr;
      break;
    case WM_SETFOCUS:
      if (m_pBrowser) m_pBrowser->Widget()->setFocus();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
