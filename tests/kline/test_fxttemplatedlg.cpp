// The indicator templates' dialog in its three modes over the real template 805: the manager's
// rows, rename carrying the bindings, moves, delete taking the bindings along, a rename onto
// another template's name refused; save-as appending (the period unbound) or replacing after the
// question, the limit of 50; binding the security, 200 bindings leaving the dialog open; Cancel
// writing nothing; names compared without case on ASCII letters only.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/periodtable.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "kline/fxtband.h"
#include "kline/fxttemplatedlg.h"
#include "kline/fxttemplates.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "tests/common/resourcelib.h"
#include "tests/datastore/datastore_fixture.h"

using QelCtlTest::Scope;

namespace {

FxtLayoutRecord Tpl(const char* name, int windows, int period, std::vector<const char*> names) {
  FxtLayoutRecord r;
  std::memset(&r, 0, sizeof r);
  CopyText(r.head, name);
  r.windows = static_cast<SHORT>(windows);
  r.period = static_cast<SHORT>(period);
  for (size_t i = 0; i < names.size(); ++i) CopyText(r.names[i], names[i]);
  return r;
}

TemplateBinding Bind(short market, const char* code, const char* name) {
  TemplateBinding b{};
  b.nMarket = market;
  CopyText(b.code, code);
  CopyText(b.templateName, name);
  return b;
}

std::string Name(const FxtLayoutRecord& r) { return std::string(r.head, strnlen(r.head, sizeof r.head)); }

class TemplateDlgTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadPeriodTable();
    LoadStore({Stock("000001", "和信银行", 0)}, {Stock("600000", "浦江银行", 1)});
    g_FxtTemplates = {Tpl("A", 3, 4, {"MA", "VOL", "MACD"}), Tpl("B", 1, -1, {""}), Tpl("C", 2, 4, {"BOLL", "KDJ"})};
    g_TemplateBindings = TemplateBindingList{};
    g_TemplateBindings.entry[g_TemplateBindings.count++] = Bind(1, "600000", "A");
    g_TemplateBindings.entry[g_TemplateBindings.count++] = Bind(0, "000001", "b");
  }
  void TearDown() override {
    g_FxtTemplates.clear();
    g_TemplateBindings = TemplateBindingList{};
    DataStoreTest::TearDown();
  }
  static long FileSize(const char* name) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(QelOsPath((std::string(g_UserDir) + name).c_str()), ec);
    return ec ? -1 : static_cast<long>(n);
  }
  static void SetName(CWnd* d, const char* gb) {
    d->GetDlgItem(CIndexTemplateDlg::kIdName)->SetWindowText(ToTradStr(gb));
  }
  static CListCtrl* List(CWnd* d) { return static_cast<CListCtrl*>(d->GetDlgItem(CIndexTemplateDlg::kIdList)); }
  static bool Shown(CWnd* d, UINT id) { return (d->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
};

}  // namespace

TEST_F(TemplateDlgTest, TheManagerRenamesMovesAndDeletesWithTheBindings) {
  EXPECT_EQ("周期:日线 主:MA 副:VOL,MACD,", CIndexTemplateDlg::TemplateContent(g_FxtTemplates[0]));
  EXPECT_EQ("周期:未绑定 主:无 副:无", CIndexTemplateDlg::TemplateContent(g_FxtTemplates[1]));
  EXPECT_EQ(std::string(ToTradStr("空")), CIndexTemplateDlg::BindingTitle(Bind(1, "999998", "A")));
  Scope scope;
  int tabs = 0, bindingRows = 0;
  std::string bindingTitle;
  bool renameShownOnBindings = true;
  scope.AnswerDialog(kIndexTemplateTemplate, [&](CWnd* w) {
    auto* d = static_cast<CIndexTemplateDlg*>(w);
    tabs = static_cast<CTabCtrl*>(d->GetDlgItem(CIndexTemplateDlg::kIdTabs))->GetItemCount();
    EXPECT_EQ(3, List(d)->GetItemCount());
    EXPECT_FALSE(Shown(d, CIndexTemplateDlg::kIdPeriod));
    // Rename A: its binding follows; onto C's name (another case): refused.
    d->Select(0);
    SetName(d, "  Day  ");
    d->OnSaveOrRename();
    d->Select(2);
    SetName(d, "day");
    d->OnSaveOrRename();
    // C up one place; the first place up: nothing.
    d->OnMove(-1);
    d->Select(0);
    d->OnMove(-1);
    // B deleted: its binding ("b", another case) goes with it.
    d->Select(2);
    d->OnDelete();
    d->ShowTab(1);
    bindingRows = List(d)->GetItemCount();
    bindingTitle = ToSimpStr(List(d)->GetItemText(0, 0));
    renameShownOnBindings = Shown(d, CIndexTemplateDlg::kIdRename);
    QelCtlTest::Press(d, IDOK);
  });
  CIndexTemplateDlg dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(2, tabs);
  EXPECT_EQ(1, bindingRows);
  EXPECT_EQ("浦江银行(600000)", bindingTitle);
  EXPECT_FALSE(renameShownOnBindings);
  ASSERT_EQ(2u, g_FxtTemplates.size());
  EXPECT_EQ("Day", Name(g_FxtTemplates[0]));
  EXPECT_EQ("C", Name(g_FxtTemplates[1]));
  ASSERT_EQ(1, g_TemplateBindings.count);
  EXPECT_STREQ("Day", g_TemplateBindings.entry[0].templateName);
  EXPECT_EQ(2 * 356, FileSize("PriPack.dat"));
  EXPECT_EQ(47, FileSize("PriBand.dat"));
  int refused = 0;
  for (const QelCtlTest::Shown& s : scope.Log())
    if (s.kind == QelCtlTest::Kind::MessageBox) ++refused;
  EXPECT_EQ(1, refused);   // the rename onto another template's name
}

TEST_F(TemplateDlgTest, SaveAsAppendsUnboundOrReplacesAfterTheQuestion) {
  // A new name: appended with the period unbound (-1 here, 0 in the file), the dialog closes.
  {
    Scope scope;
    scope.AnswerDialog(kIndexTemplateTemplate, [&](CWnd* w) {
      auto* d = static_cast<CIndexTemplateDlg*>(w);
      EXPECT_EQ(1, static_cast<CTabCtrl*>(d->GetDlgItem(CIndexTemplateDlg::kIdTabs))->GetItemCount());
      EXPECT_TRUE(Shown(d, CIndexTemplateDlg::kIdPeriod));
      EXPECT_FALSE(Shown(d, CIndexTemplateDlg::kIdDelete));
      SetName(d, "New");
      d->OnSaveOrRename();
    });
    CIndexTemplateDlg dlg;
    dlg.SetCurInfo(TRUE, FALSE);
    dlg.SetNewTemplate(Tpl("ignored", 2, 4, {"MA", "RSI"}));
    EXPECT_EQ(IDOK, dlg.DoModal());
  }
  ASSERT_EQ(4u, g_FxtTemplates.size());
  EXPECT_EQ("New", Name(g_FxtTemplates[3]));
  EXPECT_EQ(-1, +g_FxtTemplates[3].period);
  EXPECT_EQ(4 * 356, FileSize("PriPack.dat"));
  EXPECT_EQ(-1, FileSize("PriBand.dat"));   // the bindings are not rewritten
  // A name that exists (another case): the question, then that template replaced whole with its
  // own name; the period kept with the switch on.
  {
    Scope scope;
    scope.AnswerBox(u8"替換", IDYES);
    scope.AnswerDialog(kIndexTemplateTemplate, [&](CWnd* w) {
      auto* d = static_cast<CIndexTemplateDlg*>(w);
      d->CheckDlgButton(CIndexTemplateDlg::kIdPeriod, BST_CHECKED);
      SetName(d, "c");
      d->OnSaveOrRename();
    });
    CIndexTemplateDlg dlg;
    dlg.SetCurInfo(TRUE, FALSE);
    dlg.SetNewTemplate(Tpl("", 2, 5, {"MA", "WR"}));
    EXPECT_EQ(IDOK, dlg.DoModal());
  }
  EXPECT_EQ("C", Name(g_FxtTemplates[2]));
  EXPECT_EQ(5, +g_FxtTemplates[2].period);
  EXPECT_STREQ("WR", g_FxtTemplates[2].names[1]);
  // At 50 templates a new name is refused and the dialog stays.
  while (g_FxtTemplates.size() < 50) g_FxtTemplates.push_back(Tpl(("T" + std::to_string(g_FxtTemplates.size())).c_str(), 1, 4, {"MA"}));
  {
    Scope scope;
    scope.AnswerDialog(kIndexTemplateTemplate, [&](CWnd* w) {
      auto* d = static_cast<CIndexTemplateDlg*>(w);
      SetName(d, "Fifty-one");
      d->OnSaveOrRename();
      QelCtlTest::Press(d, IDCANCEL);
    });
    CIndexTemplateDlg dlg;
    dlg.SetCurInfo(TRUE, FALSE);
    dlg.SetNewTemplate(Tpl("", 1, 4, {"MA"}));
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    int boxes = 0;
    for (const QelCtlTest::Shown& shown : scope.Log()) boxes += shown.kind == QelCtlTest::Kind::MessageBox;
    EXPECT_EQ(1, boxes);
  }
  EXPECT_EQ(50u, g_FxtTemplates.size());
}

TEST_F(TemplateDlgTest, BindingAppendsTheSecurityAndTwoHundredKeepTheDialogOpen) {
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  ASSERT_NE(nullptr, s);
  {
    Scope scope;
    scope.AnswerDialog(kIndexTemplateTemplate, [&](CWnd* w) {
      auto* d = static_cast<CIndexTemplateDlg*>(w);
      EXPECT_FALSE(Shown(d, CIndexTemplateDlg::kIdName));
      d->Select(2);
      QelCtlTest::Press(d, IDOK);
    });
    int bound = -1;
    EXPECT_EQ(IDOK, RunIndexTemplateDlg(nullptr, TRUE, s, &bound));
    EXPECT_EQ(2, bound);
  }
  ASSERT_EQ(3, g_TemplateBindings.count);
  EXPECT_EQ(0, g_TemplateBindings.entry[2].nMarket);
  EXPECT_STREQ("000001", g_TemplateBindings.entry[2].code);
  EXPECT_STREQ("C", g_TemplateBindings.entry[2].templateName);
  // 200 bindings: OK leaves everything as it was; Cancel writes nothing.
  while (g_TemplateBindings.count < kMaxTemplateBindings)
    g_TemplateBindings.entry[g_TemplateBindings.count++] = Bind(1, "600000", "A");
  const TemplateBindingList full = g_TemplateBindings;
  Scope scope;
  scope.AnswerDialog(kIndexTemplateTemplate, [&](CWnd* w) {
    auto* d = static_cast<CIndexTemplateDlg*>(w);
    d->Select(0);
    QelCtlTest::Press(d, IDOK);
    EXPECT_TRUE(d->IsWindowVisible());
    QelCtlTest::Press(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunIndexTemplateDlg(nullptr, TRUE, s, nullptr));
  EXPECT_EQ(0, std::memcmp(&full, &g_TemplateBindings, sizeof full));
}

// Names compare without case on ASCII letters only: a double-byte character's second byte that
// looks like a letter is compared exactly.
TEST(TemplateNames, CaseIsFoldedOnSingleByteLettersOnly) {
  EXPECT_EQ(0, GbCaseCompare("Day", "dAY"));
  EXPECT_NE(0, GbCaseCompare("\x81\x41", "\x81\x61"));
  EXPECT_NE(0, GbCaseCompare("ab", "abc"));
  EXPECT_EQ(0, GbCaseCompare("\xC8\xD5K", "\xC8\xD5k"));
  g_FxtTemplates = {Tpl("\x81\x41", 1, 4, {"MA"})};
  EXPECT_EQ(-1, FindIndexTemplate("\x81\x61"));
  EXPECT_EQ(0, FindIndexTemplate("\x81\x41"));
  g_FxtTemplates.clear();
}
