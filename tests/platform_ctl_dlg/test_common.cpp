// Common dialogs and shell pieces: file open and save with the class library's filters, default
// extension, overwrite and must-exist prompts and several files; the folder chooser with its
// starting folder; colour and font dialogs; the clipboard; the notification-area icon; screen
// and work-area sizes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

#include "platform/ctl/ctl.h"
#include "tests/platform_ctl_dlg/ctlfixture.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

// Runs the common dialogs, the clipboard and the tray icon without a user: a test queues its
// answers in a Scope, makes the blocking call, then checks the result and the Scope's log of what
// was shown. Answers must be queued before the call, since nothing else can reply while a dialog
// is modal. The fixture gives each test a fresh temporary folder; m_base holds it in the layer's
// path form, and Touch converts back to the system's form to create files there.
class CommonTest : public CtlTest {
protected:
  void SetUp() override {
    CtlTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    m_base = QelPathFromOs(m_dir.path().toStdString());
  }
  std::string Path(const char* name) const { return m_base + "/" + name; }
  // Leaves an empty file behind: QFile closes itself when it goes out of scope. A failed open ends
  // only this helper, and the calling test carries on.
  void Touch(const char* name) {
    QFile f(QString::fromStdString(QelPathToOs(Path(name))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QTemporaryDir m_dir;
  std::string m_base;
};

}  // namespace

TEST_F(CommonTest, SaveDialogAddsTheExtensionAndAsksBeforeReplacing) {
  Touch("old.txt");
  Scope scope;
  scope.AnswerFiles({Path("old")});   // becomes old.txt, which is there: "No" asks again
  scope.AnswerNextBox(IDNO);
  // Taken by the second showing of the dialog, after the "No". No new.txt exists, so no further
  // box comes up.
  scope.AnswerFiles({Path("new")});
  CFileDialog dlg(FALSE, "txt", "report", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  B5(u8"文字檔 (*.txt)|*.txt|所有檔案 (*.*)|*.*||").c_str());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), CString(Path("new.txt").c_str()));
  EXPECT_EQ(dlg.GetFileName(), "new.txt");
  EXPECT_EQ(dlg.GetFileExt(), "txt");
  EXPECT_EQ(dlg.GetFileTitle(), "new");
  EXPECT_EQ(dlg.GetFolderPath(), CString(m_base.c_str()));
  // One DoModal showed the dialog twice: "old" became old.txt and was turned down, then "new"
  // became new.txt.
  ASSERT_EQ(scope.Count(Kind::FileSave), 2);
  EXPECT_EQ(scope.Log()[0].text, "report");  // the starting name
  const QelCtlTest::Shown* box = scope.Last(Kind::MessageBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "old.txt" + U8(u8" 已經存在。\n要取代它嗎?"));
  // The mask drops the icon and default-button bits, leaving only the set of buttons to compare.
  EXPECT_EQ(box->type & MB_TYPEMASK, MB_YESNO);
  // The class library's filter string became the platform's list.
  EXPECT_EQ(std::memcmp(dlg.m_ofn.lpstrFilter, B5(u8"文字檔 (*.txt)").c_str(), B5(u8"文字檔 (*.txt)").size()), 0);
  // Cancelled.
  scope.CancelNextCommonDialog();
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CommonTest, OpenDialogMustExistAndSeveralFiles) {
  Touch("a.dat");
  Touch("b.dat");
  Scope scope;
  // Both answers are queued ahead, because a refused name keeps the same DoModal running and the
  // dialog then takes the next one.
  scope.AnswerFiles({Path("missing.dat")});
  scope.AnswerFiles({Path("a.dat")});
  CFileDialog one(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST);
  ASSERT_EQ(one.DoModal(), IDOK);
  EXPECT_EQ(one.GetPathName(), CString(Path("a.dat").c_str()));
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);  // the missing file was refused first

  scope.AnswerFiles({Path("a.dat"), Path("b.dat")});
  CFileDialog many(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  ASSERT_EQ(many.DoModal(), IDOK);
  std::vector<std::string> got;
  // GetNextPathName moves pos on and sets it to null after the last file, which ends the loop.
  for (POSITION pos = many.GetStartPosition(); pos;) got.push_back(many.GetNextPathName(pos).GetString());
  EXPECT_EQ(got, (std::vector<std::string>{Path("a.dat"), Path("b.dat")}));

  // A buffer too small for the name fails with the platform's error.
  char small[4] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = small;
  // The size counts the terminating zero, so four bytes hold three characters, far fewer than the
  // full path answered below.
  ofn.nMaxFile = sizeof small;
  scope.AnswerFiles({Path("a.dat")});
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  // FALSE alone could also mean a cancelled dialog; the extended error tells the two apart, being
  // zero after a cancel.
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

namespace {
// The starting folder can be selected only once the dialog exists, hence the wait for
// BFFM_INITIALIZED. TRUE says that data is a path string and not an item list; it is the lParam
// given in BROWSEINFOA.
int CALLBACK_Browse(HWND h, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED) SendMessage(h, BFFM_SETSELECTION, TRUE, data);
  return 0;
}
}  // namespace

TEST_F(CommonTest, FolderChooserStartsWhereTheCallbackSays) {
  Scope scope;
  scope.AnswerFolder(Path("sub"));
  char name[MAX_PATH] = {};
  // Must outlive both SHBrowseForFolderA calls, since bi keeps only a raw pointer to its
  // characters. The same holds for title.
  std::string start = Path("start");
  BROWSEINFOA bi{};
  bi.pszDisplayName = name;
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = &CALLBACK_Browse;
  bi.lParam = reinterpret_cast<LPARAM>(start.c_str());
  std::string title = B5(u8"選擇資料夾");
  bi.lpszTitle = title.c_str();
  LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
  ASSERT_NE(pidl, nullptr);
  char path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
  EXPECT_EQ(std::string(path), Path("sub"));
  // The display name is the last part of the path alone.
  EXPECT_STREQ(name, "sub");
  // The caller owns the returned item list and frees it, after the path has been read from it.
  CoTaskMemFree(pidl);
  const QelCtlTest::Shown* shown = scope.Last(Kind::Folder);
  ASSERT_NE(shown, nullptr);
  // The start differs from the answered folder "sub", so this match shows that the callback's
  // selection reached the dialog.
  EXPECT_EQ(shown->text, QelToUtf8(start, CP_GB));
  EXPECT_EQ(shown->caption, U8(u8"選擇資料夾"));
  // Cancelled: no item list.
  scope.CancelNextCommonDialog();
  EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
}

TEST_F(CommonTest, ColourAndFontDialogsGiveTheirChoice) {
  Scope scope;
  scope.AnswerColor(RGB(12, 34, 56));
  CColorDialog colour(0, CC_FULLOPEN);
  EXPECT_FALSE(colour.m_cc.Flags & CC_RGBINIT);  // starting from black
  ASSERT_EQ(colour.DoModal(), IDOK);
  EXPECT_EQ(colour.GetColor(), RGB(12, 34, 56));
  scope.CancelNextCommonDialog();
  CColorDialog again(RGB(1, 2, 3));
  EXPECT_TRUE(again.m_cc.Flags & CC_RGBINIT);
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  // A cancel leaves the initial colour in place.
  EXPECT_EQ(again.GetColor(), RGB(1, 2, 3));

  LOGFONTA role{};
  role.lfHeight = 16;
  role.lfWeight = FW_NORMAL;
  std::strcpy(role.lfFaceName, "System");
  LOGFONTA pick{};
  // A negative height asks for the character height in pixels, a positive one for the cell height.
  pick.lfHeight = -18;
  pick.lfWeight = FW_BOLD;
  std::strcpy(pick.lfFaceName, "Arial");
  scope.AnswerFont(pick);
  CFontDialog font(&role, CF_SCREENFONTS | CF_EFFECTS);
  EXPECT_TRUE(font.m_cf.Flags & CF_INITTOLOGFONTSTRUCT);
  ASSERT_EQ(font.DoModal(), IDOK);
  EXPECT_EQ(font.GetFaceName(), "Arial");
  EXPECT_EQ(font.m_cf.lpLogFont->lfHeight, -18);
  EXPECT_TRUE(font.IsBold());
  // GetSize counts tenths of a point: 18 * 72 / 96 = 13.5 points, given as 135.
  EXPECT_EQ(font.GetSize(), 135);  // 18 pixels are 13.5 points
  const QelCtlTest::Shown* asked = scope.Last(Kind::Font);
  ASSERT_NE(asked, nullptr);
  EXPECT_TRUE(asked->answered);
}

TEST_F(CommonTest, ClipboardTextInBothFormats) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_FALSE(EmptyClipboard());  // not open
  ASSERT_TRUE(OpenClipboard(owner.m_hWnd));
  EXPECT_FALSE(OpenClipboard(nullptr));  // another opener waits until it is closed
  EXPECT_TRUE(EmptyClipboard());
  // Emptying the clipboard is what makes the opening window its owner, so this holds only after
  // EmptyClipboard.
  EXPECT_EQ(GetClipboardOwner(), owner.m_hWnd);
  std::string text = B5(u8"平安銀行");
  // CF_TEXT ends at a zero byte, hence the extra byte, and clipboard memory has to be movable.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(mem), text.c_str(), text.size() + 1);
  GlobalUnlock(mem);
  // On success the clipboard owns the block, so the test does not free mem.
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(got))), text);
  GlobalUnlock(got);
  // Only CF_TEXT was stored; the wide text is converted from it on request.
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), std::u16string(u"平安銀行"));
  CloseClipboard();
  // GlobalFree returns null on success and the handle itself on failure, as here for a handle that
  // names no block.
  EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(0x1234)), reinterpret_cast<HGLOBAL>(0x1234));
  owner.DestroyWindow();
}

TEST_F(CommonTest, NotificationIconReportsClicksToItsWindow) {
  struct CTrayWnd : CWnd {
    std::vector<std::pair<WPARAM, LPARAM>> got;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
      // For a tray callback w is the icon's id and l the mouse message.
      if (msg == WM_USER + 77) got.emplace_back(w, l);
      return CWnd::WindowProc(msg, w, l);
    }
  } wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  NOTIFYICONDATAA nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = wnd.m_hWnd;
  // The window and this id together name the icon in the later modify, click and delete calls.
  nid.uID = 5;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = WM_USER + 77;
  nid.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  std::strcpy(nid.szTip, "QelW");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &nid));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &nid));  // already there
  std::strcpy(nid.szTip, "QelW 2");
  // Only the flagged fields are changed, so the callback message from NIM_ADD is still there when
  // the icon is listed below.
  nid.uFlags = NIF_TIP;
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &nid));
  auto icons = QelCtlTest::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, "QelW 2");
  EXPECT_EQ(icons[0].callbackMessage, static_cast<UINT>(WM_USER + 77));
  EXPECT_TRUE(QelCtlTest::ClickTrayIcon(wnd.m_hWnd, 5, WM_LBUTTONUP));
  EXPECT_TRUE(QelCtlTest::ClickTrayIcon(wnd.m_hWnd, 5, WM_RBUTTONUP));
  QelTest::Pump();
  // Each simulated click is given as its button-up message but reports the press as well, so two
  // clicks make four entries.
  std::vector<std::pair<WPARAM, LPARAM>> want{{5, WM_LBUTTONDOWN}, {5, WM_LBUTTONUP}, {5, WM_RBUTTONDOWN}, {5, WM_RBUTTONUP}};
  EXPECT_EQ(wnd.got, want);
  EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &nid));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &nid));
  EXPECT_TRUE(QelCtlTest::TrayIcons().empty());
  wnd.DestroyWindow();
}

TEST_F(CommonTest, ScreenAndWorkArea) {
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_GT(cx, 0);
  EXPECT_GT(cy, 0);
  RECT work{};
  // The work area is the screen less any docked bars, so it may equal the screen but not reach
  // past it; the checks are therefore bounds and not exact sizes.
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GE(work.left, 0);
  EXPECT_LE(work.right, cx);
  EXPECT_LE(work.bottom, cy);
  EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
}
