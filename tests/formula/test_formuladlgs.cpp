// The formula dialogs driven as a user would through the test answers: a formula made, compiled
// and calculated, MACD edited in place, a broken edit refused at its line and column, a deletion,
// refused imports; and the editor's block fields and colour words.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "extlibs/vandel/vandel.h"
#include "formula/descformdlg.h"
#include "formula/formulaglue.h"
#include "formula/formuladlgs.h"
#include "formula/indexparamdlg.h"
#include "formula/selectindexdlg.h"
#include "formula/formulatext.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace fs = std::filesystem;

namespace {

class FormulaDlgs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    root_ = MakeTestRoot("fdlg", {"vandel", "user"});
    ASSERT_FALSE(root_.empty());
    fs::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml", root_ + "/vandel/system.fml");
    ASSERT_TRUE(e_.Init(root_.c_str(), (root_ + "/user").c_str(), "", ""));
    e_.SetDlgHost(&FormulaDlgHost);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Output line of formula (kind 0, number) over a small rising series.
  std::vector<float> Line(int number, int line) {
    std::vector<CalcBarRecord> bars(60);
    for (int i = 0; i < 60; ++i) {
      bars[i] = CalcBarRecord{};
      bars[i].time = tag_NTime{2024, static_cast<BYTE>(1 + i / 28), static_cast<BYTE>(1 + i % 28), 0, 0, 0};
      float c = 10.0f + static_cast<float>(i % 7) + 0.1f * static_cast<float>(i);
      bars[i].fOpen = bars[i].fHigh = bars[i].fLow = bars[i].fClose = c;
      bars[i].fVolume = 100;
      bars[i].fAmount = 1000;
    }
    CCalcBase* calc = e_.NewOneCalc(0, 0);
    calc->SetData("000001", 0, 4, bars.data(), 60, 0, 0);
    float* outs[VANDEL_MAX_OUTPUTS] = {};
    for (int k = 0; k <= line; ++k) outs[k] = calc->AllocBuf(60);
    std::vector<float> v;
    if (calc->Calc(0, number, outs, 0, nullptr, nullptr) == 60) v.assign(outs[line], outs[line] + 60);
    for (int k = 0; k <= line; ++k) calc->FreeBuf(outs[k]);
    e_.DelOneCalc(&calc);
    return v;
  }

  static void Set(CWnd* dlg, UINT id, const char* gb) { dlg->SetDlgItemText(id, ToTradStr(gb)); }
  static std::string Get(CWnd* dlg, UINT id) {
    CString s;
    dlg->GetDlgItem(id)->GetWindowText(s);
    return s.IsEmpty() ? std::string() : std::string(ToSimpStr(s));
  }
  static bool Select(CWnd* mgr, BYTE kind, int number) {
    return static_cast<CFormulaManagerDlg*>(mgr)->Select(kind, number);
  }

  std::string root_;
  CMainCalcInterface e_;
};

// New formula: a compile fault first (the editor stays open with the fault's line and column),
// then the fixed text; the formula computes; then the manager deletes it.
TEST_F(FormulaDlgs, ManagerCreatesCompilesAndDeletes) {
  QelCtlTest::Scope scope;
  const int before = e_.GetIndexNum(0);
  std::string firstMessage;
  int editorRuns = 0;
  scope.AnswerDialog(CFormulaEditDlg::IDD, [&](CWnd* d) {
    ++editorRuns;
    Set(d, 2461, "MYTEST");
    Set(d, 2462, "测试指标");
    Set(d, 2465, "N");
    Set(d, 2466, "1");
    Set(d, 2467, "100");
    Set(d, 2468, "5");
    QelCtlTest::Press(d, 2469);  // the parameter joins the table
    EXPECT_EQ(1, static_cast<CListCtrl*>(d->GetDlgItem(2464))->GetItemCount());
    Set(d, 2471, "A:MA(C,N);\r\nB:A+ZZZ;");
    QelCtlTest::Press(d, IDOK);
    firstMessage = Get(d, 2473);  // refused: still open
    Set(d, 2471, "A:MA(C,N);\r\nB:A+1;");
    QelCtlTest::Press(d, 2474);
    EXPECT_EQ("测试通过", Get(d, 2473));
    // The language's names in their colours: MA a function, C data, A none.
    auto* body = static_cast<CRichEditCtrl*>(d->GetDlgItem(2471));
    auto colourAt = [&](long at) {
      body->SetSel(at, at + 1);
      CHARFORMAT cf{};
      cf.cbSize = sizeof cf;
      body->GetSelectionCharFormat(cf);
      return cf.crTextColor;
    };
    EXPECT_EQ(RGB(0, 0, 224), colourAt(2));
    EXPECT_EQ(RGB(128, 0, 128), colourAt(5));
    EXPECT_EQ(RGB(0, 0, 0), colourAt(0));
    QelCtlTest::Press(d, IDOK);
  });
  // One answer per dialog id: each run takes its step.
  std::vector<std::function<void(CWnd*)>> managerSteps;
  size_t managerRun = 0;
  scope.AnswerDialog(CFormulaManagerDlg::IDD, [&](CWnd* m) {
    if (managerRun < managerSteps.size()) managerSteps[managerRun++](m);
  });
  managerSteps.push_back([&](CWnd* m) {
    ASSERT_TRUE(Select(m, 0, 0));  // a technical indicator: new goes to kind 0
    QelCtlTest::Press(m, 2454);
  });
  EXPECT_TRUE(e_.PopupDlg(HWND{}));
  EXPECT_EQ(1, editorRuns);
  EXPECT_NE(std::string::npos, firstMessage.find("第2行第5列")) << firstMessage;
  const int my = e_.GetIndexNo(0, "MYTEST");
  ASSERT_EQ(before, my);
  const tag_INDEXINFO* r = e_.GetIndexInfo(0, my);
  EXPECT_STREQ("测试指标", r->acDesc);
  EXPECT_EQ(5.0f, +r->aParam[0].fDefault);
  // MA(C,5) + 1 at bar 10, by hand from the series.
  std::vector<float> b = Line(my, 1);
  ASSERT_EQ(60u, b.size());
  double sum = 0;
  for (int i = 6; i <= 10; ++i) sum += 10.0 + i % 7 + 0.1 * i;
  EXPECT_NEAR(sum / 5 + 1, b[10], 1e-4);

  // Delete it: asked, flagged 0x20, every number unchanged, not found by name.
  const int count = e_.GetIndexNum(0);
  const tag_INDEXINFO* macd = e_.GetIndexInfo(0, "MACD");
  const int macdNo = e_.GetIndexNo(0, "MACD");
  scope.AnswerBox(u8"刪除", IDYES);
  managerSteps.push_back([&](CWnd* m) {
    ASSERT_TRUE(Select(m, 0, my));
    QelCtlTest::Press(m, 2456);
    EXPECT_FALSE(Select(m, 0, my));  // gone from the tree
    ASSERT_TRUE(Select(m, 0, macdNo));
    QelCtlTest::Press(m, 2456);  // a shipped formula is kept
    QelCtlTest::Press(m, IDCANCEL);
  });
  EXPECT_TRUE(e_.PopupDlg(HWND{}));
  EXPECT_NE(0u, e_.GetIndexInfo(0, my)->dwFlags & IOF_DELETED);
  EXPECT_LT(e_.GetIndexNo(0, "MYTEST"), 0);
  EXPECT_EQ(count, e_.GetIndexNum(0));
  EXPECT_EQ(macd, e_.GetIndexInfo(0, macdNo));
  EXPECT_EQ(0u, macd->dwFlags & IOF_DELETED);
  EXPECT_TRUE(Line(my, 0).empty());  // Calc refuses it
}

// MACD edited in the editor: same record, new values; a broken edit changes nothing.
TEST_F(FormulaDlgs, EditorChangesMacdInPlace) {
  QelCtlTest::Scope scope;
  const int n = e_.GetIndexNo(0, "MACD");
  tag_INDEXINFO* rec = e_.GetIndexInfo(0, n);
  std::vector<float> dif = Line(n, 0);
  ASSERT_FALSE(dif.empty());
  std::string shownText, message;
  int run = 0;
  scope.AnswerDialog(CFormulaEditDlg::IDD, [&](CWnd* d) {
    if (run++) {
      Set(d, 2471, "DIF:EMA(CLOSE,SHORT;\r\n");
      QelCtlTest::Press(d, IDOK);
      message = Get(d, 2473);
      QelCtlTest::Press(d, IDCANCEL);
      return;
    }
    shownText = Get(d, 2471);
    Set(d, 2471, "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG)+100;\r\nDEA:EMA(DIF,MID);\r\nMACD:(DIF-DEA)*2,COLORSTICK;");
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_TRUE(e_.PopupDlg(HWND{}, 0, n));
  EXPECT_NE(std::string::npos, shownText.find("EMA(CLOSE,SHORT)"));
  EXPECT_EQ(rec, e_.GetIndexInfo(0, "MACD"));
  EXPECT_EQ(n, e_.GetIndexNo(0, "MACD"));
  std::vector<float> after = Line(n, 0);
  ASSERT_EQ(dif.size(), after.size());
  EXPECT_NEAR(dif[40] + 100, after[40], 1e-3);

  EXPECT_FALSE(e_.PopupDlg(HWND{}, 0, n));
  EXPECT_NE(std::string::npos, message.find("第1行")) << message;
  EXPECT_EQ(after, Line(n, 0));
}

// A description with a character the display code page cannot hold ("㐀") is shown read-only
// and kept as it was through an edit of the other fields.
TEST_F(FormulaDlgs, EditorKeepsTextItCannotShow) {
  VandelCompileError err{};
  const int n = e_.AddFormula("#FORMULA RARE\n#KIND 0\n#DESC 古字㐀\nX:C;\n#END\n", &err);
  ASSERT_GE(n, 0) << err.acMessage;
  QelCtlTest::Scope scope;
  bool descReadOnly = false, bodyReadOnly = true;
  scope.AnswerDialog(CFormulaEditDlg::IDD, [&](CWnd* d) {
    descReadOnly = (d->GetDlgItem(2462)->GetStyle() & ES_READONLY) != 0;
    bodyReadOnly = (d->GetDlgItem(2471)->GetStyle() & ES_READONLY) != 0;
    Set(d, 2471, "X:C+1;");
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_TRUE(e_.PopupDlg(HWND{}, 0, n));
  EXPECT_TRUE(descReadOnly);
  EXPECT_FALSE(bodyReadOnly);
  EXPECT_STREQ("古字㐀", e_.GetIndexInfo(0, n)->acDesc);
  std::vector<float> x = Line(n, 0);
  ASSERT_EQ(60u, x.size());
  EXPECT_NEAR(10.0 + 3 + 0.3 + 1, x[3], 1e-4);  // the body's edit took effect
}

// The parameters of one period: a value held within its range, the other periods untouched.
TEST_F(FormulaDlgs, ParameterDialogOfOnePeriod) {
  QelCtlTest::Scope scope;
  const int n = e_.GetIndexNo(0, "MACD");
  tag_INDEXINFO* rec = e_.GetIndexInfo(0, n);
  int run = 0;
  scope.AnswerDialog(CFormulaParamDlg::IDD, [&](CWnd* d) {
    if (run++) {
      QelCtlTest::Press(d, IDCANCEL);
      return;
    }
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(2481));
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    d->SetDlgItemText(2482, "999");  // SHORT: 2..200
    QelCtlTest::Press(d, 2483);
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_TRUE(e_.PopupDlg(0, n, 5, HWND{}));
  EXPECT_EQ(200.0f, VandelGetParamValue(rec, 0, 5));
  EXPECT_EQ(12.0f, VandelGetParamValue(rec, 0, 4));
  EXPECT_FALSE(e_.PopupDlg(0, n, 5, HWND{}));
}

// Dialog 501: the buttons by kind and parameters, the defaults of the period restored, and "all
// periods" that changes nothing when its question is cancelled.
TEST_F(FormulaDlgs, IndexParamDialogButtonsDefaultsAndAllPeriods) {
  QelCtlTest::Scope scope;
  CMainCalcInterface* const saved = g_pCalcInterface;
  g_pCalcInterface = &e_;
  VandelCompileError err{};
  const int plain = e_.AddFormula("#FORMULA NOPARAM\n#KIND 0\nX:CLOSE;\n#END\n", &err);
  const int expert = e_.AddFormula("#FORMULA NOPARAMX\n#KIND 2\nENTERLONG:CLOSE>OPEN;\n#END\n", &err);
  ASSERT_GE(plain, 0);
  ASSERT_GE(expert, 0);
  const int macd = e_.GetIndexNo(0, "MACD");
  // The answer of the dialog's next run.
  std::function<void(CWnd*)> answer;
  scope.AnswerDialog(CIndexParamDlg::IDD, [&](CWnd* d) { answer(d); });
  struct Case {
    int kind, number;
    bool defaults, remove, all;
  } cases[] = {{0, plain, false, false, false}, {2, expert, false, true, false},
               {0, macd, true, false, true}};
  for (const Case& c : cases) {
    bool shown[4] = {};
    answer = [&](CWnd* d) {
      const UINT ids[4] = {IDOK, kIdParamDefaults, kIdParamRemove, kIdParamAllPeriods};
      for (int k = 0; k < 4; ++k) shown[k] = d->GetDlgItem(ids[k])->IsWindowVisible();
      QelCtlTest::Press(d, IDOK);
    };
    CIndexParamDlg dlg;
    dlg.SetIndexInfo(c.kind, c.number, 4, nullptr);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(shown[0]);
    EXPECT_EQ(c.defaults, shown[1]) << c.number;
    EXPECT_EQ(c.remove, shown[2]) << c.number;
    EXPECT_EQ(c.all, shown[3]) << c.number;
  }

  tag_INDEXINFO* rec = e_.GetIndexInfo(0, macd);
  VandelSetParamValue(rec, 0, 4, 5);
  VandelSetParamValue(rec, 0, 6, 20);
  // Defaults of this period, then Cancel: the default stays, other periods untouched. "All
  // periods" with its question cancelled, then Cancel: nothing changes.
  for (UINT button : {kIdParamDefaults, kIdParamAllPeriods}) {
    if (button == kIdParamAllPeriods) scope.AnswerBox(u8"所有的周期", IDCANCEL, 1);
    answer = [&](CWnd* d) {
      QelCtlTest::Press(d, button);
      QelCtlTest::Press(d, IDCANCEL);
    };
    CIndexParamDlg dlg;
    dlg.SetIndexInfo(0, macd, 4, nullptr);
    EXPECT_EQ(IDCANCEL, dlg.DoModal()) << button;
    EXPECT_EQ(12.0f, VandelGetParamValue(rec, 0, 4)) << button;
    EXPECT_EQ(20.0f, VandelGetParamValue(rec, 0, 6)) << button;
  }
  // Confirmed: this period's value in every period, and the dialog ends with OK.
  scope.AnswerBox(u8"所有的周期", IDOK, 1);
  answer = [&](CWnd* d) {
    d->GetDlgItem(0x5800)->SetDlgItemText(1397, "9");
    QelCtlTest::Press(d, kIdParamAllPeriods);
  };
  CIndexParamDlg all;
  all.SetIndexInfo(0, macd, 4, nullptr);
  EXPECT_EQ(IDOK, all.DoModal());
  for (int p : {0, 4, 6, 24}) EXPECT_EQ(9.0f, VandelGetParamValue(rec, 0, p)) << p;
  g_pCalcInterface = saved;
}

// Dialog 490: the tree by mode (main-chart formulas only in mode 1, tradable ones by their chart),
// OK on a group keeps the dialog open, OK on a leaf takes its number and the form's values.
TEST_F(FormulaDlgs, IndexChooserTreesAndTheChoice) {
  VandelCompileError err{};
  const int mainTrade = e_.AddFormula("#FORMULA MAINTR\n#KIND 0\n#DRAW MAIN\nX:CLOSE;\n#END\n", &err);
  ASSERT_GE(mainTrade, 0);
  tag_INDEXINFO* mt = e_.GetIndexInfo(0, mainTrade);
  mt->dwDrawFlags = IDF_MAIN2 | IDF_TRADABLE;
  const int macd = e_.GetIndexNo(0, "MACD");
  auto find = [](const std::vector<IndexChoiceGroup>& t, DWORD data) -> const IndexChoiceGroup* {
    for (const IndexChoiceGroup& g : t)
      for (const auto& leaf : g.leaves)
        if (leaf.second == data) return &g;
    return nullptr;
  };
  const DWORD macdData = ChoiceData(kChoiceIndicator, macd), mtData = ChoiceData(kChoiceIndicator, mainTrade);
  const auto mainTree = BuildIndexChoiceTree(&e_, 0, 1, {});
  ASSERT_EQ(1u, mainTree.size());
  EXPECT_EQ(nullptr, find(mainTree, macdData));   // no main-chart flag
  EXPECT_NE(nullptr, find(mainTree, mtData));
  const auto tradable = BuildIndexChoiceTree(&e_, 0, 2, {});
  ASSERT_EQ(2u, tradable.size());
  ASSERT_NE(nullptr, find(tradable, mtData));
  EXPECT_EQ("主图指标", find(tradable, mtData)->name);
  const auto all = BuildIndexChoiceTree(&e_, 0, 0, {"MACD", "NOSUCH"});
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ("常用指标", all[0].name);
  ASSERT_EQ(1u, all[0].leaves.size());   // the unknown often-used name is left out
  EXPECT_EQ(macdData, all[0].leaves[0].second);
  EXPECT_EQ(nullptr, find(std::vector<IndexChoiceGroup>(all.begin() + 1, all.end()), mtData));

  QelCtlTest::Scope scope;
  CMainCalcInterface* const saved = g_pCalcInterface;
  g_pCalcInterface = &e_;
  const UserSettingsRec savedSettings = UserSettings;
  UserSettings.nOftenUseZb = 1;
  std::snprintf(UserSettings.OftenUseZb[0], sizeof UserSettings.OftenUseZb[0], "MACD");
  bool stayed = false;
  scope.AnswerDialog(CSelectIndexDlg::IDD, [&](CWnd* d) {
    auto* dlg = static_cast<CSelectIndexDlg*>(d);
    CTreeCtrl* tree = dlg->Tree();
    HTREEITEM often = tree->GetRootItem();
    tree->SelectItem(often);
    QelCtlTest::Press(d, IDOK);               // a group: nothing
    stayed = d->IsWindowVisible() != FALSE;
    tree->SelectItem(tree->GetChildItem(often));   // MACD
    d->GetDlgItem(0x5800)->SetDlgItemText(1397, "8");
    QelCtlTest::Press(d, IDOK);
  });
  CSelectIndexDlg dlg;
  dlg.SetInitInfo(0, 4, 0);
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(macd, dlg.ChosenNumber());
  EXPECT_FALSE(dlg.IsSpecial());
  EXPECT_EQ(8.0f, VandelGetParamValue(e_.GetIndexInfo(0, macd), 0, 4));
  UserSettings = savedSettings;
  g_pCalcInterface = saved;
}

// The usage dialog of the special drawing indicators: the entry of the exact name (or of the
// table position) gives the text; an unknown name or position leaves it empty.
TEST_F(FormulaDlgs, UsageOfTheSpecialDrawingIndicators) {
  static const SpecialIndexName table[] = {{"EQUVOL", "等量图"}, {"OX", "圈叉图"}};
  SetSpecialIndexNames(table, 2);
  CIndexHelpDlg dlg;
  dlg.SetIndex(6, "OX");
  EXPECT_EQ("[OX]指标用法", dlg.Caption());
  EXPECT_EQ("圈叉图", dlg.Text());
  dlg.SetIndex(6, "ox");   // the name must match exactly
  EXPECT_TRUE(dlg.Caption().empty() && dlg.Text().empty());
  dlg.SetIndexByNumber(0, 0, TRUE);
  EXPECT_EQ("[EQUVOL]指标用法", dlg.Caption());
  EXPECT_EQ("等量图", dlg.Text());
  for (int outside : {-1, 2}) {
    dlg.SetIndexByNumber(0, outside, TRUE);
    EXPECT_TRUE(dlg.Caption().empty() && dlg.Text().empty()) << outside;
  }
  SetSpecialIndexNames(nullptr, 0);
  dlg.SetIndex(6, "OX");
  EXPECT_TRUE(dlg.Text().empty());
}

// Imports the manager refuses with a message, writing nothing anywhere.
TEST_F(FormulaDlgs, ManagerRefusesBadImports) {
  QelCtlTest::Scope scope;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(root_ + "/" + name, std::ios::binary) << text;
    return root_ + "/" + name;
  };
  std::vector<std::string> files = {
      write("big.tni", std::string(2 << 20, ' ')),
      write("bin.tni", std::string("\x7f" "ELF\x01\x02\x00\x00", 8)),
      write("plain.tni", "#FORMULA X\n#KIND 0\nX:C;\n#END\n"),
  };
  scope.AnswerDialog(CFormulaManagerDlg::IDD, [&](CWnd* m) {
    QelCtlTest::Press(m, 2457);
    QelCtlTest::Press(m, IDCANCEL);
  });
  for (const std::string& f : files) {
    scope.AnswerFiles({f});
    EXPECT_FALSE(e_.PopupDlg(HWND{})) << f;
    const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
    ASSERT_TRUE(box) << f;
    EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"導入公式失敗")))
        << f << " " << box->text;
  }
  EXPECT_FALSE(fs::exists(root_ + "/user/vandel/user.json"));
}

TEST_F(FormulaDlgs, ManagerFindsByNameOrDescription) {
  QelCtlTest::Scope scope;
  std::vector<std::pair<int, int>> found;
  scope.AnswerDialog(CFormulaManagerDlg::IDD, [&](CWnd* m) {
    auto* mgr = static_cast<CFormulaManagerDlg*>(m);
    // From the selection on: after KDJ the next description holding the text is a condition's.
    for (const char* want : {"kdj", "平滑异同", "NOSUCHNAME"}) {
      Set(m, 2452, want);
      QelCtlTest::Press(m, 2453);
      BYTE kind = 9;
      int number = -1;
      if (mgr->Selected(kind, number)) found.emplace_back(kind, number);
      else found.emplace_back(-1, -1);
    }
    QelCtlTest::Press(m, IDCANCEL);
  });
  EXPECT_FALSE(e_.PopupDlg(HWND{}));
  ASSERT_EQ(3u, found.size());
  EXPECT_EQ(std::make_pair(0, e_.GetIndexNo(0, "KDJ")), found[0]);
  EXPECT_EQ(std::make_pair(1, e_.GetIndexNo(1, "MACD买入")), found[1]);
  EXPECT_EQ(found[1], found[2]);  // nothing found: the selection stays
  const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
  ASSERT_TRUE(box);
  EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"沒有找到")));
}

// A limited formula set: the manager's edit buttons are off, the editor is refused with its
// message, the parameters of a period stay editable.
TEST_F(FormulaDlgs, LimitedSetKeepsItsFormulas) {
  CMainCalcInterface limited;
  limited.SetSysLimited(0, 1, 0, 0, nullptr, nullptr);
  ASSERT_TRUE(limited.Init(root_.c_str(), "", "", ""));
  limited.SetDlgHost(&FormulaDlgHost);
  QelCtlTest::Scope scope;
  std::vector<bool> enabled;
  scope.AnswerDialog(CFormulaManagerDlg::IDD, [&](CWnd* m) {
    for (UINT id : {2454u, 2455u, 2456u, 2457u, 2458u}) enabled.push_back(m->GetDlgItem(id)->IsWindowEnabled());
    QelCtlTest::Press(m, IDCANCEL);
  });
  EXPECT_FALSE(limited.PopupDlg(HWND{}));
  EXPECT_EQ(std::vector<bool>(5, false), enabled);
  const int n = limited.GetIndexNo(0, "MACD");
  EXPECT_FALSE(limited.PopupDlg(HWND{}, 0, n));
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));  // the manager only: no editor shown
  const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
  ASSERT_TRUE(box);
  EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"不能修改公式")));
  scope.AnswerDialog(CFormulaParamDlg::IDD, [&](CWnd* d) {
    static_cast<CListCtrl*>(d->GetDlgItem(2481))->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    d->SetDlgItemText(2482, "7");  // MID
    QelCtlTest::Press(d, 2483);
    QelCtlTest::Press(d, IDOK);
  });
  EXPECT_TRUE(limited.PopupDlg(0, n, 4, HWND{}));
  EXPECT_EQ(7.0f, VandelGetParamValue(limited.GetIndexInfo(0, n), 2, 4));
}

TEST(FormulaText, BlockFieldsRoundTrip) {
  const std::string block =
      "#FORMULA MACD\n#KIND 0\n#DESC 平滑异同平均线\n#GROUP 2\n#DRAW 0x1\n"
      "#PARAM SHORT 2 200 12 1\n#PARAM LONG 2 200 26 1\n#REFLINE 0\n#PRECISION 0 0\n"
      "#NOTE 第一行\n#NOTE 第二行\nDIF:EMA(C,SHORT)-EMA(C,LONG);\n\nDEA:EMA(DIF,9);\n#END\n";
  FormulaFields f;
  ASSERT_TRUE(SplitFormulaBlock(block, f));
  EXPECT_EQ("MACD", f.name);
  EXPECT_EQ("平滑异同平均线", f.desc);
  ASSERT_EQ(2u, f.params.size());
  EXPECT_EQ("LONG", f.params[1].name);
  EXPECT_EQ(26, f.params[1].def);
  EXPECT_EQ("第一行\n第二行", f.note);
  EXPECT_EQ("DIF:EMA(C,SHORT)-EMA(C,LONG);\n\nDEA:EMA(DIF,9);", f.body);
  EXPECT_EQ((std::vector<std::string>{"#GROUP 2", "#DRAW 0x1", "#REFLINE 0", "#PRECISION 0 0"}),
            f.otherHeaders);
  FormulaFields again;
  ASSERT_TRUE(SplitFormulaBlock(JoinFormulaBlock(f), again));
  EXPECT_EQ(f.body, again.body);
  EXPECT_EQ(f.note, again.note);
  EXPECT_EQ(f.otherHeaders, again.otherHeaders);
  for (const char* bad : {"", "X:C;\n#END\n", "#FORMULA A\n#KIND 0\nX:C;\n", "#FORMULA A\n#PARAM N 1\n#END\n"})
    EXPECT_FALSE(SplitFormulaBlock(bad, f)) << bad;
}

TEST(FormulaText, ColourWordsSkipCommentsAndTexts) {
  // Characters, not bytes: "均" is one; comments and quoted texts hold no names.
  std::string text = "均:MA(C,5),COLORRED;{EMA}//HHV\nDRAWTEXT(C>O,L,'MA') AND x;";
  std::vector<FormulaWordSpan> w = FindFormulaWords(text);
  struct Want { int start, length, cls; } want[] = {
      {2, 2, VANDEL_NAME_FUNCTION}, {5, 1, VANDEL_NAME_DATA}, {10, 8, VANDEL_NAME_ATTRIBUTE},
      {30, 8, VANDEL_NAME_FUNCTION}, {39, 1, VANDEL_NAME_DATA}, {41, 1, VANDEL_NAME_DATA},
      {43, 1, VANDEL_NAME_DATA}, {51, 3, VANDEL_NAME_OPERATOR}};
  ASSERT_EQ(std::size(want), w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    EXPECT_EQ(want[i].start, w[i].start) << i;
    EXPECT_EQ(want[i].length, w[i].length) << i;
    EXPECT_EQ(want[i].cls, w[i].nameClass) << i;
  }
}

// The manager's search: ASCII case ignored, GB characters whole ("丄" is 81 41, "乤" 81 61).
TEST(FormulaText, SearchKeepsToCharacters) {
  struct Case {
    const char* text;
    const char* part;
    bool found;
  } cases[] = {{"MACD", "macd", true}, {"平滑异同平均线", "同平", true}, {"丄", "乤", false},
               {"丄", "A", false},     {"x丄A", "A", true},            {"MA", "MACD", false},
               {"MACD", "", true}};
  for (const Case& c : cases) EXPECT_EQ(c.found, FormulaTextContains(c.text, c.part)) << c.text << "/" << c.part;
}

}  // namespace
