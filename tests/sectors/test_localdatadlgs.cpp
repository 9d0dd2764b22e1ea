// The group calculator's set operations and window, the marks manager with the text-mark dialog
// and the merging import of mark.dat, and the batch operations over a list, in windows on the
// offscreen platform with the program's dialog templates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../platform_ctl_ctrl/ctltestapp.h"
#include "app/appdirs.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hisdatacache.h"
#include "datastore/localstkmng.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/groupcalc.h"
#include "sectors/dialogs/advexportdlg.h"
#include "sectors/dialogs/batchopdlg.h"
#include "sectors/dialogs/blockcalcdlg.h"
#include "sectors/dialogs/localstkdlgs.h"
#include "sectors/dialogs/localstkset.h"
#include "sectors/dialogs/markmngdlg.h"
#include "store2_fixture.h"
#include "toolkit/exportdlg.h"
#include "toolkit/marktextdlg.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

// A union keeps A's order and adds B's new members once: {3, 1, 2} with {2, 5, 3, 5} gives {3, 1,
// 2, 5}. A difference keeps A's order and its repeats, so {4, 1, 7, 1} less {7, 9} is {4, 1, 1}.
// An intersection follows B's order. An unknown operation yields nothing.
TEST(GroupCalc, TheOperationsKeepTheirOrderAndTheBound) {
  struct Case {
    int op;
    std::vector<int> a, b, want;
    int max;
  } cases[] = {
      {kGroupUnion, {3, 1, 2}, {2, 5, 3, 5}, {3, 1, 2, 5}, 100},
      {kGroupUnion, {3, 1, 2}, {2, 5}, {3, 1}, 2},
      {kGroupDifference, {4, 1, 7, 1}, {7, 9}, {4, 1, 1}, 100},
      {kGroupDifference, {4, 1}, {1, 4, 8}, {}, 100},           // B holds A: nothing is left
      {kGroupIntersection, {1, 2, 3}, {3, 9, 1}, {3, 1}, 100},  // B's order
      {kGroupIntersection, {1, 2, 3}, {}, {}, 100},
      {kGroupIntersection, {-1, 2}, {-1, 2}, {2}, 100},         // no security below 0
      {9, {1}, {1}, {}, 100},
  };
  for (const Case& c : cases) {
    // The -7 filling shows up in the comparison if the returned count covers a place that was not
    // written.
    std::vector<int> out(static_cast<size_t>(c.max) + 1, -7);
    const int n = CalcGroupLists(c.op, c.a.data(), static_cast<int>(c.a.size()), c.b.data(),
                                 static_cast<int>(c.b.size()), out.data(), c.max);
    // A negative return is taken as an empty result, so the resize cannot receive a huge size.
    out.resize(static_cast<size_t>(std::max(n, 0)));
    EXPECT_EQ(c.want, out) << "op " << c.op;
  }
}

// Each test starts from five securities and two user sectors whose files overlap but differ in
// order. That difference is what lets the tests tell A's order from B's. The callbacks given to
// Scope run inside DoModal, so tests collect values in locals there and mostly check them
// afterwards.
class LocalDataDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(lib, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科Ａ", 0), Stock("000003", "三号", 0)},
              {Stock("600000", "浦发银行", 1), Stock("600004", "白云机场", 1)});
    // The table is global, so names left by another test are wiped before the two sectors are
    // written.
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "甲");
    std::strcpy(g_BlockCfg[0].Stem, "JIA");
    std::strcpy(g_BlockCfg[1].Name, "乙");
    std::strcpy(g_BlockCfg[1].Stem, "YI");
    g_nBlockNum = 2;
    // Each line is the market digit followed by the six-digit code, after an empty first line. JIA
    // holds 000001, 600000, 000002 and YI holds 600000, 000001, 000003.
    WriteBytes(UserPath("blocknew\\JIA.blk"), "\r\n0000001\r\n1600000\r\n0000002");
    WriteBytes(UserPath("blocknew\\YI.blk"), "\r\n1600000\r\n0000001\r\n0000003");
    SetCustomBlockReader(&GetCustomBlockGp);
    InstallCustomBlockLists();
    // The sector files have just been rewritten, so lists cached from earlier contents must not be
    // served.
    g_HisDataCache.ClearLists();
  }
  void TearDown() override {
    SetCustomBlockReader(nullptr);
    g_nBlockNum = 0;
    AfxSetResourceHandle(m_previous);
    Store2Test::TearDown();
  }
  static CListCtrl* ListOf(CWnd* d, int id) { return static_cast<CListCtrl*>(d->GetDlgItem(id)); }
  // The texts of the message boxes alone, in the order shown, converted to Big5 so they compare
  // with the Trad strings. Other kinds in the log are skipped, so positions count boxes only.
  static std::vector<std::string> Boxes(const Scope& scope) {
    std::vector<std::string> out;
    for (const QelCtlTest::Shown& s : scope.Log())
      if (s.kind == QelCtlTest::Kind::MessageBox)
        out.push_back(Big5(reinterpret_cast<const char8_t*>(s.text.c_str())));
    return out;
  }
  static std::string Text(CWnd* d, int id) {
    CString s;
    d->GetDlgItemText(id, s);
    return s.GetString();
  }
  // First column only, top to bottom, so a comparison also checks the order of the rows.
  static std::vector<std::string> Rows(CListCtrl* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0).GetString());
    return out;
  }
  // Kind 7 with the sector's position in g_BlockCfg: Custom(0) is JIA and Custom(1) is YI.
  static BlockRangeItem Custom(int i) {
    BlockRangeItem it{};
    it.nKind = 7;
    it.nNumber = static_cast<short>(i);
    return it;
  }
  // The key is the market digit and the code, as in the sector files: "1600000" is 600000 of
  // market 1.
  StockInfo* Sec(const char* setCode) { return g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexBySetCode(setCode)); }
  // Reads the mark file straight from disk. The default is an empty string, so a missing key reads
  // as "", which the tests use to show that a mark was not taken.
  std::string Profile(const char* section, const char* key) {
    char path[MAX_PATH * 2], buf[256];
    GetMarkFilePath(path, sizeof path);
    GetPrivateProfileString(section, key, "", buf, sizeof buf, path);
    return buf;
  }
  HINSTANCE m_previous = nullptr;
};

// The answer is registered before DoModal because the modal loop returns only when the callback
// ends the dialog.
TEST_F(LocalDataDlgTest, TheCalculatorWantsTwoGroupsAndListsTheResultInOrder) {
  Scope scope;
  std::vector<std::string> inter, diff, empty;
  std::string interCount, emptyCount;
  int boxesBefore = -1;
  scope.AnswerDialog(CBlockCalcDlg::IDD, [&](CWnd* w) {
    auto* d = static_cast<CBlockCalcDlg*>(w);
    Press(d, CBlockCalcDlg::kCalc);   // no group yet
    // Counted at once, so the later check shows that the box came from the press without groups
    // and not from a later step.
    boxesBefore = static_cast<int>(Boxes(scope).size());
    d->m_groupA = Custom(0);
    d->m_groupB = Custom(1);
    auto* op = static_cast<CComboBox*>(d->GetDlgItem(CBlockCalcDlg::kOp));
    op->SetCurSel(kGroupIntersection);
    Press(d, CBlockCalcDlg::kCalc);
    // The intersection follows B, so YI's order gives 600000 before 000001 although JIA lists them
    // the other way round.
    inter = Rows(ListOf(d, CBlockCalcDlg::kResult));
    interCount = Text(d, CBlockCalcDlg::kCount);
    op->SetCurSel(kGroupDifference);
    Press(d, CBlockCalcDlg::kCalc);
    diff = Rows(ListOf(d, CBlockCalcDlg::kResult));
    // With the same sector on both sides the difference is empty. The old rows must go and the
    // count must read 0.
    d->m_groupB = Custom(0);   // B holds A
    Press(d, CBlockCalcDlg::kCalc);
    empty = Rows(ListOf(d, CBlockCalcDlg::kResult));
    emptyCount = Text(d, CBlockCalcDlg::kCount);
    Press(d, CBlockCalcDlg::kSave);   // nothing to save: no chooser
    d->EndDialog(IDCANCEL);
  });
  CBlockCalcDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(1, boxesBefore);
  EXPECT_EQ(Trad("请选择两个股票组合!"), Boxes(scope).at(0));
  EXPECT_EQ((std::vector<std::string>{"600000  " + Trad("浦发银行"), "000001  " + Trad("平安银行")}), inter);
  EXPECT_EQ(Trad("计算结果 共2只"), interCount);
  EXPECT_EQ((std::vector<std::string>{"000002  " + Trad("万科Ａ")}), diff);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(Trad("计算结果 共0只"), emptyCount);
  // The calculator itself is one logged dialog; anything above that would be a sector chooser
  // opened for an empty result.
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog) - 1) << "only the calculator was shown";
}

// Two dialogs are nested: Save inside the calculator opens the chooser, and the box about a sector
// that is not empty follows. All three answers must be registered before the calculator is shown.
TEST_F(LocalDataDlgTest, TheCalculatorSavesItsResultIntoTheChosenSector) {
  Scope scope;
  scope.AnswerDialog(CAddToBlockDlg::IDD, [](CWnd* d) {
    // Row 3 of the chooser is the second user sector, as the check of YI.blk below confirms.
    ListOf(d, CAddToBlockDlg::kList)->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Press(d, IDOK);
  });
  scope.AnswerBox(u8"檢測到這個板塊內容不為空", IDOK);   // clear first
  scope.AnswerDialog(CBlockCalcDlg::IDD, [&](CWnd* w) {
    auto* d = static_cast<CBlockCalcDlg*>(w);
    d->m_groupA = Custom(0);
    d->m_groupB = Custom(1);
    static_cast<CComboBox*>(d->GetDlgItem(CBlockCalcDlg::kOp))->SetCurSel(kGroupUnion);
    Press(d, CBlockCalcDlg::kCalc);
    Press(d, CBlockCalcDlg::kSave);
    d->EndDialog(IDCANCEL);
  });
  CBlockCalcDlg dlg;
  dlg.DoModal();
  // The union in JIA's order with 000003 added at the end. YI began with 600000, so the new order
  // also shows that the old contents were cleared and not extended.
  EXPECT_EQ("\r\n0000001\r\n1600000\r\n0000002\r\n0000003", ReadBytes(UserPath("blocknew\\YI.blk")));
}

// Domestic keys are a two-digit market and the code, such as 01600000; extended ones are the
// market, "#" and the code, such as 31#00700. A text note is stored as mark 7 under MARK with its
// words under TIP, so the two sections have to stay in step.
TEST_F(LocalDataDlgTest, MarkKeysNotesAndTheMergingImport) {
  LoadExtended({{2, 31, "00700", "腾讯"}});
  StockInfo* pf = Sec("1600000");
  StockInfo* tx = g_pHqDataMgr->FindStockByCodeInMarket("00700", 31);
  ASSERT_TRUE(pf && tx);
  SetGpMark(pf, 3);
  SetGpMarkText(tx, "第一行\r\n第二行");   // stored as given, the line break as "#$"
  EXPECT_EQ("3", Profile("MARK", "01600000"));
  EXPECT_EQ("7", Profile("MARK", "31#00700"));
  EXPECT_EQ("第一行#$第二行", Profile("TIP", "31#00700"));

  // Export, then import the same file: nothing changes.
  char own[MAX_PATH * 2];
  GetMarkFilePath(own, sizeof own);
  const std::string before = ReadBytes(own);
  const std::string copy = m_root + "copy.dat";
  ASSERT_TRUE(ExportMarkFile(copy.c_str()));
  // The return value is the number of marks taken. It counts both here even though they equal the
  // ones already stored, and the file stays the same byte for byte.
  EXPECT_EQ(2, MergeMarkFile(copy.c_str()));
  EXPECT_EQ(before, ReadBytes(own));

  // A value of 17 is ignored, 7 brings its note, unknown securities are not taken, own keys stay.
  const std::string other = m_root + "other.dat";
  WriteBytes(other, "[MARK]\r\n00000001=17\r\n00000002=7\r\n00999999=5\r\n[TIP]\r\n00000002=备注#$下行\r\n");
  // Of the three marks only 00000002 counts: 17 is out of range and 999999 is not in the store.
  EXPECT_EQ(1, MergeMarkFile(other.c_str()));
  EXPECT_EQ("", Profile("MARK", "00000001"));
  EXPECT_EQ("7", Profile("MARK", "00000002"));
  EXPECT_EQ("备注#$下行", Profile("TIP", "00000002"));
  EXPECT_EQ("", Profile("MARK", "00999999"));
  EXPECT_EQ("3", Profile("MARK", "01600000"));
  // A file that cannot be found gives -1, which differs from 0 marks taken.
  EXPECT_EQ(-1, MergeMarkFile((m_root + "missing.dat").c_str()));
}

// The three marks are 1, 11 and 7, the last set through a note. List rows move whenever the filter
// or a command refills the list, so the meaning of row 0 changes from step to step.
TEST_F(LocalDataDlgTest, TheMarksManagerFiltersChangesAndImports) {
  SetGpMark(Sec("0000001"), 1);
  SetGpMark(Sec("1600000"), 11);
  SetGpMarkText(Sec("0000002"), "旧");
  const std::string other = m_root + "in.dat";
  WriteBytes(other, "[MARK]\r\n01600004=16\r\n");
  Scope scope;
  scope.AnswerFiles({other});
  std::vector<std::string> all, textOnly, afterUnmark, afterImport;
  int hints = 0;
  // Both presses go to one dialog: the blank text is refused and leaves it open, and the second
  // text is stored with its outer spaces removed.
  scope.AnswerDialog(CMarkTextDlg::IDD, [](CWnd* d) {
    d->SetDlgItemText(CMarkTextDlg::kEdit, "  ");
    Press(d, IDOK);   // an empty note keeps the dialog
    d->SetDlgItemText(CMarkTextDlg::kEdit, ToTradStr(" 新的 "));
    Press(d, IDOK);
  });
  scope.AnswerDialog(CMarkMngDlg::IDD, [&](CWnd* w) {
    auto* d = static_cast<CMarkMngDlg*>(w);
    CListCtrl* list = ListOf(d, CMarkMngDlg::kList);
    all = Rows(list);
    for (int v = 1; v <= 16; ++v)
      if (v != 7) {
        d->CheckDlgButton(MarkFilterBoxId(v), BST_UNCHECKED);
        // Each box needs its click sent, since CheckDlgButton alone does not notify the dialog and
        // the list would not be filtered again.
        d->SendMessage(WM_COMMAND, MAKEWPARAM(MarkFilterBoxId(v), BN_CLICKED), 0);
      }
    textOnly = Rows(list);
    // All filters come back on before the next steps; otherwise the rows marked 1, 11 and later 16
    // would stay hidden.
    for (int v = 1; v <= 16; ++v) {
      d->CheckDlgButton(MarkFilterBoxId(v), BST_CHECKED);
      d->SendMessage(WM_COMMAND, MAKEWPARAM(MarkFilterBoxId(v), BN_CLICKED), 0);
    }
    d->SendMessage(WM_COMMAND, 33781, 0);   // nothing ticked
    // Taken before anything is ticked, so the single hint belongs to the command sent with no
    // ticks.
    hints = static_cast<int>(Boxes(scope).size());
    list->SetCheck(0, TRUE);                // 000001, mark 1
    d->SendMessage(WM_COMMAND, 33781, 0);
    afterUnmark = Rows(list);
    // 000001 has left the list with its mark, so row 0 is now 000002.
    list->SetCheck(0, TRUE);                // 000002, the text
    d->SendMessage(WM_COMMAND, 33788, 0);
    Press(d, CMarkMngDlg::kImport);
    afterImport = Rows(list);
    d->EndDialog(IDCANCEL);
  });
  CMarkMngDlg dlg;
  dlg.DoModal();
  EXPECT_EQ((std::vector<std::string>{"000001", "000002", "600000"}), all);
  EXPECT_EQ((std::vector<std::string>{"000002"}), textOnly);
  EXPECT_EQ(1, hints);
  EXPECT_EQ(Trad("请在左边勾选需要取消标记的证券."), Boxes(scope).at(0));
  EXPECT_EQ((std::vector<std::string>{"000002", "600000"}), afterUnmark);
  EXPECT_EQ(Trad("新的"), Profile("TIP", "00000002"));
  EXPECT_EQ((std::vector<std::string>{"000002", "600000", "600004"}), afterImport);
  // Adding 0 passes the mark as a plain int value, not as a reference to the member.
  EXPECT_EQ(16, Sec("1600004")->nMark + 0);
  EXPECT_EQ(Trad("导入标记,合并成功!"), Boxes(scope).back());
}

// The first part checks when deletion is offered, the second carries it out. It is offered for
// list type -1 with sector code 0 and for list type 15, but not for type 6, for code 500, or when
// m_bNoDelete is set.
TEST_F(LocalDataDlgTest, TheBatchDialogDeletesFromAUserSectorAndMarks) {
  // The same members in the same order as JIA.blk, so the final file can be compared directly.
  const int jia[3] = {g_pHqDataMgr->GetIndexBySetCode("0000001"), g_pHqDataMgr->GetIndexBySetCode("1600000"),
                      g_pHqDataMgr->GetIndexBySetCode("0000002")};
  struct Case {
    int listType, code, noDelete;
    BOOL enabled;
  } cases[] = {{-1, 0, 0, TRUE}, {15, -1, 0, TRUE}, {6, -1, 0, FALSE}, {-1, 0, 1, FALSE}, {-1, 500, 0, FALSE}};
  for (const Case& c : cases) {
    Scope scope;
    // Starts as the opposite of what is wanted, so a callback that never ran would fail the check.
    BOOL enabled = !c.enabled;
    std::string caption;
    scope.AnswerDialog(CBatchOperateDlg::IDD, [&](CWnd* d) {
      enabled = d->GetDlgItem(CBatchOperateDlg::kDelete)->IsWindowEnabled();
      CString s;
      d->GetWindowText(s);
      caption = s.GetString();
      static_cast<CDialog*>(d)->EndDialog(IDCANCEL);
    });
    CBatchOperateDlg dlg;
    dlg.SetStocks(jia, 3);
    dlg.m_nListType = c.listType;
    dlg.m_nBlockCode = c.code;
    dlg.m_bNoDelete = c.noDelete;
    dlg.m_bSortSuffix = 1;
    dlg.DoModal();
    EXPECT_EQ(c.enabled, enabled) << c.listType << " " << c.code << " " << c.noDelete;
    EXPECT_EQ(Trad("批量操作本屏品种[3只] 排序顺序"), caption);
  }

  Scope scope;
  scope.AnswerBox(u8"您確定從當前板塊中刪除這些品種嗎", IDOK);
  scope.AnswerDialog(CBatchOperateDlg::IDD, [&](CWnd* d) {
    Press(d, CBatchOperateDlg::kAdd);   // nothing ticked: the hint, the dialog stays
    CListCtrl* list = ListOf(d, CBatchOperateDlg::kList);
    list->SetCheck(0, TRUE);
    list->SetCheck(2, TRUE);
    // Rows 0 and 2 were ticked; inverting leaves only row 1, 600000. The mark and the deletion
    // below therefore touch that security alone.
    Press(d, CBatchOperateDlg::kInvert);   // only 600000 stays ticked
    d->SendMessage(WM_COMMAND, 33789, 0);  // "标记7" is mark 8
    // Nothing here ends the dialog by hand: the confirmed deletion closes it, and DoModal returns
    // IDOK.
    Press(d, CBatchOperateDlg::kDelete);
  });
  CBatchOperateDlg dlg;
  dlg.SetStocks(jia, 3);
  dlg.m_nListType = -1;
  dlg.m_nBlockCode = 0;
  dlg.m_bNoDelete = 0;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(Trad("请在左边勾选需要加入板块的证券."), Boxes(scope).at(0));
  EXPECT_EQ(8, Sec("1600000")->nMark + 0);
  EXPECT_EQ(0, Sec("0000001")->nMark + 0);
  EXPECT_EQ(1, dlg.m_bChanged);
  // Only the line of 600000 is gone; the others keep their order and the empty first line stays.
  EXPECT_EQ("\r\n0000001\r\n0000002", ReadBytes(UserPath("blocknew\\JIA.blk")));
}

TEST(LocalStkChecks, TheSettingsRefuseInTheirOrder) {
  // A draft that passes every check except, depending on the argument, the one on the base value.
  // Later cases change one field at a time, so each message can come from one cause only.
  auto draft = [](double base) {
    LocalIndexDraft d;
    d.codeTail = "001";
    d.name = "组合";
    d.baseDate = 20200101;
    d.baseValue = base;
    d.members = 2;
    return d;
  };
  struct Case {
    LocalIndexDraft d;
    const char* want;
  } cases[] = {
      {draft(1000), nullptr},
      {draft(0.9), "基准数值至少应为1,请作调节."},
      {draft(100000), nullptr},
      {draft(100000.01), "基准数值不得大于100000,请作调节."},
  };
  for (const Case& c : cases) {
    // The second argument serves as today: 20261230 passes as base date below and 20261231 is
    // refused as the future. The base value may be 1 to 100000, the upper end included.
    const char* got = CheckLocalIndexDraft(c.d, 20261230, -1);
    EXPECT_STREQ(c.want, got) << c.d.baseValue;
  }
  LocalIndexDraft d = draft(1000);
  d.baseDate = 20261230;   // today
  EXPECT_EQ(nullptr, CheckLocalIndexDraft(d, 20261230, -1));
  d.baseDate = 20261231;
  EXPECT_STREQ("基准时间不得为未来时间,请作调节.", CheckLocalIndexDraft(d, 20261230, -1));
  d.baseDate = 19801218;
  EXPECT_STREQ("基准时间太早,请作调节.", CheckLocalIndexDraft(d, 20261230, -1));
  d = draft(1000);
  d.newStockDays = 101;
  EXPECT_STREQ("新股剔除交易日数不得大于100,请作调节.", CheckLocalIndexDraft(d, 20261230, -1));
  // Set back to a valid value first, so the missing members are the only reason left to refuse.
  d.newStockDays = 0;
  d.members = 0;
  EXPECT_STREQ("无样本股,请作调节.", CheckLocalIndexDraft(d, 20261230, -1));

  // The code tail becomes a file name: only three letters or digits pass.
  for (const char* tail : {"12", "1234", "1/2", "..1", "1\\2"})
    EXPECT_STREQ("请填写完整品种代码后3位.", CheckLocalExternDraft(tail, "外部", -1)) << tail;
  EXPECT_EQ(nullptr, CheckLocalExternDraft("001", "外部", -1));
  // The limit is in bytes: five Chinese characters take 10 and are refused, four take 8 and pass.
  // The nine letters in the next line are one byte too many.
  EXPECT_STREQ("请填写品种简称,要求不多于8个字符或4个汉字.", CheckLocalPtStkDraft("001", "一二三四五", "600001", -1));
  EXPECT_STREQ("请填写品种简称,要求不多于8个字符或4个汉字.", CheckLocalPtStkDraft("001", "ABCDEFGHI", "600001", -1));
  EXPECT_STREQ("请填写完整6位品种代码.", CheckLocalPtStkDraft("001", "一二三四", "60001", -1));
  EXPECT_EQ(nullptr, CheckLocalPtStkDraft("001", "一二三四", "600001", -1));
  // The float is rounded to three decimals: 1234.5678 becomes 1234.568.
  EXPECT_DOUBLE_EQ(1234.568, ShownBaseValue(1234.5678f));
}

// A line holds market, code and name. Outer blanks are dropped, the code is cut to six digits
// (6000017 becomes 600001) and the name to 8 bytes, or four Chinese characters. A missing field or
// a market of 2 refuses the line.
TEST(LocalStkChecks, PtTabLines) {
  struct Case {
    const char* line;
    bool taken;
    int market;
    const char* code;
    const char* name;
  } cases[] = {
      {"1,6000017,退市长油", true, 1, "600001", "退市长油"},
      {"  0,000003,PT金田  ", true, 0, "000003", "PT金田"},
      {"x,000004,名字", true, 0, "000004", "名字"},   // not a number: market 0
      {"2,000005,名字", false, 0, "", ""},
      {",000005,名字", false, 0, "", ""},
      {"0,,名字", false, 0, "", ""},
      {"0,000006", false, 0, "", ""},
      {"   ", false, 0, "", ""},
      {"1,600002,一二三四五", true, 1, "600002", "一二三四"},
  };
  for (const Case& c : cases) {
    PtTabEntry e{};
    ASSERT_EQ(c.taken, ParsePtTabLine(c.line, &e)) << c.line;
    // For a refused line the entry's contents are not part of the contract, so nothing more is
    // compared.
    if (!c.taken) continue;
    EXPECT_EQ(c.market, e.market) << c.line;
    EXPECT_EQ(c.code, e.code) << c.line;
    EXPECT_EQ(c.name, e.name) << c.line;
  }
}

TEST_F(LocalDataDlgTest, TheDelistedPageAddsABindingTheStoreOpensAtOnce) {
  CLocalStkMng mng;
  // Declared after mng, so it is destroyed first: the global pointer is cleared while the manager
  // still exists, even when a failed ASSERT leaves the test early.
  struct Restore {
    ~Restore() { g_pLocalStkMng = nullptr; }
  } restore;
  g_pLocalStkMng = &mng;
  mng.LoadAll(TRUE);
  // One usable line and one with market 2, which is dropped; hence the single reference row
  // expected below.
  WriteBytes(UserPath("hq_cache\\pttab.dat"), "1,600004,白云机场\r\n2,600009,跳过\r\n");
  Scope scope;
  int refs = 0;
  std::string refused, org;
  // Registered first but shown later: this dialog opens from the page's Add button, inside the
  // sheet's own callback.
  scope.AnswerDialog(CLocalPtStkSetDlg::IDD, [&](CWnd* d) {
    refs = static_cast<CListBox*>(d->GetDlgItem(CLocalPtStkSetDlg::kRefList))->GetCount();
    d->SetDlgItemText(CLocalPtStkSetDlg::kCode, "001");
    d->SetDlgItemText(CLocalPtStkSetDlg::kName, ToTradStr("一二三四五"));
    Press(d, IDOK);   // a name of 10 bytes stays in the status line
    refused = Text(d, CLocalPtStkSetDlg::kStatus);
    auto* list = static_cast<CListBox*>(d->GetDlgItem(CLocalPtStkSetDlg::kRefList));
    list->SetCurSel(0);
    // Selecting a row in code sends nothing, so the double-click is delivered by hand. It fills in
    // the original code, and the second OK then passes with no name typed again.
    d->SendMessage(WM_COMMAND, MAKEWPARAM(CLocalPtStkSetDlg::kRefList, LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    org = Text(d, CLocalPtStkSetDlg::kOrgCode);
    Press(d, IDOK);
  });
  std::vector<std::string> rows;
  scope.AnswerDialogCaption(u8"定制品種管理", [&](CWnd* sheet) {
    CPropertySheet* s = static_cast<CPropertySheet*>(sheet);
    CWnd* page = s->GetActivePage();
    Press(page, CLocalPtStkMngDlg::kModify);   // no row: the hint
    Press(page, CLocalPtStkMngDlg::kAdd);
    CListCtrl* list = ListOf(page, CLocalPtStkMngDlg::kList);
    for (int i = 0; i < list->GetItemCount(); ++i)
      rows.push_back(std::string(list->GetItemText(i, 0).GetString()) + " " + list->GetItemText(i, 2).GetString() + " " +
                     list->GetItemText(i, 3).GetString());
    s->EndDialog(IDCANCEL);
  });
  // Page 2 makes the delisted page the active one, which the callback relies on when it takes
  // GetActivePage.
  RunLocalStkSheet(nullptr, 2);
  EXPECT_EQ(1, refs);
  EXPECT_EQ("600004", org);
  EXPECT_EQ(Trad("请填写品种简称,要求不多于8个字符或4个汉字."), refused);
  EXPECT_EQ(Trad("请选择列表中的品种!"), Boxes(scope).at(0));
  // The typed tail 001 becomes the full code 394001, bound to 600004 of Shanghai.
  EXPECT_EQ((std::vector<std::string>{"394001 " + Trad("沪") + " 600004"}), rows);
  ASSERT_EQ(1, mng.GetPtStkCount());
  // The new security is found under market 0, without loading the store again.
  EXPECT_NE(-1, g_pHqDataMgr->GetIndexBySetCode("0394001")) << "registered in the store at once";
}

// Format numbers pick order and separator: 8 gives day, month, year run together, 1 gives
// 2026/03/14 and 3 gives month first with dashes. Numbers outside the list give an empty string.
TEST(AdvancedExport, DatesNamesAndLines) {
  EXPECT_EQ("14032026", FormatExportDate(20260314, 8));
  EXPECT_EQ("2026/03/14", FormatExportDate(20260314, 1));
  EXPECT_EQ("03-14-2026", FormatExportDate(20260314, 3));
  EXPECT_EQ("", FormatExportDate(20260314, 9));
  EXPECT_EQ("", FormatExportDate(20260314, -1));
  struct Name {
    const char* rule;
    int market;
    const char* code;
    const char* want;
  } names[] = {
      {"YY#XXXXXX.txt", 1, "600000", "SH#600000.txt"}, {"YY#XXXXXX.txt", 47, "IFL0", "47#IFL0.txt"},
      {"YY#XXXXXX.txt", 0, "000001", "SZ#000001.txt"}, {"XXXXXX.csv", 1, "600000", "600000.csv"},
      {"YY#XXXXXX.txt", 31, "..", ""},                {"YY#XXXXXX.txt", 31, "a/b", ""},
      {"YY#XXXXXX.txt", 31, "a\\b", ""},              {"YY#XXXXXX.txt", 31, "a:b", ""},
      {"..\\XXXXXX.txt", 1, "600000", ""},             {"YY#XXXXXX.txt", 1, "", ""},
  };
  // YY becomes SH, SZ or the market number, and XXXXXX the code. An empty result means no usable
  // name: the code is empty or "..", or a separator or colon in the code or the rule could lead
  // out of the folder.
  for (const Name& n : names) EXPECT_EQ(n.want, MakeExportFileName(n.rule, n.market, n.code)) << n.rule << " " << n.code;

  StockInfo s{};
  std::strcpy(s.Code, "600000");
  std::strcpy(s.Name, "PF");
  std::vector<BarRecord> days(3);
  for (BarRecord& b : days) b = BarRecord{};
  days[0].lDate = 18000100;   // not written
  days[1].lDate = 20260314;
  days[1].fOpen = 10.5f, days[1].fHigh = 11, days[1].fLow = 10, days[1].fClose = 10.25f;
  days[1].dwVolume = 1200, days[1].fAmount = 12345.5f;
  days[2].lDate = 22000102;   // not written
  ExportOptions o;
  o.dateFormat = 7;
  o.separator = 0;
  o.title = false;
  std::string text = FormatExportFile(s, days.data(), 3, o, 2, false);
  // Position 0 means the file opens with this row: no title, and the bar dated 18000100 before it
  // was skipped.
  EXPECT_EQ(0u, text.find("20260314,10.50,11.00,10.00,10.25,1200,12345.50\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("18000100"));
  EXPECT_EQ(std::string::npos, text.find("22000102"));
  // Lines end in a bare line feed.
  EXPECT_EQ(std::string::npos, text.find('\r'));

  // Futures of the extended markets: the open interest and the settlement price.
  days[1].lOpenInterest = 5000;
  days[1].fAmount = 3456.2f;
  // Now one decimal and the futures layout, so the open interest 5000 follows the volume and the
  // last field, read from fAmount, is the settlement price. The close of 10.25 is exact in binary
  // and prints as 10.2, the tie going to the even digit.
  text = FormatExportFile(s, days.data() + 1, 1, o, 1, true);
  EXPECT_EQ(0u, text.find("20260314,10.5,11.0,10.0,10.2,1200,5000,3456.2\n")) << text;

  // A minute bar at 14:05, with the title lines.
  BarRecord m{};
  m.t.wDate = PackBarDate(20260314);
  // Minutes since midnight: 14 * 60 + 5 is 845, printed as 1405.
  m.t.wMinutes = 14 * 60 + 5;
  o.kind = kExportMin5;
  o.title = true;
  o.separator = 2;
  text = FormatExportFile(s, &m, 1, o, 2, false);
  // The title names the security, the period and the price adjustment. Separator 2 is a tab, where
  // 0 above was a comma.
  EXPECT_EQ(0u, text.find("600000 PF 5分钟线 前复权\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\n20260314\t1405\t0.00\t"));
}

TEST(ExportNames, TitlesKeepWholeCharactersAndLoseWhatNamesCannotHold) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"600000浦发银行", "600000浦发银行"},
      {"..\\x/y:z", ".._x_y_z"},
      {"a*b?c\"d<e>f|g\th", "a_b_c_d_e_f_g_h"},
      {"\x81\x5c" "9", "\x81\x5c" "9"},   // a double-byte character whose trail byte is '\\'
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, ExportFileTitle(c.in)) << c.in;
}

TEST_F(LocalDataDlgTest, TheExportDialogRebuildsTheNameAndKeepsTheFolder) {
  // Folder and kind are static and outlive the dialog, so the test sets both first and resets them
  // at the end for the tests that follow.
  CExportDlg::s_strFolder = "/tmp/q\\";
  CExportDlg::s_nKind = 0;
  Scope scope;
  std::string excelPath, browsed, upper;
  BOOL radioOnPicture = TRUE, radioOnText = FALSE;
  // The two answers are used in order, one for each press of Browse. The first has no extension
  // and gets .xls; the second ends in .XLS and is left alone, so the extension is compared without
  // regard to case.
  scope.AnswerFiles({"/tmp/q/other\\mine"});
  scope.AnswerFiles({"/tmp/q/other\\MINE.XLS"});
  scope.AnswerDialog(CExportDlg::IDD, [&](CWnd* d) {
    radioOnText = d->GetDlgItem(CExportDlg::kAll)->IsWindowVisible();
    d->SetDlgItemText(CExportDlg::kPath, "typed.txt");
    auto* tabs = static_cast<CTabCtrl*>(d->GetDlgItem(CExportDlg::kTabs));
    // SetCurSel sends no notification, so TCN_SELCHANGE follows by hand. The change drops the
    // typed name and builds a new one from the folder, the default name and the tab's extension.
    tabs->SetCurSel(CExportDlg::kExcel);
    NMHDR hdr{tabs->GetSafeHwnd(), CExportDlg::kTabs, TCN_SELCHANGE};
    d->SendMessage(WM_NOTIFY, CExportDlg::kTabs, reinterpret_cast<LPARAM>(&hdr));
    excelPath = Text(d, CExportDlg::kPath);
    Press(d, CExportDlg::kBrowse);
    browsed = Text(d, CExportDlg::kPath);
    Press(d, CExportDlg::kBrowse);
    upper = Text(d, CExportDlg::kPath);
    tabs->SetCurSel(CExportDlg::kPicture);
    d->SendMessage(WM_NOTIFY, CExportDlg::kTabs, reinterpret_cast<LPARAM>(&hdr));
    // The choice of all data is offered on the text tab, but on the picture tab it has to be
    // hidden.
    radioOnPicture = d->GetDlgItem(CExportDlg::kAll)->IsWindowVisible();
    d->SetDlgItemText(CExportDlg::kPath, "  plain.png ");   // no backslash: the folder stays
    Press(d, IDOK);
  });
  CExportDlg dlg;
  dlg.m_strDefaultName = "600000";
  dlg.m_bAllDataOffered = TRUE;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(radioOnText);
  EXPECT_EQ("/tmp/q\\600000.xls", excelPath);
  EXPECT_EQ("/tmp/q/other\\mine.xls", browsed);
  EXPECT_EQ("/tmp/q/other\\MINE.XLS", upper);
  EXPECT_FALSE(radioOnPicture);
  EXPECT_EQ("plain.png", dlg.m_strPath);
  EXPECT_EQ(CExportDlg::kPicture, dlg.m_nKind);
  // The folder comes from the last browsed file. The plain name given at the end has no folder
  // part and must not overwrite it.
  EXPECT_EQ("/tmp/q/other\\", CExportDlg::s_strFolder);
  EXPECT_EQ(CExportDlg::kPicture, CExportDlg::s_nKind);
  CExportDlg::s_strFolder.clear();
  CExportDlg::s_nKind = 0;
}

}  // namespace
