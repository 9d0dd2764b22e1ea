// The layout manager (9430) and the special layouts dialog (136) over layout files of a test
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "frame/padmanagedlg.h"
#include "frame/specialpaddlg.h"
#include "keyguyfixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wndtest.h"
#include "units/padeditdlgs.h"
#include "units/padlist.h"

namespace fs = std::filesystem;

namespace {

class PadDlgs : public KeyGuyWindow {
 protected:
  void SetUp() override {
    KeyGuyWindow::SetUp();
    m_keptInitial = UserSettings.UserDef_CudPad;
    m_keptLinked = UserSettings.GPVip_CudPad;
    UserSettings.UserDef_CudPad[0] = UserSettings.GPVip_CudPad[0] = 0;
  }
  void TearDown() override {
    std::snprintf(UserSettings.UserDef_CudPad, sizeof UserSettings.UserDef_CudPad, "%s", m_keptInitial.c_str());
    std::snprintf(UserSettings.GPVip_CudPad, sizeof UserSettings.GPVip_CudPad, "%s", m_keptLinked.c_str());
    g_HasHomePage = 0;
    KeyGuyWindow::TearDown();
  }
  std::string PadDir() const { return m_root + "K0002/pad/"; }
  void WritePad(const std::string& stem, const std::string& name, int cmdNum, int group = 0, int fixMode = 0,
                const std::string& dir = "") {
    const std::string folder = dir.empty() ? PadDir() : dir;
    fs::create_directories(folder);
    std::ofstream(folder + stem + ".sp") << "[DEAFULTGP]\nName=" << name << "\nCmdNum=" << cmdNum
                                         << "\nUserPadFlag=" << group << "\nFixMode=" << fixMode
                                         << "\nUnitNum=1\n[STEP0]\nUnitType=12\nUnitStyle=3\n";
    QelFlushProfileCache();
  }
  static std::string Read(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static int KeyOf(const std::string& path, const char* key) {
    QelFlushProfileCache();
    return GetPrivateProfileInt("DEAFULTGP", key, -1, QelSystemPath(path).c_str());
  }
  // Runs the manager with the test's actions on it.
  void RunManager(const std::function<void(CPadManageDlg*)>& act, CPadManageDlg* out = nullptr) {
    QelCtlTest::Scope* scope = m_scope;
    (void)scope;
    CPadManageDlg dlg(frame);
    m_scopeOwner->AnswerDialog(kPadManageDlgId, [&](CWnd* w) {
      act(static_cast<CPadManageDlg*>(w));
      if (::IsWindow(w->GetSafeHwnd())) w->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    m_scopeOwner->ForgetDialog(kPadManageDlgId);
    if (out) {
      out->m_bPadsChanged = dlg.m_bPadsChanged;
      out->m_bShortcutChanged = dlg.m_bShortcutChanged;
    }
  }
  static void Select(CListCtrl& list, int row) {
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  static void Press(CWnd* dlg, int id) {
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->GetSafeHwnd()));
  }
  static int Image(CListCtrl& list, int row) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    list.GetItem(&item);
    return item.iImage;
  }
  static std::vector<std::string> Stems(CListCtrl& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.GetItemText(i, 0));
    return out;
  }
  std::string m_keptInitial, m_keptLinked;
  QelCtlTest::Scope* m_scope = nullptr;
  QelCtlTest::Scope* m_scopeOwner = nullptr;
};

TEST(PadManage, PlayIntervalsAndImportedNames) {
  const struct {
    int in, out;
  } kIntervals[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {3600, 3600}, {5000, 3600}, {-7, 2}};
  for (const auto& c : kIntervals) EXPECT_EQ(c.out, ClampPlaySeconds(c.in)) << c.in;
  const struct {
    const char* path;
    const char* name;
  } kNames[] = {{"C:\\dl\\mine.sp", "mine.sp"}, {"/home/u/a b.sp", "a b.sp"}, {"x.sp", "x.sp"},
                {"C:\\dl\\", ""},               {"C:\\dl\\..", ""},           {"..\\..\\x.sp", "x.sp"},
                {"a\\..sp", ""},                {"", ""}};
  for (const auto& c : kNames) EXPECT_EQ(c.name, ImportedPadName(c.path)) << c.path;
}

// Groups 2 and 3 are not listed but keep their custom numbers; the marker is case-blind; the
// open command is the layout's own.
TEST_F(PadDlgs, ManagerListsOpensAndMarks) {
  WritePad("aa", "Alpha", 1);
  WritePad("bb", "Trade", 2, 2);
  WritePad("cc", "Gamma", 3);
  std::snprintf(UserSettings.UserDef_CudPad, sizeof UserSettings.UserDef_CudPad, "alpha");
  QelCtlTest::Scope scope;
  m_scopeOwner = &scope;
  std::vector<std::string> stems;
  int image0 = -1, image1 = -1;
  RunManager([&](CPadManageDlg* d) {
    stems = Stems(d->List());
    image0 = Image(d->List(), 0);
    image1 = Image(d->List(), 1);
    Select(d->List(), 1);
    Press(d, IDOK);
  });
  EXPECT_EQ((std::vector<std::string>{"aa", "cc"}), stems);
  EXPECT_EQ(1, image0);
  EXPECT_EQ(0, image1);
  MSG m;
  std::vector<WPARAM> posted;
  while (PeekMessage(&m, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted.push_back(m.wParam);
  EXPECT_EQ((std::vector<WPARAM>{2102}), posted);
}

// 100 custom layouts refuse import and copy; with 99 the import goes on.
TEST_F(PadDlgs, ManagerRefusesTheHundredthFirst) {
  for (int i = 1; i <= 99; ++i) WritePad("p" + std::to_string(i), "P" + std::to_string(i), i);
  const std::string outside = m_root + "outside/";
  fs::create_directories(outside);
  std::ofstream(outside + "new.sp") << "[DEAFULTGP]\nName=New\n";
  QelCtlTest::Scope scope;
  m_scopeOwner = &scope;
  CPadManageDlg flags;
  scope.AnswerFiles({QelSystemPath(outside + "new.sp")});
  RunManager([&](CPadManageDlg* d) { Press(d, CPadManageDlg::kImport); }, &flags);
  EXPECT_TRUE(fs::exists(PadDir() + "new.sp"));
  EXPECT_EQ(1, flags.m_bPadsChanged);
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox)) << scope.Last(QelCtlTest::Kind::MessageBox)->text;
  RunManager([&](CPadManageDlg* d) {
    Select(d->List(), 0);
    Press(d, CPadManageDlg::kImport);
    Press(d, CPadManageDlg::kCopy);
  }, &flags);
  ASSERT_EQ(2, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"超過系統支持的最大定制版面數")));
  EXPECT_EQ(0, flags.m_bPadsChanged);
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog) - 2);   // the two manager runs only
}

// Move up on the first row exchanges the first and the last shortcut, move down on the last the
// last and the first; the list follows the numbers.
TEST_F(PadDlgs, ManagerMovesRoundTheEnds) {
  WritePad("aa", "A", 1);
  WritePad("bb", "B", 2);
  WritePad("cc", "C", 3);
  QelCtlTest::Scope scope;
  m_scopeOwner = &scope;
  std::vector<std::string> afterUp, afterDown;
  RunManager([&](CPadManageDlg* d) {
    Select(d->List(), 0);
    Press(d, CPadManageDlg::kMoveUp);
    afterUp = Stems(d->List());
    const int last = d->List().GetItemCount() - 1;
    for (int i = 0; i <= last; ++i) d->List().SetItemState(i, 0, LVIS_SELECTED);
    Select(d->List(), last);
    Press(d, CPadManageDlg::kMoveDown);
    afterDown = Stems(d->List());
  });
  EXPECT_EQ((std::vector<std::string>{"cc", "bb", "aa"}), afterUp);
  EXPECT_EQ((std::vector<std::string>{"aa", "bb", "cc"}), afterDown);
  EXPECT_EQ(1, KeyOf(PadDir() + "aa.sp", "CmdNum"));
  EXPECT_EQ(3, KeyOf(PadDir() + "cc.sp", "CmdNum"));
}

// The delete guard is case-blind as the marker; a fixed layout is refused; a plain one is asked
// for and removed from its own folder.
TEST_F(PadDlgs, ManagerDeletesOnlyWhatMayGo) {
  WritePad("aa", "Alpha", 1);
  WritePad("bb", "Fixed", 2, 0, 1);
  const std::string jelk = m_root + "JelkPlugins/jelk_pad/";
  WritePad("jj", "Plugin", 3, 0, 0, jelk);
  std::snprintf(UserSettings.UserDef_CudPad, sizeof UserSettings.UserDef_CudPad, "ALPHA");
  QelCtlTest::Scope scope;
  m_scopeOwner = &scope;
  scope.AnswerBox(u8"您確定刪除", IDOK);
  std::vector<std::string> left;
  RunManager([&](CPadManageDlg* d) {
    for (int row : {0, 1, 2}) {
      for (int i = 0; i < d->List().GetItemCount(); ++i) d->List().SetItemState(i, 0, LVIS_SELECTED);
      const int at = row < d->List().GetItemCount() ? row : 0;
      Select(d->List(), row == 2 ? d->List().GetItemCount() - 1 : at);
      Press(d, CPadManageDlg::kDelete);
    }
    left = Stems(d->List());
  });
  EXPECT_TRUE(fs::exists(PadDir() + "aa.sp"));
  EXPECT_TRUE(fs::exists(PadDir() + "bb.sp"));
  EXPECT_FALSE(fs::exists(jelk + "jj.sp"));
  EXPECT_EQ((std::vector<std::string>{"aa", "bb"}), left);
  std::vector<std::string> texts;
  for (const auto& s : scope.Log())
    if (s.kind == QelCtlTest::Kind::MessageBox) texts.push_back(s.text);
  ASSERT_EQ(3u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find(reinterpret_cast<const char*>(u8"初始版面不能刪除")));
  EXPECT_NE(std::string::npos, texts[1].find(reinterpret_cast<const char*>(u8"系統版面不能刪除")));
}

// A copy takes the source's units and the new names; one whose source file is gone writes no
// file. Export writes the layout's file into the chosen folder, over one already there.
TEST_F(PadDlgs, ManagerCopiesAndExports) {
  WritePad("aa", "Alpha", 1);
  WritePad("gone", "Gone", 2);
  QelCtlTest::Scope scope;
  m_scopeOwner = &scope;
  int run = 0;
  scope.AnswerDialog(kSavePadDlgId, [&](CWnd* d) {
    d->SetDlgItemText(CSavePadDlg::kNameId, run == 0 ? "Copy1" : "Copy2");
    d->SetDlgItemText(CSavePadDlg::kStemId, run == 0 ? "copy1" : "copy2");
    ++run;
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  const std::string out = m_root + "export/";
  fs::create_directories(out);
  std::ofstream(out + "aa.sp") << "old";
  scope.AnswerFolder(QelSystemPath(out));
  RunManager([&](CPadManageDlg* d) {
    Select(d->List(), 0);
    Press(d, CPadManageDlg::kExport);
    Press(d, CPadManageDlg::kCopy);
    fs::remove(PadDir() + "gone.sp");
    for (int i = 0; i < d->List().GetItemCount(); ++i) d->List().SetItemState(i, 0, LVIS_SELECTED);
    Select(d->List(), 1);
    Press(d, CPadManageDlg::kCopy);
  });
  ASSERT_TRUE(fs::exists(PadDir() + "copy1.sp"));
  const std::string copy = Read(PadDir() + "copy1.sp");
  EXPECT_NE(std::string::npos, copy.find("UnitType=12"));
  EXPECT_NE(std::string::npos, copy.find("Name=Copy1"));
  EXPECT_FALSE(fs::exists(PadDir() + "copy2.sp"));
  EXPECT_EQ(Read(PadDir() + "aa.sp"), Read(out + "aa.sp"));
}

// The shortcut switch writes the file and changes the row and the button, without a reload.
TEST_F(PadDlgs, ManagerShortcutToggle) {
  WritePad("aa", "Alpha", 1);
  QelCtlTest::Scope scope;
  m_scopeOwner = &scope;
  CString shown, button;
  CPadManageDlg flags;
  RunManager([&](CPadManageDlg* d) {
    Select(d->List(), 0);
    Press(d, CPadManageDlg::kShortcut);
    shown = d->List().GetItemText(0, 4);
    d->GetDlgItemText(CPadManageDlg::kShortcut, button);
  }, &flags);
  EXPECT_EQ(0, KeyOf(PadDir() + "aa.sp", "ShowShortCut"));
  EXPECT_STREQ(ToTradStr("  隐藏"), shown);
  EXPECT_STREQ(ToTradStr("显示快捷"), button);
  EXPECT_EQ(1, flags.m_bShortcutChanged);
  EXPECT_EQ(0, flags.m_bPadsChanged);
}

// Both names set: both boxes ticked, the matching rows marked and selected, OK stores them again.
// With the home page on and the initial box ticked OK refuses and both names stay.
TEST_F(PadDlgs, SpecialLayouts) {
  WritePad("aa", "Alpha", 1);
  WritePad("bb", "Beta", 2, 3);
  WritePad("tmp", "Temp", 3);
  LoadPadList();
  std::snprintf(UserSettings.UserDef_CudPad, sizeof UserSettings.UserDef_CudPad, "Beta");
  std::snprintf(UserSettings.GPVip_CudPad, sizeof UserSettings.GPVip_CudPad, "Alpha");
  {
    QelCtlTest::Scope scope;
    int initSel = -1, linkSel = -1, initImage = -1, rows = 0;
    BOOL initBox = FALSE, linkBox = FALSE;
    scope.AnswerDialog(kSpecialPadDlgId, [&](CWnd* w) {
      auto* d = static_cast<CSpecialPadDlg*>(w);
      rows = d->InitialList().GetItemCount();
      initSel = d->InitialList().GetNextItem(-1, LVNI_SELECTED);
      linkSel = d->LinkedList().GetNextItem(-1, LVNI_SELECTED);
      initImage = Image(d->InitialList(), initSel);
      initBox = d->IsDlgButtonChecked(CSpecialPadDlg::kInitialBox);
      linkBox = d->IsDlgButtonChecked(CSpecialPadDlg::kLinkedBox);
      d->SendMessage(WM_COMMAND, IDOK, 0);
    });
    CSpecialPadDlg dlg(frame);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(3, rows);
    EXPECT_EQ(1, initSel);
    EXPECT_EQ(0, linkSel);
    EXPECT_EQ(1, initImage);
    EXPECT_TRUE(initBox && linkBox);
    EXPECT_STREQ("Beta", UserSettings.UserDef_CudPad);
    EXPECT_STREQ("Alpha", UserSettings.GPVip_CudPad);
  }
  {
    g_HasHomePage = 1;
    QelCtlTest::Scope scope;
    bool stayed = false;
    scope.AnswerDialog(kSpecialPadDlgId, [&](CWnd* w) {
      auto* d = static_cast<CSpecialPadDlg*>(w);
      d->InitialList().SetItemState(1, 0, LVIS_SELECTED);
      Select(d->InitialList(), 0);
      d->SendMessage(WM_COMMAND, IDOK, 0);
      stayed = ::IsWindow(d->GetSafeHwnd()) && d->IsWindowVisible();
      d->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    CSpecialPadDlg dlg(frame);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(stayed);
    ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
    EXPECT_NE(std::string::npos, scope.Last(QelCtlTest::Kind::MessageBox)->text.find(reinterpret_cast<const char*>(u8"不允許設置初始版面")));
    EXPECT_STREQ("Beta", UserSettings.UserDef_CudPad);
    EXPECT_STREQ("Alpha", UserSettings.GPVip_CudPad);
    g_HasHomePage = 0;
  }
  {
    // The initial box unticked and "tmp" chosen as linked: OK leaves both empty.
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSpecialPadDlgId, [&](CWnd* w) {
      auto* d = static_cast<CSpecialPadDlg*>(w);
      d->CheckDlgButton(CSpecialPadDlg::kInitialBox, BST_UNCHECKED);
      d->SendMessage(WM_COMMAND, MAKEWPARAM(CSpecialPadDlg::kInitialBox, BN_CLICKED), 0);
      EXPECT_FALSE(d->InitialList().IsWindowEnabled());
      d->LinkedList().SetItemState(0, 0, LVIS_SELECTED);
      Select(d->LinkedList(), 2);
      d->SendMessage(WM_COMMAND, IDOK, 0);
    });
    CSpecialPadDlg dlg(frame);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("", UserSettings.UserDef_CudPad);
    EXPECT_STREQ("", UserSettings.GPVip_CudPad);
  }
}

}  // namespace
