// Menus: items and their states, templates, owner-drawn popups with column breaks, tracking with
// scripted answers, mouse and keys, the update pass of frames, accelerators and the menu bar.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstring>

#include "ctltestapp.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/frame.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/windc.h"

namespace {

// An owner-drawn menu whose items are boxes in the colour of their item data.
class CBoxMenu : public CMenu {
public:
  std::vector<DRAWITEMSTRUCT> draws;
  int measures = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measures;
    mis->itemWidth = 60;
    mis->itemHeight = 20;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    draws.push_back(*dis);
    CDC* dc = CDC::FromHandle(dis->hDC);
    ASSERT_NE(dc, nullptr);
    COLORREF c = (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : static_cast<COLORREF>(dis->itemData);
    dc->FillSolidRect(&dis->rcItem, c);
  }
};

class COwner : public CLogWnd {
public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (!l) commands.push_back(LOWORD(w));
    return CLogWnd::OnCommand(w, l);
  }
};

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQApp();
    QelMenuTest::Reset();
    owner.watch = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                   WM_EXITMENULOOP, WM_MENUSELECT, WM_MENUCHAR};
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                               200, nullptr, nullptr));
  }
  void TearDown() override {
    owner.DestroyWindow();
    QelMenuTest::Reset();
  }
  COwner owner;
};

TEST_F(MenuTest, ItemsTakeTheirFlagsAndAreFoundByPositionOrCommandThroughSubMenus) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 201, "Open\tCtrl+O");
  AppendMenu(sub, MF_SEPARATOR, 0, nullptr);
  AppendMenu(sub, MF_STRING | MF_GRAYED | MF_CHECKED, 202, "Save");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&File");
  bar.AppendMenu(MF_STRING, 300, "&Help");

  EXPECT_EQ(bar.GetMenuItemCount(), 2u);
  EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1));  // opens a sub-menu
  EXPECT_EQ(bar.GetMenuItemID(1), 300u);
  EXPECT_EQ(GetMenuItemID(sub, 1), 0u);                    // separator
  EXPECT_EQ(bar.GetSubMenu(0)->m_hMenu, sub);
  // The item count of a sub-menu is in the high byte of its state.
  EXPECT_EQ(bar.GetMenuState(0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
  // By command the search goes into the sub-menus.
  EXPECT_EQ(bar.GetMenuState(202, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(bar.CheckMenuItem(202, MF_UNCHECKED), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(bar.EnableMenuItem(202, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(bar.GetMenuState(202, MF_BYCOMMAND), 0u);
  EXPECT_EQ(bar.EnableMenuItem(999, MF_GRAYED), static_cast<UINT>(-1));

  CString text;
  bar.GetMenuString(201, text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Open\tCtrl+O");
  // Inserting before a command puts the item into the sub-menu that holds it.
  bar.InsertMenu(202, MF_BYCOMMAND | MF_STRING, 203, "Close");
  EXPECT_EQ(GetMenuItemID(sub, 2), 203u);
  bar.ModifyMenu(203, MF_BYCOMMAND | MF_STRING, 204, "Quit");
  EXPECT_EQ(GetMenuItemID(sub, 2), 204u);
  EXPECT_TRUE(bar.DeleteMenu(204, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(sub), 3);
  EXPECT_FALSE(bar.DeleteMenu(7, MF_BYPOSITION));

  // RemoveMenu leaves the sub-menu alive; DeleteMenu destroys it.
  EXPECT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  bar.InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&File");
  EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_EQ(GetMenuItemCount(sub), -1);
  EXPECT_FALSE(AppendMenu(sub, MF_STRING, 1, "x"));

  // Destroying the object destroys its menu.
  HMENU h = bar.m_hMenu;
  bar.DestroyMenu();
  EXPECT_FALSE(IsMenu(h));
}

TEST_F(MenuTest, RadioChecksDefaultItemsAndDoubleByteTextsCutWhole) {
  CMenu m;
  m.CreatePopupMenu();
  for (UINT id = 10; id < 14; ++id) m.AppendMenu(MF_STRING, id, "x");
  EXPECT_TRUE(m.CheckMenuRadioItem(10, 13, 12, MF_BYCOMMAND));
  MENUITEMINFO mii{sizeof mii, MIIM_FTYPE | MIIM_STATE};
  m.GetMenuItemInfo(12, &mii);
  EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
  EXPECT_TRUE(mii.fState & MFS_CHECKED);
  EXPECT_FALSE(m.GetMenuState(10, MF_BYCOMMAND) & MF_CHECKED);
  m.CheckMenuRadioItem(0, 3, 0, MF_BYPOSITION);
  EXPECT_FALSE(m.GetMenuState(12, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(m.GetMenuState(10, MF_BYCOMMAND) & MF_CHECKED);

  EXPECT_TRUE(m.SetDefaultItem(11));
  EXPECT_EQ(m.GetDefaultItem(0), 11u);
  EXPECT_EQ(m.GetDefaultItem(0, TRUE), 1u);

  std::string t = Big5(u8"關閉視窗");  // 8 bytes
  m.ModifyMenu(13, MF_BYCOMMAND | MF_STRING, 13, t.c_str());
  char buf[6];
  EXPECT_EQ(m.GetMenuString(13, buf, sizeof buf, MF_BYCOMMAND), 4);  // two characters, not 2.5
  EXPECT_EQ(std::string(buf), t.substr(0, 4));
  EXPECT_EQ(GetMenuStringA(m, 13, nullptr, 0, MF_BYCOMMAND), 8);
}

TEST_F(MenuTest, TemplatesLoadNestedPopupsSeparatorsAndBreaks) {
  // version, offset; "&File" popup { 101 "New", separator, 102 "Exit" (end) }, 103 "Col" with a
  // bar break (end).
  std::vector<unsigned char> t = {0, 0, 0, 0};
  auto word = [&](WORD w) { t.push_back(w & 0xFF); t.push_back(w >> 8); };
  auto str = [&](const char* s) { t.insert(t.end(), s, s + std::strlen(s) + 1); };
  word(MF_POPUP); str("&File");
  word(0); word(101); str("New");
  word(0); word(0); str("");
  word(MF_END | MF_GRAYED); word(102); str("Exit");
  word(MF_END | MF_MENUBARBREAK); word(103); str("Col");
  HMENU m = LoadMenuIndirect(t.data());
  ASSERT_TRUE(m);
  ASSERT_EQ(GetMenuItemCount(m), 2);
  HMENU file = GetSubMenu(m, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(m, 103, MF_BYCOMMAND), static_cast<UINT>(MF_MENUBARBREAK));
  DestroyMenu(m);
  // Only version 0 templates are taken.
  std::vector<unsigned char> other = {1, 0, 0, 0, MF_END, 0, 1, 0, 'A', 0};
  EXPECT_EQ(LoadMenuIndirect(other.data()), nullptr);
}

// The check of the issue: an owner-drawn popup with a column break, rendered while it is open,
// and the scripted choice coming back from TrackPopupMenu.
TEST_F(MenuTest, OwnerDrawnPopupWithColumnBreakIsRenderedAndTheScriptedChoiceReturns) {
  CBoxMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_OWNERDRAW, 101, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(255, 0, 0))));
  menu.AppendMenu(MF_OWNERDRAW, 102, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(0, 255, 0))));
  menu.AppendMenu(MF_OWNERDRAW | MF_MENUBARBREAK, 103, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(0, 0, 255))));
  menu.AppendMenu(MF_OWNERDRAW, 104, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(255, 255, 0))));

  QImage shot;
  RECT popupRect{};
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    shot = QelTest::RenderWindow(info.hPopup);
    GetWindowRect(info.hPopup, &popupRect);
    return 103;
  });
  UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 100, 120, &owner);
  EXPECT_EQ(chosen, 103u);

  // Each column is 60 measured + 12 check-mark pixels wide; the second starts after the 6-pixel
  // gap of the bar break with its line.
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 72 + 6 + 72);
  EXPECT_EQ(shot.height(), 40);
  EXPECT_EQ(PixelAt(shot, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(shot, 10, 30), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(shot, 90, 10), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(shot, 90, 30), RGB(255, 255, 0));
  EXPECT_EQ(PixelAt(shot, 74, 20), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelAt(shot, 75, 20), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The popup stands where it was asked, borders included.
  EXPECT_EQ(popupRect.left, 100);
  EXPECT_EQ(popupRect.top, 120);
  EXPECT_EQ(popupRect.right - popupRect.left, 150 + 6);

  // The choice went through the item: it was drawn selected (ODA_SELECT), with the menu's handle.
  ASSERT_FALSE(menu.draws.empty());
  EXPECT_EQ(menu.draws.back().itemID, 103u);
  EXPECT_EQ(menu.draws.back().itemAction, static_cast<UINT>(ODA_SELECT));
  EXPECT_TRUE(menu.draws.back().itemState & ODS_SELECTED);
  EXPECT_EQ(reinterpret_cast<HMENU>(menu.draws.back().hwndItem), menu.m_hMenu);
  EXPECT_EQ(menu.measures, 4);

  // The owner saw the loop's messages in the platform's order.
  std::vector<UINT> msgs = owner.Messages();
  msgs.erase(std::remove(msgs.begin(), msgs.end(), static_cast<UINT>(WM_MENUSELECT)), msgs.end());
  EXPECT_EQ(msgs, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                     WM_UNINITMENUPOPUP, WM_EXITMENULOOP}));
  ASSERT_EQ(QelMenuTest::Records().size(), 1u);
  EXPECT_EQ(QelMenuTest::Records()[0].chosen, 103u);
  EXPECT_FALSE(QelMenuTest::Records()[0].refused);
}

TEST_F(MenuTest, WithoutReturnCmdTheCommandIsPostedAndACancelPostsNothing) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 401, "One");
  menu.AppendMenu(MF_STRING, 402, "Two");
  QelMenuTest::Answer(402);
  EXPECT_TRUE(menu.TrackPopupMenu(0, 10, 10, &owner));
  EXPECT_TRUE(owner.commands.empty());  // posted, not sent
  QelTest::Pump();
  EXPECT_EQ(owner.commands, std::vector<UINT>{402});

  QelMenuTest::Answer(0u);
  EXPECT_TRUE(menu.TrackPopupMenu(0, 10, 10, &owner));
  QelTest::Pump();
  EXPECT_EQ(owner.commands, std::vector<UINT>{402});
  QelMenuTest::Answer(0u);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 0);
}

TEST_F(MenuTest, AScriptedCommandInASubMenuOpensItsWayAndAGreyedOneIsRefused) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 501, "Top");
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 510, "Inner");
  AppendMenu(sub, MF_STRING | MF_GRAYED, 511, "Grey");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");

  QelMenuTest::Answer(510);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 510);
  // Both popups had their WM_INITMENUPOPUP with their index in the parent, then closed.
  std::vector<LoggedMsg> inits;
  for (const LoggedMsg& m : owner.log)
    if (m.msg == WM_INITMENUPOPUP || m.msg == WM_UNINITMENUPOPUP) inits.push_back(m);
  ASSERT_EQ(inits.size(), 4u);
  EXPECT_EQ(inits[0].wParam, reinterpret_cast<WPARAM>(menu.m_hMenu));
  EXPECT_EQ(inits[1].msg, static_cast<UINT>(WM_INITMENUPOPUP));
  EXPECT_EQ(inits[1].wParam, reinterpret_cast<WPARAM>(sub));
  EXPECT_EQ(LOWORD(inits[1].lParam), 1);
  EXPECT_EQ(inits[2].wParam, reinterpret_cast<WPARAM>(sub));  // the sub-menu closes first
  EXPECT_EQ(inits[3].wParam, reinterpret_cast<WPARAM>(menu.m_hMenu));

  QelMenuTest::Answer(511);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
  QelMenuTest::Answer(999);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
  ASSERT_EQ(QelMenuTest::Records().size(), 3u);
  EXPECT_TRUE(QelMenuTest::Records()[1].refused);
  EXPECT_TRUE(QelMenuTest::Records()[2].refused);
}

TEST_F(MenuTest, TheMouseAndTheKeysChooseInTheOpenPopup) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 601, "&Alpha");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 602, "&Beta");
  menu.AppendMenu(MF_STRING | MF_GRAYED, 603, "&Gamma");

  // A click on the third item's rectangle.
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(owner.m_hWnd, menu.m_hMenu, 2, &r));
    POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(info.hPopup, &c);
    QelTest::MouseMove(info.hPopup, c.x, c.y);
    QelTest::Click(info.hPopup, c.x, c.y);
    return kQelMenuTakeInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 50, 50, &owner), 602);

  // Down skips the separator; Enter chooses.
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    QelTest::KeyPress(info.hPopup, VK_DOWN);
    QelTest::KeyPress(info.hPopup, VK_DOWN);
    QelTest::KeyPress(info.hPopup, VK_RETURN);
    return kQelMenuTakeInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 50, 50, &owner), 602);

  // A mnemonic chooses at once; a greyed item's mnemonic does nothing, Escape cancels.
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    QelTest::KeyPress(info.hPopup, 'A', Qt::NoModifier, "a");
    return kQelMenuTakeInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 50, 50, &owner), 601);
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    QelTest::KeyPress(info.hPopup, 'G', Qt::NoModifier, "g");
    QelTest::KeyPress(info.hPopup, VK_ESCAPE);
    return kQelMenuTakeInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 50, 50, &owner), 0);

  // A click outside cancels.
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    QelTest::Click(info.hPopup, -20, -20);
    return kQelMenuTakeInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 50, 50, &owner), 0);
}

// A frame whose update handlers grey, check and rename items of the popups it owns.
class CUpdateFrame : public CFrameWnd {
public:
  afx_msg void OnCmd1() {}
  afx_msg void OnUpdate1(CCmdUI* ui) { ui->SetCheck(1); }
  afx_msg void OnUpdate2(CCmdUI* ui) { ui->Enable(FALSE); }
  afx_msg void OnUpdate3(CCmdUI* ui) { ui->SetText("Renamed"); }
  afx_msg void OnCmd3() {}
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdateFrame, CFrameWnd)
  ON_COMMAND(701, OnCmd1)
  ON_UPDATE_COMMAND_UI(701, OnUpdate1)
  ON_UPDATE_COMMAND_UI(702, OnUpdate2)
  ON_COMMAND(703, OnCmd3)
  ON_UPDATE_COMMAND_UI(703, OnUpdate3)
END_MESSAGE_MAP()

TEST_F(MenuTest, AFrameOwnerRunsTheUpdatePassBeforeThePopupShows) {
  auto* frame = new CUpdateFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 701, "Checked");
  menu.AppendMenu(MF_STRING, 702, "Disabled by its handler");
  menu.AppendMenu(MF_STRING, 703, "Text");
  menu.AppendMenu(MF_STRING, 704, "No handler");
  UINT states[4] = {};
  QelMenuTest::Answer([&](const QelMenuTrackInfo&) -> UINT {
    for (UINT i = 0; i < 4; ++i) states[i] = menu.GetMenuState(i, MF_BYPOSITION);
    return 702;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame), 0);
  EXPECT_TRUE(states[0] & MF_CHECKED);
  EXPECT_TRUE(states[1] & MF_GRAYED);
  EXPECT_FALSE(states[2] & MF_GRAYED);
  EXPECT_TRUE(states[3] & MF_GRAYED);  // nobody handles it
  CString t;
  menu.GetMenuString(2, t, MF_BYPOSITION);
  EXPECT_STREQ(t, "Renamed");
  EXPECT_TRUE(QelMenuTest::Records().back().refused);
  frame->DestroyWindow();
}

TEST_F(MenuTest, AcceleratorsTurnKeysIntoCommandsUnlessTheMenuItemIsDisabled) {
  ACCEL table[] = {{FVIRTKEY, VK_F5, 801}, {0, 'q', 802}, {FVIRTKEY | FCONTROL, 'S', 803}};
  HACCEL acc = CreateAcceleratorTable(table, 3);
  ASSERT_TRUE(acc);
  EXPECT_EQ(CopyAcceleratorTable(acc, nullptr, 0), 3);
  MSG m{owner.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_TRUE(TranslateAccelerator(owner.m_hWnd, acc, &m));
  m.message = WM_CHAR;
  m.wParam = 'q';
  EXPECT_TRUE(TranslateAccelerator(owner.m_hWnd, acc, &m));
  m.message = WM_KEYDOWN;
  m.wParam = 'S';  // without Ctrl held
  EXPECT_FALSE(TranslateAccelerator(owner.m_hWnd, acc, &m));
  EXPECT_EQ(owner.commands, (std::vector<UINT>{801, 802}));

  // The window's menu holds 801 greyed: the key is taken, no command goes.
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_STRING | MF_GRAYED, 801, "Refresh");
  SetMenu(owner.m_hWnd, bar);
  m.wParam = VK_F5;
  EXPECT_TRUE(TranslateAccelerator(owner.m_hWnd, acc, &m));
  EXPECT_EQ(owner.commands.size(), 2u);
  SetMenu(owner.m_hWnd, nullptr);
  DestroyMenu(bar);
  EXPECT_TRUE(DestroyAcceleratorTable(acc));
  EXPECT_FALSE(TranslateAccelerator(owner.m_hWnd, acc, &m));
}

TEST_F(MenuTest, TheSystemMenuSendsSysCommandsAndFollowsTheWindowState) {
  HMENU sys = GetSystemMenu(owner.m_hWnd, FALSE);
  EXPECT_EQ(sys, nullptr);  // no WS_SYSMENU
  auto* frame = new CUpdateFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  CMenu* menu = frame->GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(frame->GetSystemMenu(FALSE), menu);  // the same copy each time
  UINT restore = 0, maximize = 0;
  QelMenuTest::Answer([&](const QelMenuTrackInfo&) -> UINT {
    restore = menu->GetMenuState(SC_RESTORE, MF_BYCOMMAND);
    maximize = menu->GetMenuState(SC_MAXIMIZE, MF_BYCOMMAND);
    return SC_MAXIMIZE;
  });
  menu->TrackPopupMenu(0, 0, 0, frame);
  EXPECT_TRUE(restore & MF_GRAYED);     // a normal window has nothing to restore
  EXPECT_FALSE(maximize & MF_GRAYED);
  QelTest::Pump();
  EXPECT_TRUE(frame->IsZoomed());       // WM_SYSCOMMAND SC_MAXIMIZE went to the frame
  frame->DestroyWindow();
}

class CBarFrame : public CFrameWnd {
public:
  std::vector<UINT> commands;
  afx_msg void OnFileCommand(UINT id) { commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
  ON_COMMAND_RANGE(901, 903, OnFileCommand)
END_MESSAGE_MAP()

TEST_F(MenuTest, AFramesMenuBarTakesTheTopOpensItsPopupsAndSendsTheChosenCommand) {
  auto* frame = new CBarFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 901, "&New");
  AppendMenu(file, MF_STRING, 902, "&Open");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_STRING, 903, "&Help");
  ASSERT_TRUE(SetMenu(frame->m_hWnd, bar));
  EXPECT_EQ(GetMenu(frame->m_hWnd), bar);
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 0, &item));
  RECT client{};
  frame->GetClientRect(&client);
  POINT origin{0, 0};
  frame->ClientToScreen(&origin);
  EXPECT_EQ(item.top, origin.y);
  EXPECT_EQ(item.bottom - item.top, GetSystemMetrics(SM_CYMENU));

  // A click on "File" opens its popup under it with nothing hot; Down, Down and Enter choose
  // "Open".
  HWND barWnd = WindowFromPoint(POINT{item.left + 2, item.top + 2});
  ASSERT_TRUE(barWnd);
  QTimer::singleShot(0, [&] {
    HWND owner = nullptr;
    EXPECT_EQ(QelTrackingMenu(&owner), bar);
    EXPECT_EQ(owner, frame->m_hWnd);
    QelTest::KeyPress(barWnd, VK_DOWN);
    QelTest::KeyPress(barWnd, VK_DOWN);
    QelTest::KeyPress(barWnd, VK_RETURN);
  });
  POINT p{item.left + 5, item.top + 5};
  ScreenToClient(barWnd, &p);
  QelTest::Click(barWnd, p.x, p.y);
  QelTest::Pump();
  EXPECT_EQ(frame->commands, std::vector<UINT>{902});
  EXPECT_EQ(QelTrackingMenu(nullptr), nullptr);

  // A bar item without a popup is a command of its own.
  RECT help{};
  ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 1, &help));
  p = POINT{help.left + 3, help.top + 3};
  ScreenToClient(barWnd, &p);
  QelTest::Click(barWnd, p.x, p.y);
  QelTest::Pump();
  EXPECT_EQ(frame->commands, (std::vector<UINT>{902, 903}));
  frame->DestroyWindow();
  DestroyMenu(bar);
}

TEST_F(MenuTest, AltWithAMnemonicOpensTheBarFromAChildWindowAndALetterChooses) {
  auto* frame = new CBarFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 901, "&New");
  AppendMenu(file, MF_STRING, 902, "&Open");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  SetMenu(frame->m_hWnd, bar);
  CWnd child;
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 40, 100, 100), frame, 1));
  child.SetFocus();
  HMENU opened = nullptr;
  QTimer::singleShot(0, [&] {
    opened = QelTrackingMenu(nullptr);
    QelTest::KeyPress(child.m_hWnd, 'O', Qt::NoModifier, "o");
  });
  QelTest::KeyPress(child.m_hWnd, 'F', Qt::AltModifier, "f");
  QelTest::Pump();
  EXPECT_EQ(opened, bar);
  EXPECT_EQ(frame->commands, std::vector<UINT>{902});
  // F10 alone puts the bar into its keyboard mode; Escape leaves it.
  QTimer::singleShot(0, [&] {
    opened = QelTrackingMenu(nullptr);
    QelTest::KeyPress(child.m_hWnd, VK_ESCAPE);
  });
  QelTest::KeyPress(child.m_hWnd, VK_F10);
  EXPECT_EQ(opened, bar);
  EXPECT_EQ(QelTrackingMenu(nullptr), nullptr);
  child.DestroyWindow();
  frame->DestroyWindow();
  DestroyMenu(bar);
}

// A frame that measures and draws the owner-drawn items of its menu bar itself.
class CDrawingFrame : public CFrameWnd {
public:
  std::vector<DRAWITEMSTRUCT> draws;
  afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    mis->itemWidth = 50;
    mis->itemHeight = 22;
  }
  afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    draws.push_back(*dis);
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, static_cast<COLORREF>(dis->itemData));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDrawingFrame, CFrameWnd)
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(MenuTest, OwnerDrawnBarItemsAreMeasuredAndDrawnByTheFrameInWindowCoordinates) {
  auto* frame = new CDrawingFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  HMENU bar = CreateMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 1, "x");
  AppendMenu(bar, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(sub),
             reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(200, 0, 0))));
  AppendMenu(bar, MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(0, 0, 200))));
  SetMenu(frame->m_hWnd, bar);
  QImage img = QelTest::RenderWindow(frame->m_hWnd);
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 1, &item));
  EXPECT_EQ(item.right - item.left, 50);
  EXPECT_EQ(item.bottom - item.top, 22);
  ASSERT_GE(frame->draws.size(), 2u);
  const DRAWITEMSTRUCT& d = frame->draws.back();
  EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_MENU));
  EXPECT_EQ(d.itemID, 2u);
  EXPECT_EQ(reinterpret_cast<HMENU>(d.hwndItem), bar);
  RECT wr{};
  frame->GetWindowRect(&wr);
  EXPECT_EQ(d.rcItem.left + wr.left, item.left);
  EXPECT_EQ(d.rcItem.top + wr.top, item.top);
  // The item that opens a sub-menu carries the sub-menu's handle as its id.
  EXPECT_EQ(frame->draws[frame->draws.size() - 2].itemID, static_cast<UINT>(reinterpret_cast<uintptr_t>(sub)));
  POINT p{item.left + 25, item.top + 11};
  frame->ScreenToClient(&p);
  EXPECT_EQ(PixelAt(img, p.x, p.y), RGB(0, 0, 200));
  EXPECT_EQ(PixelAt(img, p.x - 50, p.y), RGB(200, 0, 0));
  frame->DestroyWindow();
  DestroyMenu(bar);
}

// The bar follows its frame's activation as a menu in the non-client area does: drawn inactive
// while an owned pop-up is active, active again once the frame is, whether the pop-up gives the
// focus back or closes.
TEST_F(MenuTest, TheMenuBarIsDrawnWithItsFramesActivation) {
  auto* frame = new CDrawingFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(RGB(0, 0, 200))));
  SetMenu(frame->m_hWnd, bar);
  frame->SetActiveWindow();
  // What is due is painted now; the last drawing of the item tells its state.
  auto drawnInactive = [&] {
    frame->draws.clear();
    ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return frame->draws.empty() ? -1 : (frame->draws.back().itemState & ODS_INACTIVE) ? 1 : 0;
  };
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (bool closeIt : {false, true}) {
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "side", WS_POPUP, 420, 0, 20, 80, frame->m_hWnd, nullptr));
    popup.ShowWindow(SW_SHOW);
    ASSERT_EQ(popup.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(1, drawnInactive()) << closeIt;
    if (closeIt) popup.DestroyWindow();
    else frame->SetFocus();
    ASSERT_EQ(frame->m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(0, drawnInactive()) << "still drawn inactive " << closeIt;
    if (popup.m_hWnd) popup.DestroyWindow();
  }
  frame->DestroyWindow();
  DestroyMenu(bar);
}

// The menus and accelerators of a resource module, compiled from text by qelrc.
class ResourceMenuTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    module = LoadLibraryA(QEL_PROGRAM_DIR "/QelCtlTestRes.dll");
    ASSERT_TRUE(module) << QelLastModuleError();
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    FreeLibrary(module);
    MenuTest::TearDown();
  }
  HMODULE module = nullptr;
};

TEST_F(ResourceMenuTest, MenuResourcesHoldTheirTreeFlagsAndBig5Texts) {
  HMENU m = LoadMenu(module, MAKEINTRESOURCE(300));
  ASSERT_TRUE(m);
  ASSERT_EQ(GetMenuItemCount(m), 3);
  char text[64];
  GetMenuString(m, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text), Big5(u8"檔案(&F)"));
  HMENU file = GetSubMenu(m, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  GetMenuString(m, 101, text, sizeof text, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), Big5(u8"開新檔案(&N)\tCtrl+N"));
  EXPECT_EQ(GetMenuItemID(file, 1), 0u);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 2)), 1);
  EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(m, 103, MF_BYCOMMAND), static_cast<UINT>(MF_HELP));
  EXPECT_EQ(GetMenuState(m, 202, MF_BYCOMMAND), static_cast<UINT>(MF_MENUBARBREAK | MF_CHECKED));
  GetMenuString(m, 202, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "B \"quoted\"");
  DestroyMenu(m);

  // Names are found without case; a missing menu is NULL.
  HMENU ctx = LoadMenu(module, "context");
  ASSERT_TRUE(ctx);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(ctx, 0), 0), 401u);
  DestroyMenu(ctx);
  EXPECT_EQ(LoadMenu(module, MAKEINTRESOURCE(301)), nullptr);

  HACCEL acc = LoadAccelerators(module, MAKEINTRESOURCE(300));
  ASSERT_TRUE(acc);
  ACCEL entries[4] = {};
  ASSERT_EQ(CopyAcceleratorTable(acc, entries, 4), 3);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(entries[0].key, 'N');
  EXPECT_EQ(entries[0].cmd, 101);
  EXPECT_EQ(entries[1].key, VK_F5);
  EXPECT_EQ(entries[2].fVirt, 0);
  EXPECT_EQ(entries[2].key, 'q');
  DestroyAcceleratorTable(acc);
}

TEST_F(ResourceMenuTest, LoadFrameGivesTheFrameItsMenuBarAndAccelerators) {
  AfxSetResourceHandle(module);
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(300, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  HMENU m = GetMenu(frame->m_hWnd);
  ASSERT_TRUE(m);
  EXPECT_EQ(GetMenuItemCount(m), 3);
  EXPECT_TRUE(frame->m_hAccelTable);
  // The bar takes the top of the client area: its items start at the client's top.
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, m, 0, &item));
  POINT origin{0, 0};
  frame->ClientToScreen(&origin);
  EXPECT_EQ(item.top, origin.y);
  EXPECT_EQ(item.left, origin.x);
  // The help item and those after it stand at the right end of the bar.
  RECT help{}, last{}, client{};
  ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, m, 1, &help));
  ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, m, 2, &last));
  frame->GetClientRect(&client);
  EXPECT_EQ(last.right, origin.x + client.right);
  EXPECT_EQ(help.right, last.left);
  EXPECT_GT(help.left, item.right);
  // The window takes its menu, its system menu and the accelerators LoadFrame loaded with it.
  HACCEL acc = frame->m_hAccelTable;
  HMENU sys = ::GetSystemMenu(frame->m_hWnd, FALSE);
  ASSERT_TRUE(IsMenu(sys));
  frame->DestroyWindow();
  EXPECT_FALSE(IsMenu(m));
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(CopyAcceleratorTable(acc, nullptr, 0), 0);
}

TEST_F(MenuTest, AWindowsMenuGoesWithItAndAMenuItDoesNotHoldStays) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  HMENU bar = CreateMenu();
  HMENU other = CreateMenu();
  ASSERT_TRUE(SetMenu(frame->m_hWnd, bar));
  // A child window holds no menu: the handle passed as its id is not destroyed with it.
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, "AfxWnd42", "child", WS_CHILD, 0, 0, 10, 10, frame->m_hWnd,
                             reinterpret_cast<HMENU>(other)));
  child.DestroyWindow();
  EXPECT_TRUE(IsMenu(other));
  frame->DestroyWindow();
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_TRUE(IsMenu(other));
  DestroyMenu(other);
}

}  // namespace
