// The data-store test fixture (see datastore_fixture.h).
#include "datastore_fixture.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/tradstr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

// Globals outlive a test within one process, so each test starts by setting them again. The new
// folder is held in two forms: m_root for the standard file calls, and the back-slash form in
// g_ProgramDir and g_UserDir. A failed ASSERT returns here, before any of them is changed.
void DataStoreTest::SetUp() {
  const std::string tmpl = MakeTestRoot("store");
  ASSERT_FALSE(tmpl.empty());
  m_root = std::string(tmpl) + "/";
  fs::create_directories(m_root + "K0002/hq_cache");
  fs::create_directories(m_root + "K0002/ds_cache");
  std::string dir = QelSystemPath(m_root);
  // Names are appended to these folders without a separator, as in UserPath, so both must end in a
  // back-slash.
  if (dir.back() != '\\') dir += '\\';
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s", dir.c_str());
  std::string user = dir + "K0002\\";
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s", user.c_str());
  g_HasDS = 0;
  g_HasHKMarket = g_HasFundMarket = g_MustInGUI = g_HasPRSQQMarket = 0;
  g_bMainFrameCreated = 0;
  g_nLoginMode = 0;
  ServerDate = 0;
  g_bHostOnline[0] = FALSE;
  g_bHostOnline[1] = FALSE;
  g_lCodeTableDate = 0;
  g_nDsMarketNum = 0;
  g_nGuiMarketNum = 0;
  g_bDsTimeStale = g_bDsCodeStale = 0;
  g_byDsHKGrant = 0;
  g_nDsMarket60Count = 0;
  std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets);
  m_boxes.clear();
  // The hook answers IDOK at once and holds this fixture's pointer, so TearDown must remove it
  // before the fixture is destroyed.
  QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
    m_boxes.push_back(text ? text : "");
    return IDOK;
  });
}

// The store goes first, while its folder and the message hook still exist for SaveAndFree.
void DataStoreTest::TearDown() {
  if (g_pHqDataMgr) {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
  }
  QelSetMessageBoxHook(nullptr);
  SetLocalTimeSource(nullptr);
  std::error_code ec;
  fs::remove_all(m_root, ec);
}

StockInfo DataStoreTest::Stock(const char* code, const char* gbName, int market, float prevClose) {
  StockInfo s;
  // Fields not set below stay zero, and WriteCodeTable copies the whole record to disk as raw
  // bytes.
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  std::snprintf(s.Name, sizeof s.Name, "%s", gbName);
  s.nMarket = static_cast<BYTE>(market);
  s.fPrevClose = prevClose;
  s.fVolUnit = 100;
  return s;
}

std::vector<StockInfo> DataStoreTest::MakeRows(int market, int n) {
  std::vector<StockInfo> rows;
  rows.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    char code[16];
    // For i = 2, market 0 gives "000003" and any other market "600002", both with previous close
    // 12.
    std::snprintf(code, sizeof code, "%06d", (market == 0 ? 1 : 600000) + i);
    rows.push_back(Stock(code, "股票", market, 10.0f + i));
  }
  return rows;
}

void DataStoreTest::WriteCodeTable(int market, const std::vector<StockInfo>& rows, long date) {
  std::string bytes(50, '\0');
  // The date fills bytes 42 to 45 and the records start at byte 50, in their memory layout.
  std::memcpy(&bytes[42], &date, 4);
  bytes.append(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(StockInfo));
  WriteBytes(UserPath(market == 0 ? "hq_cache\\szm.tnf" : "hq_cache\\shm.tnf"), bytes);
}

std::string DataStoreTest::UserPath(const std::string& name) const {
  return QelOsPath((std::string(g_UserDir) + name).c_str());
}

void DataStoreTest::WriteBytes(const std::string& osPath, const std::string& bytes) {
  fs::create_directories(fs::path(osPath).parent_path());
  std::ofstream f(osPath, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as an empty string, just like an empty one; Exists tells them apart.
std::string DataStoreTest::ReadBytes(const std::string& osPath) {
  std::ifstream f(osPath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool DataStoreTest::Exists(const std::string& osPath) { return fs::exists(osPath); }

CHqDataMgr* DataStoreTest::LoadStore(const std::vector<StockInfo>& sz,
                                     const std::vector<StockInfo>& sh) {
  // A store loaded before in the same test goes first (before its files are written anew).
  if (g_pHqDataMgr) {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
  }
  WriteCodeTable(0, sz);
  WriteCodeTable(1, sh);
  // The global owns the store: callers must not delete the returned pointer, which dies at the
  // next LoadStore or in TearDown.
  g_pHqDataMgr = new CHqDataMgr;
  // EXPECT lets the test go on after a failed load, so the pointer is returned even then.
  EXPECT_EQ(g_pHqDataMgr->LoadCodeTables(false), 1);
  return g_pHqDataMgr;
}

std::string DataStoreTest::Trad(const char* gb) { return ToTradStr(gb); }
