// Editing a custom layout in place: inserting cells, unit kinds and stacks with their limits,
// removing units and areas, groups and size locks, the end of the editing that saves, and the
// commands on the layout as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/usersettings.h"
#include "platform/ctl/ctltest.h"
#include "platform/docview/winapp.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/units/layoutfixture.h"
#include "toolkit/inputdlg.h"
#include "units/comview2.h"
#include "units/layoutfile.h"
#include "units/padeditdlgs.h"
#include "units/padlist.h"
#include "units/unittypes.h"

namespace {

// Insert-unit commands of the editing menu.
constexpr UINT kCmdShIndexZst = 33405;   // "上證指數分時走勢圖": intraday, sub-style 53
constexpr UINT kCmdKline = 33415;        // the K-line chart
constexpr UINT kCmdBigData = 33802;      // the big-data component (a hosted unit)

class LayoutEditTest : public LayoutFixture {
 protected:
  void SetUp() override {
    LayoutFixture::SetUp();
    g_bUnitStackMode = 0;
    UserSettings.UserDef_CudPad[0] = UserSettings.GPVip_CudPad[0] = 0;
    // The dialogs come from the resource library.
    static HINSTANCE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(nullptr, lib);
    m_previousRes = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
  }
  void TearDown() override {
    AfxSetResourceHandle(m_previousRes);
    g_bUnitStackMode = 0;
    UserSettings.UserDef_CudPad[0] = UserSettings.GPVip_CudPad[0] = 0;
    LayoutFixture::TearDown();
  }
  // A view holding a user layout of one empty cell (stem "one"), or the temporary layout.
  void OpenOne(CComView2& v, const char* stem = "one") {
    WriteText(LayoutFilePath(0, 0, stem, TRUE), std::string("[DEAFULTGP]\r\nName=") + stem + "\r\nUnitNum=1\r\n");
    v.m_nPadKind = 0;
    v.m_rcLayout.SetRect(0, 0, 1000, 600);
    v.Tree().SetLayoutRect(v.m_rcLayout);
    ASSERT_TRUE(v.LoadLayout(stem));
    std::snprintf(v.m_szName, sizeof v.m_szName, "%s", stem);
    v.m_nActiveUnit = 0;
    v.Relayout(3);
  }
  HINSTANCE m_previousRes = nullptr;
  int Boxes(const char* gb) const {
    return static_cast<int>(std::count(m_boxes.begin(), m_boxes.end(), Trad(gb)));
  }
};

TEST_F(LayoutEditTest, InsertingPutsTheNewEmptyCellOnItsSideAndMakesItActive) {
  struct Case {
    UINT id;
    int dir;
    bool newFirst;   // the new cell is the left or upper one
  } cases[] = {{kCmdInsertLeft, 1, true}, {kCmdInsertRight, 1, false},
               {kCmdInsertUp, -1, true}, {kCmdInsertDown, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CComView2 v;
    OpenOne(v);
    v.OnEditCommand(c.id);
    ASSERT_EQ(2, v.GetUnitCount());
    EXPECT_EQ(1, v.m_nActiveUnit);
    EXPECT_EQ(c.dir, v.Tree().Area(0)->splitDir);
    const int newSlot = v.FindAreaOfUnit(1), oldSlot = v.FindAreaOfUnit(0);
    EXPECT_EQ(c.newFirst ? 1 : 2, newSlot);
    EXPECT_EQ(c.newFirst ? 2 : 1, oldSlot);
    EXPECT_EQ(-1, v.m_nUnitType[1]);
    EXPECT_EQ(kGroupFirstLinked, v.m_nGroup[1]);
    // The cells share the layout: the new one lies left of (above) the old one when first.
    const CRect& n = v.m_rcUnit[1];
    const CRect& o = v.m_rcUnit[0];
    if (c.dir == 1) EXPECT_EQ(c.newFirst, n.left < o.left);
    else EXPECT_EQ(c.newFirst, n.top < o.top);
  }
}

TEST_F(LayoutEditTest, UnitKindsStacksAndTheirLimits) {
  CComView2 v;
  OpenOne(v);
  // The Shanghai composite's intraday chart is fixed to its security: group 5, locked.
  v.OnEditCommand(kCmdShIndexZst);
  EXPECT_EQ(1, v.GetUnitCount());
  EXPECT_EQ(0, v.m_nUnitType[0]);
  EXPECT_EQ(53, v.m_nUnitStyle[0]);
  EXPECT_EQ(5, v.m_nGroup[0]);
  EXPECT_EQ(5, v.Tree().Area(0)->units[0].group);
  EXPECT_EQ(1, v.Tree().Area(0)->units[0].locked);
  EXPECT_STRNE("", v.Tree().Area(0)->units[0].title);

  // Stack mode: a real unit gets a tab beside it, up to ten in a cell.
  g_bUnitStackMode = 1;
  for (int k = 1; k < kAreaMaxUnits; ++k) v.OnEditCommand(kCmdKline);
  LayoutArea* a = v.Tree().Area(0);
  EXPECT_EQ(kAreaMaxUnits, a->unitCount);
  EXPECT_EQ(kAreaMaxUnits - 1, a->current);
  EXPECT_EQ(kAreaMaxUnits - 1, v.m_nActiveUnit);
  EXPECT_EQ(1, v.m_nUnitType[v.m_nActiveUnit]);
  EXPECT_EQ(kGroupFirstLinked, v.m_nGroup[v.m_nActiveUnit]);
  EXPECT_EQ(0, Boxes(kTooManyStackedText));
  v.OnEditCommand(kCmdKline);
  EXPECT_EQ(1, Boxes(kTooManyStackedText));
  EXPECT_EQ(kAreaMaxUnits, a->unitCount);
  EXPECT_EQ(kAreaMaxUnits, v.GetUnitCount());

  // Without the stack mode the shown unit is replaced in place.
  g_bUnitStackMode = 0;
  const int shown = v.m_nActiveUnit;
  v.OnEditCommand(kCmdShIndexZst);
  EXPECT_EQ(kAreaMaxUnits, v.GetUnitCount());
  EXPECT_EQ(shown, v.m_nActiveUnit);
  EXPECT_EQ(53, v.m_nUnitStyle[shown]);
}

TEST_F(LayoutEditTest, AStackedKindReplacesAnEmptyPlaceholder) {
  CComView2 v;
  OpenOne(v);
  g_bUnitStackMode = 1;
  v.OnEditCommand(kCmdKline);
  EXPECT_EQ(1, v.GetUnitCount());
  EXPECT_EQ(1, v.Tree().Area(0)->unitCount);
  EXPECT_EQ(1, v.m_nUnitType[0]);
}

TEST_F(LayoutEditTest, TheEightyFirstUnitIsRefusedCountingRemovedOnes) {
  CComView2 v;
  OpenOne(v);
  // Stack and delete in turn: the live count stays at one or two, the indices run out.
  g_bUnitStackMode = 1;
  v.OnEditCommand(kCmdKline);   // takes the placeholder's place
  while (v.GetUnitCount() < kLayoutMaxUnits) {
    const int before = v.GetUnitCount();
    v.OnEditCommand(kCmdKline);
    ASSERT_EQ(before + 1, v.GetUnitCount());
    v.OnEditCommand(kCmdDeleteUnit);
    ASSERT_EQ(1, v.LiveUnitCount());
  }
  EXPECT_EQ(0, Boxes(kTooManyUnitsText));
  v.OnEditCommand(kCmdInsertRight);
  v.OnEditCommand(kCmdKline);
  EXPECT_EQ(2, Boxes(kTooManyUnitsText));
  EXPECT_EQ(kLayoutMaxUnits, v.GetUnitCount());
  EXPECT_EQ(1, v.LiveUnitCount());
  // The last live unit is never removed.
  v.OnEditCommand(kCmdDeleteUnit);
  EXPECT_EQ(1, v.LiveUnitCount());
}

TEST_F(LayoutEditTest, DeletingAnAreaRemovesItsStackedUnits) {
  CComView2 v;
  OpenOne(v);
  v.OnEditCommand(kCmdInsertRight);   // unit 1 right
  v.OnEditCommand(kCmdInsertDown);    // unit 2 below unit 1
  v.m_nActiveUnit = 0;
  g_bUnitStackMode = 1;
  v.OnEditCommand(kCmdKline);         // the placeholder becomes a chart
  v.OnEditCommand(kCmdKline);
  v.OnEditCommand(kCmdKline);         // three units stacked in the left cell
  ASSERT_EQ(3, v.Tree().Area(v.FindAreaOfUnit(0))->unitCount);
  ASSERT_EQ(5, v.LiveUnitCount());
  v.OnEditCommand(kCmdDeleteArea);
  EXPECT_EQ(2, v.LiveUnitCount());
  EXPECT_TRUE(v.m_bRemoved[0] && v.m_bRemoved[3] && v.m_bRemoved[4]);
  // The two cells left share the whole layout.
  EXPECT_EQ(1000, v.m_rcUnit[1].Width());
  EXPECT_EQ(v.m_rcUnit[1].right, v.m_rcUnit[2].right);
  EXPECT_FALSE(v.m_bRemoved[v.m_nActiveUnit]);
}

TEST_F(LayoutEditTest, GroupsAndSizeLocks) {
  CComView2 v;
  OpenOne(v);
  v.OnEditCommand(kCmdInsertRight);
  v.OnEditCommand(kCmdGroupFirst + 1);   // an empty cell keeps group 1
  EXPECT_EQ(kGroupFirstLinked, v.m_nGroup[1]);
  v.OnEditCommand(kCmdBigData);
  v.OnEditCommand(kCmdGroupFirst + 1);   // "分組2"
  EXPECT_EQ(9, v.m_nGroup[1]);
  EXPECT_EQ(9, v.Tree().Area(v.FindAreaOfUnit(1))->units[0].group);
  const int slot = v.FindAreaOfUnit(1);
  const int width = v.Tree().Area(slot)->rect.Width();
  v.OnEditCommand(kCmdLockWidth);
  EXPECT_EQ(width, v.Tree().Area(slot)->fixedWidth);
  EXPECT_EQ(width, v.Tree().Area(0)->fixedWidth);
  v.OnEditCommand(kCmdLockWidth);
  EXPECT_EQ(0, v.Tree().Area(slot)->fixedWidth);
  v.OnEditCommand(kCmdLockHeight);
  v.OnEditCommand(kCmdAutoSize);         // clears every lock
  EXPECT_EQ(1, v.m_nAutoSize);
  EXPECT_EQ(0, v.Tree().Area(slot)->fixedHeight);
  v.OnEditCommand(kCmdLockHeight);       // no locks while the sizes follow the view
  EXPECT_EQ(0, v.Tree().Area(slot)->fixedHeight);
}

TEST_F(LayoutEditTest, FinishingTheEditingSavesAndTheLayoutReopensTheSame) {
  CComView2 v;
  OpenOne(v);
  v.OnEditCommand(kCmdStartEditing);
  EXPECT_EQ(1, v.m_bEditMode);
  v.OnEditCommand(kCmdInsertLeft);
  v.OnEditCommand(kCmdShIndexZst);
  g_bUnitStackMode = 1;
  v.m_nActiveUnit = 0;
  v.OnEditCommand(kCmdKline);
  v.OnEditCommand(kCmdKline);
  v.OnEditCommand(kCmdStartEditing);     // "保存并退出设置"
  EXPECT_EQ(0, v.m_bEditMode);

  CComView2 w;
  w.m_nPadKind = 0;
  w.m_rcLayout.SetRect(0, 0, 1000, 600);
  w.Tree().SetLayoutRect(w.m_rcLayout);
  ASSERT_TRUE(w.LoadLayout("one"));
  w.Relayout(3);
  EXPECT_EQ(v.LiveUnitCount(), w.GetUnitCount());
  const LayoutArea* left = w.Tree().Area(1);
  ASSERT_NE(nullptr, left);
  EXPECT_EQ(1, left->units[0].group == 5 ? left->units[0].locked : -1);
  const LayoutArea* right = w.Tree().Area(2);
  ASSERT_NE(nullptr, right);
  EXPECT_EQ(2, right->unitCount);   // the placeholder became a chart with a second tab
  EXPECT_EQ(1, right->units[1].type);
  EXPECT_TRUE(v.Tree().Area(1)->rect == left->rect);
}

TEST_F(LayoutEditTest, DeletingLayouts) {
  // The initial and the global linked layouts and system layouts are refused.
  struct Case {
    const char* initial;
    const char* linked;
    int kind;
    const char* refusal;
  } cases[] = {{"one", "", 0, "您设置的初始版面不能删除!"},
               {"", "one", 0, "您设置的全局关联版面不能删除!"},
               {"", "", 1, "系统版面不能删除!"}};
  for (const Case& c : cases) {
    CComView2 v;
    OpenOne(v);
    std::snprintf(UserSettings.UserDef_CudPad, sizeof UserSettings.UserDef_CudPad, "%s", c.initial);
    std::snprintf(UserSettings.GPVip_CudPad, sizeof UserSettings.GPVip_CudPad, "%s", c.linked);
    v.m_nPadKind = c.kind;
    v.OnEditCommand(kCmdDeletePad);
    EXPECT_EQ(1, Boxes(c.refusal)) << c.refusal;
    EXPECT_TRUE(QelFileExists(PadFile("one").c_str()));
    m_boxes.clear();
  }
  UserSettings.UserDef_CudPad[0] = UserSettings.GPVip_CudPad[0] = 0;
  // A user layout, and the temporary one, go after the question.
  for (const char* stem : {"one", "tmp"}) {
    CComView2 v;
    OpenOne(v, stem);
    if (std::strcmp(stem, "tmp") == 0) v.m_nCurPadIndex = kTempPadIndex;
    v.OnEditCommand(kCmdDeletePad);
    EXPECT_EQ(1u, m_boxes.size());
    EXPECT_FALSE(QelFileExists(LayoutFilePath(0, 0, stem, TRUE).c_str()));
    EXPECT_EQ("", v.m_strLoadName);
    m_boxes.clear();
  }
}

TEST_F(LayoutEditTest, ATypedUnitIdentifierMustBeAPlainName) {
  CComView2 v;
  OpenOne(v);
  v.m_nUnitType[0] = 70;
  v.m_nUnitStyle[0] = 706;
  v.m_nCurPadIndex = 0;
  struct Case {
    const char8_t* typed;
    const char* kept;
  } cases[] = {{u8"feature_1", "feature_1"}, {u8"..\\..\\x", "feature_1"}, {u8"a/b", "feature_1"}};
  for (const Case& c : cases) {
    QelCtlTest::Scope scope;
    scope.AnswerDialogCaption(u8"請輸入交易功能FeatureID", [&](CWnd* dlg) {
      dlg->SetDlgItemText(1002, reinterpret_cast<const char*>(c.typed));
      QelCtlTest::Press(dlg, IDOK);
    });
    v.OnEditCommand(kCmdSetUnitId);
    EXPECT_STREQ(c.kept, v.m_szFeatureId[0]);
  }
  QelFlushProfileCache();
  EXPECT_EQ("feature_1", GetProfileText(PadFile("one").c_str(), "STEP0", "JelkFeatureID", "", 127));
}

TEST_F(LayoutEditTest, TheTemporaryLayoutIsNamedWhenItsEditingEnds) {
  g_bMainFrameCreated = 1;
  WriteText(PadFile("taken"), "[DEAFULTGP]\r\nName=Taken\r\nUnitNum=1\r\n");
  LoadPadList();
  CComView2 v;
  OpenOne(v, "tmp");
  v.m_nCurPadIndex = kTempPadIndex;
  v.m_bTempPad = 1;
  v.OnEditCommand(kCmdStartEditing);
  v.OnEditCommand(kCmdInsertRight);
  // A taken stem is refused in the dialog; a free one names and writes the layout.
  int tries = 0;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kSavePadDlgId, [&](CWnd* dlg) {
    ++tries;
    dlg->SetDlgItemText(CSavePadDlg::kNameId, "Mine");
    dlg->SetDlgItemText(CSavePadDlg::kStemId, "taken");
    QelCtlTest::Press(dlg, IDOK);
    dlg->SetDlgItemText(CSavePadDlg::kStemId, "mine");
    QelCtlTest::Press(dlg, IDOK);
  });
  v.OnEditCommand(kCmdStartEditing);
  EXPECT_EQ(1, tries);
  EXPECT_EQ(0, v.m_bEditMode);
  EXPECT_EQ("mine", v.m_strLoadName);
  EXPECT_STREQ("Mine", v.m_szName);
  QelFlushProfileCache();
  EXPECT_EQ("2", GetProfileText(PadFile("mine").c_str(), "DEAFULTGP", "UnitNum", "", 9));
  const int i = LayoutFindByName("Mine", 0);
  ASSERT_GE(i, 0);
  EXPECT_EQ(i, v.m_nCurPadIndex);
  EXPECT_GE(PadList[static_cast<size_t>(i)].cmdNum, 1);
}

TEST_F(LayoutEditTest, CancellingTheNameOfTheTemporaryLayoutSavesNothing) {
  g_bMainFrameCreated = 1;
  CComView2 v;
  OpenOne(v, "tmp");
  v.m_nCurPadIndex = kTempPadIndex;
  v.OnEditCommand(kCmdStartEditing);
  QelCtlTest::Scope scope;   // the dialog is cancelled
  v.OnEditCommand(kCmdStartEditing);
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  EXPECT_EQ(1, v.m_bNoSave);
  EXPECT_EQ(0, v.m_bEditMode);
  EXPECT_FALSE(QelFileExists(PadFile("tmp").c_str()));
}

}  // namespace

// The loader asks for what a layout leaves empty: the trading feature's id (kept and written to
// the file), the big-data configuration (kept in the slot, not written), a script name and an
// information topic (handed to the unit). A cancelled question or a typed path leaves the value
// empty and the unit is made all the same.
TEST_F(LayoutEditTest, TheLoaderAsksForTheValuesItsLayoutLeavesEmpty) {
  struct Case {
    const char8_t* typed;   // nullptr: cancelled
    const char* kept;
  } cases[] = {{u8"feat_9", "feat_9"}, {nullptr, ""}, {u8"..\\x", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    WriteText(PadFile("ask"),
              "[DEAFULTGP]\r\nName=ask\r\nUnitNum=4\r\n"
              "[STEP0]\r\nUnitType=JELK_UNIT\r\nUnitStyle=JELK_FEATURE\r\n"
              "[STEP1]\r\nUnitType=BIGDATA_UNIT\r\nSplitWhich=0\r\nHowToSplit=1\r\nSplitRatio=50\r\n"
              "[STEP2]\r\nUnitType=PY_UNIT\r\nSplitWhich=1\r\nHowToSplit=1\r\nSplitRatio=50\r\n"
              "[STEP3]\r\nUnitType=INFO_UNIT\r\nSplitWhich=2\r\nHowToSplit=1\r\nSplitRatio=50\r\n");
    QelFlushProfileCache();
    std::vector<std::string> asked;
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kInputDlgId, [&](CWnd* dlg) {
      char caption[128] = {};
      dlg->GetWindowText(caption, sizeof caption);
      asked.emplace_back(caption);
      if (!c.typed) return QelCtlTest::Press(dlg, IDCANCEL);
      dlg->SetDlgItemText(1002, reinterpret_cast<const char*>(c.typed));
      QelCtlTest::Press(dlg, IDOK);
    });
    CComView2 v;
    v.m_nPadKind = 0;
    v.m_rcLayout.SetRect(0, 0, 1000, 600);
    v.Tree().SetLayoutRect(v.m_rcLayout);
    ASSERT_TRUE(v.LoadLayout("ask"));
    ASSERT_EQ(4, v.GetUnitCount());
    EXPECT_EQ((std::vector<std::string>{Trad("请输入交易功能FeatureID"), Trad("[STEP1]请输入bigdata配置文件名"),
                                        Trad("[STEP2]请输入qel脚本文件名"), Trad("[STEP3]请输入Topic数字")}),
              asked);
    EXPECT_STREQ(c.kept, v.m_szFeatureId[0]);
    EXPECT_STREQ(c.kept, v.m_szCfgName[1]);
    QelFlushProfileCache();
    EXPECT_EQ(c.kept, GetProfileText(PadFile("ask").c_str(), "STEP0", "JelkFeatureID", "", 127));
    EXPECT_EQ("", GetProfileText(PadFile("ask").c_str(), "STEP1", "CfgName", "", 127));
  }
}
