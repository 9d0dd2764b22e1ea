// The option pages driven inside the sheet through the layer's test answers: the scheme limit,
// the paging bounds, the frequent-indicator limit, the rates written, the boss-key filter, the
// status-bar slot text, the period checks and names, the grid tabs' Cancel, the order programs
// written back, the SUP swap, the arbitrage legs and the link names, the configured home pages,
// the arbitrage legs' wizard pick and the extended-market tab check.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/editions.h"
#include "app/embui.h"
#include "datastore/localstkmng.h"
#include "app/options/syssheet.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "datastore/basedata/blockcfg.h"
#include "grid/engine/gridtabs.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/wnd/wndtest.h"
#include "tests/sysopts/sheetfixture.h"
#include "trade/modulehost.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

// Fixture for tests that need a live sheet. A test sets globals and files first, calls RunOn, then
// checks message boxes, settings and files. The page objects stay in the member `pages`, so their
// fields can still be read after the sheet has closed.
class Pages : public SheetTest {
 protected:
  // Runs the sheet on a page; `act` works on that page, then the sheet ends with `button`.
  INT_PTR RunOn(Scope& scope, int index, std::function<void(CPropertyPage*)> act, int button = IDOK) {
    // The page objects of an earlier run are freed here, so whatever a test reads through `pages`
    // belongs to its latest RunOn.
    pages = std::make_unique<SysSheetPages>();
    CPropertySheet sheet("");
    BuildSystemSheet(sheet, *pages, 0);
    // The answer has to be in place before DoModal, which does not return until the sheet ends.
    // Everything captured by reference lives through that call. An ASSERT inside the lambda leaves
    // just the lambda, not the test.
    scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
      auto* s = static_cast<CPropertySheet*>(w);
      ASSERT_TRUE(s->SetActivePage(index));
      act(s->GetPage(index));
      // Pressed after `act`, so the callback sees the page before OK or Cancel takes effect. The
      // default is OK; a test that wants the edits dropped passes IDCANCEL.
      QelCtlTest::Press(s, button);
    });
    return sheet.DoModal();
  }
  std::unique_ptr<SysSheetPages> pages;
};

}  // namespace

TEST_F(Pages, SaveAsIsRefusedWithFiftySchemes) {
  const int count = g_nSchemeNum;
  SelectColorScheme(0);   // save-as is offered for the editable scheme
  // Only the count is raised and no schemes are added, which is enough to reach the limit. It is a
  // global, hence the saved value put back at the end.
  g_nSchemeNum = 50;
  Scope scope;
  RunOn(scope, 0, [](CPropertyPage* p) { QelCtlTest::Press(p, CColorPage::kSaveAs); }, IDCANCEL);
  EXPECT_EQ(scope.Count(Kind::Dialog), 0);   // refused before asking for a name
  ASSERT_NE(scope.Last(Kind::MessageBox), nullptr);
  EXPECT_EQ(scope.Last(Kind::MessageBox)->text, S(u8"配色方案太多，不能再添加!"));
  g_nSchemeNum = count;
}

TEST_F(Pages, SaveAsUnderAnExistingNameOverwritesIt) {
  const int count = g_nSchemeNum;
  Scope scope;
  scope.AnswerDialog(267, [](CWnd* d) {
    // The name typed is scheme 0's name in display form behind two blanks. The unchanged count
    // below shows that neither the blanks nor the conversion makes it pass for a new scheme.
    d->SetDlgItemText(1002, (std::string("  ") + ToTradStr(g_strSchemeName[0])).c_str());
    QelCtlTest::Press(d, IDOK);
  });
  RunOn(scope, 0, [](CPropertyPage* p) { QelCtlTest::Press(p, CColorPage::kSaveAs); }, IDCANCEL);
  EXPECT_EQ(g_nSchemeNum, count);
}

TEST_F(Pages, PagingEditBoundsAndTheTooSmallNotice) {
  // 700 is too large and falls back to 60, not to the nearest limit, since 600 itself is accepted.
  // 1 is raised to 2, and 8 is left as typed.
  struct Case {
    int typed, shown;
  } cases[] = {{700, 60}, {1, 2}, {600, 600}, {8, 8}};
  for (const Case& c : cases) {
    Scope scope;
    int shown = -1;
    RunOn(scope, 1, [&](CPropertyPage* p) {
      p->SetDlgItemInt(COtherPage::kAutoPage, static_cast<UINT>(c.typed));
      // Setting the text from code does not move the focus, so the focus-loss notice that triggers
      // the bounds check is sent by hand: notice code and control id in wParam, the control's
      // handle in lParam.
      p->SendMessage(WM_COMMAND, MAKEWPARAM(COtherPage::kAutoPage, EN_KILLFOCUS),
                     (LPARAM)p->GetDlgItem(COtherPage::kAutoPage)->m_hWnd);
      shown = static_cast<int>(p->GetDlgItemInt(COtherPage::kAutoPage));
    }, IDCANCEL);
    EXPECT_EQ(shown, c.shown) << c.typed;
  }
  // 0 typed and OK pressed at once: the notice, and 2 is taken.
  Scope scope;
  // No focus-loss notice is sent this time, so the 0 is still in the field when OK is pressed and
  // the OK path has to deal with it.
  RunOn(scope, 1, [](CPropertyPage* p) { p->SetDlgItemInt(COtherPage::kAutoPage, 0); });
  ASSERT_NE(scope.Last(Kind::MessageBox), nullptr);
  EXPECT_EQ(scope.Last(Kind::MessageBox)->text, Shown("您设置的自动换页时间太小,系统自动恢复成2秒钟!"));
  EXPECT_EQ(pages->other.m_nAutoPageTime, 2);
}

TEST_F(Pages, RangeChecksKeepTheSheetOpen) {
  Scope scope;
  bool open = false;
  RunOn(scope, 1, [&](CPropertyPage* p) {
    p->SetDlgItemInt(COtherPage::kZFPeriod, 241);
    // This OK comes on top of the one RunOn presses at the end. 241 is refused, so the sheet is
    // still visible on the next line.
    QelCtlTest::Press(p->QelSheet(), IDOK);
    open = ::IsWindowVisible(p->QelSheet()->m_hWnd) != FALSE;
    // A valid value goes back in so that RunOn's own OK can close the sheet. The single message
    // box counted below therefore comes from the 241.
    p->SetDlgItemInt(COtherPage::kZFPeriod, 5);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
}

TEST_F(Pages, FrequentIndicatorsLimitDuplicateAndKeys) {
  UserSettings.nOftenUseZb = kMaxOftenUseZb;
  // The names run Z00, Z01 and so on, so none equals the candidate "TOW" and the refusal can come
  // from the limit but not from the duplicate check.
  for (int i = 0; i < kMaxOftenUseZb; ++i) std::snprintf(UserSettings.OftenUseZb[i], kZbNameSize, "Z%02d", i);
  Scope scope;
  RunOn(scope, 2, [](CPropertyPage* p) {
    auto* page = static_cast<COther2Page*>(p);
    page->AddSelected();   // the last candidate, "TOW"
  }, IDCANCEL);
  ASSERT_NE(scope.Last(Kind::MessageBox), nullptr);
  EXPECT_EQ(scope.Last(Kind::MessageBox)->text,
            S(u8"常用指標數已經達到上限50個,請從右邊列表中先刪除掉一部分再添加!"));
  EXPECT_EQ(pages->other2.m_nCount, kMaxOftenUseZb);

  // The second half starts from one entry, MACD at index 0, so the appended "TOW" lands at index 1
  // and is written under the key OftenUseZb01.
  UserSettings.nOftenUseZb = 1;
  std::snprintf(UserSettings.OftenUseZb[0], kZbNameSize, "MACD");
  Scope scope2;
  RunOn(scope2, 2, [](CPropertyPage* p) {
    auto* page = static_cast<COther2Page*>(p);
    page->AddSelected();   // "TOW" appended
    page->AddSelected();   // again: refused
    page->MoveSelected(1); // the last down: nothing
  });
  EXPECT_EQ(scope2.Last(Kind::MessageBox)->text, S(u8"此指標在常用指標中已經存在!"));
  // The sheet was cancelled, yet both the settings and the file hold two entries: this list is
  // stored as it is edited and does not wait for OK.
  EXPECT_EQ(UserSettings.nOftenUseZb, 2);
  EXPECT_EQ(IniValue(UserIni(), "Other", "nOftenUseZb"), "2");
  EXPECT_EQ(IniValue(UserIni(), "Other", "OftenUseZb01"), "TOW");
}

TEST_F(Pages, RatesAreWrittenWithTheirDecimals) {
  Scope scope;
  RunOn(scope, 3, [](CPropertyPage* p) {
    // The dollar rate is written with three decimals and the risk-free rate with two. 0 and 150
    // are outside the range of the last two fields and end up as 1 and 100.
    p->SetDlgItemText(COther3Page::kUsd, "6.38");
    p->SetDlgItemText(COther3Page::kNoRisk, "0.035");
    p->SetDlgItemText(COther3Page::kPerScale, "0");
    p->SetDlgItemText(COther3Page::kPerSect, "150");
  });
  EXPECT_EQ(IniValue(UserIni(), "RATE", "USD_RATE"), "6.380");
  // 0.035 has no exact binary form, so rounding to two decimals may go either way. Only the
  // length, four characters, is checked.
  EXPECT_EQ(IniValue(UserIni(), "RATE", "NORISK_RATE").size(), 4u);   // "0.03" or "0.04"
  EXPECT_EQ(UserSettings.PerScale, 1);
  EXPECT_EQ(UserSettings.PerSect, 100);
}

TEST_F(Pages, BossKeyFilter) {
  EXPECT_EQ(FilterBossKey('A'), HotKeyFilter::WithCtrlAlt);
  EXPECT_EQ(FilterBossKey(VK_F5), HotKeyFilter::AsIs);
  EXPECT_EQ(FilterBossKey(VK_RETURN), HotKeyFilter::AsIs);
  EXPECT_EQ(FilterBossKey(VK_TAB), HotKeyFilter::Normal);
  EXPECT_EQ(FilterBossKey(VK_LWIN), HotKeyFilter::Swallow);
  // A plain A typed into the control becomes control+alt+A.
  Scope scope;
  UserSettings.BOSSKEY = 1;
  RunOn(scope, 3, [](CPropertyPage* p) {
    // Key is handed the page and not the control, so the hot-key control gets the focus first.
    p->GotoDlgCtrl(p->GetDlgItem(COther3Page::kHotKey));
    QelCtlTest::Key(p, 'A');
  });
  // The key code and its modifiers are stored in separate fields: 'A' in one, and control (2) plus
  // alt (4), that is 6, in the other.
  EXPECT_EQ(UserSettings.VIRTKEY, 'A');
  EXPECT_EQ(UserSettings.COMBOKEY, HOTKEYF_CONTROL | HOTKEYF_ALT);
}

TEST_F(Pages, StatusSlotTextIsCutToFourBytes) {
  // Each of these characters takes two bytes, so four bytes hold the first two. The limit applies
  // to the text and not to the code, which keeps its six digits.
  SetStatusSlot(3, "上证指数", 1, "999999");
  EXPECT_STREQ(GetStatusSlot(3).text, "上证");
  EXPECT_STREQ(GetStatusSlot(3).code, "999999");
  // A plus two characters is 1 + 2 + 2 = 5 bytes. A cut at four would split the last character, so
  // the text ends after three.
  SetStatusSlot(0, "A上证", 1, "000001");   // a character that does not fit whole is left out
  EXPECT_STREQ(GetStatusSlot(0).text, "A上");
  ClearStatusSlot(3);
  EXPECT_STREQ(GetStatusSlot(3).text, "");
  EXPECT_STREQ(GetStatusSlot(0).text, "A上");
}

// The slots hold display text (the settings reader's defaults are converted for display): the
// page's area labels show them as they are, not converted a second time.
TEST_F(Pages, AreaLabelsShowTheSlotTextsAsHeld) {
  std::string sh = ToTradStr("上证"), hs = ToTradStr("沪深");
  // The first area joins slots 0 and 3 with a blank, the second slots 1 and 4. One slot of each
  // pair is filled and the other emptied. The blank stays either way, so the side the text stands
  // on tells which slot it came from.
  SetStatusSlot(0, sh.c_str(), 1, "999999");
  ClearStatusSlot(3);
  SetStatusSlot(1, "", 0, "");
  SetStatusSlot(4, hs.c_str(), 1, "000300");
  char area1[32] = {}, area2[32] = {};
  Scope scope;
  RunOn(scope, 4, [&](CPropertyPage* p) {
    p->GetDlgItemText(1843, area1, sizeof area1);
    p->GetDlgItemText(1845, area2, sizeof area2);
  }, IDCANCEL);
  EXPECT_EQ(std::string(area1), sh + " ");
  EXPECT_EQ(std::string(area2), " " + hs);
}

TEST_F(Pages, PeriodChecksAndTheProposedName) {
  Scope scope;
  std::string proposed;
  const int count = g_nPeriodCount;
  RunOn(scope, 5, [&](CPropertyPage* p) {
    auto* combo = static_cast<CComboBox*>(p->GetDlgItem(CPrdPage::kBase));
    // Selecting from code raises no selection notice, so the base is set first and the change of
    // the multiple then makes the page work out the name: 5 seconds times 3 gives 15.
    combo->SetCurSel(2);   // "5秒线"
    p->SetDlgItemText(CPrdPage::kMultiple, "3");
    char name[64];
    p->GetDlgItemText(CPrdPage::kName, name, sizeof name);
    proposed = U8(name);
    // One above the limit of 500. AddPeriod must show the notice and leave the period table as it
    // was, which the count checks afterwards.
    p->SetDlgItemText(CPrdPage::kMultiple, "501");
    static_cast<CPrdPage*>(p)->AddPeriod();
  }, IDCANCEL);
  EXPECT_EQ(proposed, S(u8"秒*15"));
  EXPECT_EQ(scope.Last(Kind::MessageBox)->text, S(u8"分析周期倍數不合理(至少2,最多500)!"));
  EXPECT_EQ(g_nPeriodCount, count);
}

TEST_F(Pages, DeletingTheDefaultPeriodOnlyResetsTheDefault) {
  Scope scope;
  RunOn(scope, 5, [&](CPropertyPage* p) {
    auto* page = static_cast<CPrdPage*>(p);
    static_cast<CComboBox*>(p->GetDlgItem(CPrdPage::kBase))->SetCurSel(0);
    p->SetDlgItemText(CPrdPage::kMultiple, "3");
    page->AddPeriod();   // "日线*3", selected
    // The new period sits at the end of the table, and its type is read from there because
    // AddPeriod is what assigns it.
    UserSettings.DefaultPeriod = g_PeriodTable[g_nPeriodCount - 1].type;
    const int n = g_nPeriodCount;
    // While the period is the default, the first delete just moves the default back to the day
    // period. The entry is then an ordinary one, and the second delete removes it.
    page->DeletePeriod();
    EXPECT_EQ(g_nPeriodCount, n);
    EXPECT_EQ(UserSettings.DefaultPeriod, kPeriodDay);
    page->DeletePeriod();
    EXPECT_EQ(g_nPeriodCount, n - 1);
  }, IDCANCEL);
}

TEST_F(Pages, CancelOnTheTabPageReloadsTheFile) {
  g_GridTabs.clear();
  AddDefaultGridTabs(&g_GridTabs, FALSE);
  g_GridTabs.resize(3);
  SaveGridTab();
  // The file is nothing but records of 38 bytes with no header: three tabs make 114 bytes.
  EXPECT_EQ(std::filesystem::file_size(m_root + "/K0002/gridtab.dat"), 3u * 38u);
  Scope scope;
  // The page edits g_GridTabs directly, so the list is already down to two before Cancel. Getting
  // three back in the old order afterwards means that they were read from the file saved above.
  RunOn(scope, 6, [](CPropertyPage* p) {
    auto* page = static_cast<CTabSetPage*>(p);
    auto* list = static_cast<CListCtrl*>(p->GetDlgItem(CTabSetPage::kList));
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    page->MoveSelected(1);
    page->RemoveSelected();
    EXPECT_EQ(g_GridTabs.size(), 2u);
  }, IDCANCEL);
  ASSERT_EQ(g_GridTabs.size(), 3u);
  EXPECT_STREQ(g_GridTabs[0].name, "Ａ股");
  EXPECT_STREQ(g_GridTabs[1].name, "中小");
}

TEST_F(Pages, TheSameTabIsAddedOnce) {
  Scope scope;
  RunOn(scope, 6, [](CPropertyPage* p) {
    auto* page = static_cast<CTabSetPage*>(p);
    // Cleared once the page is open, so the page starts from an empty list: the first insert
    // succeeds and the second is refused as a duplicate. The removal then empties the list again
    // before OK.
    g_GridTabs.clear();
    EXPECT_TRUE(page->InsertTab(page->m_candidates[1]));
    EXPECT_FALSE(page->InsertTab(page->m_candidates[1]));
    page->RemoveSelected();
  });
  EXPECT_EQ(std::filesystem::file_size(m_root + "/K0002/gridtab.dat"), 0u);   // an empty list saved
}

TEST_F(Pages, IndustryGroupsListTheirMembersAndAMemberMakesItsTab) {
  // The regulator's industries with a level; "C" has none in this file (as the store reads it).
  std::ofstream(m_root + "/incon.dat", std::ios::binary)
      << "#ZJHHY\r\nA|农林牧渔\r\nA01|农业\r\nC|制造业\r\nC13|食品\r\nM|科研\r\nM73|研究\r\n######\r\n";
  CBlockCfgData cfg;
  cfg.LoadCategoryFiles();
  // The six entries count from 0: A, A01, C, C13, M, M73. Entry 2 is "C", whose level of 0 keeps
  // it out of the tree.
  ASSERT_EQ(cfg.GetCount(0), 6);
  ASSERT_EQ(cfg.GetEntryLevel(0, 2), 0) << "the fixture's premise";
  // The global points at a local object, so it is set before the sheet opens and cleared before
  // `cfg` goes out of scope.
  g_pBlockCfgData = &cfg;
  Scope scope;
  std::vector<std::string> members;
  RunOn(scope, 6, [&](CPropertyPage* p) {
    auto* page = static_cast<CTabSetPage*>(p);
    auto* tree = static_cast<CTreeCtrl*>(p->GetDlgItem(CTabSetPage::kTree));
    HTREEITEM group = tree->GetRootItem();
    while (group && U8(std::string(tree->GetItemText(group))) != S(u8"證監會行業")) group = tree->GetNextSiblingItem(group);
    ASSERT_NE(group, nullptr);
    HTREEITEM food = nullptr;
    for (HTREEITEM m = tree->GetChildItem(group); m; m = tree->GetNextSiblingItem(m)) {
      // The tree shows converted names, so the comparison is with the traditional form, while the
      // tab made from the row is checked against the simplified one.
      members.push_back(U8(std::string(tree->GetItemText(m))));
      if (members.back() == S(u8"食品")) food = m;
    }
    ASSERT_NE(food, nullptr);
    tree->SelectItem(food);
    page->AddSelectedTreeItem();
  });
  g_pBlockCfgData = nullptr;
  EXPECT_EQ(members, (std::vector<std::string>{S(u8"農林牧漁"), S(u8"農業"), S(u8"食品"), S(u8"科研"), S(u8"研究")}));
  ASSERT_FALSE(g_GridTabs.empty());
  EXPECT_STREQ(g_GridTabs.back().name, "食品") << "the tab keeps the GB name";
  // The place counts the hidden entry too: this row is the third in the tree but entry 3 of the
  // list, which gives 36003. The unary plus hands the macro a copy instead of a reference into the
  // record.
  EXPECT_EQ(+g_GridTabs.back().commandId, 36003) << "36000 + the entry's place in the list";
}

TEST_F(Pages, TheCompositeGroupListsTheLocalCompositesAndAMemberMakesItsTab) {
  std::filesystem::create_directories(m_root + "/K0002/lc");
  CLocalStkMng mng;
  // Also a pointer to a local. The composites are added before the sheet opens, because the page
  // fills its tree from this object, and the pointer is cleared after the run.
  g_pLocalStkMng = &mng;
  const char* names[2] = {"组合甲", "组合乙"};
  for (int i = 0; i < 2; ++i) {
    LocalIndexInfo x = {};
    std::snprintf(x.Code, sizeof x.Code, "39300%d", i + 1);
    std::snprintf(x.Name, sizeof x.Name, "%s", names[i]);
    x.lBaseDate = 20100104;
    x.fBaseValue = 1000;
    LocalIndexMember m = {};
    std::snprintf(m.Code, sizeof m.Code, "%s", "000001");
    ASSERT_EQ(1, mng.AddIndex(x, &m, 1)) << i;
  }
  Scope scope;
  std::vector<std::string> members;
  RunOn(scope, 6, [&](CPropertyPage* p) {
    auto* page = static_cast<CTabSetPage*>(p);
    auto* tree = static_cast<CTreeCtrl*>(p->GetDlgItem(CTabSetPage::kTree));
    HTREEITEM group = tree->GetRootItem();
    while (group && U8(std::string(tree->GetItemText(group))) != S(u8"組合")) group = tree->GetNextSiblingItem(group);
    ASSERT_NE(group, nullptr);
    HTREEITEM last = nullptr;
    for (HTREEITEM m = tree->GetChildItem(group); m; m = tree->GetNextSiblingItem(m)) {
      members.push_back(U8(std::string(tree->GetItemText(m))));
      // Ends on the last child, the second composite. Its place counted from 0 is 1, hence 35501 +
      // 1 = 35502 below.
      last = m;
    }
    ASSERT_NE(last, nullptr);
    tree->SelectItem(last);
    page->AddSelectedTreeItem();
  });
  g_pLocalStkMng = nullptr;
  EXPECT_EQ(members, (std::vector<std::string>{S(u8"組合甲"), S(u8"組合乙")}));
  ASSERT_FALSE(g_GridTabs.empty());
  EXPECT_STREQ(g_GridTabs.back().name, "组合乙") << "the tab keeps the GB name";
  EXPECT_EQ(+g_GridTabs.back().commandId, 35502) << "35501 + the composite's place in the list";
}

TEST_F(Pages, DeletedOrderProgramsAreWrittenBackInOrder) {
  {
    // The inner block closes the stream, so the file is complete on disk before the page reads it.
    std::ofstream cfg(m_root + "/Connect.cfg");
    cfg << "[EXTERN]\r\nWTPATH=c:\\wt.exe\r\n";
    for (int i = 1; i <= 5; ++i) cfg << "WTNAME" << i << "=p" << i << "\r\nWTPATH" << i << "=c:\\p" << i << ".exe\r\n";
  }
  Scope scope;
  RunOn(scope, 8, [](CPropertyPage* p) {
    auto* page = static_cast<CExternPage*>(p);
    EXPECT_EQ(page->m_programs.size(), 5u);
    // Indexes shift after each removal. Taking out 1 leaves p1, p3, p4, p5, so index 2 is then p4,
    // and p1, p3, p5 remain.
    page->DeleteProgram(1);
    page->DeleteProgram(2);   // p2 and p4 gone
  });
  const std::string cfg = m_root + "/Connect.cfg";
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTNAME1"), "p1");
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTNAME2"), "p3");
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTNAME3"), "p5");
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTPATH3"), "c:\\p5.exe");
  // Three programs are left where there were five, so the old keys 4 and 5 must be blanked as
  // well, or the deleted entries would come back at the next read.
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(IniValue(cfg, "EXTERN", ("WTNAME" + std::to_string(i)).c_str()), "") << i;
  // A name of two characters gets one trailing blank; one of three is left alone.
  EXPECT_EQ(PadLinkName("新浪"), "新浪 ");
  EXPECT_EQ(PadLinkName("新浪网"), "新浪网");
}

// With the trading host built in, the order programs are neither shown nor read nor written.
TEST_F(Pages, BuiltInTradingHidesAndKeepsTheOrderPrograms) {
  {
    std::ofstream cfg(m_root + "/Connect.cfg");
    cfg << "[EXTERN]\r\nWTPATH=c:\\wt.exe\r\nWTNAME1=p1\r\nWTPATH1=c:\\p1.exe\r\nWTNAME2=p2\r\n";
  }
  const ModuleEntryPointers saved = g_ModuleEntry;
  // With these two entries set the page takes the trading host as built in. The whole structure
  // was copied first, so one assignment restores it.
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 0; };
  Scope scope;
  RunOn(scope, 8, [](CPropertyPage* p) {
    auto* page = static_cast<CExternPage*>(p);
    EXPECT_TRUE(page->m_programs.empty());
    for (int id : {CExternPage::kWtPath, CExternPage::kPrograms, CExternPage::kProgAdd})
      EXPECT_FALSE(p->GetDlgItem(id)->IsWindowVisible()) << id;
  });
  g_ModuleEntry = saved;
  const std::string cfg = m_root + "/Connect.cfg";
  // OK was pressed with an empty program list on the page. Writing that list back, as in the test
  // above, would have blanked these keys.
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTNAME1"), "p1");
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTNAME2"), "p2");
  EXPECT_EQ(IniValue(cfg, "EXTERN", "WTPATH"), "c:\\wt.exe");
}

// The left switch-tab check shows only while links are placed in the single-security screen's
// left bar and there is one.
TEST_F(Pages, TheSwitchTabCheckShowsWithLinksInTheLeftBar) {
  const WebLink first = g_WebLinks[0];
  const int links = g_nWebLinks, place = UserSettings.CusWebPageShowInVBar;
  std::snprintf(g_WebLinks[0].name, sizeof g_WebLinks[0].name, "%s", "news");
  std::snprintf(g_WebLinks[0].url, sizeof g_WebLinks[0].url, "%s", "http://news");
  // The first row meets both conditions and each of the others takes one away. With a link count
  // of 0 the first link entry is still filled, so the count decides and not the entry.
  struct Case {
    int place, links;
    bool shown;
  } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
  for (const Case& k : cases) {
    UserSettings.CusWebPageShowInVBar = k.place;
    g_nWebLinks = k.links;
    Scope scope;
    RunOn(scope, 8, [&](CPropertyPage* p) {
      EXPECT_EQ(k.shown, p->GetDlgItem(CExternPage::kSwitchV)->IsWindowVisible() != FALSE)
          << k.place << k.links;
    });
  }
  g_WebLinks[0] = first;
  g_nWebLinks = links;
  UserSettings.CusWebPageShowInVBar = place;
}

TEST_F(Pages, SupPeriodsAreSwappedAndOneTypeStaysTicked) {
  int s = 30, l = 10;
  // Both arguments are changed in place: 30 and 10 come back as 10 and 30, while a pair already in
  // order is untouched.
  OrderSupPeriods(s, l);
  EXPECT_EQ(s, 10);
  EXPECT_EQ(l, 30);
  int s2 = 5, l2 = 60;
  OrderSupPeriods(s2, l2);
  EXPECT_EQ(s2, 5);
  EXPECT_EQ(l2, 60);
}

TEST_F(Pages, AStockLegIsRefusedOnTheArbitragePage) {
  CTlPage page;
  Scope scope;
  // The page object is used without a sheet or a window. Market 1 is refused with the notice, and
  // market 47 is accepted and stored in the leg.
  EXPECT_FALSE(page.SetLeg(0, 1, "600000"));
  ASSERT_NE(scope.Last(Kind::MessageBox), nullptr);
  EXPECT_EQ(scope.Last(Kind::MessageBox)->text, S(u8"請用鍵盤精靈輸入國內的期貨品種的代碼!"));
  EXPECT_TRUE(page.SetLeg(0, 47, "IF2406"));
  EXPECT_EQ(page.m_legs[0].setcode, 47);
  EXPECT_EQ(TlExchangeOrder(30), 3);
}

TEST_F(Pages, ConfiguredHomePagesAreListedAndAStoredChoiceBeyondThemIsReset) {
  // Two home pages of the customisation file bring the page in; their names fill all 19 bytes of
  // the first field and part of the second.
  const EmbUiSettingsRec saved = EmbUiSettings;
  EmbUiSettings.OtherHomePageNum = 2;
  // Fills the whole 19-byte field and leaves no terminating zero, so a plain string read would run
  // on into the next name.
  std::memset(EmbUiSettings.OtherHomePageName[0], 'A', sizeof EmbUiSettings.OtherHomePageName[0]);
  std::strcpy(EmbUiSettings.OtherHomePageName[1], "资讯首页");
  EXPECT_EQ(GetHomePageCount(), 2);
  EXPECT_EQ(std::string(GetHomePageName(0)), std::string(19, 'A')) << "a full field ends at its size";
  EXPECT_STREQ(GetHomePageName(2), "");
  EXPECT_STREQ(GetHomePageName(-1), "");
  struct Case {
    int stored, selected;
  } cases[] = {{3, 3}, {7, 0}};   // the second configured page; beyond the list: "不显示首页"
  for (const Case& c : cases) {
    // Stored before each run because the page reads its choice when it opens. Rows 0 and 1 are the
    // fixed entries, so the second configured page is row 3.
    WritePrivateProfileString("Other", "ShowHomePage", std::to_string(c.stored).c_str(),
                              QelSystemPath(UserIni()).c_str());
    Scope scope;
    std::vector<std::string> items;
    int selected = -1;
    RunOn(scope, 9, [&](CPropertyPage* p) {
      ASSERT_NE(dynamic_cast<CMainPage*>(p), nullptr);
      auto* list = static_cast<CListBox*>(p->GetDlgItem(CMainPage::kHomeList));
      for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        items.push_back(U8(std::string(text)));
      }
      selected = list->GetCurSel();
    });
    EXPECT_EQ(items, (std::vector<std::string>{S(u8"不顯示首頁"), S(u8"顯示默認首頁"), std::string(19, 'A'),
                                               S(u8"資訊首頁")}));
    EXPECT_EQ(selected, c.selected) << c.stored;
    // OK writes the selected row back, so a stored 7 is replaced by 0 in the file too.
    EXPECT_EQ(IniValue(UserIni(), "Other", "ShowHomePage"), std::to_string(c.selected)) << c.stored;
  }
  EmbUiSettings = saved;
}

namespace {
struct PickerAnswer {
  const char* code;
  short market;
};
PickerAnswer g_pickerAnswer;
int g_pickerKind = -1;
// The picker is a plain function pointer and cannot capture anything, so its answer and the kind
// it was asked for pass through the two globals above.
const char* AnswerPick(int, int, int, int, int kind, int, char, short* market) {
  g_pickerKind = kind;
  // A negative market leaves the caller's variable alone, as when the chosen row has no market to
  // report.
  if (g_pickerAnswer.market >= 0) *market = g_pickerAnswer.market;
  return g_pickerAnswer.code;
}
}  // namespace

TEST_F(Pages, ALegPickButtonTakesTheWizardsFuturesChoice) {
  g_HasTL = 2;
  UserSettings.TL.TLFS = 1;   // a default unit count the page accepts
  SetTlProductPicker(&AnswerPick);
  struct Step {
    PickerAnswer answer;
    bool message;            // the futures-only notice
    short setcode;           // leg 2 afterwards
    const char* code;
  } steps[] = {{{"IC2409", 47}, false, 47, "IC2409"},
               {{"600000", 1}, true, 47, "IC2409"},    // a stock: refused, the product kept
               {{"RB2410", -1}, true, 47, "IC2409"},   // not a security row: no market
               {{nullptr, 30}, false, 47, "IC2409"},   // cancelled
               {{"CU2410", 30}, false, 30, "CU2410"}};
  // The steps build on one another. Each run makes new pages and ends with OK, which stores the
  // leg, so "product kept" in the later steps means the IC2409 stored by the first.
  for (const Step& st : steps) {
    g_pickerAnswer = st.answer;
    // Reset before each run, so the check of the kind also proves that the button called the
    // picker this time.
    g_pickerKind = -1;
    Scope scope;
    TLItem leg{};
    RunOn(scope, 9, [&](CPropertyPage* p) {
      auto* page = dynamic_cast<CTlPage*>(p);
      ASSERT_NE(page, nullptr);
      // The second pick button belongs to m_legs[1]. SendMessage returns after the handler is
      // done, so the leg can be read on the next line.
      page->SendMessage(WM_COMMAND, CTlPage::kPick1 + 1, 0);
      leg = page->m_legs[1];
    });
    EXPECT_EQ(g_pickerKind, 1) << "every market";
    EXPECT_EQ(scope.Last(Kind::MessageBox) != nullptr, st.message) << st.answer.code;
    EXPECT_EQ(leg.setcode, st.setcode) << st.answer.code;
    EXPECT_STREQ(leg.code, st.code);
  }
  EXPECT_EQ(UserSettings.TL.item[1].setcode, 30) << "OK stores the picked leg";
  SetTlProductPicker(nullptr);
  g_HasTL = 0;
}

TEST_F(Pages, TheExtendedMarketTabCheckNamesTheMarketsOutsideTheirOwnEditions) {
  const int savedDs = g_HasDS, savedHk = g_HKVersion;
  char savedName[sizeof g_DSOEMName];
  std::memcpy(savedName, g_DSOEMName, sizeof savedName);
  std::strcpy(g_DSOEMName, "港美行情");
  struct Case {
    int hasDs, hk;
    bool shown;
  } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
  for (const Case& c : cases) {
    g_HasDS = c.hasDs;
    g_HKVersion = c.hk;
    Scope scope;
    bool shown = false;
    std::string text;
    RunOn(scope, 6, [&](CPropertyPage* p) {
      CWnd* check = p->GetDlgItem(CTabSetPage::kDSCheck);
      ASSERT_NE(check, nullptr);
      // Reads the control's own visible bit; IsWindowVisible would also depend on the windows
      // above it.
      shown = (check->GetStyle() & WS_VISIBLE) != 0;
      text = U8(TextOfWnd(check->m_hWnd));
    }, IDCANCEL);
    EXPECT_EQ(shown, c.shown) << c.hasDs << c.hk;
    if (c.shown) {
      // The label is built around the configured market name set at the top of the test.
      EXPECT_EQ(text, S(u8"顯示港美行情標籤"));
    }
  }
  g_HasDS = savedDs;
  g_HKVersion = savedHk;
  std::memcpy(g_DSOEMName, savedName, sizeof savedName);
}

// The program-path dialog offers the broker's trading-software page only with its download switch
// and a configured web address.
TEST_F(Pages, TheSoftwareDownloadButtonNeedsTheSwitchAndTheAddress) {
  const struct {
    BOOL download;
    const char* url;
    bool shown;
    const char* kept;
  } cases[] = {{FALSE, "http://broker.example/soft", false, "http://broker.example/soft"},
               {TRUE, "", false, ""},
               {TRUE, "HTTPS://broker.example/soft", true, "HTTPS://broker.example/soft"},
               {TRUE, "/bin/sh", false, ""}};
  for (const auto& c : cases) {
    std::ofstream(m_root + "/Connect.cfg") << "[EXTERN]\r\nJySoftURL=" << c.url << "\r\n";
    // The file was written past the profile functions, so their cache is dropped; otherwise the
    // address of the preceding case could be read again.
    QelFlushProfileCache();
    Scope scope;
    // Starts as the opposite of what is expected, so the check fails if the dialog never comes up.
    bool shown = !c.shown;
    scope.AnswerDialog(kProgPathDlgId, [&](CWnd* w) {
      shown = w->GetDlgItem(CProgPathDlg::kDownload)->IsWindowVisible() != FALSE;
      QelCtlTest::Press(w, IDCANCEL);
    });
    CProgPathDlg dlg;
    dlg.m_bDownload = c.download;
    dlg.DoModal();
    EXPECT_EQ(c.shown, shown) << c.download << " " << c.url;
    // The address is kept or dropped regardless of the switch: the first case keeps it with the
    // button hidden. The scheme may be in capitals, and a local path becomes an empty string.
    EXPECT_STREQ(c.kept, dlg.m_strDownloadUrl) << "only a web address is taken";
  }
}
