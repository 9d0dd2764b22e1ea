// The embedded browser over the web engine or the rich-text view.
#include "addin/core/browserctrl.h"

#include <QContextMenuEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfWriter>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#if QEL_ADDIN_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#endif

#include "platform/sys/codepage.h"

namespace {

// Shows a web page in a child window through one of two backends with a common interface. Create
// picks the backend, Navigate checks the address and hands it over, and the load then finishes
// from the event loop, so IsLoaded and GetText give the new page's state some time after Navigate
// has returned. The list of plain-http hosts, empty at first, and the engine preference are shared
// by the controls of the process, while a backend belongs to one control and is deleted with its
// window.
std::vector<std::string>& AllowedHosts() {
  static std::vector<std::string> hosts;
  return hosts;
}

// Read when a control is created, so a change leaves existing controls on the backend they have.
bool g_preferEngine = true;

QString ToQ(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

}  // namespace

bool CBrowserCtrl::IsAllowedAddress(const std::string& url) {
  // Strict mode rejects a malformed address instead of repairing it, and an address without a host
  // fails too, whatever its scheme.
  QUrl u(ToQ(url), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty()) return false;
  QString scheme = u.scheme().toLower();
  if (scheme == "https") return true;
  if (scheme != "http") return false;
  // The host comes without its port, so a listed name admits plain http on any port. The match is
  // on the whole name: a subdomain needs its own entry.
  std::string host = u.host().toLower().toStdString();
  const auto& hosts = AllowedHosts();
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

void CBrowserCtrl::SetAllowedHosts(std::vector<std::string> hosts) {
  // Lower-cased here because IsAllowedAddress lowers the address's host and then compares exactly.
  for (auto& h : hosts) std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  AllowedHosts() = std::move(hosts);
}

bool CBrowserCtrl::WebEngineBuilt() { return QEL_ADDIN_WEBENGINE != 0; }
void CBrowserCtrl::PreferWebEngine(bool on) { g_preferEngine = on; }

// ---- Backends --------------------------------------------------------------------------------

class CBrowserBackend {
 public:
  // Virtual because the control deletes its backend through this base.
  virtual ~CBrowserBackend() = default;
  virtual QWidget* Widget() = 0;
  virtual void Load(const QUrl& url) = 0;
  virtual void Reload() = 0;
  virtual bool Print(const QString& path) = 0;
  virtual std::string Text() const = 0;
  virtual bool Loaded() const = 0;
  virtual bool Engine() const = 0;
  virtual void SetSilent(bool) {}
  // Set by Navigate and not by the load, so a link followed inside the engine leaves it as it was.
  // The text backend reloads from it.
  std::string url;
};

namespace {

// The rich-text view: it fetches the address itself; no scripts, links not followed.
class CTextBackend : public CBrowserBackend {
 public:
  explicit CTextBackend(QWidget* parent) : m_view(new QTextBrowser(parent)) {
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setFrameShape(QFrame::NoFrame);
  }
  // The view may be gone with its parent window already.
  ~CTextBackend() override { delete m_view.data(); }
  QWidget* Widget() override { return m_view; }
  void Load(const QUrl& u) override {
    // Cleared first, so a failed load leaves the former page in view but reports it as not loaded.
    m_loaded = false;
    // An aborted reply still raises finished; its handler sees the error and returns without
    // touching the view.
    if (m_reply) m_reply->abort();
    QNetworkRequest request(u);
    // Redirects are not followed, since their target would not have gone through IsAllowedAddress.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_net.get(request);
    m_reply = reply;
    // The view is the connection's context: once it is deleted, by its parent window or by the
    // destructor, the handler can no longer run on it.
    QObject::connect(reply, &QNetworkReply::finished, m_view, [this, reply] {
      reply->deleteLater();
      // A late handler must not clear the pointer to a newer request.
      if (m_reply == reply) m_reply = nullptr;
      if (reply->error() != QNetworkReply::NoError) return;
      QByteArray body = reply->readAll();
      QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
      // A type such as "text/html; charset=GB2312" is lower-cased, contains "gb" and is converted
      // from that code page; a type without it is read as UTF-8.
      QString text = type.contains("gb") ? ToQ(QelToUtf8(std::string(body.constData(), (size_t)body.size()), CP_GB))
                                         : QString::fromUtf8(body);
      if (type.startsWith("text/plain")) m_view->setPlainText(text);
      else m_view->setHtml(text);
      m_loaded = true;
    });
  }
  void Reload() override {
    if (!url.empty()) Load(QUrl(ToQ(url)));
  }
  bool Print(const QString& path) override {
    QPdfWriter writer(path);
    m_view->document()->print(&writer);
    return true;
  }
  std::string Text() const override { return m_view->toPlainText().toStdString(); }
  bool Loaded() const override { return m_loaded; }
  bool Engine() const override { return false; }

 private:
  // A guarded pointer, because the parent window may delete the view first; it then reads as null
  // and the destructor's delete does nothing.
  QPointer<QTextBrowser> m_view;
  QNetworkAccessManager m_net;
  QPointer<QNetworkReply> m_reply;
  bool m_loaded = false;
};

#if QEL_ADDIN_WEBENGINE

// The page: script dialogs kept away in silent mode, certificate errors refused, and only the
// allowed addresses followed; a script's window.close() is not connected to anything.
class CAgreementPage : public QWebEnginePage {
 public:
  explicit CAgreementPage(QObject* parent) : QWebEnginePage(Profile(), parent) {}
  // Off the record: nothing of the pages is kept on disk.
  static QWebEngineProfile* Profile() {
    // One profile for the engine pages of the process. It is not deleted, so it outlives the pages
    // that use it, as the engine requires.
    static QWebEngineProfile* profile = new QWebEngineProfile;
    return profile;
  }
  bool silent = false;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    // The main-frame flag is ignored, so a frame inside the page is held to the same address rule
    // as the page itself.
    return CBrowserCtrl::IsAllowedAddress(url.toString().toStdString());
  }
  void javaScriptAlert(const QUrl& origin, const QString& msg) override {
    if (!silent) QWebEnginePage::javaScriptAlert(origin, msg);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& msg) override {
    // In silent mode the script gets the same answer as if the user had cancelled.
    return silent ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override {
    return silent ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }   // no new windows
};

class CEngineView : public QWebEngineView {
 public:
  CEngineView(QWidget* parent, const int* mode) : QWebEngineView(parent), m_mode(mode) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    // Read through the pointer at the moment of the click, so a change of the control's mode takes
    // effect at once.
    if (*m_mode == 1) {
      e->accept();   // no menu at all
      return;
    }
    QWebEngineView::contextMenuEvent(e);
  }

 private:
  // Points into the owning control, which must outlive the view; the control deletes its backend
  // before its own members go.
  const int* m_mode;
};

class CEngineBackend : public CBrowserBackend {
 public:
  CEngineBackend(QWidget* parent, const int* mode) : m_view(new CEngineView(parent, mode)) {
    // Created without a parent, so this backend owns the page and deletes it itself.
    m_page = new CAgreementPage(nullptr);
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view->setPage(m_page);
    // With this policy the request arrives at contextMenuEvent above, where the mode decides.
    m_view->setContextMenuPolicy(Qt::DefaultContextMenu);
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
      m_loaded = ok;
      if (!ok) return;
      // The text arrives in a later callback, when the view and this backend may both be gone. The
      // destructor deletes the view, so a null here also keeps the callback off a dead backend.
      QPointer<QWebEngineView> alive(m_view.data());
      m_page->toPlainText([this, alive](const QString& t) {
        if (alive) m_text = t.toStdString();
      });
    });
    QObject::connect(m_page, &QWebEnginePage::pdfPrintingFinished, m_view, [this](const QString&, bool) { m_printing = false; });
  }
  ~CEngineBackend() override {
    // The page before its view: the view's destruction must not find it half gone.
    // The view may be gone with its parent window already.
    m_page->disconnect();
    if (m_view) m_view->setPage(nullptr);
    delete m_page;
    delete m_view.data();
  }
  QWidget* Widget() override { return m_view; }
  void Load(const QUrl& u) override {
    // Flag and text are reset together, so the former page's text cannot pass for the new one's.
    m_loaded = false;
    m_text.clear();
    m_page->load(u);
  }
  void Reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
  bool Print(const QString& path) override {
    // One print at a time: printToPdf returns at once and the flag falls when the engine reports
    // the end. True means that the job has started, not that the file is complete.
    if (m_printing) return false;
    m_printing = true;
    m_page->printToPdf(path);
    return true;
  }
  std::string Text() const override { return m_text; }
  // The text comes after the load has finished, so both are required; a caller that sees true can
  // read Text() at once.
  bool Loaded() const override { return m_loaded && !m_text.empty(); }
  bool Engine() const override { return true; }
  void SetSilent(bool on) override { m_page->silent = on; }

 private:
  QPointer<CEngineView> m_view;
  CAgreementPage* m_page;
  bool m_loaded = false;
  bool m_printing = false;
  std::string m_text;
};

// The engine cannot start its sandbox as root (the program's own browser does the same).
void PrepareEngine() {
  // The engine reads these variables when it starts, so Create calls this before it builds the
  // first engine backend.
  static std::once_flag once;
  std::call_once(once, [] {
    // Nothing is changed for an ordinary user unless QEL_WEB_NO_SANDBOX is set.
    if (geteuid() != 0 && !std::getenv("QEL_WEB_NO_SANDBOX")) return;
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") : "";
    // Flags already in the environment are kept and extended; if they name --no-sandbox, neither
    // flag is added.
    if (flags.find("--no-sandbox") == std::string::npos) flags += " --no-sandbox --disable-gpu";
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  });
}

#endif

}  // namespace

// ---- The control -----------------------------------------------------------------------------

CBrowserCtrl::CBrowserCtrl(int ownSite) : m_ownSite(ownSite) {}

CBrowserCtrl::~CBrowserCtrl() {
  // Done here and not left to the base: in the base's destructor the WM_DESTROY message would no
  // longer reach this class's WindowProc. That handler deletes the backend and sets it to null, so
  // the delete below matters just when there was no window.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_backend;
}

int CBrowserCtrl::Create(CWnd* parent, UINT placeholderId, const RECT* rect) {
  if (GetSafeHwnd()) return 1;
  if (!parent) return 0;
  RECT r = rect ? *rect : RECT{0, 0, 0, 0};
  if (CWnd* holder = parent->GetDlgItem(placeholderId)) {
    if (!rect) {
      // The rectangle is taken before the placeholder is destroyed, and turned from screen into
      // parent coordinates, which a child window is placed by.
      holder->GetWindowRect(&r);
      parent->ScreenToClient(&r);
    }
    // Frees the id for the new window, so GetDlgItem on the parent finds the browser from now on.
    holder->DestroyWindow();
  }
  LPCSTR cls = AfxRegisterWndClass(0);
  if (!CreateEx(0, cls, "BrowserCtrl", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top,
                r.right - r.left, r.bottom - r.top, parent->GetSafeHwnd(), (HMENU)(UINT_PTR)placeholderId))
    return 0;
#if QEL_ADDIN_WEBENGINE
  if (g_preferEngine) {
    PrepareEngine();
    m_backend = new CEngineBackend(QelWidget(), &m_contextMenuMode);
  }
#endif
  // Reached with a null backend when the engine is not built in or not preferred.
  if (!m_backend) m_backend = new CTextBackend(QelWidget());
  // Hands over a SetSilent call made before there was a backend.
  m_backend->SetSilent(m_silent);
  QWidget* w = m_backend->Widget();
  // Sized by hand because a WM_SIZE sent during CreateEx found no backend and was passed over.
  w->setGeometry(0, 0, r.right - r.left, r.bottom - r.top);
  w->show();
  return 1;
}

void CBrowserCtrl::SetSilent(int silent) {
  m_silent = silent != 0;
  if (m_backend) m_backend->SetSilent(m_silent);
}

BOOL CBrowserCtrl::Navigate(const char* url, int, const char*, const char*, int, const char*) {
  // Post data, headers and frames are not used by any page.
  if (!m_backend || !url || !IsAllowedAddress(url)) return FALSE;
  // A refused address has returned already, so the former page and its address both stay.
  m_backend->url = url;
  m_backend->Load(QUrl(ToQ(url)));
  return TRUE;
}

void CBrowserCtrl::Refresh() {
  if (m_backend) m_backend->Reload();
}

BOOL CBrowserCtrl::PrintToPdf(const std::string& path) {
  return m_backend && !path.empty() && m_backend->Print(ToQ(path)) ? TRUE : FALSE;
}

std::string CBrowserCtrl::GetUrl() const { return m_backend ? m_backend->url : ""; }
std::string CBrowserCtrl::GetText() const { return m_backend ? m_backend->Text() : ""; }
bool CBrowserCtrl::IsLoaded() const { return m_backend && m_backend->Loaded(); }
QWidget* CBrowserCtrl::View() const { return m_backend ? m_backend->Widget() : nullptr; }
bool CBrowserCtrl::UsesWebEngine() const { return m_backend && m_backend->Engine(); }

LRESULT CBrowserCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // For WM_SIZE the low word is the client width and the high word its height, so the view
      // keeps filling the window.
      if (m_backend) m_backend->Widget()->setGeometry(0, 0, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_ERASEBKGND:
      return 0;   // the view paints all of it
    case WM_DESTROY:
      // Deleted while the window's widget, the view's parent, is still there. With the pointer
      // null, the other methods fall back to their answers for a control that is not created.
      delete m_backend;
      m_backend = nullptr;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
