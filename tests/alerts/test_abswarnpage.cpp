// The condition-alert table pages of the sheet "条件预警设置": the securities' rows and the
// conditions stored from the condition dialog, the insertion order and the 5000 limit, removal and
// clearing; the alert formulas whose formula left the engine, the check boxes and the free slot
// taken; the arbitrage rows; the percents that do not fit their field; and the direct-edit
// edition flag opening the picked security's conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/options/warnpages.h"
#include "app/util/tradstr.h"
#include "formula/alerts/formulawarndlg.h"
#include "formula/alerts/warncondlg.h"
#include "formula/alerts/warnmanager.h"
#include "formula/formulaglue.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"
#include "toolkit/securitypickdlg.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

const char8_t kSheet[] = u8"條件預警設置";

class AbsWarnPage : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科Ａ", 0, 8), Stock("000004", "国华网安", 0, 20)},
              {Stock("600000", "浦发银行", 1, 12.3f), Stock("600004", "白云机场", 1, 9)});
    SetWarnDefaults(g_Warn, false);
    g_Warn.cond.clear();
    g_Warn.pairs.clear();
  }
  void TearDown() override {
    g_Warn.cond.clear();
    g_Warn.pairs.clear();
    SetWarnDefaults(g_Warn, false);
    m_warn.SetCondSwitch(false);
    Store2Test::TearDown();
  }
  static WarnCondItem Item(const char* code, short market) {
    WarnCondItem it = {};
    std::strncpy(it.Code, code, sizeof it.Code - 1);
    it.nMarket = market;
    return it;
  }
  static int Index(const char* code, short market) { return g_pHqDataMgr->GetIndexByMarketCode(code, market); }
  static std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (const WarnCondItem& it : g_Warn.cond) out.emplace_back(it.Code);
    return out;
  }
  static CAbsWarnPage* Page(CWnd* sheetWnd, int n) {
    auto* sheet = static_cast<CPropertySheet*>(sheetWnd);
    sheet->SetActivePage(n);
    return static_cast<CAbsWarnPage*>(sheet->GetPage(n));
  }
  static CListCtrl* List(CWnd* page) { return static_cast<CListCtrl*>(page->GetDlgItem(CAbsWarnPage::kList)); }
  static std::string Cell(CWnd* page, int row, int col) { return List(page)->GetItemText(row, col).GetString(); }
  static int Image(CWnd* page, int row) {
    LVITEM item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return List(page)->GetItem(&item) ? item.iImage : -1;
  }
  static std::string Trad(const char* gb) { return ToTradStr(gb); }
  static void Select(CWnd* page, std::initializer_list<int> rows) {
    CListCtrl* list = List(page);
    for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  int Boxes(const Scope& scope, const char8_t* part) {
    int n = 0;
    for (const QelCtlTest::Shown& s : scope.Log())
      if (s.kind == Kind::MessageBox && s.text.find(reinterpret_cast<const char*>(part)) != std::string::npos) ++n;
    return n;
  }
  CWarnManager m_warn;
};

TEST(WarnPercentField, RoundsAsStoredAndRefusesWhatDoesNotFit) {
  const struct {
    float percent;
    bool fits;
    WORD field;
  } cases[] = {{3.456f, true, 346}, {0, true, 0}, {2.997f, true, 300}, {300, true, 30000},
               {655.35f, true, 65535}, {655.36f, false, 0}, {-1, false, 0}, {1e9f, false, 0}};
  for (const auto& c : cases) {
    WORD field = 7;
    EXPECT_EQ(c.fits, WarnPercentToField(c.percent, &field) != FALSE) << c.percent;
    EXPECT_EQ(c.fits ? c.field : 7, field) << c.percent;
  }
}

TEST_F(AbsWarnPage, SecurityRowsAddInFrontAndConditionsAreStoredFromTheDialog) {
  WarnCondItem pf = Item("600000", 1);
  pf.fUpPrice = 12.5f;
  pf.nUpAction = 1;
  pf.wDailyChange = 346;
  pf.wEtfPremium = 10000;   // outside 1..9999: not shown
  pf.wTurnover = 500;
  pf.bAvgCross = 1;
  g_Warn.cond = {pf, Item("999999", 0)};
  m_warn.SetCondSwitch(true);
  const bool before = m_warn.CondRunning();
  Scope scope;
  scope.AnswerDialog(CWarnCondDlg::IDD, [](CWnd* w) {
    w->SetDlgItemText(CWarnCondDlg::kDailyChange, "3.456");
    w->SetDlgItemText(CWarnCondDlg::kTurnover, "");
    w->SetDlgItemText(CWarnCondDlg::kUpPrice, "13");
    QelCtlTest::Press(w, IDOK);
  });
  scope.AnswerDialogCaption(kSheet, [&](CWnd* w) {
    CAbsWarnPage* page = Page(w, 0);
    ASSERT_EQ(2, List(page)->GetItemCount());
    EXPECT_EQ(Trad("公式预警品种共2个,可单独修改价量条件"), std::string(
        [&] { CString s; page->GetDlgItemText(CAbsWarnPage::kStatus, s); return s; }().GetString()));
    EXPECT_TRUE(List(page)->GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
    const std::vector<std::string> row = {"600000", "", " 12.500", "-", "   3.46", "", "   5.00", "-"};
    for (int c = 0; c < 8; ++c)
      if (c != 1 && c != 5) EXPECT_EQ(row[c], Cell(page, 0, c)) << c;
    EXPECT_EQ(Trad("开"), Cell(page, 0, 5));
    EXPECT_FALSE(Cell(page, 0, 1).empty());
    ASSERT_NE(nullptr, List(page)->GetImageList(LVSIL_SMALL));   // all four icons loaded
    EXPECT_EQ(4, List(page)->GetImageList(LVSIL_SMALL)->GetImageCount());
    EXPECT_EQ(2, Image(page, 0));   // an active upper break
    EXPECT_EQ(0, Image(page, 1));
    EXPECT_EQ("999999", Cell(page, 1, 0));   // unknown to the store: its code only
    EXPECT_EQ("", Cell(page, 1, 1));

    // 000001, 600000 (listed), 000002: the new ones go to the front, each before the last.
    EXPECT_EQ(2, page->AddSecurities({Index("000001", 0), Index("600000", 1), Index("000002", 0)}));
    EXPECT_EQ((std::vector<std::string>{"000002", "000001", "600000", "999999"}), Codes());
    EXPECT_EQ(before, m_warn.CondRunning());   // the switch is back as it was
    const std::vector<int>& watched = m_warn.GetMonitorSet().indices;   // watched at once
    EXPECT_NE(watched.end(), std::find(watched.begin(), watched.end(), Index("000002", 0)));
    EXPECT_EQ("000002", Cell(page, 0, 0));

    // The condition dialog on 600000's row.
    Select(page, {2});
    QelCtlTest::Press(page, CAbsWarnPage::kChange);
    EXPECT_EQ(346, +g_Warn.cond[2].wDailyChange);
    EXPECT_EQ(0, +g_Warn.cond[2].wTurnover);
    EXPECT_FLOAT_EQ(13.0f, g_Warn.cond[2].fUpPrice);
    EXPECT_EQ("   3.46", Cell(page, 2, 4));
    EXPECT_EQ(" 13.000", Cell(page, 2, 2));
    EXPECT_EQ("-", Cell(page, 2, 6));

    // Removal keeps the order of the rest.
    Select(page, {0, 2});
    QelCtlTest::Press(page, CAbsWarnPage::kRemove);
    EXPECT_EQ((std::vector<std::string>{"000001", "999999"}), Codes());
    EXPECT_EQ(2, List(page)->GetItemCount());
    QelCtlTest::Press(w, IDCANCEL);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
  EXPECT_EQ(1, scope.Count(Kind::Dialog));   // the condition dialog
  EXPECT_EQ(2u, g_Warn.cond.size());   // the live table: Cancel of the sheet keeps the edits
}

TEST_F(AbsWarnPage, FiveThousandSecuritiesStopTheAdditionAndClearingAsksFirst) {
  for (int i = 0; i < kMaxWarnCond - 2; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "9%05d", i);
    g_Warn.cond.push_back(Item(code, 0));
  }
  Scope scope;
  scope.AnswerBox(u8"您確定清除所有預警品種嗎", IDCANCEL, 1);
  scope.AnswerBox(u8"您確定清除所有預警品種嗎", IDOK, 1);
  scope.AnswerDialogCaption(kSheet, [&](CWnd* w) {
    CAbsWarnPage* page = Page(w, 0);
    EXPECT_EQ(2, page->AddSecurities({Index("000001", 0), Index("000002", 0), Index("000004", 0),
                                      Index("600000", 1), Index("600004", 1)}));
    EXPECT_EQ(kMaxWarnCond, static_cast<int>(g_Warn.cond.size()));
    EXPECT_EQ("000002", Codes()[0]);
    EXPECT_EQ("000001", Codes()[1]);
    EXPECT_EQ(1, Boxes(scope, u8"僅加入了前面5000只品種."));
    QelCtlTest::Press(page, CAbsWarnPage::kAdd);   // full: refused before the picker
    EXPECT_EQ(1, Boxes(scope, u8"預警品種數太多，不能再添加!"));
    QelCtlTest::Press(page, CAbsWarnPage::kClear);   // Cancel in the question
    EXPECT_EQ(kMaxWarnCond, static_cast<int>(g_Warn.cond.size()));
    QelCtlTest::Press(page, CAbsWarnPage::kClear);
    EXPECT_TRUE(g_Warn.cond.empty());
    EXPECT_EQ(0, List(page)->GetItemCount());
    QelCtlTest::Press(page, CAbsWarnPage::kClear);   // nothing listed: no question
    QelCtlTest::Press(w, IDCANCEL);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
  EXPECT_EQ(2, Boxes(scope, u8"您確定清除所有預警品種嗎"));
  EXPECT_EQ(0, scope.Count(Kind::Dialog));   // no picker opened
}

// With the direct-edit edition flag, one picked security opens its own conditions: the new row in
// front, or the row it already had; without the flag, or with two picked, none opens.
TEST_F(AbsWarnPage, DirectEditOpensThePickedSecuritysConditions) {
  g_Warn.cond = {Item("600000", 1), Item("000001", 0)};
  std::vector<std::vector<int>> picks = {{Index("600004", 1)}, {Index("000001", 0)}, {Index("000002", 0)},
                                         {Index("000004", 0), Index("000002", 0)}};
  size_t next = 0;
  const char* price = "9.5";
  Scope scope;
  scope.AnswerDialog(kSecurityPickDlgId, [&](CWnd* d) {
    auto* pick = static_cast<CSecurityPickDlg*>(d);
    auto* list = static_cast<CListBox*>(d->GetDlgItem(CSecurityPickDlg::kMultiListId));
    const std::vector<int>& shown = pick->GetShownIndices();
    for (int index : picks[next]) {
      const auto at = std::find(shown.begin(), shown.end(), index);
      ASSERT_NE(shown.end(), at);
      list->SetSel(static_cast<int>(at - shown.begin()), TRUE);
    }
    ++next;
    QelCtlTest::Press(d, IDOK);
  });
  scope.AnswerDialog(CWarnCondDlg::IDD, [&](CWnd* w) {
    w->SetDlgItemText(CWarnCondDlg::kUpPrice, price);
    QelCtlTest::Press(w, IDOK);
  });
  int conditionDialogs[4] = {};
  const auto dialogs = [&] {
    int n = 0;
    for (const QelCtlTest::Shown& s : scope.Log()) n += s.kind == Kind::Dialog;
    return n;
  };
  scope.AnswerDialogCaption(kSheet, [&](CWnd* w) {
    CAbsWarnPage* page = Page(w, 0);
    g_WarnDirectEdit = 1;
    int before = dialogs();
    QelCtlTest::Press(page, CAbsWarnPage::kAdd);   // 600004, new: in front
    conditionDialogs[0] = dialogs() - before - 1;
    EXPECT_EQ("600004", Codes()[0]);
    EXPECT_FLOAT_EQ(9.5f, g_Warn.cond[0].fUpPrice);
    price = "11";
    before = dialogs();
    QelCtlTest::Press(page, CAbsWarnPage::kAdd);   // 000001, listed already: its own row
    conditionDialogs[1] = dialogs() - before - 1;
    EXPECT_EQ(3u, g_Warn.cond.size());
    EXPECT_FLOAT_EQ(11.0f, g_Warn.cond[2].fUpPrice);
    EXPECT_FLOAT_EQ(9.5f, g_Warn.cond[0].fUpPrice);
    g_WarnDirectEdit = 0;
    before = dialogs();
    QelCtlTest::Press(page, CAbsWarnPage::kAdd);   // the flag off
    conditionDialogs[2] = dialogs() - before - 1;
    g_WarnDirectEdit = 1;
    before = dialogs();
    QelCtlTest::Press(page, CAbsWarnPage::kAdd);   // two picked, 000002 listed already
    conditionDialogs[3] = dialogs() - before - 1;
    EXPECT_EQ(5u, g_Warn.cond.size());
    QelCtlTest::Press(w, IDCANCEL);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
  g_WarnDirectEdit = 0;
  EXPECT_EQ(4u, next);
  EXPECT_EQ(1, conditionDialogs[0]);
  EXPECT_EQ(1, conditionDialogs[1]);
  EXPECT_EQ(0, conditionDialogs[2]);
  EXPECT_EQ(0, conditionDialogs[3]);
}

class AbsWarnFormulas : public AbsWarnPage {
 protected:
  void SetUp() override {
    AbsWarnPage::SetUp();
    ASSERT_TRUE(m_engine.Init(QEL_PROGRAM_DIR, "", "", ""));
    m_saved = g_pCalcInterface;
    g_pCalcInterface = &m_engine;
    ASSERT_GT(m_engine.GetIndexNum(1), 1);
  }
  void TearDown() override {
    g_pCalcInterface = m_saved;
    AbsWarnPage::TearDown();
  }
  WarnFormulaItem Slot(int number, const char* name) {
    WarnFormulaItem f = {};
    f.nFormula = number;
    f.bEnabled = 1;
    std::strncpy(f.Name, name, sizeof f.Name - 1);
    f.nPeriod = 4;
    for (int k = 0; k < 16; ++k) f.Params[k] = 5.9f + k;
    return f;
  }
  CMainCalcInterface m_engine;
  CMainCalcInterface* m_saved = nullptr;
};

TEST_F(AbsWarnFormulas, AGoneFormulaFreesItsSlotChecksAreStoredAndAddTakesTheHighestFreeSlot) {
  const tag_INDEXINFO* first = m_engine.GetIndexInfo(1, 0);
  const std::string name(first->acName, strnlen(first->acName, sizeof first->acName));
  const std::string desc(first->acDesc, strnlen(first->acDesc, sizeof first->acDesc));
  g_Warn.formulas[49] = Slot(0, name.c_str());
  g_Warn.formulas[10] = Slot(3, "NOSUCHFORMULA");
  Scope scope;
  scope.AnswerDialog(CFormulaWarnDlg::IDD, IDOK);
  scope.AnswerBox(u8"您確定清除所有預警公式條件嗎", IDOK, 1);
  scope.AnswerDialogCaption(kSheet, [&](CWnd* w) {
    CAbsWarnPage* page = Page(w, 1);
    ASSERT_EQ(1, page->Mode());
    CListCtrl* list = List(page);
    ASSERT_EQ(1, list->GetItemCount());
    EXPECT_EQ(-1, g_Warn.formulas[10].nFormula);
    EXPECT_EQ(4, +g_Warn.formulas[10].nPeriod);
    EXPECT_EQ(Trad((name + " " + desc).c_str()), Cell(page, 0, 0));
    std::string params;
    for (int k = 0; k < first->nParamNum; ++k) params += (k ? ", " : "") + std::to_string(5 + k);
    EXPECT_EQ(params, Cell(page, 0, 1));
    EXPECT_TRUE(list->GetCheck(0));
    list->SetCheck(0, FALSE);
    EXPECT_EQ(1, +g_Warn.formulas[49].bEnabled);   // only the sheet's OK writes the checks
    EXPECT_EQ(49, static_cast<int>(list->GetItemData(0)));

    QelCtlTest::Press(page, CAbsWarnPage::kAdd);
    EXPECT_EQ(0, g_Warn.formulas[48].nFormula);   // the highest free slot, enabled
    EXPECT_EQ(1, g_Warn.formulas[48].bEnabled);
    ASSERT_EQ(2, list->GetItemCount());
    EXPECT_EQ(48, static_cast<int>(list->GetItemData(0)));   // rows in slot order
    EXPECT_TRUE(list->GetCheck(1));   // the refill shows the slots' flags again
    list->SetCheck(1, FALSE);
    QelCtlTest::Press(w, IDOK);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
  EXPECT_EQ(0, +g_Warn.formulas[49].bEnabled);
  EXPECT_EQ(1, g_Warn.formulas[48].bEnabled);

  // Removing the selected slot and clearing, in a second opening.
  Scope again;
  again.AnswerBox(u8"您確定清除所有預警公式條件嗎", IDOK);
  again.AnswerDialogCaption(kSheet, [&](CWnd* w) {
    CAbsWarnPage* page = Page(w, 1);
    Select(page, {0});
    const int slot = static_cast<int>(List(page)->GetItemData(0));
    QelCtlTest::Press(page, CAbsWarnPage::kRemove);
    EXPECT_EQ(-1, g_Warn.formulas[slot].nFormula);
    EXPECT_EQ(1, List(page)->GetItemCount());
    QelCtlTest::Press(page, CAbsWarnPage::kClear);
    for (const WarnFormulaItem& f : g_Warn.formulas) EXPECT_EQ(-1, +f.nFormula);
    QelCtlTest::Press(w, IDCANCEL);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
}

TEST_F(AbsWarnPage, ArbitrageRowsNameBothSecuritiesAndRemovalClosesTheGap) {
  auto pair = [](short m1, const char* c1, short m2, const char* c2, int op, float threshold) {
    WarnPairItem p = {};
    p.nMarket1 = m1;
    std::strncpy(p.Code1, c1, sizeof p.Code1 - 1);
    p.nMarket2 = m2;
    std::strncpy(p.Code2, c2, sizeof p.Code2 - 1);
    p.nOperation = op;
    p.fThreshold = threshold;
    return p;
  };
  g_Warn.pairs = {pair(1, "600000", 0, "000001", 1, 1.5f), pair(0, "000002", 0, "777777", 0, 2),
                  pair(0, "000002", 1, "600004", 3, 0.25f)};
  Scope scope;
  scope.AnswerDialogCaption(kSheet, [&](CWnd* w) {
    CAbsWarnPage* page = Page(w, 2);
    ASSERT_EQ(3, List(page)->GetItemCount());
    EXPECT_EQ(Trad("浦发银行 平安银行 除以 > 1.500"), Cell(page, 0, 0));
    EXPECT_EQ("000002", Cell(page, 1, 0));   // B unknown: A's code
    EXPECT_EQ(Trad("万科Ａ 白云机场 乘以 > 0.250"), Cell(page, 2, 0));
    Select(page, {1});
    QelCtlTest::Press(page, CAbsWarnPage::kRemove);
    ASSERT_EQ(2u, g_Warn.pairs.size());
    EXPECT_STREQ("600004", g_Warn.pairs[1].Code2);
    EXPECT_EQ(Trad("万科Ａ 白云机场 乘以 > 0.250"), Cell(page, 1, 0));
    QelCtlTest::Press(w, IDCANCEL);
  });
  RunCondWarnSettingsSheet(nullptr, m_warn, false);
}

}  // namespace
