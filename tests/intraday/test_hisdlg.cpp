// The history-day dialog: the splitter's column width and the saved place's check as tables; the
// dialog run modally with its units, day paging through the owner's 5097 (a negative or the same
// date changes nothing), the right column's tabs, and the export (a text export beside the
// per-minute table writes nothing; a picture is a PNG of the client size).
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "intraday/hiskunit.h"
#include "intraday/hisdlg.h"
#include "intraday/tickunit.h"
#include "intraday/tradetables.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zstunit.h"
#include "info/openers/urlopen.h"
#include "formula/selectindexdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/exportdlg.h"
#include "units/unitmsg.h"

namespace {

TEST(HisDlgRules, SplitterWidthAndSavedPlace) {
  const struct {
    int clientWidth, x, width;
  } kWidths[] = {{800, 650, 200}, {800, 200, 480}, {800, 500, 300}, {800, 800, 200}};
  for (const auto& c : kWidths) EXPECT_EQ(c.width, HisColumnWidth(c.clientWidth, c.x)) << c.x;
  const RECT main{0, 0, 1600, 1000};
  const struct {
    int left, top;
    bool taken;
  } kPlaces[] = {{-1, -1, false}, {-30, -30, true}, {-31, 10, false}, {10, -31, false},
                 {1570, 970, true}, {1571, 10, false}, {10, 971, false}, {300, 200, true}};
  for (const auto& c : kPlaces) EXPECT_EQ(c.taken, HisPlaceAccepted(c.left, c.top, main)) << c.left << "," << c.top;
}

// The day-paging owner: answers 5097 with the scripted date.
class DayOwner : public CWnd {
 public:
  LONG answer = -1;
  int asked = 0;
  WPARAM lastDirection = 9;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 5097) {
      ++asked;
      lastDirection = wParam;
      return answer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TestHisDlg : public CHisDlg {
 public:
  std::string warning;
  int menus = 0;
  int picks = 0, pick = -1;

 protected:
  void ShowExportWarning(const char* gbText) override { warning = gbText; }
  void ShowChartMenu(ZST_UNIT*) override { ++menus; }
  int PickOverlaySecurity() override {
    ++picks;
    return pick;
  }
};

class HisDlgTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore(MakeRows(0, 3), MakeRows(1, 3));
    owner_ = std::make_unique<DayOwner>();
    ASSERT_TRUE(owner_->CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  }
  void TearDown() override {
    if (owner_->GetSafeHwnd()) owner_->DestroyWindow();
    owner_.reset();
    DataStoreTest::TearDown();
  }
  // Runs the dialog on 600000 of 2024-01-05 modally; body acts on it while it runs.
  void RunDialog(const std::function<void(TestHisDlg*, QelCtlTest::Scope&)>& body) {
    TestHisDlg dlg;
    dlg.m_nSecurity = 3;   // 600000
    dlg.m_lDate = 20240105;
    dlg.m_pOwner = owner_.get();
    bool ran = false;
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kHisDlgTemplate, [&](CWnd* w) {
      ran = true;
      body(static_cast<TestHisDlg*>(w), scope);
    });
    dlg.DoModal();
    EXPECT_TRUE(ran);
  }
  std::unique_ptr<DayOwner> owner_;
};

TEST_F(HisDlgTest, TheDialogPagesDaysSwitchesTablesAndExports) {
  const std::string root = MakeTestRoot("hisdlg");
  RunDialog([&](TestHisDlg* d, QelCtlTest::Scope& scope) {
    ASSERT_NE(nullptr, dynamic_cast<ZST_UNIT*>(d->Unit(0)));
    EXPECT_EQ(1, static_cast<ZST_UNIT*>(d->Unit(0))->m_bHistoryDialog);
    ASSERT_NE(nullptr, dynamic_cast<TICK_UNIT*>(d->Unit(1)));
    EXPECT_EQ(20240105, d->Unit(1)->m_lShownDay);
    EXPECT_NE(std::string::npos, std::string(d->Caption()).find("2024年01月05日 星期五"));
    // Space lets go: the chart's operation menu, unless its cross-hair is shown.
    MSG space{d->GetSafeHwnd(), WM_KEYUP, VK_SPACE, 0, 0, {0, 0}};
    static_cast<CWnd*>(d)->PreTranslateMessage(&space);
    EXPECT_EQ(1, d->menus);
    static_cast<ZST_UNIT*>(d->Unit(0))->m_bCursorDrawn = 1;
    static_cast<CWnd*>(d)->PreTranslateMessage(&space);
    EXPECT_EQ(1, d->menus);
    static_cast<ZST_UNIT*>(d->Unit(0))->m_bCursorDrawn = 0;
    // The owner's answer: negative, or the same date, changes nothing; another date moves both.
    const WORD id = d->RequesterId();
    owner_->answer = -1;
    d->StepDay(0);
    owner_->answer = 20240105;
    d->StepDay(1);
    EXPECT_EQ(2, owner_->asked);
    EXPECT_EQ(1u, owner_->lastDirection);
    EXPECT_EQ(20240105, d->m_lDate);
    EXPECT_EQ(id, d->RequesterId());
    owner_->answer = 20240104;
    d->StepDay(0);
    EXPECT_EQ(20240104, d->m_lDate);
    EXPECT_EQ(20240104, d->Unit(0)->m_lShownDay);
    EXPECT_EQ(20240104, d->Unit(1)->m_lShownDay);
    EXPECT_NE(id, d->RequesterId());   // answers to the old day no longer match
    // The right column: the per-minute table, then the one-day panel.
    d->SwitchRightUnit(1);
    ASSERT_NE(nullptr, dynamic_cast<FSB_UNIT*>(d->Unit(1)));
    EXPECT_EQ(20240104, d->Unit(1)->m_lShownDay);
    const std::string text = root + "/day.txt";
    EXPECT_FALSE(d->ExportTo(text.c_str(), 0));
    EXPECT_EQ(std::string("仅分时成交明细能导出文本数据!"), d->warning);
    EXPECT_FALSE(DataStoreTest::Exists(text));
    d->SwitchRightUnit(2);
    EXPECT_NE(nullptr, dynamic_cast<HISK_UNIT*>(d->Unit(1)));
    // The picture: a PNG of the client area.
    const std::string png = root + "/day.png";
    ASSERT_TRUE(d->ExportTo(png.c_str(), 2));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG"));
    CRect client;
    d->GetClientRect(&client);
    EXPECT_EQ(client.Width(), image.width());
    EXPECT_EQ(client.Height(), image.height());
    // Command 33233: the export dialog offers "<date>-<code>"; the picture chosen there is written
    // and the question to open it answered with Cancel.
    const std::string chosen = root + "/chosen.png";
    std::string offered;
    scope.AnswerDialog(CExportDlg::IDD, [&](CWnd* e) {
      CString path;
      e->GetDlgItemText(CExportDlg::kPath, path);
      offered = static_cast<const char*>(path);
      static_cast<CTabCtrl*>(e->GetDlgItem(CExportDlg::kTabs))->SetCurSel(CExportDlg::kPicture);
      e->SetDlgItemText(CExportDlg::kPath, chosen.c_str());
      e->SendMessage(WM_COMMAND, IDOK, 0);
    });
    scope.AnswerBox(u8"導出成功", IDCANCEL);
    d->SendMessage(WM_COMMAND, kHisCmdExport, 0);
    EXPECT_NE(std::string::npos, offered.find("20240104-")) << offered;
    EXPECT_TRUE(image.load(QString::fromStdString(chosen), "PNG"));
    ASSERT_NE(nullptr, scope.Last(QelCtlTest::Kind::MessageBox));
    EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"導出成功")));
    // The column hidden and shown again (key L).
    d->SendMessage(WM_COMMAND, kHisCmdToggleColumn, 0);
    EXPECT_FALSE(d->ColumnShown());
    d->SendMessage(WM_COMMAND, kHisCmdToggleColumn, 0);
    EXPECT_TRUE(d->ColumnShown());
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
}

// The chart menu's commands that the dialog handles: the chosen overlay on and off through the
// picker, the market-index overlay of a home security, the indicator commands relayed to the chart
// and the day's market review as an internal command.
TEST_F(HisDlgTest, TheChartMenusOverlaysIndicatorsAndReview) {
  g_ZstOverlayLists = ZstOverlayLists{};
  std::vector<std::string> inner;
  SetInnerUrlHandler([&](const std::string& c) { inner.push_back(c); });
  RunDialog([&](TestHisDlg* d, QelCtlTest::Scope& scope) {
    auto* chart = dynamic_cast<ZST_UNIT*>(d->Unit(0));
    ASSERT_NE(nullptr, chart);
    // The picker without a choice overlays nothing; a choice becomes the chart's overlay.
    d->SendMessage(WM_COMMAND, kHisCmdOverlay, 0);
    EXPECT_EQ(1, d->picks);
    EXPECT_EQ(0, g_ZstOverlayLists.hisChosen);
    d->pick = 1;   // 000002
    d->SendMessage(WM_COMMAND, kHisCmdOverlay, 0);
    EXPECT_EQ(1, g_ZstOverlayLists.hisChosen);
    EXPECT_EQ(0, g_ZstOverlayLists.hisChosenCode.market);
    EXPECT_STREQ("000002", g_ZstOverlayLists.hisChosenCode.code);
    ASSERT_EQ(1, chart->m_nOverlays);
    EXPECT_STREQ("000002", chart->m_pOverlay[0]->Code);
    // Again: the overlay goes, without the picker.
    d->SendMessage(WM_COMMAND, kHisCmdOverlay, 0);
    EXPECT_EQ(2, d->picks);
    EXPECT_EQ(0, g_ZstOverlayLists.hisChosen);
    EXPECT_EQ(0, chart->m_nOverlays);
    // The market index's switch toggles for a home security.
    d->SendMessage(WM_COMMAND, kHisCmdMarketIndex, 0);
    EXPECT_EQ(1, g_ZstOverlayLists.hisMarketIndex);
    d->SendMessage(WM_COMMAND, kHisCmdMarketIndex, 0);
    EXPECT_EQ(0, g_ZstOverlayLists.hisMarketIndex);
    // "选择分时指标...": the chart's indicator choice.
    bool chose = false;
    scope.AnswerDialog(CSelectIndexDlg::IDD, [&](CWnd* s) {
      chose = true;
      s->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    d->SendMessage(WM_COMMAND, kHisCmdIndexFirst + 2, 0);
    EXPECT_TRUE(chose);
    // The market review of the dialog's day.
    d->SendMessage(WM_COMMAND, kHisCmdMarketReview, 0);
    ASSERT_EQ(1u, inner.size());
    EXPECT_EQ(std::string("py_bkturn@") + (IsDarkColor(GetSchemeColor(0)) ? "0" : "1") + "|20240105", inner[0]);
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  SetInnerUrlHandler(nullptr);
  g_ZstOverlayLists = ZstOverlayLists{};
}

}  // namespace
