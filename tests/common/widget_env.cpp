// The widget application the window tests need (offscreen), made once before the first test.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/wnd/msgqueue.h"

namespace {

class WidgetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "qel_window_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QelNoteUiThread();
  }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

}  // namespace
