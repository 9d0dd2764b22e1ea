// The layout dialogs: the save-layout dialog's shortcut and duplicate checks, the stem from the
// name's pinyin initials, the values of the layout edited, the red notice; the stacked-unit tab
// dialog's fields through its controls.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <string>

#include "app/util/tradstr.h"
#include "platform/ctl/ctltest.h"
#include "platform/docview/winapp.h"
#include "platform/sys/module.h"
#include "platform/wnd/wndtest.h"
#include "units/padeditdlgs.h"
#include "units/padlist.h"

namespace {

PadInfo Pad(const char* stem, const char* name, int cmdNum, BYTE group = 0) {
  PadInfo p{};
  std::snprintf(p.stem, sizeof p.stem, "%s", stem);
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.cmdNum = cmdNum;
  std::snprintf(p.shortcutText, sizeof p.shortcutText, ".%03d", cmdNum);
  p.group = group;
  return p;
}

std::string Gb(CWnd* dlg, int id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return text.IsEmpty() ? std::string() : std::string(ToSimpStr(text));
}

class PadDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    static HINSTANCE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(nullptr, lib);
    m_previousRes = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    // One system layout, then the user layouts "Alpha" (.003) and "Beta" (.007).
    PadList = {Pad("sys", "Sys", 0), Pad("alpha", "Alpha", 3), Pad("beta", "Beta", 7)};
    PadList[0].kind = 1;
    PadSysCount = 1;
    PadCloudCount = 0;
  }
  void TearDown() override {
    PadList.clear();
    PadSysCount = PadCloudCount = 0;
    AfxSetResourceHandle(m_previousRes);
  }
  HINSTANCE m_previousRes = nullptr;
};

// The checks of OK in their order, on a new layout and on the layout "Beta" edited (its own
// name, stem and number skipped).
TEST_F(PadDialogs, SaveLayoutChecks) {
  struct Case {
    const char *name, *stem, *shortcut;
    int editIndex;
    const char* notice;   // null: accepted
    int cmdNum;
  } cases[] = {
      {"Mine", "mine", ".100", -1, "快捷命令数字范围不对!格式为.0??", -1},
      {"Mine", "mine", ".000", -1, "快捷命令数字范围不对!格式为.0??", -1},
      {"Mine", "mine", ".0a1", -1, "快捷命令数字范围不对!格式为.0??", -1},
      {"Mine", "mine", ".12", -1, "快捷命令长度不匹配!格式为.0??", -1},
      {"Mine", "mine", "0012", -1, "快捷命令格式错误!格式为.0??", -1},
      {"Mine", "mine", "", -1, "快捷命令为空，请重新输入！", -1},
      {"Mine", "mine", ".007", -1, "已有版面用此快捷命令!", -1},
      {"Alpha", "mine", ".010", -1, "名字或存盘简称有重复,请重新输入!", -1},
      {"Mine", "alpha", ".010", -1, "名字或存盘简称有重复,请重新输入!", -1},
      {"Mine", "alpha", ".010", 1, nullptr, 10},   // editing "Alpha" itself
      {"Beta", "beta", ".007", 2, nullptr, 7},
      {"Beta", "beta", ".003", 2, "已有版面用此快捷命令!", -1},
      {"", "mine", ".010", -1, "名字为空或存在特殊字符,请重新输入!", -1},
      {"Mine", "a/b", ".010", -1, "名字为空或存在特殊字符,请重新输入!", -1},
      {"Mine", "..", ".010", -1, "名字为空或存在特殊字符,请重新输入!", -1},
      {"Sys", "sys", ".010", -1, nullptr, 10},      // system layouts are not compared
      {"Mine", "mine", ".099", -1, nullptr, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.stem + "/" + c.shortcut);
    CSavePadDlg dlg;
    dlg.m_strName = c.name;
    dlg.m_strStem = c.stem;
    dlg.m_strShortcut = c.shortcut;
    dlg.m_nEditIndex = c.editIndex;
    const char* notice = dlg.CheckValues();
    if (c.notice) {
      ASSERT_NE(nullptr, notice);
      EXPECT_STREQ(c.notice, notice);
    } else {
      EXPECT_EQ(nullptr, notice) << notice;
    }
    EXPECT_EQ(c.cmdNum, dlg.m_nCmdNum);
    // A refused shortcut is emptied.
    if (c.notice && std::strstr(c.notice, "快捷命令") && c.shortcut[0]) EXPECT_TRUE(dlg.m_strShortcut.IsEmpty());
  }
}

// The dialog as the user sees it: a new layout is offered the first free number; typing a
// Chinese name fills the stem with at most 19 initials and keeps the name within its field; a
// refused shortcut shows its red notice and keeps the dialog open until it is mended.
TEST_F(PadDialogs, SaveLayoutDialogFillsAndRefuses) {
  std::string chinese;
  for (int i = 0; i < 49; ++i) chinese += "版";
  QelCtlTest::Scope scope;
  std::string offered, stem, notice, before;
  int presses = 0;
  QImage picture;
  scope.AnswerDialog(kSavePadDlgId, [&](CWnd* d) {
    offered = Gb(d, CSavePadDlg::kShortcutId);
    before = Gb(d, CSavePadDlg::kNoticeId);
    d->SetDlgItemText(CSavePadDlg::kNameId, ToTradStr(chinese.c_str()));
    stem = Gb(d, CSavePadDlg::kStemId);
    d->SetDlgItemText(CSavePadDlg::kShortcutId, ".12");
    QelCtlTest::Press(d, IDOK);
    ++presses;
    notice = Gb(d, CSavePadDlg::kNoticeId);
    picture = QelTest::RenderWindow(d->GetSafeHwnd());
    d->SetDlgItemText(CSavePadDlg::kShortcutId, ".012");
    QelCtlTest::Press(d, IDOK);
  });
  CSavePadDlg dlg;
  dlg.m_nUnitCount = 4;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(1, presses);
  EXPECT_EQ(".001", offered);   // 1 and 2 are free; numbers start at 1
  EXPECT_EQ("注意: 版面的名字请用英文或数字.", before);
  EXPECT_EQ(std::string(19, 'B'), stem);
  EXPECT_EQ("快捷命令长度不匹配!格式为.0??", notice);
  EXPECT_LE(std::strlen(dlg.m_strName), 49u);
  EXPECT_EQ(std::string(dlg.m_strName), chinese.substr(0, std::strlen(dlg.m_strName)));
  EXPECT_EQ(std::string(19, 'B'), std::string(dlg.m_strStem));
  EXPECT_EQ(12, dlg.m_nCmdNum);
  ASSERT_FALSE(picture.isNull());
  picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../savepad-notice.png"));
  // The notice is red: some pixel of the lower part is pure red.
  bool red = false;
  for (int y = picture.height() / 2; y < picture.height() && !red; ++y)
    for (int x = 0; x < picture.width() && !red; ++x) red = (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_TRUE(red);
}

// Opening on a user layout of the same name and stem edits it: its number, switches and combos;
// a group of 3 preselects the first group. Cancel keeps the caller's values.
TEST_F(PadDialogs, SaveLayoutEditsTheLayoutOfItsNameAndStem) {
  PadList[2].group = 3;
  PadList[2].unsizeMode = 1;
  PadList[2].relType = 4;
  PadList[2].autoFitMode = 2;
  auto scope = std::make_unique<QelCtlTest::Scope>();
  std::string shortcut;
  int group = -1, rel = -1, fit = -1;
  UINT unsize = 0;
  scope->AnswerDialog(kSavePadDlgId, [&](CWnd* d) {
    shortcut = Gb(d, CSavePadDlg::kShortcutId);
    group = static_cast<CComboBox*>(d->GetDlgItem(CSavePadDlg::kGroupId))->GetCurSel();
    rel = static_cast<CComboBox*>(d->GetDlgItem(CSavePadDlg::kRelTypeId))->GetCurSel();
    fit = static_cast<CComboBox*>(d->GetDlgItem(CSavePadDlg::kAutoFitId))->GetCurSel();
    unsize = d->IsDlgButtonChecked(CSavePadDlg::kUnsizeId);
    QelCtlTest::Press(d, IDOK);
  });
  CSavePadDlg dlg;
  dlg.m_strName = "Beta";
  dlg.m_strStem = "beta";
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(".007", shortcut);
  EXPECT_EQ(0, group);
  EXPECT_EQ(4, rel);
  EXPECT_EQ(2, fit);
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), unsize);
  EXPECT_EQ(2, dlg.m_nEditIndex);
  EXPECT_EQ(7, dlg.m_nCmdNum);
  EXPECT_EQ(0, dlg.m_nGroup);
  scope.reset();
  // A new layout while numbers 1 to 3 are taken is offered the first free one.
  PadList.push_back(Pad("one", "One", 1));
  PadList.push_back(Pad("two", "Two", 2));
  QelCtlTest::Scope again;
  again.AnswerDialog(kSavePadDlgId, [&](CWnd* d) {
    shortcut = Gb(d, CSavePadDlg::kShortcutId);
    QelCtlTest::Press(d, IDCANCEL);
  });
  CSavePadDlg fresh;
  fresh.m_strName = "New";
  EXPECT_EQ(IDCANCEL, fresh.DoModal());
  EXPECT_EQ(".004", shortcut);
  EXPECT_EQ(-1, fresh.m_nCmdNum);
}

// The tab dialog: the fields go into the controls and come back after OK, the title within 38
// bytes; Cancel leaves them.
TEST_F(PadDialogs, UnitTabDialogExchangesItsFields) {
  auto scope = std::make_unique<QelCtlTest::Scope>();
  UINT top = 0, flat = 0, one = 0;
  scope->AnswerDialog(kUnitTabDlgId, [&](CWnd* d) {
    top = d->IsDlgButtonChecked(CUnitTabDlg::kTopId);
    flat = d->IsDlgButtonChecked(CUnitTabDlg::kFlatId);
    one = d->IsDlgButtonChecked(CUnitTabDlg::kOneId);
    d->SetDlgItemText(CUnitTabDlg::kTitleId, std::string(60, 'T').c_str());
    d->CheckRadioButton(CUnitTabDlg::kBottomId, CUnitTabDlg::kTopId, CUnitTabDlg::kBottomId);
    d->CheckRadioButton(CUnitTabDlg::kStandardId, CUnitTabDlg::kFlatId, CUnitTabDlg::kStandardId);
    QelCtlTest::Press(d, IDOK);
  });
  CUnitTabDlg dlg;
  dlg.m_strTitle = "Old";
  dlg.m_nSwitchBarPos = 1;
  dlg.m_nSwitchBarStyle = 1;
  dlg.m_bOneCanShow = 1;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), top);
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), flat);
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), one);
  EXPECT_EQ(std::string(38, 'T'), std::string(dlg.m_strTitle));
  EXPECT_EQ(0, dlg.m_nSwitchBarPos);
  EXPECT_EQ(0, dlg.m_nSwitchBarStyle);
  EXPECT_EQ(1, dlg.m_bOneCanShow);
  scope.reset();

  scope = std::make_unique<QelCtlTest::Scope>();
  scope->AnswerDialog(kUnitTabDlgId, [&](CWnd* d) {
    d->SetDlgItemText(CUnitTabDlg::kTitleId, "New");
    QelCtlTest::Press(d, IDCANCEL);
  });
  CUnitTabDlg cancelled;
  cancelled.m_strTitle = "Old";
  EXPECT_EQ(IDCANCEL, cancelled.DoModal());
  EXPECT_EQ(std::string("Old"), std::string(cancelled.m_strTitle));
}

}  // namespace
