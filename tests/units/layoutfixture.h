// Fixture of the custom layout tests: a store fixture with the user's "pad" folder, an empty
// layout list, the link throttle reset, and the layout files written as the view reads them.
#pragma once

#include <filesystem>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/comview2.h"
#include "units/padlist.h"

class LayoutFixture : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    std::filesystem::create_directories(m_root + "K0002/pad");
    std::filesystem::create_directories(m_root + "funcs");
    PadList.clear();
    PadSysCount = PadCloudCount = 0;
    ResetLinkThrottle();
  }
  void TearDown() override {
    g_bMainFrameCreated = 0;
    DataStoreTest::TearDown();
  }
  std::string PadFile(const char* stem) { return std::string(g_UserDir) + "pad\\" + stem + ".sp"; }
  void WriteText(const std::string& sysPath, const std::string& text) {
    QelFlushProfileCache();
    WriteBytes(QelOsPath(sysPath.c_str()), text);
  }
};
