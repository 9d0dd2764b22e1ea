// The sector dialogs in windows on the offscreen platform: the name dialog's checks, the chooser
// creating, renaming and deleting sectors and adding to the new one, and the range chooser's
// toggles with its limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../platform_ctl_ctrl/ctltestapp.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/hisdatacache.h"
#include "frame/belongblockdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/blockindexsetdlg.h"
#include "sectors/dialogs/blocknamedlg.h"
#include "sectors/dialogs/selblockdlg.h"
#include "store2_fixture.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

// Each test starts from a store of two securities, 000001 in market 0 and 600000 in market 1, and
// one custom sector, Tech, with an empty member file. DoModal returns after the dialog has closed,
// so what a dialog is to be told is queued in a Scope first; the queued function then runs against
// the live window and leaves its findings in locals of the test.
class SectorDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    // Static, so the library is loaded once and stays loaded from test to test. The resource
    // handle set below points at it.
    static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(lib, nullptr);
    // The resource handle is process-wide; TearDown puts this one back.
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "Tech");
    std::strcpy(g_BlockCfg[0].Stem, "TECH");
    // The count has to match the filled slots. The table holds name and short name, while the
    // members sit in the .blk file called after the short name.
    g_nBlockNum = 1;
    WriteBytes(UserPath("blocknew\\TECH.blk"), "");
    // Process-wide hooks, as is the name asker on the next line; TearDown sets both back to null.
    SetCustomBlockReader(&GetCustomBlockGp);
    SetBlockNameAsker(&AskBlockName);
    // A static member, so a row remembered by an earlier test would otherwise carry over.
    CAddToBlockDlg::s_nLastAddRow = 0;
  }
  void TearDown() override {
    SetBlockNameAsker(nullptr);
    // The chooser test's hook counts through a pointer to a local of that test, so it must not
    // stay installed once the test is over.
    SetBlockListHooks(nullptr, nullptr);
    SetCustomBlockReader(nullptr);
    g_nBlockNum = 0;
    AfxSetResourceHandle(m_previous);
    Store2Test::TearDown();
  }
  // The cast is unchecked: the id has to be that of a list control in this dialog.
  static CListCtrl* ListOf(CWnd* d, int id) { return static_cast<CListCtrl*>(d->GetDlgItem(id)); }
  // The name dialog answered with these texts and OK.
  static void AnswerName(Scope& scope, const char* name, const char* stem) {
    // The pointers are captured as they are and read later, when the dialog opens, so the texts
    // must live until then. The callers pass literals.
    scope.AnswerDialog(CBlockNameDlg::IDD, [name, stem](CWnd* d) {
      d->SetDlgItemText(CBlockNameDlg::kName, ToTradStr(name));
      d->SetDlgItemText(CBlockNameDlg::kStem, ToTradStr(stem));
      Press(d, IDOK);
    });
  }
  // The message boxes shown so far, as their display text (code page 950).
  static std::vector<std::string> Boxes(const Scope& scope) {
    std::vector<std::string> out;
    // The log mixes several kinds of shown things; just the message boxes are taken, in log order.
    for (const QelCtlTest::Shown& s : scope.Log())
      if (s.kind == QelCtlTest::Kind::MessageBox)
        out.push_back(Big5(reinterpret_cast<const char8_t*>(s.text.c_str())));
    return out;
  }
  HINSTANCE m_previous = nullptr;
};

TEST_F(SectorDlgTest, NameDialogFillsTheShortNameAndRefusesReservedOnes) {
  Scope scope;
  std::string filled, caption;
  int refusals = 0;
  scope.AnswerDialog(CBlockNameDlg::IDD, [&](CWnd* d) {
    CString s;
    d->GetWindowText(s);
    caption = s.GetString();
    // Setting the name is enough to fill the short name, which is read back next. The test asks
    // for some text there, not for a particular one.
    d->SetDlgItemText(CBlockNameDlg::kName, ToTradStr("银行"));
    d->GetDlgItemText(CBlockNameDlg::kStem, s);
    filled = s.GetString();
    d->SetDlgItemText(CBlockNameDlg::kStem, "ZXG");
    Press(d, IDOK);   // refused, the dialog stays
    // Counted between the two presses, so the refusal is tied to the first OK.
    refusals = static_cast<int>(Boxes(scope).size());
    // The lower-case form with spaces is accepted and comes back as "zxg", without the spaces.
    d->SetDlgItemText(CBlockNameDlg::kStem, " zxg ");
    Press(d, IDOK);
  });
  CBlockNameDlg dlg;
  dlg.m_bNew = TRUE;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(std::string(ToTradStr("新建板块")), caption);
  EXPECT_FALSE(filled.empty());
  ASSERT_EQ(1, refusals);
  EXPECT_EQ(Trad("存在相同的板块简称,请重新输入!"), Boxes(scope)[0]);
  EXPECT_EQ("银行", dlg.m_strName);
  EXPECT_EQ("zxg", dlg.m_strStem);
}

TEST_F(SectorDlgTest, TheChooserCreatesASectorThatTakesTheSecurityAndRenamesAndDeletes) {
  int changed = 0;
  // The hook lambdas capture nothing, so whatever they touch must be static.
  static int s_renamed;
  // Assigned apart from its declaration, because a static's initializer runs once and a repeated
  // run would start from the old value.
  s_renamed = -1;
  static int* s_changed;
  s_changed = &changed;
  SetBlockListHooks([](int sector, const char*) { s_renamed = sector; }, [] { ++*s_changed; });
  {
    Scope scope;
    // Answers are keyed by dialog id, so this one can be queued first although the name dialog
    // opens from within the chooser.
    AnswerName(scope, "银行股", "YHG");
    int rows = 0, chosen = -1;
    scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* d) {
      // The name dialog opens, is answered and closes within this press, so the rows read next
      // include the new sector.
      Press(d, CAddToBlockDlg::kNew);
      rows = ListOf(d, CAddToBlockDlg::kList)->GetItemCount();
      chosen = ListOf(d, CAddToBlockDlg::kList)->GetNextItem(-1, LVNI_SELECTED);
      Press(d, IDOK);
    });
    CAddToBlockDlg dlg;
    dlg.m_strCode = "600000";
    dlg.m_nMarket = 1;
    ASSERT_EQ(IDOK, dlg.DoModal());
    // Two fixed rows, then Tech in row 2 and the new sector in row 3, which is left selected.
    EXPECT_EQ(4, rows);
    EXPECT_EQ(3, chosen);
  }
  ASSERT_EQ(2, g_nBlockNum);
  EXPECT_EQ(1, changed);
  // Drops cached lists, so one kept from before the addition cannot answer the read below.
  g_HisDataCache.ClearLists();
  int out[4];
  // Sector 3 is the second custom one, after the two fixed rows. In "1600000" the leading 1 is the
  // market.
  ASSERT_EQ(1, GetCustomBlockGp(3, out, 4, FALSE));
  EXPECT_EQ(g_pHqDataMgr->GetIndexBySetCode("1600000"), out[0]);
  // Two sectors at 120 bytes each make 240; less one record, 120 remain.
  EXPECT_EQ(1 * 120, static_cast<int>(ReadBytes(UserPath("blocknew\\blocknew.cfg")).size()) - 120);

  // A clash is refused with the chooser's message; a rename goes through, a deletion asks about
  // the short name.
  {
    Scope scope;
    // TECH is the short name of the sector in row 2, so giving it to row 3 clashes.
    AnswerName(scope, "新名", "TECH");
    scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* d) {
      CListCtrl* list = ListOf(d, CAddToBlockDlg::kList);
      list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
      Press(d, CAddToBlockDlg::kRename);
      // The refused rename leaves the chooser open, so it still has to be closed.
      Press(d, IDCANCEL);
    });
    CAddToBlockDlg dlg;
    dlg.m_bChooseOnly = TRUE;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, Boxes(scope).size());
    EXPECT_EQ(Trad("存在同名的板块简称,不能改名！"), Boxes(scope).back());
  }
  {
    Scope scope;
    AnswerName(scope, "新名", "XM");
    int afterDelete = 0;
    // Starts as TRUE, so the check below fails if the queued function did not run.
    BOOL renameOnMyStocks = TRUE;
    scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* d) {
      CListCtrl* list = ListOf(d, CAddToBlockDlg::kList);
      list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      renameOnMyStocks = d->GetDlgItem(CAddToBlockDlg::kRename)->IsWindowEnabled();
      // Row 3 is renamed before row 2 is deleted: the deletion moves the later sector up, and row
      // 3 would be gone.
      list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
      Press(d, CAddToBlockDlg::kRename);
      list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
      Press(d, CAddToBlockDlg::kDelete);
      afterDelete = list->GetItemCount();
      list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      Press(d, IDOK);
    });
    CAddToBlockDlg dlg;
    dlg.m_bChooseOnly = TRUE;
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(renameOnMyStocks);
    EXPECT_EQ(3, afterDelete);
    // Sector numbers here are the row less 2: row 0 gives -2, and the renamed row 3 reaches the
    // hook as 1.
    EXPECT_EQ(-2, dlg.m_nChosen);
    ASSERT_EQ(1u, Boxes(scope).size());
    EXPECT_EQ(Trad("您确定删除板块\"TECH\"吗？"), Boxes(scope).back());
  }
  EXPECT_EQ(1, s_renamed);
  ASSERT_EQ(1, g_nBlockNum);
  // With Tech gone the renamed sector has moved from slot 1 to slot 0, which this lookup counts as
  // 2.
  EXPECT_EQ("新名", GetBlockName(2));
  EXPECT_EQ("XM", GetBlockStem(2));
  EXPECT_TRUE(Exists(UserPath("blocknew\\XM.blk")));
  EXPECT_FALSE(Exists(UserPath("blocknew\\TECH.blk")));
  // One more than after the creation, for the refused rename, the rename and the deletion
  // together.
  EXPECT_EQ(2, changed);
}

TEST_F(SectorDlgTest, RangeChooserTogglesUpToAThousandAndSingleModeTakesOne) {
  CBlockRange range;
  for (int i = 0; i < kMaxRangeItems; ++i) ASSERT_TRUE(range.Toggle(3, i, "x"));
  EXPECT_FALSE(range.Toggle(0, 0, "上证Ａ股"));   // a 1,001st is refused
  EXPECT_EQ(kMaxRangeItems, static_cast<int>(range.items.size()));
  EXPECT_TRUE(range.Toggle(3, 5, "x"));          // a chosen one comes off
  EXPECT_EQ(-1, range.Find(3, 5));
  // Removal closes the gap and keeps the order: item 6 moves from position 6 to 5.
  EXPECT_EQ(5, range.Find(3, 6));

  const std::vector<int> kinds = GetBlockRangeKinds(TRUE);
  ASSERT_GE(kinds.size(), 9u);
  EXPECT_EQ((std::vector<int>{0, 7, 1, 2, 3, 4, 5, 6}), std::vector<int>(kinds.begin(), kinds.begin() + 8));
  EXPECT_EQ(13, kinds.back());
  const std::vector<BlockRangeEntry> markets = GetBlockRangeEntries(0);
  ASSERT_EQ(19u, markets.size());
  EXPECT_EQ("上证Ａ股", markets[0].name);
  EXPECT_EQ("深证Ａ股", markets[2].name);

  // Multi mode: clicks on entries toggle them; the label follows.
  {
    Scope scope;
    std::string label;
    scope.AnswerDialog(CSelBlockDlg::IDD, [&](CWnd* d) {
      auto* dlg = static_cast<CSelBlockDlg*>(d);
      EXPECT_EQ(0, dlg->CurrentKind());
      dlg->ToggleRow(0);
      dlg->ToggleRow(2);
      // Row 0 goes on and off again, so row 2 alone remains. The label puts a space after the
      // name.
      dlg->ToggleRow(0);
      CString s;
      d->GetDlgItemText(CSelBlockDlg::kLabel, s);
      label = s.GetString();
      Press(d, IDOK);
    });
    CSelBlockDlg dlg;
    ASSERT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, dlg.m_Range.items.size());
    EXPECT_EQ(2, dlg.m_Range.items[0].nNumber);
    EXPECT_EQ(Trad("深证Ａ股 "), label);
  }
  // Single mode: OK without a chosen entry keeps the dialog; with one it is the only item.
  {
    Scope scope;
    bool stayed = false;
    scope.AnswerDialog(CSelBlockDlg::IDD, [&](CWnd* d) {
      Press(d, IDOK);
      // A dialog that has ended can keep its window for a while, hidden, so visibility is asked as
      // well.
      stayed = ::IsWindow(d->m_hWnd) && d->IsWindowVisible();
      ListOf(d, CSelBlockDlg::kEntries)->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      Press(d, IDOK);
    });
    CSelBlockDlg dlg;
    dlg.m_bSingle = TRUE;
    // Handed in with 999 items of kind 3; the single choice must replace them, not join them.
    dlg.m_Range = range;
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(stayed);
    ASSERT_EQ(1u, dlg.m_Range.items.size());
    EXPECT_EQ(0, dlg.m_Range.items[0].nKind);
    EXPECT_EQ(1, dlg.m_Range.items[0].nNumber);
  }
}

TEST_F(SectorDlgTest, TheSectorsOfASecurityListTheCustomSectorsHoldingIt) {
  WriteBytes(UserPath("blocknew\\TECH.blk"), "1600000\r\n0000001\r\n");
  g_HisDataCache.ClearLists();
  const int index = g_pHqDataMgr->GetIndexBySetCode("1600000");
  CBelongBlockDlg dlg;
  ASSERT_TRUE(dlg.Create(CBelongBlockDlg::IDD, nullptr));
  dlg.SendMessage(CBelongBlockDlg::kMsgShowSecurity, static_cast<WPARAM>(index), 0);
  EXPECT_EQ(index, dlg.ShownSecurity());
  {   // the caption: the stored name as it is shown, the rest converted
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(std::string(s->Name) + "(600000)" + Trad("   所属板块仅供参考"), caption.GetString());
  }
  CListCtrl* list = ListOf(&dlg, CBelongBlockDlg::kList);
  ASSERT_NE(nullptr, list);
  int found = -1;
  // The row is searched for by name, so the test does not depend on where the custom sectors
  // stand.
  for (int r = 0; r < list->GetItemCount(); ++r)
    if (std::string(list->GetItemText(r, 0)) == "Tech") found = r;
  ASSERT_GE(found, 0);
  EXPECT_EQ(Trad("自定"), std::string(list->GetItemText(found, 1)));
  EXPECT_EQ("2", std::string(list->GetItemText(found, 2)));
  // An index naming nothing leaves the window as it was.
  const int rows = list->GetItemCount();
  // Far beyond the two securities in the store.
  dlg.ShowSecurity(99999);
  EXPECT_EQ(rows, list->GetItemCount());
  EXPECT_EQ(index, dlg.ShownSecurity());
  dlg.DestroyWindow();

  const struct {
    int code;
    const char* kind;
    int image;
  } kinds[] = {{-1, "自定", 1}, {450, "地区", 0}, {800, "概念", 2}, {1400, "指数", 3},
               {2300, "证监会行业", 0}, {3600, "港股板块", 2}, {4200, "其它", 0}};
  for (const auto& k : kinds) {
    // Starts at -1, which no row expects, so an image left unwritten shows up.
    int image = -1;
    EXPECT_STREQ(k.kind, BelongBlockKind(k.code, &image)) << k.code;
    EXPECT_EQ(k.image, image) << k.code;
  }
}

TEST_F(SectorDlgTest, TheSectorIndexOptionsComeBackFromTheRadios) {
  Scope scope;
  scope.AnswerDialog(CBlockIndexSetDlg::IDD, [](CWnd* d) {
    // The radios are numbered from the option value: 1373 + 1 is checked for industry 1. Choosing
    // 1375 gives 2, and 1377 in the group from 1376 gives 1.
    EXPECT_EQ(BST_CHECKED, d->IsDlgButtonChecked(1374));
    d->CheckRadioButton(1373, 1375, 1375);
    d->CheckRadioButton(1376, 1377, 1377);
    Press(d, IDOK);
  });
  CBlockIndexSetDlg dlg;
  dlg.m_nIndustry = 1;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(2, dlg.m_nIndustry);
  EXPECT_EQ(1, dlg.m_nRiseMode);
}

}  // namespace
