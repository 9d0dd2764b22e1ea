// The custom selection window driven through its controls: "涨幅 > 2.00%" added with the
// condition editor and run over both A-share markets into the condition-stocks sector against the
// test's own loop, the fifty-condition limit, modify, and an OR plan saved and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "formula/selection/customselectdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "sectors/blocks/customblocks.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

class CustomSelectDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    std::vector<StockInfo> sz, sh;
    for (int i = 0; i < 30; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 1 + i);
      sz.push_back(Stock(code, "深股", 0, 10));
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      sh.push_back(Stock(code, "沪股", 1, 10));
    }
    LoadStore(sz, sh);
    // Changes from -3 % to +5.7 % in steps of 0.3 %.
    for (int index = 0; index < 60; ++index) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      ASSERT_NE(nullptr, s);
      CurrQuote q = {};
      q.fPrevClose = 10;
      q.fNow = 10 * (0.97f + 0.003f * static_cast<float>(index % 30));
      q.fOpen = q.fHigh = q.fLow = q.fNow;
      q.dwVolume = 100;
      g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
    }
    SetCustomBlockReader(&GetCustomBlockGp);
  }
  void TearDown() override {
    SetCustomBlockReader(nullptr);
    Store2Test::TearDown();
  }
  // The figure row of id on its tab, selected.
  static void PickFigure(CCustomSelectDlg& d, int id) {
    const SelectDataItem* item = FindSelectDataItem(id);
    d.ShowTab(item->nGroup);
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(CCustomSelectDlg::kFigures));
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (GetSelectDataItems()[list->GetItemData(row)].nId == id) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  // The editor's answer (the rules of a scope stay; the first that fits answers): what the
  // test sets in `editor_` before it opens the dialog.
  struct EditorInput {
    int compare = 0;
    std::string value;
    bool checkModify = false;
  } editor_;
  QelCtlTest::DialogAnswer Editor() {
    return [this](CWnd* w) {
      auto* box = static_cast<CComboBox*>(w->GetDlgItem(CCustomCondDlg::kCompare));
      if (editor_.checkModify) {
        CString v;
        w->GetDlgItemText(CCustomCondDlg::kValue, v);
        EXPECT_STREQ("2.00", static_cast<const char*>(v));
        EXPECT_EQ(0, box->GetCurSel());
      } else {
        w->SetDlgItemText(CCustomCondDlg::kValue, editor_.value.c_str());
      }
      box->SetCurSel(editor_.compare);
      w->SendMessage(WM_COMMAND, IDOK, 0);
    };
  }
};

TEST_F(CustomSelectDlgTest, ChangeAboveTwoPercentFillsTheConditionStocks) {
  QelCtlTest::Scope scope;
  CCustomSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CCustomSelectDlg::IDD, nullptr));
  dlg.ShowTab(1);
  EXPECT_EQ(12, static_cast<CListCtrl*>(dlg.GetDlgItem(CCustomSelectDlg::kFigures))->GetItemCount());
  PickFigure(dlg, 47);
  scope.AnswerDialog(CCustomCondDlg::IDD, Editor());
  editor_.value = "abc";   // no number: the editor stays open (and is cancelled)
  dlg.OnAdd();
  EXPECT_TRUE(dlg.Conditions().empty());
  editor_.value = "2";
  dlg.OnAdd();
  ASSERT_EQ(1u, dlg.Conditions().size());
  EXPECT_STREQ("涨幅 > 2.00%", dlg.Conditions()[0].szText);

  ASSERT_TRUE(dlg.Run(-1, TRUE));
  std::vector<int> expect;
  for (int index = 0; index < 60; ++index) {
    CurrQuote q = {};
    g_pHqDataMgr->GetCurrQuote(g_pHqDataMgr->GetStockByIndex(index), &q, nullptr, nullptr);
    if ((q.fNow - q.fPrevClose) / q.fPrevClose * 100 > 2.0f) expect.push_back(index);
  }
  ASSERT_EQ(26u, expect.size());
  std::vector<int> got = dlg.Result();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(expect, got);
  g_HisDataCache.ClearLists();
  std::vector<int> tjg(200);
  tjg.resize(static_cast<size_t>(GetCustomBlockGp(1, tjg.data(), 200, FALSE)));
  std::sort(tjg.begin(), tjg.end());
  EXPECT_EQ(expect, tjg);
  CString hits;
  dlg.GetDlgItemText(CCustomSelectDlg::kHits, hits);
  EXPECT_STREQ("26/43.3%", static_cast<const char*>(hits));

  // Modify: the editor opens on the condition; "小于" replaces it in place.
  static_cast<CListBox*>(dlg.GetDlgItem(CCustomSelectDlg::kList))->SetCurSel(0);
  editor_.checkModify = true;
  editor_.compare = 2;
  dlg.OnModify();
  ASSERT_EQ(1u, dlg.Conditions().size());
  EXPECT_STREQ("涨幅 < 2.00%", dlg.Conditions()[0].szText);
  dlg.DestroyWindow();
}

TEST_F(CustomSelectDlgTest, FiftyConditionsAndAnOrPlanSavedAndLoaded) {
  QelCtlTest::Scope scope;
  CCustomSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CCustomSelectDlg::IDD, nullptr));
  // Nothing to run.
  EXPECT_FALSE(dlg.Run(-1, TRUE));
  CustomCond c = {};
  c.nCompare = 0;
  c.fValue = 9;
  FormatCustomCond(&c, *FindSelectDataItem(40));
  for (int i = 0; i < kCustomMaxConds; ++i) ASSERT_TRUE(dlg.AppendCondition(c));
  EXPECT_FALSE(dlg.AppendCondition(c));
  PickFigure(dlg, 47);
  dlg.OnAdd();   // refused before the editor opens
  int refusals = 0;
  for (const QelCtlTest::Shown& s : scope.Log()) {
    refusals += s.kind == QelCtlTest::Kind::MessageBox && s.text.find(reinterpret_cast<const char*>(u8"不能再加入")) != std::string::npos;
    EXPECT_NE(QelCtlTest::Kind::Dialog, s.kind);
  }
  EXPECT_EQ(2, refusals);

  dlg.CheckRadioButton(CCustomSelectDlg::kAnd, CCustomSelectDlg::kOr, CCustomSelectDlg::kOr);
  ASSERT_TRUE(dlg.SavePlan(" Price9 "));
  EXPECT_TRUE(Exists(UserPath("price9.cus")));
  EXPECT_FALSE(dlg.SavePlan("../evil"));
  EXPECT_FALSE(dlg.SavePlan("   "));

  CCustomSelectDlg other(nullptr);
  ASSERT_TRUE(other.Create(CCustomSelectDlg::IDD, nullptr));
  ASSERT_TRUE(other.LoadPlan("price9.cus"));
  EXPECT_EQ(BST_CHECKED, other.IsDlgButtonChecked(CCustomSelectDlg::kOr));
  EXPECT_EQ(50u, other.Conditions().size());
  EXPECT_EQ(50, static_cast<CListBox*>(other.GetDlgItem(CCustomSelectDlg::kList))->GetCount());
  EXPECT_FALSE(other.LoadPlan("missing.cus"));
  // In OR mode every security with a price above 9 is selected.
  ASSERT_TRUE(other.Run(-1, TRUE));
  EXPECT_EQ(60u, other.Result().size());
  other.DeleteCondition(49);
  EXPECT_EQ(49u, other.Conditions().size());
  EXPECT_EQ(48, static_cast<CListBox*>(other.GetDlgItem(CCustomSelectDlg::kList))->GetCurSel());
  other.DestroyWindow();
  dlg.DestroyWindow();
}

}  // namespace
