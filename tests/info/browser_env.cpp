// The application of the browser tests: the web engine's process settings first (its sandbox off
// for the test, as under root), then the widget application on the offscreen platform.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "info/browser/qelbrowser.h"
#include "platform/wnd/msgqueue.h"

namespace {

class BrowserEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QEL_WEB_NO_SANDBOX", "1", 1);
    PrepareBrowserProcess();
    static int argc = 1;
    static char name[] = "qel_browser_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QelNoteUiThread();
  }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);

}  // namespace
