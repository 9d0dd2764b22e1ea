// The GUI application the painting tests need (fonts, the offscreen platform), made once before
// the first test.
#include <QGuiApplication>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "qel_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
