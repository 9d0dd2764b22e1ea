// The Qt application of the control-layer tests (offscreen), the test resource library of
// dialogs, and small helpers for texts in code page 950.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

inline void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_ctl_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

// UTF-8 to the code page 950 bytes the layer's texts are, and back.
inline std::string B5(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), kQelAnsiCodePage);
}
inline std::string U8(const std::string& big5) { return QelToUtf8(big5, kQelAnsiCodePage); }
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

inline std::string TextOf(HWND h) {
  char buf[2048];
  int n = GetWindowText(h, buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
}

// Loads the test resource library once and makes it the resource module.
class CtlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    if (!s_res) s_res = LoadLibraryA(CTL_TEST_RES_PATH);
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
  }
  void TearDown() override { QelTest::Pump(); }
  static HMODULE s_res;
};
inline HMODULE CtlTest::s_res = nullptr;
