// CMyCaptionBar: the caption strip's buttons and their layout, the menu buttons and their
// popups, the title, and the drag and double click that stand in for a title bar.
#include "frame/captionbar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appflags.h"
#include "app/bigdatacfg.h"
#include "app/rightsrecord.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/brokerpages.h"
#include "app/util/tradstr.h"
#include "extlibs/yeltor/yeltor.h"
#include "frame/extmarketmenu.h"
#include "frame/funcmenus.h"
#include "frame/innercmds.h"
#include "frame/innerurl.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "frame/mainframe.h"
#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "info/openers/urlmacro.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "info/views/mywebbrowser.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "platform/ctl/menu.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawmodule.h"
#include "units/frameservices.h"

// Draws a caption strip in place of a title bar and turns its buttons into window commands, menus,
// web pages and programs. The constructor computes button rectangles relative to the close button,
// OnSize slides them to the right edge, and menu buttons, module windows and title share the space
// left of LeftLimit. The menu is built at the first paint, once SetMenu has named it. Popups run
// in a modal loop inside OpenMenuPopup, and OnMenuEnd chains to the next one. Showing or closing
// the top page changes the bar height, so the frame has to lay out again afterwards.
IMPLEMENT_DYNAMIC(CMyCaptionBar, CDialogBar)

// ---- Layout ------------------------------------------------------------------------------------

int CaptionMenuButtonWidth(int textBytes) { return 7 * std::clamp(textBytes, 6, 12); }

// Places buttons from the logo rightwards, one pixel apart. After each button a slot of the same
// width is tested for the next; once it passes leftLimit - 5, the rest stay hidden. With logo
// width 20, lengths 4 and 8 and limit 100, the first button takes 20 to 62; the next slot, 63 to
// 105, exceeds 95, so the second is hidden.
std::vector<CRect> LayoutCaptionMenuButtons(const std::vector<int>& textBytes, int logoWidth, int leftLimit) {
  std::vector<CRect> rects(textBytes.size());
  CRect run(logoWidth, 3, logoWidth, 23);
  for (size_t i = 0; i < textBytes.size(); ++i) {
    if (run.IsRectEmpty() && i > 0) continue;   // hidden: an empty rectangle
    const int width = CaptionMenuButtonWidth(textBytes[i]);
    rects[i] = CRect(run.left, 3, run.left + width, 23);
    run = CRect(run.left + width + 1, 3, run.left + 2 * width + 1, 23);
    if (run.right > leftLimit - 5) run.SetRectEmpty();
  }
  return rects;
}

// Centres the title in the gap at six pixels per byte, and gives an empty rectangle when the gap
// is 115 or less. For 20 bytes, last button at 300, no module windows and limit 700, the gap is
// 305 to 695 and the title 440 to 560. A title wider than the gap starts at its left end and is
// cut at the right.
CRect CaptionTitleRect(int titleBytes, int lastButtonRight, const std::vector<int>& menuWndWidths,
                       int leftLimit, int buttonHeight) {
  const int width = titleBytes * 6;
  int left = lastButtonRight + 5;
  for (int w : menuWndWidths) left += w + 5;
  const int right = leftLimit - 5;
  if (left == 0 || right - left <= 115) return CRect(0, 0, 0, 0);
  const int x = std::max(left, left + (right - left - width) / 2);
  return CRect(x, 2, std::min(right, x + width), buttonHeight + 2);
}

// Returns one x per slot, with 0 meaning not placed. A slot that does not fit leaves its room to
// later ones: from x = 100 with limit 200, kind 1 of width 50 goes to 100, kind 7 of width 56
// would reach 211 and is skipped, and kind 8 of width 30 goes to 155.
std::vector<int> LayoutCaptionMenuWnds(int startX, const std::vector<CaptionMenuWndSlot>& slots, int leftLimit) {
  std::vector<int> xs(slots.size(), 0);
  int x = startX;
  for (size_t i = 0; i < slots.size(); ++i) {
    const CaptionMenuWndSlot& s = slots[i];
    if (s.width <= 0 && s.kind != 5) continue;
    // A start of 0 means that no menu button is visible, and then nothing is placed.
    if (x == 0) continue;
    const int need = s.kind == 5 ? 60 : s.width;
    // Kinds 1 and 3 are placed even past the limit; the others must end before it.
    if (s.kind != 1 && s.kind != 3 && x + need >= leftLimit) continue;
    xs[i] = x;
    x += s.width + 5;
  }
  return xs;
}

// The sizes come as close, restore, minimize, then BT0 to BT5. Close starts at x = 0 and the rest
// are laid out leftwards into negative x; OnSize later shifts them all by one distance. With
// widths of 20, restore spans -22 to -2 and minimize -44 to -24.
CaptionButtonRects BuildCaptionButtonRects(const CSize sizes[9], bool webInCaption, bool webInCaption2,
                                           bool rightWebButtons) {
  CaptionButtonRects r;
  auto endingAt = [](int right, CSize s) { return CRect(right - s.cx, 0, right, s.cy); };
  r.close = CRect(0, 0, sizes[0].cx, sizes[0].cy);
  r.restore = endingAt(r.close.left - 2, sizes[1]);
  r.minimize = endingAt(r.restore.left - 2, sizes[2]);
  // A web button needs both its setting and a picture with a width, and the second needs the first
  // as well.
  r.web = webInCaption && sizes[3 + 4].cx > 0;
  r.web2 = r.web && webInCaption2 && sizes[3 + 5].cx > 0;
  CRect* bt = r.caption;
  if (!r.web) {
    bt[0] = endingAt(r.minimize.left - 2, sizes[3]);
  } else if (rightWebButtons) {
    // Here the web buttons stand between minimize and BT0, BT5 being the rightmost when present.
    if (r.web2) {
      bt[5] = endingAt(r.minimize.left - 2, sizes[8]);
      bt[4] = endingAt(bt[5].left - 1, sizes[7]);
    } else {
      bt[4] = endingAt(r.minimize.left - 2, sizes[7]);
    }
    bt[0] = endingAt(bt[4].left - 1, sizes[3]);
  } else {
    bt[0] = endingAt(r.minimize.left - 2, sizes[3]);
  }
  // BT1 to BT3 follow leftwards without a gap, each hanging on the one before, so BT0 must be set
  // by now.
  for (int k = 1; k <= 3; ++k) bt[k] = endingAt(bt[k - 1].left, sizes[3 + k]);
  // Otherwise the web buttons end the row on the left, and LeftLimit has to use them as the edge.
  if (r.web && !rightWebButtons) {
    bt[4] = endingAt(bt[3].left, sizes[7]);
    if (r.web2) bt[5] = endingAt(bt[4].left, sizes[8]);
  }
  for (CRect* s : {&r.close, &r.restore, &r.minimize}) s->OffsetRect(0, 3);
  for (CRect& c : r.caption)
    if (c.Height() > 0) c.OffsetRect(0, 2);
  return r;
}

// ---- The bar -----------------------------------------------------------------------------------

namespace {

// A missing picture gives size 0 by 0, which BuildCaptionButtonRects takes as a web button that is
// off.
CSize PictureSize(const char* name) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(name)) return CSize(0, 0);
  BITMAP info{};
  bmp.GetBitmap(&info);
  return CSize(info.bmWidth, info.bmHeight);
}

// The order matches the size array of the constructor, which measures just the first three:
// maximize shares the rectangle of restore.
constexpr const char* kSysPictures[4] = {"CLOSEBT", "STOREBT", "MINBT", "MAXBT"};

// Pic("BT2", "N") gives "IDB_CAPTIONBAR_BT2_N".
std::string Pic(const char* kind, const char* state) {
  return std::string("IDB_CAPTIONBAR_") + kind + "_" + state;
}

}  // namespace

// The layout needs just the pictures, so it is done before any window exists.
CMyCaptionBar::CMyCaptionBar() {
  CSize sizes[9];
  for (int i = 0; i < 3; ++i) sizes[i] = PictureSize(Pic((std::string("SYS_") + kSysPictures[i]).c_str(), "N").c_str());
  for (int k = 0; k < 6; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "BT%d", k);
    sizes[3 + k] = PictureSize(Pic(name, "N").c_str());
  }
  EmbUiSettingsRec& e = EmbUiSettings;
  m_rects = BuildCaptionButtonRects(sizes, e.WebButtonInCaption != 0, e.WebButtonInCaption2 != 0, e.RightWebBtn != 0);
  // A web button without its picture is off until the program ends.
  if (!m_rects.web) e.WebButtonInCaption = 0;
  // Writing the result back keeps the settings in step with the rectangles; CreateBar takes its
  // button count from these flags.
  if (!m_rects.web2) e.WebButtonInCaption2 = 0;
}

CMyCaptionBar::~CMyCaptionBar() {
  m_menuButtons.clear();
  for (CSkinButton*& b : m_pCaption) {
    delete b;
    b = nullptr;
  }
  for (CSkinButton** b : {&m_pClose, &m_pRestore, &m_pMinimize, &m_pMaximize}) {
    delete *b;
    *b = nullptr;
  }
  // CreateBar detached this bitmap from its CBitmap, so the bar owns it. The icon came from
  // LoadIcon, is shared, and is not destroyed.
  if (m_hLogoBitmap) DeleteObject(m_hLogoBitmap);
  delete m_pTopPage;
}

// The parent frame stands in while the global main frame has no window.
CWnd* CMyCaptionBar::MainWnd() const {
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) return g_pMainFrame;
  return GetParentFrame();
}

// The caller owns the button. Null means that its window could not be created, so users of the
// stored pointers test them. The id given here is the one OnButton switches on.
CSkinButton* CMyCaptionBar::MakeButton(UINT id, const char* text, int style, const char* normal, const char* pressed,
                                       const char* hover, BOOL visible) {
  auto* b = new CSkinButton(id, text, style, 9, 0, RGB(0, 255, 0));
  b->LoadBitmaps(nullptr, nullptr, normal, nullptr, nullptr, pressed, nullptr, nullptr, hover);
  if (!b->Create(WS_CHILD | (visible ? WS_VISIBLE : 0), CRect(0, 0, 0, 0), this, id)) {
    delete b;
    return nullptr;
  }
  return b;
}

BOOL CMyCaptionBar::CreateBar(CFrameWnd* frame) {
  if (!Create(frame, kCaptionBarTemplate, WS_CHILD | WS_VISIBLE | CBRS_TOP, kCaptionBarId)) return FALSE;
  // The logo: the resource library's picture, else the application icon.
  m_hLogoIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
  CBitmap logo;
  if (logo.LoadBitmap("IDB_TOPLEFT")) {
    BITMAP info{};
    logo.GetBitmap(&info);
    m_nLogoWidth = info.bmWidth;
    m_ptLogo = CPoint(1, 1);
    // Detach keeps the bitmap alive after the local CBitmap goes out of scope.
    m_hLogoBitmap = static_cast<HBITMAP>(logo.Detach());
  }
  // The page is made before the bar is sized, because BarHeight adds its height just while
  // m_pTopPage is set. Its address is loaded later, by OnSize.
  if (g_HasTopHomePage && UserSettings.ShowTopHomePage) {
    m_pTopPage = new CMyWebBrowser;
    const int height = g_BrokerPages.nTopHomePageHeight;
    if (!m_pTopPage->Create(this, CRect(0, kCaptionHeight, 100, kCaptionHeight + height + 2), kTopPageId)) {
      delete m_pTopPage;
      m_pTopPage = nullptr;
    }
  }
  // This can reach OnSize while the buttons are still null, which is why OnSize checks them. The
  // rectangles are shifted all the same, and later shifts start from there.
  MoveWindow(0, 0, 100, BarHeight());
  CreateMenuWnds();
  const std::string sys[4][3] = {
      {Pic("SYS_CLOSEBT", "N"), Pic("SYS_CLOSEBT", "D"), Pic("SYS_CLOSEBT", "O")},
      {Pic("SYS_STOREBT", "N"), Pic("SYS_STOREBT", "D"), Pic("SYS_STOREBT", "O")},
      {Pic("SYS_MINBT", "N"), Pic("SYS_MINBT", "D"), Pic("SYS_MINBT", "O")},
      {Pic("SYS_MAXBT", "N"), Pic("SYS_MAXBT", "D"), Pic("SYS_MAXBT", "O")}};
  m_pClose = MakeButton(kCaptionClose, "", kSkinPush, sys[0][0].c_str(), sys[0][1].c_str(), sys[0][2].c_str(), TRUE);
  m_pRestore = MakeButton(kCaptionRestore, "", kSkinPush, sys[1][0].c_str(), sys[1][1].c_str(), sys[1][2].c_str(), TRUE);
  m_pMinimize = MakeButton(kCaptionMinimize, "", kSkinPush, sys[2][0].c_str(), sys[2][1].c_str(), sys[2][2].c_str(), TRUE);
  m_pMaximize = MakeButton(kCaptionMaximize, "", kSkinPush, sys[3][0].c_str(), sys[3][1].c_str(), sys[3][2].c_str(), FALSE);
  // Four fixed buttons, plus one or two for the web; the constructor has already cleared the flags
  // of those without a picture.
  const int buttons = EmbUiSettings.WebButtonInCaption2 ? 6 : EmbUiSettings.WebButtonInCaption ? 5 : 4;
  for (int k = 0; k < buttons; ++k) {
    char n[32];
    std::snprintf(n, sizeof n, "BT%d", k);
    const std::string normal = Pic(n, "N"), pressed = Pic(n, "D");
    m_pCaption[k] = MakeButton(kCaptionButtonBase + k, "", kSkinPush, normal.c_str(), pressed.c_str(), normal.c_str(), TRUE);
  }
  return TRUE;
}

CSkinButton* CMyCaptionBar::GetSystemButton(UINT id) const {
  switch (id) {
    case kCaptionClose: return m_pClose;
    case kCaptionRestore: return m_pRestore;
    case kCaptionMinimize: return m_pMinimize;
    case kCaptionMaximize: return m_pMaximize;
    default: return nullptr;
  }
}

// The result changes as soon as the page is created or deleted, so the caller of such a change
// must have the frame lay out its bars again.
int CMyCaptionBar::BarHeight() const {
  return kCaptionHeight + (m_pTopPage ? g_BrokerPages.nTopHomePageHeight : 0);
}

CSize CMyCaptionBar::CalcFixedLayout(BOOL, BOOL) {
  CRect client(0, 0, 0, 0);
  if (CFrameWnd* frame = GetDockingFrame()) frame->GetClientRect(&client);
  return CSize(client.Width(), BarHeight());
}

// The broker's address has its macros replaced; without one, a local page under the program
// directory is used.
std::string CMyCaptionBar::TopPageAddress() {
  if (g_BrokerPages.TopHomePage[0]) {
    std::string url = g_BrokerPages.TopHomePage;
    ReplaceURLMacro(url, nullptr);
    return url;
  }
  return std::string(g_ProgramDir) + (g_HasJSHomePage ? "jspages\\topmain.htm" : "pages\\topmain.htm");
}

// Creates the page if needed and loads its address each time, so it serves the first display, the
// toggle and a refresh alike.
void CMyCaptionBar::ShowTopPage() {
  CRect client;
  GetClientRect(&client);
  const int height = g_BrokerPages.nTopHomePageHeight;
  if (!m_pTopPage) {
    m_pTopPage = new CMyWebBrowser;
    if (!m_pTopPage->Create(this, CRect(0, client.bottom - height, client.Width(), client.bottom + 2), kTopPageId)) {
      delete m_pTopPage;
      m_pTopPage = nullptr;
      return;
    }
  }
  // A page that does not load leaves the strip empty; nothing else happens.
  m_pTopPage->Navigate(TopPageAddress());
  // Keeps OnSize from loading the page again on each resize.
  m_bTopNavigated = TRUE;
}

// Flips the setting, stores it in user.ini, then creates or removes the page. The bar keeps its
// old height until the frame lays out again, which HideTopPage takes care of.
void CMyCaptionBar::ToggleTopPage() {
  if (!g_HasTopHomePage) return;
  UserSettings.ShowTopHomePage = UserSettings.ShowTopHomePage ? 0 : 1;
  char ini[MAX_PATH * 2];
  std::snprintf(ini, sizeof ini, "%suser.ini", g_UserDir);
  WritePrivateProfileString("Other", "ShowTopHomePage", UserSettings.ShowTopHomePage ? "1" : "0", ini);
  if (UserSettings.ShowTopHomePage) ShowTopPage();
  else CloseTopPage();
  Invalidate();
}

void CMyCaptionBar::CloseTopPage() {
  if (!m_pTopPage) return;
  m_pTopPage->DestroyWindow();
  delete m_pTopPage;
  m_pTopPage = nullptr;
  m_bTopNavigated = FALSE;
}

// The left edge of the leftmost caption button: BT5 or BT4 when the web buttons stand on the left,
// else BT3. Menu buttons, module windows and title all have to end before it.
int CMyCaptionBar::LeftLimit() const {
  const CRect* bt = m_rects.caption;
  if (m_rects.web && !EmbUiSettings.RightWebBtn) return m_rects.web2 ? bt[5].left : bt[4].left;
  return bt[3].left;
}

// Before the first paint just the id is kept, and Paint builds the buttons; afterwards a new menu
// takes effect at once.
void CMyCaptionBar::SetMenu(UINT menuId) {
  m_nMenuId = menuId;
  if (!m_bReady) return;
  BuildMenuButtons();
}

// Rebuilds everything from the menu resource. Buttons, texts and rectangles are added together, so
// an index means the same entry in all three. If the menu cannot be loaded, the bar is left
// without menu buttons.
void CMyCaptionBar::BuildMenuButtons() {
  m_menuButtons.clear();
  m_menuRects.clear();
  m_menuTexts.clear();
  m_menu.DestroyMenu();
  if (!m_menu.LoadMenu(m_nMenuId)) return;
  m_menu.LoadToolBarIcons(128);
  // Done before InsertMenus, so position 6 counts the entries of the resource.
  if (g_Personal == 13) m_menu.RemoveMenuItem(6, MF_BYPOSITION);
  InsertMenus();
  const int n = m_menu.GetMenuItemCount();
  const COLORREF frameTL = CDrawModule::GetSkinColor(AfxGetResourceHandle(), "IDR_COLOR", "MyCaptionBar_MenuBt", 0);
  const COLORREF frameBR = CDrawModule::GetSkinColor(AfxGetResourceHandle(), "IDR_COLOR", "MyCaptionBar_MenuBt", 1);
  const COLORREF text = CDrawModule::GetSkinColor(AfxGetResourceHandle(), "IDR_COLOR", "MyCaptionBar_MenuBt", 2);
  for (int i = 0; i < n; ++i) {
    std::string label;
    m_menu.GetMenuItemText(static_cast<UINT>(i), &label, MF_BYPOSITION);
    COLORREF colour = text;
    // The table is searched with the simplified form of the label. A row matches anywhere in it,
    // and the first match decides the colour.
    const std::string gb = ToSimpStr(label.c_str());
    for (const MenuTextColorEntry& row : g_MenuTextColorTable)
      if (row.text[0] && gb.find(row.text) != std::string::npos) {
        colour = row.color;
        break;
      }
    auto b = std::make_unique<CSkinButton>(kCaptionMenuButtonBase + i, label.c_str(), kSkinLatch, 9, 0, RGB(0, 255, 0));
    b->LoadBitmaps(nullptr, nullptr, "IDB_CAPTIONBAR_MENUBK_N", nullptr, nullptr, "IDB_CAPTIONBAR_MENUBK_D", nullptr,
                   nullptr, "IDB_CAPTIONBAR_MENUBK_N");
    b->SetFrameColors(frameTL, frameBR);
    b->SetTextColors(colour, colour, colour);
    // Created hidden and without size; LayoutMenuButtons shows those that fit.
    if (!b->Create(WS_CHILD, CRect(0, 0, 0, 0), this, kCaptionMenuButtonBase + i)) continue;
    m_menuButtons.push_back(std::move(b));
    m_menuTexts.push_back(label);
    m_menuRects.emplace_back(0, 0, 0, 0);
  }
  LayoutMenuButtons();
  Invalidate();
}

// Adds the optional menus from left to right, so a recorded position is not shifted by a later
// insertion. OpenMenuPopup compares these positions with the button index to choose how a popup is
// refilled; -1 matches none.
void CMyCaptionBar::InsertMenus() {
  HMENU menu = m_menu.GetSafeHmenu();
  UINT at = 4;
  m_nDsMenu = m_nDeepMenu = m_nStrategyMenu = -1;
  // An inserted pop-up at `pos` under its display name; its position, or -1.
  auto insert = [&](UINT pos, void (*fill)(CMenu*), const char* name) {
    HMENU popup = ::CreatePopupMenu();
    CMenu items;
    items.Attach(popup);
    fill(&items);
    // Without Detach the local CMenu would destroy the popup on leaving. Once inserted, the popup
    // belongs to the menu; if the insertion fails it is destroyed by hand.
    items.Detach();
    // The position is held to the item count: in a menu of three entries, position 4 becomes 3,
    // the end.
    pos = std::min<UINT>(pos, static_cast<UINT>(::GetMenuItemCount(menu)));
    if (m_menu.InsertMenuItem(pos, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ToTradStr(name)))
      return static_cast<int>(pos);
    ::DestroyMenu(popup);
    return -1;
  };
  if (HasDeepMenu()) {
    m_nDeepMenu = insert(2, &BuildDeepMenu, " 深度 ");
    // The entry at 2 pushes the later ones right by one, so the next insertion point moves from 4
    // to 5.
    if (m_nDeepMenu >= 0) at = 5;
  }
  if (g_HasDS) {
    HMENU ds = ::CreatePopupMenu();
    CMenu items;
    items.Attach(ds);
    AppendExtHostItems(&items);
    FillExtMarketMenu(&items);
    items.Detach();
    const char* name = g_DSOEMName[0] ? g_DSOEMName : "扩展行情";
    at = std::min<UINT>(at, static_cast<UINT>(::GetMenuItemCount(menu)));
    if (m_menu.InsertMenuItem(at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(ds), ToTradStr(name)))
      m_nDsMenu = static_cast<int>(at++);
    else
      ::DestroyMenu(ds);
  }
  if (g_HasCL) {
    at = std::min<UINT>(at, static_cast<UINT>(::GetMenuItemCount(menu)));
    m_nStrategyMenu = insert(at, &BuildStrategyMenu, " 策略交易 ");
    if (m_nStrategyMenu >= 0) ++at;
  }
  // The custom web menus, with their titles, when their lists hold entries; an entry without a
  // name is a separator.
  for (int k = 0; k < 2; ++k) {
    const WebPageMenu& w = g_WebPageMenu[k];
    if (w.count <= 0) continue;
    HMENU popup = ::CreatePopupMenu();
    const UINT first = k == 0 ? kCmdWebPageMenu1 : kCmdWebPageMenu2;
    // The command id comes from the entry's index, so a separator uses up a number: in a list of
    // name, separator, name, the last has first + 2.
    for (int i = 0; i < w.count && i < kWebPageMax; ++i) {
      if (w.entry[i].name[0]) ::AppendMenuA(popup, MF_STRING, first + static_cast<UINT>(i), w.entry[i].name);
      else ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    }
    at = std::min<UINT>(at, static_cast<UINT>(::GetMenuItemCount(menu)));
    if (m_menu.InsertMenuItem(at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), w.title)) ++at;
    else ::DestroyMenu(popup);
  }
}

// Recomputed after a rebuild and on each resize, so buttons hide when the bar narrows and return
// when it widens.
void CMyCaptionBar::LayoutMenuButtons() {
  std::vector<int> lengths;
  for (const std::string& t : m_menuTexts) lengths.push_back(static_cast<int>(t.size()));
  m_menuRects = LayoutCaptionMenuButtons(lengths, m_nLogoWidth, LeftLimit());
  for (size_t i = 0; i < m_menuButtons.size(); ++i) {
    CSkinButton* b = m_menuButtons[i].get();
    const CRect& r = m_menuRects[i];
    if (r.IsRectEmpty()) {
      b->ShowWindow(SW_HIDE);
      continue;
    }
    b->MoveWindow(&r);
    b->ShowWindow(SW_SHOWNA);
  }
}

namespace {
// Slot i of m_pMenuWnd holds kind kMenuWndKinds[i]; the slot and kind pairs in CreateMenuWnds must
// agree with this table.
constexpr int kMenuWndKinds[6] = {1, 3, 5, 7, 8, 6};
}  // namespace

// The windows are made by a function of the trading module. While that is absent all slots stay
// null, and the layout counts them with width 0.
void CMyCaptionBar::CreateMenuWnds() {
  auto create = g_ModuleEntry.pTFrame_CreateMenuWnd;
  if (!create) return;
  CWnd* main = MainWnd();
  const HWND hMain = main ? main->GetSafeHwnd() : nullptr;
  auto make = [&](int slot, int id, int kind, const char* gbText, const char* url, int width) {
    m_pMenuWnd[slot] = create(m_hWnd, hMain, id, kind, gbText[0] ? ToTradStr(gbText) : "", url, width);
  };
  if (g_HasCL && hMain) make(0, 16385, 1, "", "", 0);
  if (g_UserRight.bStockPoolRight) make(1, 16386, 3, "", "", 0);
  if (g_HasQQMarket >= 2) make(2, 16387, 5, "期权", "", 0);
  // Slots 3 and 4 have two candidates each, and the first whose condition holds takes the slot.
  if (g_HasFlatJY) make(3, 16389, 7, "交易版面", "http://www.treeid/flatjy", 56);
  else if (g_Personal == 15) make(3, 16389, 7, "操盘手训练营", "http://www.treeid/LEARNMODE", 80);
  if (g_HasZCAnaly) make(4, 16389, 8, "资产分析", "http://www.treeid/ZCANALY", 60);
  else if (g_HasCloudCalc) make(4, 16389, 8, "程序化交易", "http://www.treeid/CLOUDCALC", 66);
  // The cloud-data entry, its name starred while bigdata.cfg is new to this user.
  if (!g_HKVersion && !g_QHVersion && !g_DZVersion && g_OutStandBigData && g_BigData.needTopShow) {
    std::string name(g_BigData.name, strnlen(g_BigData.name, sizeof g_BigData.name));
    if (g_BigData.changed) name += "*";
    make(5, 16390, 6, name.c_str(), "http://www.treeid/expandbigdata", g_BigData.topShowLen);
  }
}

// The module that made the windows also deletes them. Slots are set to null so later lookups and
// layouts pass over them.
void CMyCaptionBar::DeleteMenuWnds() {
  for (void*& w : m_pMenuWnd) {
    if (!w) continue;
    if (g_ModuleEntry.pTFrame_DeleteMenuWnd) g_ModuleEntry.pTFrame_DeleteMenuWnd(&w);
    w = nullptr;
  }
}

void* CMyCaptionBar::GetMenuWnd(int kind) const {
  for (int i = 0; i < 6; ++i)
    if (kMenuWndKinds[i] == kind) return m_pMenuWnd[i];
  return nullptr;
}

std::vector<int> CMyCaptionBar::MenuWndWidthsShown() const {
  std::vector<int> widths;
  for (void* w : m_pMenuWnd)
    if (w) widths.push_back(static_cast<ITFrameMenuWnd*>(w)->Width());
  return widths;
}

// Needs current menu rectangles, since the windows start 10 pixels right of the last visible menu
// button. Without a visible button the start is 0, which places none.
void CMyCaptionBar::LayoutMenuWnds() {
  int start = 0;
  for (size_t i = 0; i < m_menuRects.size(); ++i)
    if (!m_menuRects[i].IsRectEmpty()) start = m_menuRects[i].right + 10;
  CRect client;
  GetClientRect(&client);
  int bottom = 30;
  if (m_pTopPage && g_BrokerPages.nTopHomePageHeight < client.Height())
    bottom = client.Height() - g_BrokerPages.nTopHomePageHeight;
  // Whatever the top page leaves, the windows end at least one pixel above the caption's lower
  // edge.
  bottom = std::min(bottom, kCaptionHeight - 1);
  std::vector<CaptionMenuWndSlot> slots;
  for (int i = 0; i < 6; ++i)
    slots.push_back({kMenuWndKinds[i], m_pMenuWnd[i] ? static_cast<ITFrameMenuWnd*>(m_pMenuWnd[i])->Width() : 0});
  const std::vector<int> xs = LayoutCaptionMenuWnds(start, slots, LeftLimit());
  CRect screen;
  GetWindowRect(&screen);
  for (int i = 0; i < 6; ++i) {
    auto* w = static_cast<ITFrameMenuWnd*>(m_pMenuWnd[i]);
    if (!w) continue;
    // A window without room gets an empty rectangle.
    if (xs[static_cast<size_t>(i)] == 0) w->Place(0, 0, 0, 0, screen.left, screen.right, 0);
    else w->Place(xs[static_cast<size_t>(i)], 3, xs[static_cast<size_t>(i)] + w->Width(), bottom, screen.left, screen.right, 0);
  }
}

void CMyCaptionBar::SetTitleText(const char* text) {
  m_strTitle = text ? text : "";
  if (m_hWnd) Invalidate(FALSE);
}

// Moves the whole button row by the distance that puts close 5 pixels from the right edge. A close
// button at 0 to 20 in a bar of 1000 moves by 975 and ends at 995; at width 900 it then moves by
// -100. The stored rectangles therefore hold the current positions between calls.
void CMyCaptionBar::OnSize(int cx, int cy) {
  const int dx = cx - m_rects.close.right - 5;
  for (CRect* r : {&m_rects.close, &m_rects.restore, &m_rects.minimize}) r->OffsetRect(dx, 0);
  for (CRect& r : m_rects.caption) r.OffsetRect(dx, 0);
  if (m_pClose && m_pRestore && m_pMinimize && m_pMaximize) {
    m_pClose->MoveWindow(&m_rects.close);
    m_pRestore->MoveWindow(&m_rects.restore);
    // Maximize and restore share one place, and the zoomed state decides which of them is shown.
    m_pMaximize->MoveWindow(&m_rects.restore);
    m_pMinimize->MoveWindow(&m_rects.minimize);
    CWnd* main = MainWnd();
    const BOOL zoomed = main && main->IsZoomed();
    m_pRestore->ShowWindow(zoomed ? SW_SHOWNA : SW_HIDE);
    m_pMaximize->ShowWindow(zoomed ? SW_HIDE : SW_SHOWNA);
  }
  for (int k = 0; k < 6; ++k)
    if (m_pCaption[k]) m_pCaption[k]->MoveWindow(&m_rects.caption[k]);
  const int topHeight = g_BrokerPages.nTopHomePageHeight;
  // The page is placed, and loaded the first time, just when the bar is taller than the page.
  if (m_pTopPage && topHeight < cy) {
    m_pTopPage->MoveWindow(0, cy - topHeight, cx, topHeight + 2);
    if (!m_bTopNavigated) ShowTopPage();
  }
  // The menu buttons come first, because LayoutMenuWnds reads their rectangles.
  LayoutMenuButtons();
  LayoutMenuWnds();
}

// Keeps the background from being drawn over the buttons, which paint themselves. The rectangles
// must be the ones in use, so Paint calls this after the menu is built.
void CMyCaptionBar::ExcludeButtonsFromClip(CDC* dc) {
  for (const CRect* r : {&m_rects.close, &m_rects.restore, &m_rects.minimize}) dc->ExcludeClipRect(r);
  for (const CRect& r : m_rects.caption) dc->ExcludeClipRect(&r);
  for (const CRect& r : m_menuRects)
    if (r.Width() > 0) dc->ExcludeClipRect(&r);
}

// Serves both background erasing and painting. Everything is composed in a memory bitmap and
// copied once, which avoids flicker.
void CMyCaptionBar::Paint(CDC* dc) {
  if (!m_bReady) {
    // Set before building, so a paint that arrives meanwhile does not start the building again.
    m_bReady = TRUE;
    if (m_nMenuId) BuildMenuButtons();
    LayoutMenuWnds();
  }
  ExcludeButtonsFromClip(dc);
  CRect work;
  GetClientRect(&work);
  // The strip of the top page at the bottom is left to the page's own window.
  if (m_pTopPage) work.bottom -= g_BrokerPages.nTopHomePageHeight;
  if (work.Height() <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, work.Width(), work.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(&work, GetSysColor(COLOR_BTNFACE));
  CBitmap back;
  if (back.LoadBitmap("IDB_CAPTIONBAR_BK")) CDrawModule::DrawBitmap(&mem, &back, 0, 0, work.Width(), work.Height());
  // The title between the menu buttons and the caption buttons.
  int lastRight = 0;
  // Hidden buttons have empty rectangles, so this ends with the right edge of the last visible
  // one.
  for (const CRect& r : m_menuRects)
    if (!r.IsRectEmpty()) lastRight = r.right;
  const int leftLimit = LeftLimit();
  const int limitHeight = m_rects.caption[3].Height();
  m_rcTitle = CaptionTitleRect(static_cast<int>(m_strTitle.size()), lastRight, MenuWndWidthsShown(), leftLimit, limitHeight);
  if (m_hLogoBitmap) {
    CDC logo;
    logo.CreateCompatibleDC(&mem);
    HGDIOBJ prev = SelectObject(logo.GetSafeHdc(), m_hLogoBitmap);
    BITMAP info{};
    GetObject(m_hLogoBitmap, sizeof info, &info);
    mem.BitBlt(m_ptLogo.x, m_ptLogo.y, info.bmWidth, info.bmHeight, &logo, 0, 0, SRCCOPY);
    // The logo bitmap outlives this call and must not stay selected in the temporary context.
    SelectObject(logo.GetSafeHdc(), prev);
  } else if (m_hLogoIcon) {
    DrawIconEx(mem.GetSafeHdc(), m_ptLogo.x, m_ptLogo.y, m_hLogoIcon, 16, 16, 0, nullptr, DI_NORMAL);
  }
  if (!m_rcTitle.IsRectEmpty()) {
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = 12;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", ToTradStr("细明体"));
    font.CreateFontIndirect(&lf);
    CFont* oldFont = mem.SelectObject(&font);
    mem.SetBkMode(TRANSPARENT);
    CWnd* main = MainWnd();
    // The title is coloured while the main window is the active one and black otherwise.
    const bool active = main && ::GetActiveWindow() == main->GetSafeHwnd();
    COLORREF colour = RGB(0, 0, 0);
    if (active) colour = g_Personal == 13 ? RGB(255, 255, 255) : g_nJyMode == 12 ? RGB(255, 64, 64) : RGB(255, 0, 0);
    mem.SetTextColor(colour);
    CRect r = m_rcTitle;
    mem.DrawText(m_strTitle.c_str(), static_cast<int>(m_strTitle.size()), &r,
                 DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The font has to be out of the context before the local CFont is destroyed.
    mem.SelectObject(oldFont);
  }
  dc->BitBlt(0, 0, work.Width(), work.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// Presses the button, refills its popup and runs the menu loop; it returns when the popup has
// closed. The end is reported by a posted message, so OnMenuEnd runs after this call has unwound.
void CMyCaptionBar::OpenMenuPopup(int index) {
  if (index < 0 || index >= GetMenuButtonCount()) return;
  GetMenuButton(index)->SetCheck(1);
  m_nChecked = index;
  CWnd* main = MainWnd();
  if (!main) return;
  // Reached from inside the menu loop of an earlier call. With popup 2 open and the pointer on
  // button 3, this call presses 3 and cancels 2. The earlier call then releases button 2 and posts
  // the end message, and OnMenuEnd finds 3 pressed and opens it.
  if (m_hTrackPopup) {
    // The open popup closes; its end opens this one.
    main->SendMessage(WM_CANCELMODE, 0, 0);
    EndMenu();
    return;
  }
  CRect r = m_menuRects[static_cast<size_t>(index)];
  ClientToScreen(&r);
  HMENU popup = ::GetSubMenu(m_menu.GetSafeHmenu(), index);
  if (!popup) {
    // An entry without a popup has nothing to show, so its button is released again.
    GetMenuButton(index)->SetCheck(0);
    return;
  }
  // The extended-market menu follows the markets configured now.
  {
    CMenu items;
    items.Attach(popup);
    if (index == m_nDsMenu) FillExtMarketMenu(&items);
    else if (index == m_nDeepMenu) BuildDeepMenu(&items);
    else if (index == m_nStrategyMenu) BuildStrategyMenu(&items);
    else FillDynamicMenu(&items);
    items.Detach();
  }
  // Set before the call, because TrackPopupMenu returns when the menu has closed, and ticks during
  // the loop must see it as open.
  m_hTrackPopup = popup;
  const HWND self = m_hWnd;
  ::TrackPopupMenu(popup, TPM_LEFTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom, 0, main->GetSafeHwnd(),
                   nullptr);
  // The menu loop dispatches messages, and one of them may have destroyed the bar; in that case no
  // member may be touched any more.
  if (!::IsWindow(self)) return;
  // The menu may also have been rebuilt with fewer buttons during the loop, so the index is
  // checked again.
  if (index < GetMenuButtonCount()) GetMenuButton(index)->SetCheck(0);
  // The menu loop has ended.
  PostMessage(kMsgCaptionMenuEnd, 0, 0);
}

void CMyCaptionBar::OnMenuEnd() {
  // Must be cleared first, or the next OpenMenuPopup would take the closed popup for an open one
  // and cancel instead of opening.
  m_hTrackPopup = nullptr;
  int checked = -1;
  for (int i = 0; i < GetMenuButtonCount(); ++i)
    if (GetMenuButton(i)->GetCheck()) checked = i;
  if (checked >= 0) OpenMenuPopup(checked);
}

// When the pointer is on a menu button other than the one that sent the tick, that button's popup
// is opened. Hidden buttons have empty rectangles and cannot contain the pointer.
void CMyCaptionBar::OnButtonTick(UINT id) {
  CPoint pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  for (int i = 0; i < GetMenuButtonCount(); ++i) {
    if (!m_menuRects[static_cast<size_t>(i)].PtInRect(pt)) continue;
    if (kCaptionMenuButtonBase + i != id) OpenMenuPopup(i);
    return;
  }
}

// Menu buttons are recognised by their id range before the switch. The window commands are posted,
// so the button's click handling is over before the main window closes or changes size.
void CMyCaptionBar::OnButton(UINT id) {
  CWnd* main = MainWnd();
  if (!main) return;
  if (id >= kCaptionMenuButtonBase && id < kCaptionMenuButtonBase + static_cast<UINT>(GetMenuButtonCount())) {
    OpenMenuPopup(static_cast<int>(id - kCaptionMenuButtonBase));
    return;
  }
  const EmbUiSettingsRec& e = EmbUiSettings;
  auto open = [&](const char* url, int mode) { OpenURL(main->GetSafeHwnd(), url, mode); };
  switch (id) {
    case kCaptionClose: main->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case kCaptionRestore: main->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0); break;
    case kCaptionMinimize: main->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case kCaptionMaximize: main->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0); break;
    case kCaptionButtonBase + 0: {
      // The futures edition that does not trade through the trading host starts its program.
      if (g_CTPWTVersion && !IsTradeBuiltIn()) {
        const std::string program = std::string(g_ProgramDir) + "Jelk.exe";
        // If the program file is absent, control goes on to the address or the command below.
        if (QelFileExists(program.c_str())) {
          RunExternProgram(program.c_str(), nullptr, nullptr, 0);
          break;
        }
      }
      // Trading mode 7 opens the address in the browser view while trading is not logged in.
      const int mode = g_NewJy == 7 && !IsJyLogin() ? 1 : e.MainWebPageInsideOpen;
      if (e.CaptionQSWebURL[0]) open(e.CaptionQSWebURL, mode);
      else main->SendMessage(WM_COMMAND, 9278, 0);
      break;
    }
    case kCaptionButtonBase + 1: {
      const BrokerPagesRec& b = g_BrokerPages;
      // The order decides: the F9WTUseF12Key flag wins, then the choice menu when a second or
      // third name is configured and F12SelectWT is off, then the address, and last the built-in
      // command.
      if (e.F9WTUseF12Key) {
        main->SendMessage(WM_COMMAND, 33002, 0);
      } else if (!e.F12SelectWT && (b.addedWt1Name[0] || b.addedWt2Name[0])) {
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 33002, ToTradStr(b.addedWtName[0] ? b.addedWtName : "内嵌交易"));
        if (b.addedWt1Name[0]) AppendMenuA(menu, MF_STRING, 33003, ToTradStr(b.addedWt1Name));
        if (b.addedWt2Name[0]) AppendMenuA(menu, MF_STRING, 33004, ToTradStr(b.addedWt2Name));
        CRect r = m_rects.caption[1];
        ClientToScreen(&r);
        ::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_LEFTALIGN, r.left, r.bottom, 0, main->GetSafeHwnd(), nullptr);
        // The chosen command goes to the main window as a message by its id, so the menu is no
        // longer needed here.
        DestroyMenu(menu);
      } else if (e.CaptionJYURL[0]) {
        open(e.CaptionJYURL, e.MainWebPageInsideOpen);
      } else {
        main->SendMessage(WM_COMMAND, 33029, 0);
      }
      break;
    }
    case kCaptionButtonBase + 2:
      if (e.CaptionZXURL[0]) open(e.CaptionZXURL, e.MainWebPageInsideOpen);
      else main->SendMessage(WM_COMMAND, 605, 0);
      break;
    case kCaptionButtonBase + 3:
      if (e.CaptionHQURL[0]) open(e.CaptionHQURL, e.MainWebPageInsideOpen);
      else main->SendMessage(WM_COMMAND, 372, 0);
      break;
    case kCaptionButtonBase + 4:
    case kCaptionButtonBase + 5: {
      const char* target = id == kCaptionButtonBase + 4 ? e.WebButtonURL : e.WebButtonURL2;
      // In this mode WebButtonURL is not used at all; BT5 is unaffected.
      if (id == kCaptionButtonBase + 4 && g_NewJy == 13) {
        // Trading mode 13: BT4 is the messaging program's.
        RunExternProgram((std::string(g_ProgramDir) + "Zeln\\Ruvek.exe").c_str(), nullptr, "TYPE:10", 0);
      } else if (strncasecmp(target, "http", 4) == 0) {
        // The prefix is compared without regard to case, so "HTTP" and "https" addresses come here
        // too.
        open(target, e.MainWebPageInsideOpen);
      } else if (target[0]) {
        // Any other target is a program; BT4 hands the broker's wealth program the user's name.
        const bool user = id == kCaptionButtonBase + 4 && std::strstr(target, "Wirsa");
        // The quotes keep a name with spaces together as one argument.
        const std::string name = std::string("\"") + g_szLoginUser + "\"";
        RunExternProgram(target, nullptr, user ? name.c_str() : nullptr, 0);
      }
      break;
    }
    default:
      break;
  }
}

LRESULT CMyCaptionBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      // Tells Windows that the background is done, so the default erase does not follow.
      return 1;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(&dc);
      return 0;
    }
    case WM_SIZE:
      // The base class handles the new size before the bar's own layout moves the buttons.
      CDialogBar::WindowProc(message, wParam, lParam);
      OnSize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case kMsgSkinButtonClick:
      OnButton(static_cast<UINT>(lParam));
      return 0;
    case kMsgSkinButtonTick:
      OnButtonTick(static_cast<UINT>(lParam));
      return 0;
    case kMsgCaptionMenuEnd:
      OnMenuEnd();
      return 0;
    case kMsgTFrameMenuWndClick: {
      // The address the window holds; run as an internal command of the program.
      auto* w = reinterpret_cast<ITFrameMenuWnd*>(lParam);
      // The pointer from the message is compared with the bar's own windows before its address is
      // read; an unknown one is ignored.
      for (void* own : m_pMenuWnd)
        if (own && own == w && w->Url()[0]) DispatchInnerUrl(w->Url());
      return 0;
    }
    case WM_DESTROY:
      // The module windows go while the bar's window still exists, before the base class handles
      // its destruction.
      DeleteMenuWnds();
      return CDialogBar::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      CWnd* main = MainWnd();
      // A maximized window is not dragged. The capture keeps the moves coming when the pointer
      // leaves the strip.
      if (!m_bDragging && main && !main->IsZoomed()) {
        GetCursorPos(&m_ptLast);
        m_bDragging = TRUE;
        SetCapture();
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // The left button must be the sole mouse button held; while another is down as well, the
      // window does not follow.
      if (m_bDragging && (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON) {
        CPoint pt;
        GetCursorPos(&pt);
        if (pt != m_ptLast) {
          if (CWnd* main = MainWnd()) {
            CRect r;
            main->GetWindowRect(&r);
            // Moves the window by the pointer's step in screen coordinates, since client
            // coordinates would shift along with the window. From (500, 40) to (510, 45), a window
            // at (100, 100) goes to (110, 105).
            main->SetWindowPos(nullptr, r.left + pt.x - m_ptLast.x, r.top + pt.y - m_ptLast.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          }
          m_ptLast = pt;
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (m_bDragging) ReleaseCapture();
      m_bDragging = FALSE;
      return 0;
    case WM_LBUTTONDBLCLK:
      if (CWnd* main = MainWnd()) main->PostMessage(WM_SYSCOMMAND, main->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
      return 0;
    default:
      return CDialogBar::WindowProc(message, wParam, lParam);
  }
}

// Drops typed keys and the right and middle buttons for the bar and all windows inside it, the top
// page included, before they are dispatched. Left clicks pass through.
BOOL CMyCaptionBar::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) return TRUE;
      break;
    default:
      break;
  }
  return CDialogBar::PreTranslateMessage(pMsg);
}

// ---- The top page's commands ("refreshtoppage", "hidetoppage") ----------------------------------

namespace innercmd {

// Leaves the ShowTopHomePage setting alone, yet creates the page when there is none.
void RefreshTopPage(const char*, size_t) {
  if (g_pMainFrame && g_pMainFrame->GetCaptionBar()) g_pMainFrame->GetCaptionBar()->ShowTopPage();
}

void FirstShowPage(const char* c, size_t n) {
  // The argument is the text after the first n characters; without digits there, atoi gives 0.
  if (g_pMainFrame) g_pMainFrame->SetShowHomePage(std::atoi(c + n));
}

void HideTopPage(const char*, size_t) {
  if (!g_pMainFrame || !g_pMainFrame->GetCaptionBar()) return;
  // Redrawing is off while the bar changes height and the other windows move, so the user sees one
  // repaint at the end. RecalcLayout has to follow the toggle, as it asks the bar for its new
  // height.
  g_pMainFrame->SetRedraw(FALSE);
  g_pMainFrame->GetCaptionBar()->ToggleTopPage();
  g_pMainFrame->RecalcLayout();
  g_pMainFrame->SetRedraw(TRUE);
  g_pMainFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void RefreshHomePage(const char*, size_t) { NotifyHomeViews(); }

}  // namespace innercmd
