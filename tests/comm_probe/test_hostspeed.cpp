// The host speed test: the ranking by delay, load and weight (the figures worked by hand), and the
// real dialog 717 testing a list of 20 hosts in batches of 8, 8 and 4 and taking the pick.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include <thread>

#include "commdlg/hostspeeddlg.h"
#include "comm/proxy.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "tests/comm_probe/probehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Checks the ranking arithmetic on fixed figures, then has the real dialog measure twenty loopback
// hosts and take the best. ListOf fills a list whose hosts all fail until a test gives some of
// them the port of a running ProbeHost. The dialog test puts that list in the global quote list
// before opening the dialog, waits in the handler until testing is over, reads the rows and
// presses the use button. The results are checked after DoModal returns.
HostList ListOf(int n) {
  HostList l;
  l.nCount = (short)n;
  // The caller keeps n within the size of Hosts; nothing here checks it.
  for (int i = 0; i < n; ++i) {
    std::snprintf(l.Hosts[i].Name, sizeof l.Hosts[i].Name, "host%d", i);
    std::snprintf(l.Hosts[i].Address, sizeof l.Hosts[i].Address, "%s", "127.0.0.1");
    // No test host listens on port 1, so an entry left with it counts as failed.
    l.Hosts[i].nPort = 1;
  }
  return l;
}

TEST(HostSpeedRanking, ScoresFollowDelayLoadAndWeight) {
  HostList l = ListOf(6);
  l.Hosts[3].nWeight = 50;
  // After the first field come load, capacity and delay. The load percentage sets both factors: at
  // 10 the delay counts 0.9 and the load once, at 90 it is 0.8 and twice, at 95 it is 0.7 and
  // three times.
  HostSpeedEntry e[6] = {
      {1, 90, 100, 100},                  // F 90: 100 x 0.8 + 180 = 260
      {1, 5, 0, 10},                      // capacity 0: failed
      {1, 95, 100, 100},                  // F 95: 70 + 285 = 355
      {1, 10, 100, 100},                  // F 10: 90 + 10 = 100, weight 50: 50
      {1, 90, 100, 100},                  // the same as host 0: after it
      {1, -1, 0, kProbeUnmeasured},       // never answered
  };
  std::vector<HostRank> r = RankHostSpeeds(l, e);
  ASSERT_EQ(6u, r.size());
  // Equal scores keep the list order, so 0 comes before 4, and the failed hosts 1 and 5 close the
  // ranking in that order too.
  const int order[6] = {3, 0, 4, 2, 1, 5};
  const int score[6] = {50, 260, 260, 355, kProbeUnmeasured, kProbeUnmeasured};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(order[i], r[i].index) << i;
    EXPECT_EQ(score[i], r[i].score) << i;
  }
  EXPECT_EQ(90, r[1].loadPercent);
  // A weight above 100 counts as 100: the score is 0, not below it.
  l.Hosts[0].nWeight = 150;
  // Host 0 moves from second place to first, ahead of host 3 with 50. Without the cap its 260
  // would be multiplied by -0.5 and give -130.
  EXPECT_EQ(0, RankHostSpeeds(l, e)[0].score);
  EXPECT_STREQ("(一般)", HostScoreRating(260));
  // The pairs stand on both sides of each limit: 50, 100, 300 and 500 already belong to the slower
  // rating.
  struct Rating {
    int score;
    const char* text;
  } ratings[] = {{49, "(非常好)"}, {50, "(较好)"}, {99, "(较好)"}, {100, "(一般)"},
                 {299, "(一般)"}, {300, "(较慢)"}, {499, "(较慢)"}, {500, "(非常慢)"}};
  for (const Rating& x : ratings) EXPECT_STREQ(x.text, HostScoreRating(x.score)) << x.score;
}

class HostSpeedDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    g_ProxySettings = ProxySettings{};
  }
  void TearDown() override { g_HostLists[kListHq] = HostList(); }
  static HMODULE s_res;
};
HMODULE HostSpeedDlgTest::s_res = nullptr;

TEST_F(HostSpeedDlgTest, TwentyHostsAreTestedInBatchesOfEightAndThePickIsTaken) {
  // The fast and slow hosts report the same load, so their order rests on delay alone. The third
  // answers at once, yet its zero capacity makes it fail.
  ProbeHost fast(0, 10, 100), slow(200, 10, 100), empty(0, 5, 0);
  HostList l = ListOf(20);
  // Counted in eights, host 2 falls in the first batch, 11 in the second and 17 in the third, so
  // the winner is found only if the ranking spans the batches.
  l.Hosts[2].nPort = (WORD)slow.Port();
  l.Hosts[11].nPort = (WORD)fast.Port();
  l.Hosts[17].nPort = (WORD)empty.Port();   // capacity 0: ranked with the failed ones
  g_HostLists[kListHq] = l;

  CHostSpeedDlg dlg;
  // Stays -1 if the handler never runs, which no real count would match.
  int batchesSeen = -1;
  std::string lastScore, bestName;
  int rowImages = 0;
  std::vector<int> imageOf;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(717, [&](CWnd* w) {
    auto t = std::chrono::steady_clock::now();
    // The batch count alone does not show that the last batch has finished, so IsTesting must be
    // false as well. Twenty seconds is the limit for a test that never ends.
    while (std::chrono::steady_clock::now() - t < std::chrono::seconds(20) &&
           (dlg.GetBatchCount() < 3 || dlg.IsTesting())) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    batchesSeen = dlg.GetBatchCount();
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(w->m_hWnd, 1755)));
    char buf[64];
    list->GetItemText(0, 0, buf, sizeof buf);
    bestName = buf;
    list->GetItemText(list->GetItemCount() - 1, 4, buf, sizeof buf);
    lastScore = QelToUtf8(buf, kQelAnsiCodePage);
    // The rows' pictures of bitmap 241: 1 for a measured host, 2 for a failed one.
    CImageList* images = list->GetImageList(LVSIL_SMALL);
    // -1 tells a list without images from one whose image list is empty.
    rowImages = images ? images->GetImageCount() : -1;
    // The first row holds the best host and the last a failed one, so both pictures are covered.
    for (int row : {0, list->GetItemCount() - 1}) {
      LVITEM item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      list->GetItem(&item);
      imageOf.push_back(item.iImage);
    }
    ::SendMessage(w->m_hWnd, WM_COMMAND, MAKEWPARAM(CHostSpeedDlg::kIdcUse, BN_CLICKED),
                  (LPARAM)::GetDlgItem(w->m_hWnd, CHostSpeedDlg::kIdcUse));
  });
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(3, batchesSeen);   // 8, 8 and 4
  EXPECT_EQ("host11", bestName);
  EXPECT_EQ(11, dlg.m_nChosenHost);
  EXPECT_FALSE(dlg.m_bExtPick);
  const std::vector<HostRank>& r = dlg.Ranking();
  ASSERT_EQ(20u, r.size());
  EXPECT_EQ(11, r[0].index);
  EXPECT_EQ(2, r[1].index);
  EXPECT_EQ(reinterpret_cast<const char*>(u8"連接超時"), lastScore);
  EXPECT_EQ(3, rowImages);
  EXPECT_EQ((std::vector<int>{1, 2}), imageOf);
  // The flag is a plain integer, read atomically through atomic_ref; it must be back at 0 once the
  // dialog has closed.
  EXPECT_EQ(0, std::atomic_ref<int32_t>(g_bSpeedTestRunning).load());
}

}  // namespace
