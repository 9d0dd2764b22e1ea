// The alert settings pages in their sheets: the minimums raised on leaving an edit and the stored
// fractions, the defaults button undone by Cancel, the sector refusal and hint, the log switch,
// the mail flag kept without the switch, the path limits, and the radar domain page's list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/options/warnpages.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "formula/alerts/warnmanager.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/profile.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

// Drives the two alert settings sheets the way a user would and checks what they leave behind.
// Each test seeds g_Warn, registers a callback under the caption of the sheet, then calls the
// function that runs it. The callback presses controls while that call is in progress, and the
// assertions after the call look at g_Warn, the radar globals and the logged message boxes. These
// globals outlive a test, so the fixture resets them on both sides of it.
class WarnPages : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore({Stock("000001", "平安银行", 0, 10)}, {Stock("600000", "浦发银行", 1, 12.3f)});
    // Starting from the defaults lets each test state only the settings it cares about.
    SetWarnDefaults(g_Warn, false);
    g_Warn.radarList.clear();
    g_nBlockNum = 0;
    g_strRadarBlockFileName = "";
  }
  // AddBlock appends at g_nBlockNum, so a count left over from one test would shift the combo box
  // positions in the next.
  void TearDown() override {
    g_Warn.radarList.clear();
    g_nBlockNum = 0;
    Store2Test::TearDown();
  }
  // Takes the next free slot and raises the count in one statement. The slot is zeroed first
  // because it may still hold an entry of an earlier test. Both strings must fit their arrays with
  // the terminator, as strcpy does not check.
  static void AddBlock(const char* name, const char* stem) {
    BlockCfgEntry& e = g_BlockCfg[g_nBlockNum++];
    std::memset(&e, 0, sizeof e);
    std::strcpy(e.Name, name);
    std::strcpy(e.Stem, stem);
  }
  static std::string Text(CWnd* page, int id) {
    CString s;
    page->GetDlgItemText(id, s);
    return s.GetString();
  }
  static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Reads the control's own style bit. IsWindowVisible would also depend on the parent windows,
  // which says nothing about whether the page itself hid the control.
  static bool Visible(CWnd* page, int id) {
    return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0;
  }
  static void Click(CWnd* page, int id) { QelCtlTest::Press(page, id); }
  // Sends the notification an edit gives its parent on losing the focus, with the id in the low
  // word and the code in the high word. The page's minimum check can so be triggered without
  // moving the real focus.
  static void LeaveEdit(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
  }
  // Counts the logged message boxes whose text contains the part; a box that holds it twice still
  // counts once. The cast only reinterprets the UTF-8 bytes, because the log keeps plain char
  // strings.
  static int Boxes(const Scope& scope, const char8_t* part) {
    int n = 0;
    for (const QelCtlTest::Shown& s : scope.Log())
      if (s.kind == Kind::MessageBox && s.text.find(reinterpret_cast<const char*>(part)) != std::string::npos) ++n;
    return n;
  }
  CWarnManager m_warn;
};

TEST_F(WarnPages, RadarOptionsRaiseMinimumsStoreFractionsAndDefaultsNeedOk) {
  // Stored as a fraction and shown as a percentage: 0.07 appears as "7" in the edit. It differs
  // from the default of 5, so the effect of the defaults button can be seen.
  g_Warn.settings.fRiseRatio = 0.07f;
  g_Warn.settings.nNewHigh = 1;
  g_Warn.settings.nRiseBreak = 0;
  g_Warn.settings.nRadarSound = 2;
  std::strcpy(g_Warn.settings.RadarWave, "a.wav");
  // A copy of the whole block lets the comparison after Cancel notice a change in settings the
  // test does not name.
  const WarnSettings before = g_Warn.settings;
  {
    // Defaults, then Cancel: the block is as it was.
    Scope scope;
    scope.AnswerDialogCaption(u8"市場雷達設置", [&](CWnd* w) {
      CWnd* page = static_cast<CPropertySheet*>(w)->GetPage(0);
      EXPECT_EQ("7", Text(page, COtherWarnPage::kRiseRatio));
      EXPECT_FALSE(Enabled(page, COtherWarnPage::kRiseRatio));   // follows its check
      Click(page, COtherWarnPage::kDefaults);
      EXPECT_EQ("5", Text(page, COtherWarnPage::kRiseRatio));
      EXPECT_EQ("200", Text(page, COtherWarnPage::kHugeAmount));
      // The defaults tick the rise check, which was off through nRiseBreak = 0, and its edit is
      // enabled along with it.
      EXPECT_TRUE(Enabled(page, COtherWarnPage::kRiseRatio));
      EXPECT_EQ("a.wav", Text(page, COtherWarnPage::kWavePath));   // sound and path stay
      QelCtlTest::Press(w, IDCANCEL);
    });
    RunRadarSettingsSheet(nullptr, m_warn, false);
  }
  EXPECT_EQ(0, std::memcmp(&before, &g_Warn.settings, sizeof before));

  // The cancelled run left the settings alone, so this sheet opens with the rise check off again
  // and the click below turns it on.
  Scope scope;
  scope.AnswerDialogCaption(u8"市場雷達設置", [&](CWnd* w) {
    CWnd* page = static_cast<CPropertySheet*>(w)->GetPage(0);
    Click(page, COtherWarnPage::kRiseOn);
    // A failed ASSERT here returns from the callback only, not from the test.
    ASSERT_TRUE(Enabled(page, COtherWarnPage::kRiseRatio));
    // The first four entries lie below the minimum of their field and must come back raised to it.
    // The fifth, 2.5, is above its minimum and must stay as typed.
    struct Case {
      int id;
      const char* entered;
      const char* shown;
    } cases[] = {{COtherWarnPage::kRiseRatio, "0", "0.01"},  {COtherWarnPage::kSingleRatio, "0.05", "0.1"},
                 {COtherWarnPage::kBigVolShare, "0", "0.001"}, {COtherWarnPage::kHugeAmount, "3", "10"},
                 {COtherWarnPage::kFallRatio, "2.5", "2.5"}};
    for (const Case& c : cases) {
      page->SetDlgItemText(c.id, c.entered);
      // The correction happens on leaving the edit, so without this message the text would still
      // be what was entered.
      LeaveEdit(page, c.id);
      EXPECT_EQ(c.shown, Text(page, c.id)) << c.id;
    }
    Click(page, COtherWarnPage::kSoundNone);
    EXPECT_FALSE(Enabled(page, COtherWarnPage::kWavePath));
    QelCtlTest::Press(w, IDOK);
  });
  RunRadarSettingsSheet(nullptr, m_warn, false);
  const WarnSettings& ws = g_Warn.settings;
  // The ratios are divided by 100 on the way back: 0.01 gives 0.0001, 2.5 gives 0.025, 0.1 gives
  // 0.001 and 0.001 gives 0.00001. The amount is multiplied by 10000 instead, so 10 gives 100000.
  EXPECT_FLOAT_EQ(0.0001f, ws.fRiseRatio);
  EXPECT_FLOAT_EQ(0.025f, ws.fFallRatio);
  EXPECT_FLOAT_EQ(0.001f, ws.fSingleRatio);
  EXPECT_FLOAT_EQ(0.00001f, ws.fBigVolRatio);
  EXPECT_FLOAT_EQ(100000.0f, ws.fHugeAmount);   // 10 万元
  EXPECT_EQ(1, ws.nRiseBreak);
  // Untouched by the clicks, so it must survive the OK; nRiseBreak above went from 0 to 1.
  EXPECT_EQ(1, ws.nNewHigh);
  EXPECT_EQ(0, ws.nRadarSound);
}

TEST_F(WarnPages, ConditionOutputsRefuseAMissingSectorAndKeepTheMailFlag) {
  g_Warn.settings.bMail = 1;
  g_Warn.settings.bLog = 1;
  g_Warn.settings.bDeleteLogAtStart = 1;
  Scope scope;
  // Raised once the refused OK has handed control back to the callback, which proves that the
  // sheet did not close on it.
  int pass = 0;
  scope.AnswerDialogCaption(u8"條件預警設置", [&](CWnd* w) {
    static_cast<CPropertySheet*>(w)->SetActivePage(3);   // after the three table pages
    CWnd* page = static_cast<CPropertySheet*>(w)->GetPage(3);
    EXPECT_FALSE(Visible(page, COtherWarn2Page::kMail));   // no e-mail switch from this sheet
    EXPECT_FALSE(Visible(page, COtherWarn2Page::kMailSettings));
    // The combo box stays disabled until the output to a sector is ticked.
    EXPECT_FALSE(Enabled(page, COtherWarn2Page::kBlock));
    Click(page, COtherWarn2Page::kToBlock);
    EXPECT_TRUE(Visible(page, COtherWarn2Page::kNoBlockHint));   // no custom sector exists
    EXPECT_FALSE(Visible(page, COtherWarn2Page::kClearFirst));
    EXPECT_EQ(0, static_cast<CComboBox*>(page->GetDlgItem(COtherWarn2Page::kBlock))->GetCount());
    QelCtlTest::Press(w, IDOK);   // refused: the sheet stays
    ++pass;
    // Unticks the sector output again. The missing sector then no longer stands in the way, and
    // the next refusal can only come from the path.
    Click(page, COtherWarn2Page::kToBlock);
    Click(page, COtherWarn2Page::kLogOn);   // unticking the log unticks its deletion
    EXPECT_FALSE(page->IsDlgButtonChecked(COtherWarn2Page::kDeleteLog));
    EXPECT_FALSE(Visible(page, COtherWarn2Page::kDeleteLog));
    // The length is checked even though the log has just been switched off: 80 characters are
    // refused, 79 are accepted by the last OK.
    page->SetDlgItemText(COtherWarn2Page::kLogPath, std::string(80, 'x').c_str());
    QelCtlTest::Press(w, IDOK);   // the path is one character too long
    page->SetDlgItemText(COtherWarn2Page::kLogPath, std::string(79, 'x').c_str());
    QelCtlTest::Press(w, IDOK);
  });
  EXPECT_EQ(IDOK, RunCondWarnSettingsSheet(nullptr, m_warn, false));
  EXPECT_EQ(1, pass);
  // Three presses of OK give two refusals, one for each reason, and then the sheet closes.
  EXPECT_EQ(1, Boxes(scope, u8"請選擇正確的用戶自定義板塊"));
  EXPECT_EQ(1, Boxes(scope, u8"輸出文件的路徑太長"));
  const WarnSettings& ws = g_Warn.settings;
  EXPECT_EQ(1, ws.bMail);   // hidden box: the flag is written back unchanged
  EXPECT_EQ(0, ws.bHitsToBlock);
  EXPECT_EQ(0, ws.bLog);
  EXPECT_EQ(0, ws.bDeleteLogAtStart);
  EXPECT_EQ(std::string(79, 'x'), std::string(ws.LogPath));
}

// The stored stem "hot" has to find the entry "Hot". Choosing another entry must then write that
// entry's stem, not its display name.
TEST_F(WarnPages, ConditionOutputsTakeTheSectorStemWithoutCase) {
  AddBlock("自选一", "ZX1");
  AddBlock("热点", "Hot");
  std::strcpy(g_Warn.settings.HitBlockStem, "hot");
  g_Warn.settings.bHitsToBlock = 1;
  Scope scope;
  scope.AnswerDialogCaption(u8"條件預警設置", [&](CWnd* w) {
    static_cast<CPropertySheet*>(w)->SetActivePage(3);   // after the three table pages
    CWnd* page = static_cast<CPropertySheet*>(w)->GetPage(3);
    auto* box = static_cast<CComboBox*>(page->GetDlgItem(COtherWarn2Page::kBlock));
    // Position 1 is the second block added, so the combo box keeps the order of the table.
    EXPECT_EQ(1, box->GetCurSel());
    // With a sector available the two controls trade places: the clear option shows and the hint
    // is hidden, the reverse of the empty table.
    EXPECT_TRUE(Visible(page, COtherWarn2Page::kClearFirst));
    EXPECT_FALSE(Visible(page, COtherWarn2Page::kNoBlockHint));
    box->SetCurSel(0);
    QelCtlTest::Press(w, IDOK);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
  EXPECT_STREQ("ZX1", g_Warn.settings.HitBlockStem);
}

TEST_F(WarnPages, RadarDomainListsDropsLostCodesAndRefusesDomainThreeWithoutSector) {
  // This code is not in the store the fixture loads, while 000001 is. The pair tells apart what
  // the page lists and what it writes back.
  RadarGpItem lost = {};
  std::strcpy(lost.Code, "999999");
  lost.nMarket = 1;
  RadarGpItem known = {};
  std::strcpy(known.Code, "000001");
  known.nMarket = 0;
  g_Warn.radarList = {lost, known};
  const int pf = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  const int pa = g_pHqDataMgr->GetIndexByMarketCode("000001", 0);
  Scope scope;
  int refused = 0;
  scope.AnswerDialogCaption(u8"市場雷達設置", [&](CWnd* w) {
    auto* sheet = static_cast<CPropertySheet*>(w);
    ASSERT_TRUE(sheet->SetActivePage(1));
    // The concrete type is needed for AddSecurities, which takes data manager indices, not codes.
    auto* page = static_cast<CWarnInfoPage*>(sheet->GetPage(1));
    auto* list = static_cast<CListCtrl*>(page->GetDlgItem(CWarnInfoPage::kList));
    ASSERT_EQ(2, list->GetItemCount());
    EXPECT_EQ("999999", std::string(list->GetItemText(0, 0).GetString()));   // listed by its code
    // Every domain leaves the list for 2 only and the combo box for 3 only.
    for (int d = 0; d <= 4; ++d) {
      // The domain buttons have consecutive ids, so the loop variable is the domain number itself.
      Click(page, CWarnInfoPage::kDomainFirst + d);
      for (int id : {CWarnInfoPage::kList, CWarnInfoPage::kAdd, CWarnInfoPage::kDelete, CWarnInfoPage::kClear})
        EXPECT_EQ(d == 2, Enabled(page, id)) << d;
      EXPECT_EQ(d == 3, Enabled(page, CWarnInfoPage::kBlock)) << d;
    }
    page->AddSecurities({pf, pa, pf});   // 000001 is there already; 600000 once
    // Two rows were there and only 600000 is new, which makes three although three indices were
    // passed.
    EXPECT_EQ(3, list->GetItemCount());
    // Domain 3 needs a sector and the table is empty, so this OK is refused; switching to domain 2
    // lets the second one through.
    Click(page, CWarnInfoPage::kDomainFirst + 3);
    QelCtlTest::Press(w, IDOK);
    ++refused;
    Click(page, CWarnInfoPage::kDomainFirst + 2);
    QelCtlTest::Press(w, IDOK);
  });
  EXPECT_EQ(IDOK, RunRadarSettingsSheet(nullptr, m_warn, false));
  EXPECT_EQ(1, refused);
  EXPECT_EQ(1, Boxes(scope, u8"請選擇正確的用戶自定義板塊"));
  EXPECT_EQ(2, g_Warn.settings.nRadarDomain);
  ASSERT_EQ(2u, g_Warn.radarList.size());   // the lost code is dropped
  // The order of the rows is kept: with 999999 gone from the front, 000001 moves to index 0 and
  // the added 600000 follows.
  EXPECT_STREQ("000001", g_Warn.radarList[0].Code);
  EXPECT_STREQ("600000", g_Warn.radarList[1].Code);
  EXPECT_EQ(1, g_Warn.radarList[1].nMarket);
}

TEST_F(WarnPages, RadarDomainThreeWritesTheSectorStem) {
  AddBlock("热点", "Hot");
  Scope scope;
  scope.AnswerDialogCaption(u8"市場雷達設置", [&](CWnd* w) {
    auto* sheet = static_cast<CPropertySheet*>(w);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CWnd* page = sheet->GetPage(1);
    // The domain must be chosen first, since the sector box is enabled for domain 3 only.
    Click(page, CWarnInfoPage::kDomainFirst + 3);
    static_cast<CComboBox*>(page->GetDlgItem(CWarnInfoPage::kBlock))->SetCurSel(0);
    QelCtlTest::Press(w, IDOK);
  });
  EXPECT_EQ(IDOK, RunRadarSettingsSheet(nullptr, m_warn, false));
  EXPECT_EQ(3, g_Warn.settings.nRadarDomain);
  // The stem is kept in its own global and in user.ini, not only the domain number in the
  // settings.
  EXPECT_STREQ("Hot", g_strRadarBlockFileName.GetString());
  char value[64] = {};
  // Reads the file itself, so a stem kept only in memory would fail. The empty default makes a
  // missing key fail the comparison too.
  GetPrivateProfileString("Radar", "ZDGBlockFileName", "", value, sizeof value, (std::string(g_UserDir) + "user.ini").c_str());
  EXPECT_STREQ("Hot", value);
}

}  // namespace
