// The plug-in selection window over the plug-in built with the program, copied into the test's
// plug-in folder: only the allowed plug-in is listed, its one parameter box clamps what is typed
// or stepped, a run selects by the box's value into the condition-stocks sector, a stopped run
// leaves the sector as it was, and the period rules the data mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "formula/selection/pluginseldlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/profile.h"
#include "sectors/blocks/customblocks.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/modulehost.h"

namespace fs = std::filesystem;

namespace {

// Drives the real dialog over a store of 60 made-up stocks, 30 in each market, and reads the
// outcome back from both the dialog and the condition-stocks sector. SetUp fills the store, copies
// two libraries into the plug-in folder and redirects the module folders; TearDown puts the shared
// globals back. A test calls Allow before it creates the dialog, then sets boxes, modes or periods
// and calls Run. Expected selections come from Reaching, which applies the share threshold to the
// same store independently of the plug-in.
class PluginSelectDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    // Circulating shares 0, 1000, ..., 29000 (10,000 shares) in either market.
    std::vector<StockInfo> sz, sh;
    for (int i = 0; i < 30; ++i) {
      // Six digits and the terminator need seven bytes, so eight are enough.
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 1 + i);
      sz.push_back(Stock(code, "深股", 0, 10));
      sz.back().fLTAG = 1000.0f * static_cast<float>(i);
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      sh.push_back(Stock(code, "沪股", 1, 10));
      sh.back().fLTAG = 1000.0f * static_cast<float>(i);
    }
    // Both markets get the same share series, so a threshold selects equally many stocks from
    // each.
    LoadStore(sz, sh);
    SetCustomBlockReader(&GetCustomBlockGp);
    fs::create_directories(m_root + "Plugin");
    fs::copy_file(fs::path(QEL_PROGRAM_DIR) / "Plugin" / "QelSample.dll", m_root + "Plugin/QelSample.dll");
    fs::copy_file(fs::path(QEL_PROGRAM_DIR) / "GNPlugins" / "TE_Sample.dll", m_root + "Plugin/NoInfo.dll");
    SetModuleHostDirs(m_root.c_str(), m_root.c_str());
    // The flag is a global, so its old value is kept here and written back in TearDown.
    downloaded_ = g_PredInputs.bDownloaded;
    g_PredInputs.bDownloaded = 1;   // the local data counts as complete
  }
  void TearDown() override {
    g_PredInputs.bDownloaded = downloaded_;
    SetModuleHostDirs("", "");
    SetCustomBlockReader(nullptr);
    Store2Test::TearDown();
  }
  // The digest is computed from the copied file at the moment of the call, so the library must
  // already be in the folder. The profile cache is flushed so that the entry reaches later
  // readers.
  void Allow(const char* file) {
    WritePrivateProfileStringA(kPluginAllowSection, file, FileSha256(m_root + "Plugin/" + file).c_str(),
                               (std::string(g_UserDir) + "user.ini").c_str());
    QelFlushProfileCache();
  }
  // Returns a std::string so that comparisons with literals go by content and not by pointer.
  static std::string Text(CWnd& d, int id) {
    CString s;
    d.GetDlgItemText(id, s);
    return s.IsEmpty() ? std::string() : std::string(static_cast<const char*>(s));
  }
  // Tests the control's own style bit. IsWindowVisible would also depend on the parent windows
  // being visible. A control that does not exist counts as not shown.
  static bool Shown(CWnd& d, int id) { return d.GetDlgItem(id) && (d.GetDlgItem(id)->GetStyle() & WS_VISIBLE); }
  // The cached lists are cleared first so that the sector is read afresh after a run. A negative
  // count is raised to 0, since casting it to size_t would ask for an enormous vector. Sorting
  // allows a direct comparison with Reaching, which yields ascending indices.
  static std::vector<int> ConditionStocks() {
    g_HisDataCache.ClearLists();
    std::vector<int> tjg(200);
    tjg.resize(static_cast<size_t>(std::max(GetCustomBlockGp(1, tjg.data(), 200, FALSE), 0)));
    std::sort(tjg.begin(), tjg.end());
    return tjg;
  }
  // The indices whose shares reach `least`.
  static std::vector<int> Reaching(float least) {
    std::vector<int> out;
    // 60 is the 30 + 30 stocks SetUp loads. For 25000, the stocks with i = 25 to 29 qualify in
    // each market, which makes 10.
    for (int index = 0; index < 60; ++index)
      if (g_pHqDataMgr->GetStockByIndex(index)->fLTAG >= least) out.push_back(index);
    return out;
  }
  // Sends the notification an up-down control gives its parent before it changes position.
  // SendMessage returns only after the handler is done, so the structure may live on the stack.
  static void Spin(CPluginSelectDlg& d, int k, int delta) {
    NMUPDOWN nm{};
    nm.hdr.idFrom = static_cast<UINT_PTR>(CPluginSelectDlg::kFirstSpin + k);
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = delta;
    d.SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  }
  BYTE downloaded_ = 0;
};

TEST_F(PluginSelectDlgTest, AnUnlistedPluginIsNeitherShownNorRun) {
  QelCtlTest::Scope scope;
  CPluginSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CPluginSelectDlg::IDD, nullptr));
  EXPECT_EQ(0, static_cast<CListCtrl*>(dlg.GetDlgItem(CPluginSelectDlg::kList))->GetItemCount());
  EXPECT_EQ(-1, dlg.SelectedPlugin());
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(Shown(dlg, CPluginSelectDlg::kFirstBox + k)) << k;
  EXPECT_FALSE(dlg.Run(-1, TRUE));
  EXPECT_TRUE(ConditionStocks().empty());
  dlg.DestroyWindow();
}

TEST_F(PluginSelectDlgTest, TheAllowedPluginSelectsByItsClampedParameterIntoTheConditionStocks) {
  Allow("QelSample.dll");
  Allow("NoInfo.dll");   // allowed, but without its information entry: never listed
  QelCtlTest::Scope scope;
  CPluginSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CPluginSelectDlg::IDD, nullptr));
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(CPluginSelectDlg::kList));
  ASSERT_EQ(1, list->GetItemCount());
  EXPECT_STREQ("QelSample.dll", static_cast<const char*>(list->GetItemText(0, 0)));
  EXPECT_EQ(0, dlg.SelectedPlugin());
  // The box starts at the plug-in's own default for its first parameter.
  EXPECT_EQ("10000", Text(dlg, CPluginSelectDlg::kFirstBox));
  EXPECT_FALSE(Text(dlg, CPluginSelectDlg::kFirstLabel).empty());
  EXPECT_TRUE(Shown(dlg, CPluginSelectDlg::kFirstBox));
  for (int k = 1; k < 4; ++k) {
    EXPECT_FALSE(Shown(dlg, CPluginSelectDlg::kFirstBox + k)) << k;
    EXPECT_FALSE(Shown(dlg, CPluginSelectDlg::kFirstSpin + k)) << k;
  }

  // Typed values are clamped to 0..100000000 when the box loses the focus; the spin steps by one.
  const struct {
    // A step of 0 means the box loses the focus instead of being stepped. The last case matters
    // beyond the loop: 24999 plus one leaves 25000 in the box, and the run below uses it.
    const char* typed;
    int step;
    const char* shown;
  } cases[] = {{"-5", 0, "0"}, {"0", -1, "0"}, {"100000000", 1, "100000000"}, {"999999999", 0, "100000000"},
               {"24999", 1, "25000"}};
  for (const auto& c : cases) {
    dlg.SetDlgItemText(CPluginSelectDlg::kFirstBox, c.typed);
    if (c.step)
      Spin(dlg, 0, c.step);
    else
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPluginSelectDlg::kFirstBox, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(dlg.GetDlgItem(CPluginSelectDlg::kFirstBox)->GetSafeHwnd()));
    EXPECT_EQ(c.shown, Text(dlg, CPluginSelectDlg::kFirstBox)) << c.typed << " " << c.step;
  }

  ASSERT_TRUE(dlg.Run(-1, TRUE));
  // The sample has one parameter, so the other three slots stay 0.
  EXPECT_EQ((std::array<int32_t, 4>{25000, 0, 0, 0}), dlg.LastParams());
  const std::vector<int> expect = Reaching(25000);
  ASSERT_EQ(10u, expect.size());
  // Sorted because the order of the result is not part of what is checked.
  std::vector<int> got = dlg.Result();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(expect, got);
  EXPECT_EQ(expect, ConditionStocks());
  // 10 hits among 60 stocks are 16.67 %, shown with one decimal.
  EXPECT_EQ("10/16.7%", Text(dlg, CPluginSelectDlg::kHits));
  EXPECT_EQ("60", Text(dlg, CPluginSelectDlg::kCount));
  EXPECT_FALSE(dlg.IsRunning());

  // In date-range mode too (the plug-in's verdict is the same here).
  dlg.SetDataMode(1);
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(CPluginSelectDlg::kDateRange));
  // No focus message follows, so this also checks that Run takes the text as it stands. The lower
  // threshold gives 20 stocks instead of 10, so a sector left over from the first run would fail
  // the comparison.
  dlg.SetDlgItemText(CPluginSelectDlg::kFirstBox, "20000");
  ASSERT_TRUE(dlg.Run(-1, TRUE));
  EXPECT_EQ(Reaching(20000), ConditionStocks());
  dlg.DestroyWindow();
}

TEST_F(PluginSelectDlgTest, AStoppedRunLeavesTheSectorAsItWas) {
  Allow("QelSample.dll");
  QelCtlTest::Scope scope;
  CPluginSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CPluginSelectDlg::IDD, nullptr));
  ASSERT_TRUE(dlg.Run(-1, TRUE));
  const std::vector<int> before = ConditionStocks();
  // The default of 10000 selects 20 stocks in each market, 40 in all. This must be a real
  // selection, or the later comparison would prove nothing.
  ASSERT_EQ(Reaching(10000), before);
  // With 0 all 60 stocks would qualify, so a run that finished and stored its result would visibly
  // change the sector.
  dlg.SetDlgItemText(CPluginSelectDlg::kFirstBox, "0");
  // The close button, pressed while the run pumps messages, stops it.
  dlg.PostMessage(WM_COMMAND, IDCANCEL, 0);
  // A posted command waits in the queue until Run pumps messages; a sent one would be handled
  // before Run had begun.
  EXPECT_FALSE(dlg.Run(-1, TRUE));
  EXPECT_TRUE(dlg.Result().empty());
  EXPECT_EQ(before, ConditionStocks());
  EXPECT_EQ("", Text(dlg, CPluginSelectDlg::kHits));
  EXPECT_FALSE(dlg.IsRunning());
  dlg.DestroyWindow();
}

TEST_F(PluginSelectDlgTest, APeriodRulesTheDataModeAndTheRunChecksItsInputs) {
  Allow("QelSample.dll");
  QelCtlTest::Scope scope;
  CPluginSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CPluginSelectDlg::IDD, nullptr));
  // Positions in the period table are looked up by type. -1 marks a period not found, which the
  // assertions below catch before the index is used.
  int minute5 = -1, day = -1;
  for (int i = 0; i < g_nPeriodCount; ++i) {
    if (g_PeriodTable[i].type == kPeriodMin5) minute5 = i;
    if (g_PeriodTable[i].type == kPeriodDay) day = i;
  }
  ASSERT_GE(minute5, 0);
  ASSERT_GE(day, 0);
  // The combo box lists the periods in table order, so its selection can be compared with a table
  // index.
  EXPECT_EQ(day, static_cast<CComboBox*>(dlg.GetDlgItem(CPluginSelectDlg::kPeriod))->GetCurSel());
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(CPluginSelectDlg::kAllData));
  EXPECT_FALSE(dlg.GetDlgItem(CPluginSelectDlg::kFrom)->IsWindowEnabled());

  // Date-range mode is switched on first so that choosing the minute period has something to undo.
  dlg.SetDataMode(1);
  EXPECT_TRUE(dlg.GetDlgItem(CPluginSelectDlg::kFrom)->IsWindowEnabled());
  dlg.SelectPeriod(minute5);   // back to all local data, no forward adjustment shown
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(CPluginSelectDlg::kAllData));
  EXPECT_FALSE(dlg.GetDlgItem(CPluginSelectDlg::kDateRange)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(CPluginSelectDlg::kFrom)->IsWindowEnabled());
  EXPECT_FALSE(Shown(dlg, CPluginSelectDlg::kAdjust));
  dlg.SetDataMode(1);   // refused for a minute period
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(CPluginSelectDlg::kAllData));

  dlg.SelectPeriod(day);
  EXPECT_TRUE(Shown(dlg, CPluginSelectDlg::kAdjust));
  dlg.SetDataMode(1);
  SYSTEMTIME later{}, earlier{};
  later.wYear = 2024, later.wMonth = 3, later.wDay = 1;
  earlier.wYear = 2024, earlier.wMonth = 2, earlier.wDay = 1;
  // The start is set to 1 March and the end to 1 February 2024, a reversed range that Run must
  // refuse with a message.
  static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(CPluginSelectDlg::kFrom))->SetTime(&later);
  static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(CPluginSelectDlg::kTo))->SetTime(&earlier);
  EXPECT_FALSE(dlg.Run(-1, TRUE));
  // Asserted before the next line dereferences the recorded message box.
  ASSERT_NE(nullptr, scope.Last(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"起始日期")));
  EXPECT_TRUE(ConditionStocks().empty());

  // An empty range: nothing runs.
  dlg.SetDataMode(0);
  // Range gives access to the dialog's own list, so clearing it here changes what Run works on.
  // The mode was set back to 0 first, which leaves the empty range as the condition under test.
  dlg.Range().clear();
  EXPECT_FALSE(dlg.Run(-1, TRUE));
  EXPECT_TRUE(ConditionStocks().empty());
  dlg.DestroyWindow();
}

}  // namespace
