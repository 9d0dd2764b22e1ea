// The status dialog and the ex-rights query in the running program's situation: logged in to the
// project's quote host with its demo market, the ex-rights events fetched from it. Each dialog is
// rendered offscreen into a PNG beside the test programs.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/features/sysstatus.h"
#include "commdlg/gbbqquery.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "sectors/blocks/blockcache.h"
#include "tests/comm/livehost.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

constexpr LONG kDate = 20240105;

class LiveDialogsTest : public LiveHostTest {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    StartLiveHost("appdlg", kDate, 100000, {}, kTestVipdoc);
  }
  void TearDown() override { StopLiveHost(); }

  // The demo market's ex-rights events of the securities, merged into hq_cache\gbbq.
  void FetchExRights(std::initializer_list<std::pair<int, const char*>> secs) {
    std::vector<BYTE> e;
    for (auto& s : secs) {
      BYTE entry[7] = {(BYTE)s.first};
      std::memcpy(entry + 1, s.second, 6);
      e.insert(e.end(), entry, entry + 7);
    }
    BOOL merged = FALSE;
    m_decode = [&](const wire::AnswerHead&) {
      int served = 0;
      merged = m_proto.GetExRightsAns(&served, 0, 0, nullptr, nullptr);
    };
    size_t before = m_sink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = wire::kKindExRights;
    ASSERT_TRUE(m_proto.ReqExRightsBase((int)secs.size(), e.data()));
    ASSERT_TRUE(m_sink.WaitAnswers(before + 1, 5000));
    m_decode = nullptr;
    ASSERT_TRUE(merged);
  }

  static std::string Utf8(const CString& s) { return QelToUtf8((const char*)s, kQelAnsiCodePage); }
  static HMODULE s_res;
};
HMODULE LiveDialogsTest::s_res = nullptr;

TEST_F(LiveDialogsTest, ExRightsQueryListsTheDemoEventsOfThePastYear) {
  FetchExRights({{0, "000001"}, {0, "000002"}, {0, "000004"}, {1, "600000"}, {1, "601006"}});
  g_GbbqQueryState = GbbqQueryState{};
  g_GbbqQueryState.tab = 2;
  CGbbqQueryDlg dlg;
  QelCtlTest::Scope scope;
  std::vector<std::string> codes, dates, dividends;
  ASSERT_TRUE(dlg.Create(CGbbqQueryDlg::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  QelTest::Pump();
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(CGbbqQueryDlg::kIdcList));
  ASSERT_NE(nullptr, list);
  for (int i = 0; i < list->GetItemCount(); ++i) {
    codes.push_back(Utf8(list->GetItemText(i, 0)));
    dates.push_back(Utf8(list->GetItemText(i, 2)));
    dividends.push_back(Utf8(list->GetItemText(i, 4)));
  }
  QImage pic = QelTest::RenderWindow(dlg.GetSafeHwnd());
  pic.save(QStringLiteral(QEL_PROGRAM_DIR "/../exrights-query.png"));
  // Open shows the selected row's security in the current view; OK makes it the current one
  // (the main view is asked to show it) and closes.
  std::vector<std::string> shown, made;
  CGbbqQueryDlg::s_showSecurity = [&](const char* code, int market) { shown.push_back(std::to_string(market) + code); };
  CGbbqQueryDlg::s_makeCurrent = [&](const char* code, int market) { made.push_back(std::to_string(market) + code); };
  ASSERT_GE(list->GetItemCount(), 2);
  list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  QelCtlTest::Press(&dlg, CGbbqQueryDlg::kIdcOpen);
  EXPECT_EQ((std::vector<std::string>{"1600000"}), shown);
  EXPECT_TRUE(made.empty());
  QelCtlTest::Press(&dlg, IDOK);
  EXPECT_EQ((std::vector<std::string>{"1600000"}), made);
  EXPECT_EQ(1u, shown.size());
  CGbbqQueryDlg::s_showSecurity = nullptr;
  CGbbqQueryDlg::s_makeCurrent = nullptr;
  if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  // The past year before 20240105, newest first: 000002 (9.76 a ten), 600000, 601006, 000001;
  // 000001's 2022 dividend and 000004's 2021 events are older.
  const std::vector<std::string> wantCodes = {"000002", "600000", "601006", "000001"};
  const std::vector<std::string> wantDates = {"20230816", "20230720", "20230714", "20230614"};
  const std::vector<std::string> wantDiv = {"9.760", "3.940", "4.400", "2.850"};
  EXPECT_EQ(wantCodes, codes);
  EXPECT_EQ(wantDates, dates);
  EXPECT_EQ(wantDiv, dividends);
  EXPECT_FALSE(pic.isNull());

  // "只显示自选股" keeps the my-stocks: 600000 is one once the my-stocks file names it.
  std::filesystem::create_directories(QelOsPath(std::string(g_UserDir) + "blocknew"));
  std::ofstream(QelOsPath(std::string(g_UserDir) + "blocknew/ZXG.blk")) << "\r\n1600000";
  LoadBlockCache();
  std::vector<GbbqRow> mine = BuildGbbqRows(g_pHqDataMgr, 2, false, true);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].cells[0], "600000");
  EXPECT_TRUE(mine[0].myStock);
}

TEST_F(LiveDialogsTest, StatusDialogShowsTheDemoHostAndTheLocalDayRange) {
  // A local day file of the Shanghai composite: two bars, 20231229 and 20240104.
  std::filesystem::create_directories(m_root + "/vipdoc/sh/lday");
  {
    std::ofstream f(m_root + "/vipdoc/sh/lday/sh000001.day", std::ios::binary);
    char rec[32] = {};
    LONG d = 20231229;
    std::memcpy(rec, &d, 4);
    f.write(rec, 32);
    d = 20240104;
    std::memcpy(rec, &d, 4);
    f.write(rec, 32);
  }
  std::snprintf(g_PreName, sizeof g_PreName, "%s", "QelW");
  // The login names the connected host from its host list.
  std::snprintf(m_conn->m_szHostName, sizeof m_conn->m_szHostName, "%s", "演示行情主站");
  // An information host configured: its row, the library never connected.
  char savedCfg[sizeof g_ConnectCfg];
  std::memcpy(savedCfg, g_ConnectCfg, sizeof savedCfg);
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", (m_root + "/Connect.cfg").c_str());
  std::ofstream(m_root + "/Connect.cfg") << "[INFOHOST]\r\nInfo=1\r\n";
  CSysStatusDlg dlg;
  QelCtlTest::Scope scope;
  std::map<std::string, std::string> shown;
  QImage pic;
  scope.AnswerDialog(CSysStatusDlg::IDD, [&](CWnd* w) {
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(w->m_hWnd, CSysStatusDlg::kIdcList)));
    for (int i = 0; i < list->GetItemCount(); ++i)
      shown[Utf8(list->GetItemText(i, 0))] = Utf8(list->GetItemText(i, 1));
    QelTest::Pump();
    pic = QelTest::RenderWindow(w->m_hWnd);
    ::SendMessage(w->m_hWnd, WM_COMMAND, IDOK, 0);
  });
  dlg.DoModal();
  std::memcpy(g_ConnectCfg, savedCfg, sizeof savedCfg);
  pic.save(QStringLiteral(QEL_PROGRAM_DIR "/../system-status.png"));
  EXPECT_EQ(reinterpret_cast<const char*>(u8"沒有連接主站"), shown[reinterpret_cast<const char*>(u8"資訊系統")]);
  const std::string addr = reinterpret_cast<const char*>(u8"連接127.0.0.1[") + std::to_string(m_host->Port()) + "]";
  EXPECT_EQ(addr, shown[reinterpret_cast<const char*>(u8"行情地址")]);
  EXPECT_EQ(reinterpret_cast<const char*>(u8"演示行情主站"), shown[reinterpret_cast<const char*>(u8"行情主站")]);
  EXPECT_EQ("20231229-20240104", shown[reinterpret_cast<const char*>(u8"滬深市場本地日線")]);
  EXPECT_EQ("--", shown[reinterpret_cast<const char*>(u8"滬深市場本地5分鍾線")]);
  EXPECT_EQ(1u, shown.count(reinterpret_cast<const char*>(u8"行情連接時間")));
  EXPECT_FALSE(pic.isNull());
}

}  // namespace
