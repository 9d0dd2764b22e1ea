// The broker-seat tracking window against a real main frame: the frame's two refusals, one
// window re-targeted by each message 6044, the seat it opens on tracked, the broker list read by
// a worker with a short name once, the seat mode listing every seat, typing that only moves the
// selection, the search that narrows the list, and the closing through the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "comm/hostconnect.h"
#include "datastore/sync/brokerseats.h"
#include "datastore/sync/dstables.h"
#include "frame/mainframe.h"
#include "grid/hk/hkseatdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/extdemohk.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"

namespace {

class HkSeatTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    WriteBytes(UserPath("hq_cache\\brkcomp.dat"),
               "1,高盛亚洲,高盛(亚洲)证券\r\n2,瑞银,瑞银证券\r\n3,高盛亚洲,同名券商\r\n");
    WriteBytes(UserPath("hq_cache\\brkseat.dat"),
               "1,1,1234\r\n2,2,0412\r\n1,5,1001\r\n2,0,2000\r\n");
    g_bBrokerSeatsLoaded = 0;
    g_nTrackedSeat = 0;
    InstallHkSeatTrack();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->MoveWindow(0, 0, 1400, 900);
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    SetHkSeatTrackMaker(nullptr);
    QelTest::Pump();
    g_bHostOnline[kExtHost] = FALSE;
    g_byDsHKGrant = 0;
    g_nTrackedSeat = 0;
    g_BrokerSeats.clear();
    g_BrokerCompanies.clear();
    g_bBrokerSeatsLoaded = 0;
    GridTest::TearDown();
  }
  CHkSeatTrackDlg* Window() const { return static_cast<CHkSeatTrackDlg*>(frame->SeatTrackWindow()); }
  void Online() {
    g_bHostOnline[kExtHost] = TRUE;
    g_byDsHKGrant = 1;
  }
  // Pumps until the list's newest reading is shown (the worker reads two small files; the bound
  // is generous for a loaded machine).
  static bool WaitShown(CHkSeatTrackDlg* w, int list) {
    for (int i = 0; i < 3000; ++i) {
      QelTest::Pump();
      if (w->ShownGeneration(list) == w->Generation(list)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static std::vector<int> SeatsOf(const CHkSeatTrackDlg* w) {
    std::vector<int> v;
    for (const SeatRow& r : w->Seats()) v.push_back(r.seat);
    return v;
  }
  static int Selected(CHkSeatTrackDlg* w, int id) {
    auto* list = static_cast<CListCtrl*>(w->GetDlgItem(id));
    return list ? list->GetNextItem(-1, LVNI_SELECTED) : -2;
  }
  CMainFrame* frame = nullptr;
};

TEST_F(HkSeatTest, TheFramesRefusalsThenOneWindowReTargetedBySeat) {
  frame->SendMessage(kMsgSeatTrack, 1234, 0);
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_NE(std::string::npos, m_boxes.back().find(Trad("，请先连接!"))) << "no extended host";
  EXPECT_EQ(nullptr, Window());
  g_bHostOnline[kExtHost] = TRUE;
  frame->SendMessage(kMsgSeatTrack, 1234, 0);
  EXPECT_EQ(Trad("10档实时港股才有席位追踪功能!"), m_boxes.back());
  EXPECT_EQ(nullptr, Window());

  Online();
  const size_t boxes = m_boxes.size();
  frame->SendMessage(kMsgSeatTrack, 1234, 0);
  QelTest::Pump();
  CHkSeatTrackDlg* w = Window();
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(boxes, m_boxes.size());
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_NE(nullptr, w->GetIcon(TRUE));   // icon 812 of the resource library
  EXPECT_EQ(w->GetIcon(TRUE), w->GetIcon(FALSE));
  EXPECT_EQ(0, w->m_nMode) << "opened on a seat: seat mode";
  EXPECT_EQ((std::vector<int>{1234}), SeatsOf(w));
  EXPECT_EQ(1234, g_nTrackedSeat);

  // A seat the file does not list: the same window, an empty list, the old seat still tracked.
  frame->SendMessage(kMsgSeatTrack, 777, 0);
  QelTest::Pump();
  EXPECT_EQ(w, Window());
  EXPECT_TRUE(w->Seats().empty());
  EXPECT_EQ(1234, g_nTrackedSeat);
  frame->SendMessage(kMsgSeatTrack, 412, 0);
  QelTest::Pump();
  EXPECT_EQ((std::vector<int>{412}), SeatsOf(w));
  EXPECT_EQ(412, g_nTrackedSeat);

  // The menu command opens it without a seat: nothing changes.
  frame->SendMessage(WM_COMMAND, 34392, 0);
  QelTest::Pump();
  EXPECT_EQ(w, Window());
  EXPECT_EQ(412, g_nTrackedSeat);

  // Esc: the frame releases it.
  QelTest::KeyPress(w->m_hWnd, VK_ESCAPE);
  QelTest::Pump();
  EXPECT_EQ(nullptr, Window());
}

TEST_F(HkSeatTest, BrokersFromTheWorkerSeatModeTypingAndTheSearch) {
  Online();
  frame->SendMessage(WM_COMMAND, 34392, 0);
  QelTest::Pump();
  CHkSeatTrackDlg* w = Window();
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(1, w->m_nMode);
  ASSERT_TRUE(WaitShown(w, 0));
  ASSERT_EQ(2u, w->Brokers().size()) << "a short name once";
  EXPECT_EQ(0, Selected(w, CHkSeatTrackDlg::kBrokerList));
  // The first broker selected: its seats.
  EXPECT_EQ((std::vector<int>{1234, 1001}), SeatsOf(w));
  EXPECT_EQ(0, g_nTrackedSeat) << "listing tracks nothing";

  // Seat mode clears the input: every seat.
  w->SendMessage(WM_COMMAND, MAKEWPARAM(CHkSeatTrackDlg::kSeatRadio, BN_CLICKED),
                 reinterpret_cast<LPARAM>(w->GetDlgItem(CHkSeatTrackDlg::kSeatRadio)->m_hWnd));
  ASSERT_TRUE(WaitShown(w, 1));
  EXPECT_EQ(0, w->m_nMode);
  EXPECT_EQ((std::vector<int>{1234, 412, 1001, 2000}), SeatsOf(w));
  // Typing moves the selection only.
  w->GetDlgItem(CHkSeatTrackDlg::kEdit)->SetWindowText("041");
  QelTest::Pump();
  EXPECT_EQ(4u, w->Seats().size());
  EXPECT_EQ(1, Selected(w, CHkSeatTrackDlg::kSeatList));
  // The search narrows: 12 finds 1234 and 0412.
  w->GetDlgItem(CHkSeatTrackDlg::kEdit)->SetWindowText("12");
  w->SendMessage(WM_COMMAND, CHkSeatTrackDlg::kSearch, 0);
  QelTest::Pump();
  EXPECT_EQ((std::vector<int>{1234, 412}), SeatsOf(w));

  // A reading started before a search is older than it: its rows never replace the search's.
  w->SetMode(0);
  w->m_strInput = "2000";
  w->Search();
  for (int i = 0; i < 50; ++i) QelTest::Pump();
  EXPECT_EQ((std::vector<int>{2000}), SeatsOf(w));
  EXPECT_EQ(w->Generation(1), w->ShownGeneration(1));
}

TEST_F(HkSeatTest, TheDemoHostsSeatFilesListItsQueueSeatsWithTheirBrokers) {
  for (const auto& [name, bytes] : DemoHkCacheFiles()) WriteBytes(UserPath("hq_cache\\" + name), bytes);
  g_bBrokerSeatsLoaded = 0;
  Online();
  const DemoBrokerSeat& seat = DemoBrokerSeats().front();
  frame->SendMessage(kMsgSeatTrack, static_cast<WPARAM>(seat.seat), 0);
  QelTest::Pump();
  CHkSeatTrackDlg* w = Window();
  ASSERT_NE(nullptr, w);
  ASSERT_FALSE(w->Seats().empty());
  EXPECT_EQ(seat.seat, w->Seats().front().seat);
  EXPECT_EQ(seat.seat, g_nTrackedSeat);
  auto* list = static_cast<CListCtrl*>(w->GetDlgItem(CHkSeatTrackDlg::kSeatList));
  EXPECT_EQ(Trad(seat.name), std::string(list->GetItemText(0, 1)));
  EXPECT_EQ(Trad(CapitalOriginName(seat.origin)), std::string(list->GetItemText(0, 2)));
  // Broker mode lists every demo company once, the first one's seats below it.
  w->SendMessage(WM_COMMAND, MAKEWPARAM(CHkSeatTrackDlg::kBrokerRadio, BN_CLICKED),
                 reinterpret_cast<LPARAM>(w->GetDlgItem(CHkSeatTrackDlg::kBrokerRadio)->m_hWnd));
  ASSERT_TRUE(WaitShown(w, 0));
  std::vector<int> companies;
  for (const DemoBrokerSeat& d : DemoBrokerSeats())
    if (std::find(companies.begin(), companies.end(), d.company) == companies.end()) companies.push_back(d.company);
  EXPECT_EQ(companies.size(), w->Brokers().size());
  for (const SeatRow& r : w->Seats()) EXPECT_EQ(w->Brokers().front().id, r.broker);
}

}  // namespace
