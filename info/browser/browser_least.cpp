// The least backend of IQelBrowser, for builds without the web engine: it shows the page's title
// and address and a link that opens the address in the default browser; no page, no scripts.
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "info/browser/navpolicy.h"
#include "info/browser/qelbrowser.h"
#include "info/browser/webexternal.h"
#include "info/shellopen.h"
#include "platform/sys/codepage.h"
#include "platform/win/winbase.h"

namespace {

// Shows an accepted address as text and a link instead of loading it. Navigate normalises the
// address, asks the policy, and on a load verdict stores it as both URL and title, updates the
// labels and then calls onUrl and onTitle; a click later hands the stored address to the shell.
// onLoaded and onRefused are not called here.
QString Escaped(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

class LeastBrowser : public IQelBrowser {
 public:
  explicit LeastBrowser(QWidget* parent) {
    m_widget = new QWidget(parent);
    m_widget->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(m_widget);
    m_title = new QLabel(m_widget);
    m_link = new QLabel(m_widget);
    m_link->setTextFormat(Qt::RichText);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Must stay false: with it on, QLabel opens the target itself and does not emit linkActivated,
    // so OpenLink would not run.
    m_link->setOpenExternalLinks(false);
    m_link->setWordWrap(true);
    QObject::connect(m_link, &QLabel::linkActivated, m_widget, [this](const QString&) { OpenLink(); });
    box->addWidget(m_title);
    box->addWidget(m_link);
    box->addStretch(1);
  }
  // A parent may have deleted the widget already; the QPointer is then null and the delete does
  // nothing.
  ~LeastBrowser() override { delete m_widget; }

  bool Navigate(const std::string& url) override {
    const std::string u = BrowserUrl(url);
    switch (DecideNavigation(u, std::string(), true, BrowserNavPolicy())) {
      case NavVerdict::kInnerCommand:
        // A command runs without touching the labels or m_url, so GetUrl still gives the last
        // shown address.
        return RunWebInnerUrl(u) != 0;
      case NavVerdict::kRefused:
        return false;
      case NavVerdict::kLoad:
        break;
    }
    m_url = u;
    m_text = u;
    m_title->setText(Escaped(m_text));
    // The href is a dummy because OpenLink reads m_url; escaping keeps an & or < in the address
    // from being read as markup.
    m_link->setText(QStringLiteral("<a href=\"#\">") + Escaped(m_url) + QStringLiteral("</a>"));
    if (onUrl) onUrl(m_url);
    if (onTitle) onTitle(m_text);
    return true;
  }
  bool RunScript(const std::string&) override { return false; }
  void SetExternal(CWebExternal*) override {}
  void Reload() override {}
  std::string GetUrl() const override { return m_url; }
  std::string GetTitle() const override { return m_text; }
  QWidget* Widget() override { return m_widget; }

  // The link: the address in the default browser (ShellOpenURL takes GB text).
  void OpenLink() {
    if (m_url.empty()) return;
    ShellOpenURL(nullptr, "open", QelFromUtf8(m_url, CP_GB).c_str(), SW_SHOWNORMAL);
  }

 private:
  QPointer<QWidget> m_widget;
  QLabel* m_title = nullptr;
  QLabel* m_link = nullptr;
  std::string m_url, m_text;
};

}  // namespace

std::unique_ptr<IQelBrowser> CreateQelBrowser(QWidget* parent) {
  return std::make_unique<LeastBrowser>(parent);
}
const char* QelBrowserBackend() { return "least"; }
int QelBrowserHasScripts() { return 0; }
