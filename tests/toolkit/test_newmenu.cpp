// The owner-drawn menus: separators, the mnemonic reply, the conversion of a loaded menu, the
// entry text colours, the style registry and measuring, the colour helpers, and pictures of an
// open popup in the classic and the flat look.
#include <QImage>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "app/util/tradstr.h"
#include "controls_env.h"
#include "platform/ctl/imagelist.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi.h"
#include "platform/docview/view.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "toolkit/menuicons.h"
#include "toolkit/menustyle.h"
#include "toolkit/newdoctemplate.h"
#include "toolkit/newmenu.h"

namespace {

class NewMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureWidgetApp(); }
  void TearDown() override {
    SetMenuDrawMode(3);
    QelMenuTest::Reset();
  }
};

CNewMenu* Popup(CNewMenu& m) {
  m.CreatePopupMenu();
  m.AppendMenuItem(MF_STRING, 100, ToTradStr("打开(&A)\tCtrl+O"));
  m.AppendMenuItem(MF_STRING, 0, "ignored");
  m.AppendMenuItem(MF_STRING, 4835, ToTradStr("闪电下单"));
  m.AppendMenuItem(MF_STRING | MF_GRAYED, 102, "Grey");
  m.AppendMenuItem(MF_STRING | MF_CHECKED, 103, "Checked");
  m.AppendMenuItem(MF_STRING, 104, ToTradStr("决策(&T)"));
  return &m;
}

TEST_F(NewMenuTest, SeparatorsMnemonicsAndLookups) {
  CNewMenu m;
  Popup(m);
  ASSERT_EQ(6u, m.Items().size());
  EXPECT_TRUE(m.Items()[1]->menuFlags & MF_SEPARATOR);
  EXPECT_EQ("", m.Items()[1]->text);
  EXPECT_TRUE(m.Items()[0]->menuFlags & MF_OWNERDRAW);
  // "a" finds "&A" (no case): the execute reply with the position.
  EXPECT_EQ(MAKELONG(0, 2), CNewMenu::FindMenuChar('a', 0, &m));
  EXPECT_EQ(MAKELONG(5, 2), CNewMenu::FindMenuChar('T', 0, &m));
  EXPECT_EQ(0, CNewMenu::FindMenuChar('G', 0, &m));   // "Grey" has no "&" before its G
  int pos = -1;
  EXPECT_EQ(&m, m.FindMenuByCommand(4835, &pos));
  EXPECT_EQ(2, pos);
  EXPECT_EQ(nullptr, m.FindMenuByCommand(999, &pos));
  EXPECT_EQ(-1, pos);
  // Inserting before a command; removing by command.
  EXPECT_TRUE(m.InsertMenuItem(4835, MF_STRING, 200, "Before"));
  EXPECT_EQ(&m, m.FindMenuByCommand(4835, &pos));
  EXPECT_EQ(3, pos);
  EXPECT_TRUE(m.RemoveMenuItem(200, MF_BYCOMMAND));
  EXPECT_FALSE(m.RemoveMenuItem(50, MF_BYPOSITION));
}

TEST_F(NewMenuTest, ALoadedMenuIsConvertedWithItsSubMenus) {
  HMENU bar = ::CreateMenu(), sub = ::CreatePopupMenu(), deeper = ::CreatePopupMenu();
  ::AppendMenuA(deeper, MF_STRING, 300, "Deep");
  ::AppendMenuA(sub, MF_STRING, 301, "One");
  ::AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), "More");
  ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&File");
  CNewMenu m;
  ASSERT_TRUE(m.AttachMenu(bar));
  EXPECT_FALSE(m.IsPopup());
  auto* child = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub));
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(bar, child->Parent());
  EXPECT_TRUE(child->IsPopup());
  int pos = -1;
  CNewMenu* holder = m.FindMenuByCommand(300, &pos);
  ASSERT_NE(nullptr, holder);
  EXPECT_EQ(deeper, holder->m_hMenu);
  EXPECT_EQ(0, pos);
  // Texts are kept in the item data; every entry is owner-drawn now.
  std::string text;
  EXPECT_TRUE(m.GetMenuItemText(301, &text, MF_BYCOMMAND));
  EXPECT_EQ("One", text);
  EXPECT_TRUE(::GetMenuState(sub, 0, MF_BYPOSITION) & MF_OWNERDRAW);
  // A rebuild after the entries were reordered keeps each record with its command.
  const CNewMenuItemData* one = child->Items()[0].get();
  ::RemoveMenu(sub, 0, MF_BYPOSITION);
  ::AppendMenuA(sub, MF_OWNERDRAW, 301, reinterpret_cast<LPCSTR>(one));
  child->RebuildItems();
  ASSERT_EQ(2u, child->Items().size());
  EXPECT_EQ(one, child->Items()[1].get());
  // Unlinking keeps the sub-menu alive; removing destroys it.
  EXPECT_TRUE(child->UnlinkMenuItem(0, MF_BYPOSITION));
  EXPECT_TRUE(::IsMenu(deeper));
  ::DestroyMenu(deeper);
}

TEST_F(NewMenuTest, EntryTextColours) {
  bool opaque = true;
  COLORREF back = 0;
  const COLORREF base = RGB(0, 0, 0);
  EXPECT_EQ(RGB(255, 0, 0), MenuEntryTextColor(4835, "x", true, base, &opaque, &back));
  EXPECT_FALSE(opaque);
  EXPECT_EQ(RGB(255, 0, 0), MenuEntryTextColor(1, ToTradStr("决策(&T)"), true, base, &opaque, &back));
  // The flat look compares up to the last tab, the classic look up to the first.
  const std::string withTabs = std::string(ToTradStr("决策(&T)")) + "\tA\tB";
  EXPECT_EQ(base, MenuEntryTextColor(1, withTabs, true, base, &opaque, &back));
  EXPECT_EQ(RGB(255, 0, 0), MenuEntryTextColor(1, withTabs, false, base, &opaque, &back));
  EXPECT_EQ(base, MenuEntryTextColor(2, "plain", true, base, &opaque, &back));
  // A custom-sector entry whose sector has no colour keeps the normal colours.
  EXPECT_EQ(base, MenuEntryTextColor(36950, "sector", true, base, &opaque, &back));
  EXPECT_FALSE(opaque);
}

TEST_F(NewMenuTest, StylesMeasuringAndColours) {
  // Style numbers: an unknown one keeps the current style but still ends the muted images.
  SetMenuDrawMode(1);
  CNewMenuStyle* classic = CurrentMenuStyle();
  EXPECT_EQ(1, classic->Number());
  EXPECT_FALSE(SetMenuDrawMode(7));
  EXPECT_EQ(classic, CurrentMenuStyle());
  EXPECT_FALSE(MenuMutedImages());
  EXPECT_TRUE(FindMenuStyle(2)->IsDecorating());
  EXPECT_FALSE(FindMenuStyle(3)->IsDecorating());
  EXPECT_EQ(0, RegisterMenuStyle(nullptr));
  // MenuShadowColor(0xDDACAC): R 172*0.7, G 172*0.7, B (221+55)*0.7.
  EXPECT_EQ(RGB(120, 120, 193), MenuShadowColor(RGB(172, 172, 221)));
  // 86 % of 200 and 14 % of 100.
  EXPECT_EQ(186, GetRValue(MenuMixColor(RGB(200, 0, 0), RGB(100, 0, 0))));
  // A popup entry with a tab: the text extent + 2 cells + 2 + 15.
  CNewMenu m;
  Popup(m);
  CFont font;
  LOGFONT lf{};
  CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf);
  font.CreateFontIndirect(&lf);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&font);
  const std::string& text = m.Items()[0]->text;
  const int extent = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
  dc.SelectObject(old);
  for (int style : {1, 3}) {
    SetMenuDrawMode(style);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = 100;
    mis.itemData = reinterpret_cast<ULONG_PTR>(m.Items()[0].get());
    m.MeasureItem(&mis);
    EXPECT_EQ(static_cast<UINT>(extent + 2 * 16 + 2 + 15), mis.itemWidth) << style;
    mis.itemData = reinterpret_cast<ULONG_PTR>(m.Items()[1].get());
    m.MeasureItem(&mis);
    EXPECT_EQ(3u, mis.itemHeight);   // a separator
  }
}

TEST_F(NewMenuTest, ToolBarAndBitmapImagesAreSharedLists) {
  ASSERT_TRUE(UseTestResourceLibrary());
  // Tool bar 128 for two menus: one list, loaded once, a reference per entry that shows it.
  CNewMenu a, b;
  a.CreatePopupMenu();
  b.CreatePopupMenu();
  a.AppendMenuItem(MF_STRING, 6002, "Third button");
  a.AppendMenuItem(MF_STRING, 999, "No button");
  b.AppendMenuItem(MF_STRING, 4439, "First button");
  const size_t before = MenuIconRegistry().size();
  ASSERT_TRUE(a.LoadToolBarIcons(128));
  ASSERT_TRUE(b.LoadToolBarIcons(128));
  EXPECT_EQ(before + 1, MenuIconRegistry().size());
  CNewMenuIcons* icons = a.Items()[0]->images;
  ASSERT_NE(nullptr, icons);
  EXPECT_EQ(icons, b.Items()[0]->images);
  EXPECT_EQ(2, icons->References());
  // The command at list position 2 has its normal image at 6; the separator gives no id.
  EXPECT_EQ(6, a.Items()[0]->imageIndex);
  EXPECT_EQ(0, b.Items()[0]->imageIndex);
  EXPECT_EQ(nullptr, a.Items()[1]->images);
  EXPECT_EQ(14u, icons->Ids().size());
  // Three images for each picture of bitmap 128: the 14 buttons' and the 53 of the context sets.
  EXPECT_EQ(3 * (14 + 53), icons->List().GetImageCount());
  EXPECT_EQ(CSize(16, 15), icons->GetIconSize());
  // Bitmaps: a second bitmap of another size does not fit the first list and starts its own.
  int first = -1, second = -1;
  CNewMenuBitmaps* small = FindBitmapImage(&first, 240, RGB(0, 255, 0));
  CNewMenuBitmaps* other = FindBitmapImage(&second, 128, RGB(192, 192, 192));
  ASSERT_TRUE(small && other);
  EXPECT_NE(small, other);
  EXPECT_EQ(0, first);
  int again = -1;
  EXPECT_EQ(small, FindBitmapImage(&again, 240, RGB(0, 255, 0)));
  EXPECT_EQ(0, again);
  CNewMenuIcons::AddRef(small);
  EXPECT_EQ(0, CNewMenuIcons::Release(small));   // the last reference removes the list
  EXPECT_EQ(MenuIconRegistry().end(),
            std::find(MenuIconRegistry().begin(), MenuIconRegistry().end(), small));
  // The shadow form darkens by 50, the greyed one is a light grey mixed with the menu colour.
  QImage px(1, 1, QImage::Format_ARGB32);
  px.setPixel(0, 0, qRgba(255, 0, 0, 255));
  EXPECT_EQ(qRgba(205, 0, 0, 255), CNewMenuIcons::ShadowImage(px).pixel(0, 0));
  // Colour changes rebuild the lists at most once in 2000 ms.
  EXPECT_TRUE(RefreshMenuIcons(100000));
  EXPECT_FALSE(RefreshMenuIcons(101000));
  EXPECT_TRUE(RefreshMenuIcons(102500));
}

TEST_F(NewMenuTest, ATemplatesSharedMenuIsOwnerDrawnWithItsToolBarImages) {
  ASSERT_TRUE(UseTestResourceLibrary());
  HMENU shared = nullptr;
  {
    CNewMultiDocTemplate t(128, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                           RUNTIME_CLASS(CView));
    t.LoadTemplate();
    shared = t.m_hMenuShared;
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(&t.Menu(), CMenu::FromHandlePermanent(shared));
    int pos = -1;
    CNewMenu* holder = t.Menu().FindMenuByCommand(33039, &pos);
    ASSERT_NE(nullptr, holder);
    EXPECT_NE(nullptr, holder->Items()[static_cast<size_t>(pos)]->images);
  }
  EXPECT_FALSE(::IsMenu(shared));   // destroyed once, with the template's menu object
}

// The open popup of the sample menu in a style, as the platform shows it.
QImage OpenPopupPicture(int style) {
  SetMenuDrawMode(style);
  CRecorder owner;
  owner.Make(400, 300);
  CNewMenu m;
  Popup(m);
  QImage picture;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    picture = QelTest::RenderWindow(info.hPopup);
    return 0u;
  });
  m.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner);
  return picture;
}

TEST_F(NewMenuTest, PicturesOfAnOpenMenuInEachStyle) {
  const QImage flat = OpenPopupPicture(3);
  const QImage classic = OpenPopupPicture(1);
  ASSERT_FALSE(flat.isNull());
  ASSERT_FALSE(classic.isNull());
  flat.save(QStringLiteral(QEL_PROGRAM_DIR "/../menu-flat.png"));
  classic.save(QStringLiteral(QEL_PROGRAM_DIR "/../menu-classic.png"));
  auto count = [](const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
    return n;
  };
  // The flat look: the grey image column and the light text area; red highlighted entries.
  EXPECT_GT(count(flat, qRgb(204, 204, 204)), 100);
  EXPECT_GT(count(flat, qRgb(239, 239, 239)), 100);
  EXPECT_GT(count(flat, qRgb(255, 0, 0)), 5);
  EXPECT_GT(count(flat, qRgb(157, 157, 157)), 5);   // the separator line
  // The classic look: no image column, the system menu colour behind the entries.
  EXPECT_EQ(0, count(classic, qRgb(239, 239, 239)));
  const COLORREF menu = GetSysColor(COLOR_MENU);
  EXPECT_GT(count(classic, qRgb(GetRValue(menu), GetGValue(menu), GetBValue(menu))), 100);
  EXPECT_GT(count(classic, qRgb(255, 0, 0)), 5);
}

// A one-colour picture of the size.
QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

TEST_F(NewMenuTest, ListImagesAreCopiedIntoSharedBitmapListsByCommand) {
  CImageList small, big;
  ASSERT_TRUE(small.Create(16, 15, ILC_COLOR32 | ILC_MASK, 0, 4));
  ASSERT_TRUE(big.Create(20, 20, ILC_COLOR32 | ILC_MASK, 0, 4));
  QelImageListAdd(small.m_hImageList, Solid(16, 15, qRgb(255, 0, 0)));
  QelImageListAdd(small.m_hImageList, Solid(16, 15, qRgb(0, 0, 255)));
  QelImageListAdd(big.m_hImageList, Solid(20, 20, qRgb(0, 255, 0)));
  auto normal = [](CNewMenuIcons* list, int i) {
    return QelImageListImage(list->List().m_hImageList, i).pixel(4, 4) & 0xFFFFFF;
  };
  int blue = -1;
  CNewMenuBitmaps* list = CopyListImage(&blue, 5001, small.m_hImageList, 1);
  ASSERT_NE(nullptr, list);
  ASSERT_GE(blue, 0);
  EXPECT_EQ(0, blue % 3);
  EXPECT_EQ(0x0000FFu, normal(list, blue));
  EXPECT_EQ(qRgb(0, 0, 205) & 0xFFFFFF, normal(list, blue + 1));   // the shadow form
  // The same command again: its three images are replaced in place.
  const int count = list->List().GetImageCount();
  int red = -1;
  EXPECT_EQ(list, CopyListImage(&red, 5001, small.m_hImageList, 0));
  EXPECT_EQ(blue, red);
  EXPECT_EQ(count, list->List().GetImageCount());
  EXPECT_EQ(0xFF0000u, normal(list, red));
  // Another size does not fit that list and starts its own.
  int green = -1;
  CNewMenuBitmaps* other = CopyListImage(&green, 5002, big.m_hImageList, 0);
  ASSERT_NE(nullptr, other);
  EXPECT_NE(list, other);
  EXPECT_EQ(CSize(20, 20), other->GetIconSize());
  // No list, a negative index, an index past the list: no image.
  int none = 7;
  EXPECT_EQ(nullptr, CopyListImage(&none, 5003, nullptr, 0));
  EXPECT_EQ(-1, none);
  EXPECT_EQ(nullptr, CopyListImage(&none, 5003, small.m_hImageList, -1));
  EXPECT_EQ(nullptr, CopyListImage(&none, 5003, small.m_hImageList, 9));
  EXPECT_EQ(-1, none);
  // An entry appended from a list holds the image and the menu's cell grows to it.
  CNewMenu m;
  m.CreatePopupMenu();
  ASSERT_TRUE(m.AppendMenuItemFromList(MF_STRING, 5002, "Green", big.m_hImageList, 0));
  ASSERT_TRUE(m.AppendMenuItemFromList(MF_STRING, 5004, "Plain", big.m_hImageList, -1));
  EXPECT_EQ(other, m.Items()[0]->images);
  EXPECT_EQ(green, m.Items()[0]->imageIndex);
  EXPECT_EQ(nullptr, m.Items()[1]->images);
  EXPECT_EQ(20, m.IconWidth());
  EXPECT_EQ(20, m.IconHeight());
}

TEST_F(NewMenuTest, InsertAndModifyTakeToolBarOrBitmapImageSources) {
  ASSERT_TRUE(UseTestResourceLibrary());
  EXPECT_TRUE(ToolBarImageOfCommand(4439, 128));
  EXPECT_FALSE(ToolBarImageOfCommand(999, 128));
  EXPECT_FALSE(ToolBarImageOfCommand(4439, 240));   // a bitmap, no tool bar
  CNewMenu m;
  m.CreatePopupMenu();
  ASSERT_TRUE(m.InsertMenuItem(static_cast<UINT>(-1), MF_STRING, 700, "Plain", -1));
  ASSERT_TRUE(m.InsertMenuItem(0, MF_BYPOSITION | MF_STRING, 4439, "Back", 128));
  ASSERT_TRUE(m.InsertMenuItem(static_cast<UINT>(-1), MF_STRING, 701, "Picture", 240));
  ASSERT_EQ(3u, m.Items().size());
  const CNewMenuIcons* toolbar = m.Items()[0]->images;
  ASSERT_NE(nullptr, toolbar);
  EXPECT_EQ(nullptr, dynamic_cast<const CNewMenuBitmaps*>(toolbar));
  EXPECT_EQ(0, m.Items()[0]->imageIndex);   // the tool bar's first button
  EXPECT_EQ(nullptr, m.Items()[1]->images);
  ASSERT_NE(nullptr, dynamic_cast<const CNewMenuBitmaps*>(m.Items()[2]->images));
  EXPECT_EQ(CSize(104, 13), m.Items()[2]->images->GetIconSize());
  EXPECT_EQ(104, m.IconWidth());   // grown to the bitmap, never shrunk
  EXPECT_EQ(15, m.IconHeight());

  // Modify reaches every entry of the command, in sub-menus too, and leaves them plain text.
  HMENU root = ::CreatePopupMenu(), sub = ::CreatePopupMenu();
  ::AppendMenuA(sub, MF_STRING, 4439, "Back below");
  ::AppendMenuA(root, MF_STRING | MF_CHECKED | MF_GRAYED, 4439, "Back");
  ::AppendMenuA(root, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");
  ::AppendMenuA(root, MF_STRING, 700, "Other");
  CNewMenu tree;
  ASSERT_TRUE(tree.AttachMenu(root));
  auto* below = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sub));
  ASSERT_NE(nullptr, below);
  ASSERT_TRUE(tree.ModifyMenuItem("New", 4439, 128));
  for (CNewMenu* menu : {&tree, below}) {
    const CNewMenuItemData& d = *menu->Items()[0];
    EXPECT_EQ("New", d.text);
    EXPECT_EQ(toolbar, d.images);
    EXPECT_EQ(0, d.imageIndex);
    const UINT state = ::GetMenuState(menu->GetSafeHmenu(), 0, MF_BYPOSITION);
    EXPECT_EQ(0u, state & (MF_OWNERDRAW | MF_CHECKED | MF_GRAYED | MF_DISABLED));
    char text[32] = {};
    ::GetMenuStringA(menu->GetSafeHmenu(), 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("New", text);
  }
  EXPECT_NE(0u, ::GetMenuState(root, 2, MF_BYPOSITION) & MF_OWNERDRAW);   // 700 untouched
  // The popup's next opening makes it owner-drawn again with the new record.
  tree.RebuildItems();
  EXPECT_NE(0u, ::GetMenuState(root, 0, MF_BYPOSITION) & MF_OWNERDRAW);
  EXPECT_EQ("New", tree.Items()[0]->text);
  EXPECT_EQ(toolbar, tree.Items()[0]->images);
  // No text keeps the text; -1 takes the image away; an unknown command changes nothing.
  ASSERT_TRUE(tree.ModifyMenuItem(nullptr, 4439, -1));
  EXPECT_EQ("New", tree.Items()[0]->text);
  EXPECT_EQ(nullptr, tree.Items()[0]->images);
  EXPECT_EQ(nullptr, below->Items()[0]->images);
  EXPECT_FALSE(tree.ModifyMenuItem("x", 9999, -1));
}

// A 4-bit picture of five pixels: black, grey, light grey, white and red.
std::vector<unsigned char> SixteenColourDib(uint16_t bits, uint32_t used) {
  std::vector<unsigned char> d(40 + 16 * 4 + 4, 0);
  auto put16 = [&](size_t at, uint16_t v) { d[at] = v & 0xFF, d[at + 1] = v >> 8; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  put32(0, 40);
  put32(4, 5);
  put32(8, 1);
  put16(12, 1);
  put16(14, bits);
  put32(20, 4);
  put32(32, used);
  const unsigned char palette[5][4] = {{0, 0, 0, 0}, {128, 128, 128, 0}, {192, 192, 192, 0},
                                       {255, 255, 255, 0}, {0, 0, 255, 0}};   // blue, green, red
  std::memcpy(&d[40], palette, sizeof palette);
  d[40 + 64] = 0x01;
  d[40 + 65] = 0x23;
  d[40 + 66] = 0x40;
  return d;
}

TEST_F(NewMenuTest, SixteenColourBitmapsFollowTheButtonColours) {
  struct Case {
    uint16_t bits;
    uint32_t used;
    int colours;
  };
  const Case cases[] = {{1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {24, 0, 0}, {4, 5, 5}, {32, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> dib = SixteenColourDib(c.bits, c.used);
    EXPECT_EQ(c.colours, BitmapColourCount(dib.data(), dib.size())) << c.bits << "/" << c.used;
  }
  EXPECT_EQ(0, BitmapColourCount(nullptr, 0));

  auto pixels = [](HBITMAP h) {
    CBitmap bmp;
    bmp.Attach(h);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bmp);
    std::vector<COLORREF> out;
    for (int x = 0; x < 5; ++x) out.push_back(dc.GetPixel(x, 0) & 0xFFFFFF);
    dc.SelectObject(old);
    return out;
  };
  const std::vector<unsigned char> dib = SixteenColourDib(4, 0);
  int colours = 0;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(RGB(192, 192, 192), face);   // else the mapping would not show
  // No mask colour among them: the black, greys and white become the button colours.
  const std::vector<COLORREF> mapped = {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                                        face, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 0, 0)};
  EXPECT_EQ(mapped, pixels(LoadMenuBitmapFromDib(dib.data(), dib.size(), RGB(255, 0, 255), &colours)));
  EXPECT_EQ(16, colours);
  // The mask colour stays, so that it remains transparent.
  std::vector<COLORREF> masked = mapped;
  masked[2] = RGB(192, 192, 192);
  EXPECT_EQ(masked, pixels(LoadMenuBitmapFromDib(dib.data(), dib.size(), RGB(192, 192, 192), &colours)));
  // A 256-colour picture keeps its colours.
  std::vector<unsigned char> eight(40 + 256 * 4 + 8, 0);
  std::memcpy(eight.data(), dib.data(), 40 + 5 * 4);
  eight[14] = 8;
  for (int x = 0; x < 5; ++x) eight[40 + 1024 + x] = static_cast<unsigned char>(x);
  const std::vector<COLORREF> plain = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192),
                                       RGB(255, 255, 255), RGB(255, 0, 0)};
  EXPECT_EQ(plain, pixels(LoadMenuBitmapFromDib(eight.data(), eight.size(), RGB(255, 0, 255), &colours)));
  EXPECT_EQ(256, colours);
}

}  // namespace
