// The web-engine backend of IQelBrowser: a view with its own page that puts every navigation the
// page asks for through the policy, and a web channel whose one object the page script shim
// offers as window.external.
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "info/browser/navpolicy.h"
#include "info/browser/qelbrowser.h"
#include "info/browser/webexternal.h"

namespace {

// The page side of window.external: calls queue until the channel is up; Call(id, text) returns
// a promise of the program's answer (null when the program did not serve the call).
const char kShim[] = R"JS(
(function() {
  var queue = [], bridge = null;
  function send(item) {
    bridge.call(item.id, item.text, function(r) { item.resolve(r); });
  }
  var ext = {
    Call: function(id, text) {
      return new Promise(function(resolve) {
        var item = {id: Number(id) | 0, text: text === undefined ? '' : String(text),
                    resolve: resolve};
        if (bridge) send(item); else queue.push(item);
      });
    }
  };
  try { Object.defineProperty(window, 'external', {value: ext, configurable: true}); }
  catch (e) { window.external = ext; }
  function start() {
    if (typeof QWebChannel === 'undefined' || !window.qt || !qt.webChannelTransport) return;
    new QWebChannel(qt.webChannelTransport, function(channel) {
      bridge = channel.objects.qelExternal;
      while (queue.length) send(queue.shift());
    });
  }
  start();
})();
)JS";

class BridgeObject;

class PolicyPage : public QWebEnginePage {
 public:
  PolicyPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
  std::function<void(const std::string&)> refused;
  const bool* pageCommands = nullptr;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    const std::string target = url.toString().toStdString();
    // Loads the program asked for were judged by Navigate.
    if (type == NavigationTypeTyped || type == NavigationTypeReload) return true;
    const std::string from = this->url().toString().toStdString();
    switch (DecideNavigation(target, from, false, BrowserNavPolicy())) {
      case NavVerdict::kLoad:
        return true;
      case NavVerdict::kInnerCommand:
        if (pageCommands && !*pageCommands) break;
        // Run after the navigation returns: the command may open views or close this one.
        QTimer::singleShot(0, [target] { RunWebInnerUrl(target); });
        return false;
      case NavVerdict::kRefused:
        break;
    }
    if (refused) refused(target);
    (void)isMainFrame;
    return false;
  }

  // Pop-ups of web content are not opened.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// Every request of a page (its parts too): plain http only to the hosts the policy allows it for.
class HttpGuard : public QWebEngineUrlRequestInterceptor {
 public:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl u = info.requestUrl();
    if (u.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0) return;
    const std::string url = u.toString().toStdString();
    if (DecideNavigation(url, std::string(), true, BrowserNavPolicy()) != NavVerdict::kLoad)
      info.block(true);
  }
};

QWebEngineProfile* SharedProfile() {
  // Off the record: nothing of the pages is kept on disk.
  static QWebEngineProfile* profile = [] {
    auto* p = new QWebEngineProfile;
    p->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    p->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    p->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    p->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    p->setUrlRequestInterceptor(new HttpGuard);
    return p;
  }();
  return profile;
}

QString ShimSource() {
  static QString source = [] {
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString s;
    if (f.open(QIODevice::ReadOnly)) s = QString::fromUtf8(f.readAll());
    return s + QString::fromUtf8(kShim);
  }();
  return source;
}

class WebEngineBrowser;

}  // namespace

// The one object of the channel; the page's address comes from the page, never from the call.
class QelBridgeObject : public QObject {
  Q_OBJECT
 public:
  QelBridgeObject(QWebEnginePage* page, QWidget* view) : m_page(page), m_view(view) {}
  CWebExternal* external = nullptr;

  Q_INVOKABLE QVariant call(int id, const QString& text) {
    if (!external) return QVariant();
    WebCall c;
    c.id = id;
    c.text = text.toStdString();
    c.pageUrl = m_page ? m_page->url().toString().toStdString() : std::string();
    c.browserWnd = nullptr;
    const WebCallResult r = external->Invoke(c);
    if (!r.handled) return QVariant();
    return QString::fromStdString(r.value);
  }

 private:
  QPointer<QWebEnginePage> m_page;
  QPointer<QWidget> m_view;
};

namespace {

class WebEngineBrowser : public IQelBrowser {
 public:
  explicit WebEngineBrowser(QWidget* parent) {
    m_view = new QWebEngineView(parent);
    m_page = new PolicyPage(SharedProfile(), m_view);
    m_page->refused = [this](const std::string& u) {
      if (onRefused) onRefused(u);
    };
    m_page->pageCommands = &pageCommands;
    m_view->setPage(m_page);
    m_bridge = new QelBridgeObject(m_page, m_view);
    m_bridge->setParent(m_view);
    m_channel = new QWebChannel(m_page);
    m_channel->registerObject(QStringLiteral("qelExternal"), m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    QWebEngineScript shim;
    shim.setName(QStringLiteral("qelExternalShim"));
    shim.setSourceCode(ShimSource());
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(false);
    m_page->scripts().insert(shim);
    QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view, [this](const QString& t) {
      if (onTitle) onTitle(t.toStdString());
    });
    QObject::connect(m_page, &QWebEnginePage::urlChanged, m_view, [this](const QUrl& u) {
      if (onUrl) onUrl(u.toString().toStdString());
    });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
      if (onLoaded) onLoaded(ok);
    });
  }
  ~WebEngineBrowser() override {
    onTitle = nullptr;
    onUrl = nullptr;
    onLoaded = nullptr;
    onRefused = nullptr;
    delete m_view;
  }

  bool Navigate(const std::string& url) override {
    switch (DecideNavigation(BrowserUrl(url), std::string(), true, BrowserNavPolicy())) {
      case NavVerdict::kLoad: {
        m_page->load(QUrl(QString::fromStdString(BrowserUrl(url))));
        return true;
      }
      case NavVerdict::kInnerCommand:
        return RunWebInnerUrl(BrowserUrl(url)) != 0;
      case NavVerdict::kRefused:
        return false;
    }
    return false;
  }
  bool RunScript(const std::string& script) override {
    m_page->runJavaScript(QString::fromStdString(script), QWebEngineScript::MainWorld);
    return true;
  }
  void SetExternal(CWebExternal* external) override { m_bridge->external = external; }
  void Reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
  std::string GetUrl() const override { return m_page->url().toString().toStdString(); }
  std::string GetTitle() const override { return m_page->title().toStdString(); }
  QWidget* Widget() override { return m_view; }

 private:
  QPointer<QWebEngineView> m_view;
  PolicyPage* m_page = nullptr;
  QelBridgeObject* m_bridge = nullptr;
  QWebChannel* m_channel = nullptr;
};

}  // namespace

std::unique_ptr<IQelBrowser> CreateQelBrowser(QWidget* parent) {
  return std::make_unique<WebEngineBrowser>(parent);
}
const char* QelBrowserBackend() { return "webengine"; }
int QelBrowserHasScripts() { return 1; }

#include "browser_webengine.moc"
