// The related-securities dialog (rows of the entries with a code, Hong Kong codes by market and
// right), the online popularity dialog (status, shares, the explanation tab) and the index
// contribution dialog over a small store (the composite's rows, tabs, sorting and the export
// that always writes a ".txt" document).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../datastore/store2_fixture.h"
#include "app/util/tradstr.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "app/editions.h"
#include "panels/deepwarn.h"
#include "panels/indexcontribdlg.h"
#include "panels/mainforcelistdlg.h"
#include "panels/onlinepopdlg.h"
#include "panels/relatedgpdlg.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "tests/toolkit/toolkit_canvas.h"

namespace {

// The time goes in as an hour plus one number holding minutes and seconds as MMSS: hour 9 with
// 3100 is listed as 09:31, and hour 10 with 100 means 10:01:00. Kind and sub choose the category
// together, and for some kinds the sign or size of a or b decides as well.
DeepWarnEvent MfEvent(short market, const char* code, short kind, BYTE sub, float a, float b, BYTE hour,
                      short minSec) {
  DeepWarnEvent e{};
  e.nMarket = market;
  std::snprintf(e.Code, sizeof e.Code, "%s", code);
  e.nKind = kind;
  e.byDirection = sub;
  e.fValue1 = a;
  e.fValue2 = b;
  e.byHour = hour;
  e.nMinSec = minSec;
  return e;
}

// The name is written into the raw bytes of Reserved13, hence the cast. Zero initialisation and
// snprintf keep each text terminated, and an empty code is allowed, which the related-securities
// test relies on.
RelationRecord Rel(int market, const char* code, const char* name, const char* kind) {
  RelationRecord r{};
  r.nMarket = static_cast<short>(market);
  std::snprintf(r.Code, sizeof r.Code, "%s", code);
  std::snprintf(reinterpret_cast<char*>(r.Reserved13), sizeof r.Reserved13, "%s", name);
  std::snprintf(r.Kind, sizeof r.Kind, "%s", kind);
  return r;
}

class TestRelated : public CRelatedGpDlg {
 public:
  using CRelatedGpDlg::CRelatedGpDlg;
  // Stands in for the real lookup with three fixed entries. The middle one has no code, so list
  // rows and entry numbers drift apart: row 1 must lead to entry 2. The copy stops at the caller's
  // capacity, and the return value is the number actually written.
  int FindRelated(RelationRecord* out, int capacity) override {
    const RelationRecord rows[] = {Rel(1, "600000", "", "A股"), Rel(0, "", "空", "B股"), Rel(31, "00700", "腾讯控股", "H股")};
    const int n = std::min(capacity, 3);
    for (int i = 0; i < n; ++i) out[i] = rows[i];
    return n;
  }
  // Records the index instead of switching a view, so the test can count how often the dialog
  // asked for a security and which one.
  void ShowSecurity(int index) override { shown.push_back(index); }
  std::vector<int> shown;
};

class PanelDialogsTest : public Store2Test {
 protected:
  // A failed assertion here keeps the test body from running, so no test goes on to create a
  // dialog when the resource library with its templates is unavailable.
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    UseTestScheme();
  }
};

TEST_F(PanelDialogsTest, RelatedRowsKeepTheirEntriesAndHongKongCodesFollowTheRight) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
  // 00700 exists in both 71 and 31 while 00941 exists only in 48, so every step of the market
  // fallback checked at the end has a security to find.
  LoadExtended({{2, 71, "00700", "腾讯港股通"}, {0, 31, "00700", "腾讯控股"}, {0, 48, "00941", "中国移动"}});
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(1, "600000"));
  QelCtlTest::Scope scope;
  std::vector<int> shown;
  // The handler has to be registered before DoModal, which blocks until the dialog closes. It runs
  // inside that modal loop and must end with IDCANCEL, since IDOK leaves the dialog open here.
  scope.AnswerDialog(kRelatedGpTemplate, [&](CWnd* dlg) {
    auto* d = static_cast<TestRelated*>(dlg);
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(kIdcRelatedList));
    ASSERT_EQ(2, list->GetItemCount());   // the entry without a code is left out
    EXPECT_EQ(0u, list->GetItemData(0));
    EXPECT_EQ(2u, list->GetItemData(1));   // the row still points to its entry
    EXPECT_STREQ(s->Name, list->GetItemText(0, 1).GetString());   // the store's name
    QelCtlTest::Press(d, IDOK);            // nothing selected: nothing shown
    EXPECT_TRUE(d->shown.empty());
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QelCtlTest::Press(d, IDOK);
    shown = d->shown;
    QelCtlTest::Press(d, IDCANCEL);
  });
  TestRelated dlg;
  dlg.m_pStock = s;
  dlg.DoModal();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(FindIndexByMarketCode(1, "600000"), shown[0]);
  // A five-character code: market 71 without the real-time right, else 31, else 48.
  const RelationRecord hk = Rel(31, "00700", "", "H股");
  // The entry says market 31, yet without the right it resolves to 71: for a five-character code
  // the entry's own market does not settle the result.
  EXPECT_EQ(FindIndexByMarketCode(71, "00700"), CRelatedGpDlg::ResolveEntry(hk, false));
  EXPECT_EQ(FindIndexByMarketCode(31, "00700"), CRelatedGpDlg::ResolveEntry(hk, true));
  EXPECT_EQ(FindIndexByMarketCode(48, "00941"), CRelatedGpDlg::ResolveEntry(Rel(31, "00941", "", "H股"), true));
  EXPECT_EQ(-1, CRelatedGpDlg::ResolveEntry(Rel(1, "688999", "", "A股"), false));   // found nowhere
}

TEST_F(PanelDialogsTest, PopularityShowsTheHostAndTheShares) {
  LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0)}, {Stock("600000", "浦发银行", 1)});
  HostStatResult r;
  std::snprintf(r.hostName, sizeof r.hostName, "演示主站");
  r.usersNow = 12;
  r.usersToday = 345;
  r.count[0] = 2;
  r.index[0][0] = FindIndexByMarketCode(1, "600000");
  // The share column is a value's part of its ranking's sum: 300 / (300 + 100) gives the 75.00
  // expected in row 0.
  r.value[0][0] = 300;
  r.index[0][1] = FindIndexByMarketCode(0, "000001");
  r.value[0][1] = 100;
  r.count[2] = 1;
  r.index[2][0] = FindIndexByMarketCode(0, "000002");
  r.value[2][0] = 0;
  EXPECT_EQ("主站名:演示主站 当前在线人数:12 今日总在线数:345", COnlinePopDlg::StatusText(r));
  // A default-constructed result has an empty host name and zero counters. The text then shows 无
  // for the name rather than leaving a gap.
  HostStatResult unnamed;
  EXPECT_EQ("主站名:无 当前在线人数:0 今日总在线数:0", COnlinePopDlg::StatusText(unnamed));

  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  COnlinePopDlg dlg(&parent);
  ASSERT_TRUE(dlg.Create(kOnlinePopTemplate, &parent));
  // The answer is handed over directly, so no host is needed. The list then shows ranking 0, the
  // tab selected at the start, with its two entries.
  dlg.TakeAnswer(r);
  char status[160] = {};
  dlg.GetDlgItemText(kIdcPopStatus, status, sizeof status);
  EXPECT_STREQ("主站名:演示主站 当前在线人数:12 今日总在线数:345", ToSimpStr(status));
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(kIdcPopList));
  ASSERT_EQ(2, list->GetItemCount());
  EXPECT_STREQ("600000", list->GetItemText(0, 1).GetString());
  EXPECT_STREQ("75.00", list->GetItemText(0, 4).GetString());
  EXPECT_TRUE(dlg.GetDlgItem(kIdcPopAnalyse)->IsWindowEnabled());
  // A ranking of zeros shows 0.00 (the sum counts as 1).
  dlg.SelectTab(2);
  ASSERT_EQ(1, list->GetItemCount());
  EXPECT_STREQ("0.00", list->GetItemText(0, 4).GetString());
  // The explanation tab disables both actions.
  dlg.SelectTab(4);
  EXPECT_FALSE(dlg.GetDlgItem(kIdcPopSave)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(kIdcPopAnalyse)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(kIdcPopText)->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(list->GetStyle() & WS_VISIBLE);
  dlg.DestroyWindow();
  parent.DestroyWindow();
}

class TestContrib : public CIndexContribDlg {
 public:
  using CIndexContribDlg::CIndexContribDlg;
  // The two overrides replace the file chooser and the opening of the document, so Export runs
  // unattended and the path it would open can be compared.
  std::string ChooseExportPath() override { return path; }
  void OpenDocument(const std::string& p) override { opened = p; }
  std::string path, opened;
};

TEST_F(PanelDialogsTest, TheContributionDialogListsTheCompositeAndExportsText) {
  StockInfo a = Stock("600000", "浦发银行", 1, 10);
  a.fFinance[0] = 1000;
  a.lListDate = 19991110;
  StockInfo b = Stock("600004", "白云机场", 1, 20);
  b.fFinance[0] = 500;
  b.lListDate = 20030428;
  StockInfo fresh = Stock("600010", "新股", 1, 5);
  fresh.fFinance[0] = 800;
  fresh.lListDate = 20240105;   // five days before
  LoadStore({Stock("399001", "深证成指", 0, 10000)}, {Stock("000001", "上证指数", 1, 3000), a, b, fresh});
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  TestContrib dlg(&parent);
  // Set before the dialog is created and its calculators are used, so that the age of a listing is
  // measured from a fixed day and not from the clock.
  dlg.m_lToday = 20240110;
  ASSERT_TRUE(dlg.Create(kIndexContribTemplate, &parent));
  // wParam carries the tab number. SendMessage returns only after the handler has run, so the list
  // can be read straight away.
  dlg.SendMessage(kMsgIndexContrib, 0, 0);
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(kIdcContribList));
  ASSERT_EQ(2, list->GetItemCount());   // the new listing is not a constituent
  EXPECT_STREQ("1", list->GetItemText(0, 7).GetString());
  EXPECT_STREQ("2", list->GetItemText(1, 7).GetString());
  // Both constituents weigh the same, 1000 x 10 = 500 x 20 = 10000. With the last price equal to
  // the previous close, the change is 0 and so are the points.
  EXPECT_STREQ("10.000", list->GetItemText(0, 4).GetString());   // prices unchanged: 0.00 points
  EXPECT_STREQ("0.00", list->GetItemText(0, 2).GetString());
  // Tab 8 changes nothing; the rank column sorts by number and reverses on a second click.
  dlg.SendMessage(kMsgIndexContrib, 8, 0);
  // Valid tabs are 0 to 7; a number past the end must leave both the current tab and its rows
  // alone.
  EXPECT_EQ(0, dlg.m_nTab);
  dlg.SortByColumn(7);
  EXPECT_STREQ("1", list->GetItemText(0, 7).GetString());
  dlg.SortByColumn(7);
  EXPECT_STREQ("2", list->GetItemText(0, 7).GetString());
  // Another tab: 深证成指 has no constituents here.
  dlg.SendMessage(kMsgIndexContrib, 1, 0);
  EXPECT_EQ(0, list->GetItemCount());

  // The export always ends in ".txt" and opens that document.
  dlg.SendMessage(kMsgIndexContrib, 0, 0);
  const std::string base = m_root + "contrib";
  dlg.path = QelSystemPath(base);
  {
    QelCtlTest::Scope scope;
    // The answer must be queued before Export is called, because the export raises a message box
    // that would otherwise wait for a user.
    scope.AnswerNextBox(IDOK);
    EXPECT_TRUE(dlg.Export());
  }
  // The chosen path has no extension, and Export does not write its result back: dlg.path stays as
  // given, and ".txt" is appended only for the file and for the opened document.
  EXPECT_TRUE(std::filesystem::exists(QelOsPath(dlg.path + ".txt")));
  EXPECT_EQ(dlg.path + ".txt", dlg.opened);
  dlg.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace

// Each row gives kind, sub-kind, the two values and the expected category. Kinds 1 to 3 add the
// sub-kind to a base, so kind 2 with sub 3 is 2 + 3 = 5, and a sub-kind beyond the range gives -1.
// Kind 10 is split by the first value. Kind 11 is split by the second: 0.0002 is a rise (16),
// -0.0002 a fall (17), and -0.00005 is close enough to zero to count as neither (18).
TEST(MainForceOverview, CategoriesOfKindsAndSubKinds) {
  struct Case {
    short kind;
    BYTE sub;
    float a, b;
    int category;
  } const cases[] = {
      {1, 0, 0, 0, 0},  {1, 1, 0, 0, 1},   {1, 2, 0, 0, -1},  {2, 0, 0, 0, 2},   {2, 3, 0, 0, 5},
      {2, 4, 0, 0, -1}, {3, 1, 0, 0, 7},   {4, 0, 0, 0, 8},   {9, 0, 0, 0, 13},  {10, 0, 1, 0, 14},
      {10, 0, 0, 0, 15}, {11, 0, 0, 0.0002f, 16}, {11, 0, 0, -0.00005f, 18}, {11, 0, 0, -0.0002f, 17},
      {12, 0, 0, 0, 19}, {15, 0, 0, 0, 22}, {0, 0, 0, 0, -1},  {16, 0, 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.category, MainForceCategory(MfEvent(0, "000001", c.kind, c.sub, c.a, c.b, 9, 3000)))
        << c.kind << "/" << int(c.sub) << " " << c.b;
  EXPECT_STREQ("区间放量", MainForceCategoryName(18));
  // Categories run from 0 to 22, so 23 is the first number without a name and yields an empty
  // string, not a null pointer.
  EXPECT_STREQ("", MainForceCategoryName(23));
  // The first occurrence fixes the order; repeats and the -1 of an unresolved security are
  // dropped.
  EXPECT_EQ((std::vector<int>{5, 3, 9}), DistinctSecurities({5, 3, 5, -1, 9, 3}));
}

TEST_F(PanelDialogsTest, MainForceOverviewCountsListsExportsAndSavesMembersOnce) {
  LoadStore({Stock("000001", "平安银行", 0), Stock("880301", "煤炭", 0)}, {Stock("600000", "浦发银行", 1)});
  LoadExtended({{0, 31, "00700", "腾讯控股"}});
  const int savedDs = g_HasDS;
  g_HasDS = 0;   // the extended markets off: one tab
  // The event list is global, so it is emptied before the test fills it and again at the end;
  // otherwise events of one test would be counted in another.
  ResetDeepWarnList();
  // The first five events are kind 11 with a second value near zero, category 18. Four belong to
  // group 0 and the one of market 31 to group 1. The last has no category. They must be in place
  // before Create, because the counts are read right after it.
  g_MainForceEvents.events = {
      MfEvent(0, "000001", 11, 0, 0, -0.00005f, 9, 3100), MfEvent(1, "600000", 11, 0, 0, 0, 9, 3200),
      MfEvent(0, "000001", 11, 0, 0, 0, 9, 3300),         MfEvent(31, "00700", 11, 0, 0, 0, 9, 3400),
      MfEvent(0, "880301", 11, 0, 0, 0, 9, 3500),         MfEvent(0, "000001", 2, 4, 0, 0, 9, 3600),
  };
  CMainForceListDlg dlg;
  ASSERT_TRUE(dlg.Create(CMainForceListDlg::IDD, nullptr));
  auto* tabs = static_cast<CTabCtrl*>(dlg.GetDlgItem(CMainForceListDlg::kTabs));
  EXPECT_EQ(1, tabs->GetItemCount());
  // Counted by group: the extended event too, the sub-kind 4 one not.
  EXPECT_EQ(4, dlg.m_counts.n[0][18]);
  EXPECT_EQ(1, dlg.m_counts.n[1][18]);
  auto* cats = static_cast<CListCtrl*>(dlg.GetDlgItem(CMainForceListDlg::kCategories));
  ASSERT_EQ(23, cats->GetItemCount());
  EXPECT_STREQ("4", cats->GetItemText(18, 1).GetString());
  // Newest first; the "880" code that is no sector index and the extended event are not listed.
  dlg.m_nCategory = 18;
  dlg.FillEvents();
  auto* rows = static_cast<CListCtrl*>(dlg.GetDlgItem(CMainForceListDlg::kEvents));
  // Four events are counted in this group but only three listed, since 880301 is counted and then
  // left out of the rows.
  ASSERT_EQ(3, rows->GetItemCount());
  EXPECT_STREQ("09:33", rows->GetItemText(0, 0).GetString());
  EXPECT_STREQ("09:31", rows->GetItemText(2, 0).GetString());
  const int a = FindIndexByMarketCode(0, "000001"), b = FindIndexByMarketCode(1, "600000");
  // One index per row in row order, duplicates included, so a row number can be used directly as a
  // subscript. Only DistinctSecurities reduces it to one entry per security.
  EXPECT_EQ((std::vector<int>{a, b, a}), dlg.m_rowSecurities);
  EXPECT_EQ((std::vector<int>{a, b}), DistinctSecurities(dlg.m_rowSecurities));

  // The export of all records: the listed events oldest first, "/" of a text as a tab.
  const std::string path = m_root + "mf.xls";
  ASSERT_TRUE(dlg.ExportAllTo(path.c_str()));
  const std::string text = ReadBytes(path);
  // One line break per listed event and the first time at position 0: the file has no heading
  // line.
  EXPECT_EQ(3u, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
  EXPECT_EQ(0u, text.find("09:31\t"));
  EXPECT_NE(std::string::npos, text.find("(000001)\t区间放量"));
  // A path that cannot be opened is reported by the return value.
  EXPECT_FALSE(dlg.ExportAllTo((m_root + "no/such/dir/mf.xls").c_str()));

  // New events are taken at the next tick of the timer.
  g_MainForceEvents.events.push_back(MfEvent(1, "600000", 4, 0, 0, 0, 10, 100));
  // The timer message is sent by hand, so the test need not wait. The added kind 4 event belongs
  // to category 8, which was empty until this tick.
  dlg.SendMessage(WM_TIMER, CMainForceListDlg::kTimerId, 0);
  EXPECT_EQ(1, dlg.m_counts.n[0][8]);
  dlg.DestroyWindow();
  ResetDeepWarnList();
  g_HasDS = savedDs;
}
