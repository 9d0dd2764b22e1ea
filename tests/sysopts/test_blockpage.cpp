// The sector manager page in its sheet over a small store: sector moves wrap and keep the edits
// with their sector, member moves wrap, BlockToHead, the export name, import merged or replacing,
// codes found in a text once, a futures-product stem without members, and deleting the last row.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/appdirs.h"
#include "app/options/blockpage.h"
#include "app/options/blocksheet.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "frame/keyguydlg.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/propsheet.h"
#include "platform/sys/files.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

class BlockPageTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科A", 0, 20)},
              {Stock("600000", "浦发银行", 1, 12.3f)});
    std::filesystem::create_directories(Dir() + "blocknew");
    g_nBlockNum = 0;
    for (const char* stem : {"AA", "BB", "CC"}) Add(stem, stem);
    UserSettings.BlockToHead = 0;
  }
  void TearDown() override {
    g_nBlockNum = 0;
    Store2Test::TearDown();
  }
  static std::string Dir() { return QelOsPath(g_UserDir); }
  static void Add(const char* name, const char* stem) {
    BlockCfgEntry& e = g_BlockCfg[g_nBlockNum++];
    std::memset(&e, 0, sizeof e);
    std::strcpy(e.Name, name);
    std::strcpy(e.Stem, stem);
  }
  static std::string File(const std::string& stem) {
    std::ifstream in(Dir() + "blocknew/" + stem + ".blk", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  int Index(const char* code, short market) { return g_pHqDataMgr->GetIndexByMarketCode(code, market); }
  // Runs the sheet; `act` works on the sector page, then the sheet ends with `button`.
  void Run(Scope& scope, std::function<void(CBlockPage*)> act, int button = IDOK) {
    scope.AnswerDialogCaption(u8"自定義板塊設置", [&](CWnd* w) {
      auto* s = static_cast<CPropertySheet*>(w);
      act(static_cast<CBlockPage*>(s->GetPage(0)));
      QelCtlTest::Press(s, button);
    });
    RunCustomSectorSheet(nullptr);
  }
  static int Boxes(const Scope& scope, const char8_t* part) {
    int n = 0;
    for (const QelCtlTest::Shown& s : scope.Log())
      if (s.kind == Kind::MessageBox && s.text.find(reinterpret_cast<const char*>(part)) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(BlockPageTest, MovesWrapAndEditsStayWithTheirSector) {
  Scope scope;
  std::vector<int> afterMemberMove;
  Run(scope, [&](CBlockPage* p) {
    p->SelectRow(2);   // AA
    ASSERT_TRUE(p->AddMember(Index("000001", 0)));
    ASSERT_TRUE(p->AddMember(Index("600000", 1)));
    EXPECT_FALSE(p->AddMember(Index("000001", 0)));   // present: nothing changes
    ASSERT_EQ(2u, p->m_members.size());
    // The last member moved down is exchanged with the first.
    static_cast<CListCtrl*>(p->GetDlgItem(CBlockPage::kMembers))->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(p->MoveMember(1));
    afterMemberMove = p->m_members;
    p->MoveSector(-1);   // from the first place up: last
    EXPECT_EQ(4, p->m_nCurRow);
    // BlockToHead ticked: a new member shows first at once.
    p->CheckDlgButton(CBlockPage::kToHead, BST_CHECKED);
    ASSERT_TRUE(p->AddMember(Index("000002", 0)));
    EXPECT_EQ(Index("000002", 0), p->m_members[0]);
  });
  EXPECT_EQ((std::vector<int>{Index("600000", 1), Index("000001", 0)}), afterMemberMove);
  EXPECT_STREQ("CC", g_BlockCfg[0].Stem);   // the first exchanged with the last
  EXPECT_STREQ("BB", g_BlockCfg[1].Stem);
  EXPECT_STREQ("AA", g_BlockCfg[2].Stem);
  EXPECT_EQ("\r\n0000002\r\n1600000\r\n0000001", File("AA"));   // OK saved the shown members
  EXPECT_EQ(1, UserSettings.BlockToHead);
}

TEST_F(BlockPageTest, ExportNamesImportMergesOrReplacesAndTextCodesCountOnce) {
  EXPECT_EQ("x.EBK", CBlockPage::ExportPath("x"));
  EXPECT_EQ("y.ebk", CBlockPage::ExportPath("y.ebk"));
  EXPECT_EQ("z.EbK", CBlockPage::ExportPath("z.EbK"));
  Write(Dir() + "blocknew/BB.blk", "\r\n0000001");
  const std::string ebk = Dir() + "in.EBK";
  Write(ebk, "1600000\r\n\r\n 0000001 \r\n9999999\r\n");
  Scope scope;
  Run(scope, [&](CBlockPage* p) {
    p->SelectRow(3);   // BB
    ASSERT_EQ(1u, p->m_members.size());
    ASSERT_TRUE(p->ImportFile(ebk, true));
    EXPECT_EQ((std::vector<int>{Index("000001", 0), Index("600000", 1)}), p->m_members);   // merged
    ASSERT_TRUE(p->ImportFile(ebk, false));
    EXPECT_EQ((std::vector<int>{Index("600000", 1), Index("000001", 0)}), p->m_members);   // replaced
    p->SelectRow(4);   // CC
    EXPECT_EQ(0, p->ImportText("nothing here"));
    EXPECT_EQ(1, p->ImportText("buy 600000 now, 600000 again"));
    ASSERT_TRUE(p->SaveMembers(4));
    ASSERT_TRUE(p->ExportTo(Dir() + "out.EBK"));
  });
  EXPECT_EQ(1, Boxes(scope, u8"從文本中沒有導入品種"));
  EXPECT_EQ(1, Boxes(scope, u8"從文本中導入了1只品種"));
  std::ifstream out(Dir() + "out.EBK", std::ios::binary);
  std::stringstream copy;
  copy << out.rdbuf();
  EXPECT_EQ("\r\n1600000", copy.str());   // a byte copy of the sector file
}

TEST_F(BlockPageTest, AFuturesStemHasNoMembersAndDeletingTheLastLeavesNoRow) {
  Add("期货", ".A");
  Write(Dir() + "blocknew/.A.blk", "\r\n0000001");
  Scope scope;
  scope.AnswerBox(u8"", IDOK);
  Run(scope, [&](CBlockPage* p) {
    p->SelectRow(5);
    EXPECT_TRUE(p->m_members.empty());
    EXPECT_FALSE(p->GetDlgItem(CBlockPage::kAdd)->IsWindowEnabled());
    EXPECT_FALSE(p->GetDlgItem(CBlockPage::kMembers)->IsWindowEnabled());
    p->SelectRow(2);
    EXPECT_TRUE(p->GetDlgItem(CBlockPage::kAdd)->IsWindowEnabled());
    p->SelectRow(5);
    QelCtlTest::Press(p, CBlockPage::kDelete);
    EXPECT_EQ(-1, p->m_nCurRow);
    EXPECT_TRUE(p->m_members.empty());
    p->SelectRow(2);
    QelCtlTest::Press(p, CBlockPage::kDelete);   // another one: the next sector shows
    EXPECT_EQ(2, p->m_nCurRow);
  });
  EXPECT_EQ(2, g_nBlockNum);
  EXPECT_STREQ("BB", g_BlockCfg[0].Stem);
}

}  // namespace

// A letter or digit typed on the page opens the keyboard wizard with it; the security picked there
// joins the sector; a cancelled wizard adds nothing.
TEST_F(BlockPageTest, TypingOnThePageAddsTheSecurityPickedInTheWizard) {
  Scope scope;
  std::vector<std::string> firsts;   // the wizard's text when it opens
  const char* typed = "600000";
  scope.AnswerDialog(kKeyGuyDlgId, [&](CWnd* d) {
    CString t;
    d->GetDlgItem(kIdcKeyGuyEdit)->GetWindowText(t);
    firsts.push_back(t.IsEmpty() ? "" : static_cast<const char*>(t));
    d->GetDlgItem(kIdcKeyGuyEdit)->SetWindowText(typed);
    static_cast<CKeyGuyDlg*>(d)->OnOK();
  });
  std::vector<int> afterTyping, afterCancel;
  Run(scope, [&](CBlockPage* p) {
    p->SelectRow(2);   // AA
    MSG m{};
    m.hwnd = p->GetSafeHwnd();
    m.message = WM_CHAR;
    m.wParam = '6';
    EXPECT_TRUE(p->PreTranslateMessage(&m));
    afterTyping = p->m_members;
    m.wParam = '#';   // not a wizard key
    EXPECT_FALSE(p->PreTranslateMessage(&m));
    typed = "000001";
    p->SendMessage(WM_COMMAND, MAKEWPARAM(CBlockPage::kAdd, BN_CLICKED), 0);
    EXPECT_EQ(2u, p->m_members.size());
    QelCtlTest::Scope cancel;
    cancel.AnswerDialog(kKeyGuyDlgId, IDCANCEL);
    m.wParam = 'a';
    p->PreTranslateMessage(&m);
    afterCancel = p->m_members;
  });
  EXPECT_EQ((std::vector<std::string>{"6", ""}), firsts);   // the typed key, then the add button
  EXPECT_EQ((std::vector<int>{Index("600000", 1)}), afterTyping);
  EXPECT_EQ((std::vector<int>{Index("600000", 1), Index("000001", 0)}), afterCancel);
  EXPECT_EQ("\r\n1600000\r\n0000001", File("AA"));
}
