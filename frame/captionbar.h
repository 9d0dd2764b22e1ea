// CMyCaptionBar, the main window's own caption in the editions that draw it: a dialog bar with
// the logo, the main menu as a row of latching buttons, the title, the caption and system
// buttons; dragged it moves the main window, double-clicked it maximises or restores it. And the
// arithmetic of its layout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ctl/bars.h"
#include "toolkit/newmenu.h"
#include "toolkit/skinbutton.h"

class CMyWebBrowser;

constexpr UINT kCaptionBarTemplate = 9530;
constexpr UINT kCaptionBarId = 0xE805;
constexpr int kCaptionHeight = 24;
constexpr UINT kMsgCaptionMenuEnd = 1224;    // a menu loop ended or the main window deactivated
constexpr UINT kCaptionMenuButtonBase = 1000;
// The items of the two custom web menus (entry i of each list).
constexpr UINT kCmdWebPageMenu1 = 34201, kCmdWebPageMenu2 = 34241;
constexpr UINT kCaptionClose = 9601, kCaptionRestore = 9602, kCaptionMinimize = 9603,
               kCaptionMaximize = 9608;
constexpr UINT kCaptionButtonBase = 9660;     // BT0 to BT5
constexpr UINT kTopPageId = 634;

// ---- Layout ------------------------------------------------------------------------------------
// 7 pixels per byte of the text, the length taken between 6 and 12.
int CaptionMenuButtonWidth(int textBytes);
// The menu buttons from x = logoWidth, y 3 to 23, 1 pixel apart; once a further button of the
// width just placed would pass leftLimit - 5, the rest are hidden (empty rectangles). The first
// button always stands.
std::vector<CRect> LayoutCaptionMenuButtons(const std::vector<int>& textBytes, int logoWidth, int leftLimit);
// The title: centred between the last menu button (and the menu windows after it) and
// leftLimit - 5 when more than 115 pixels are free there; empty otherwise.
CRect CaptionTitleRect(int titleBytes, int lastButtonRight, const std::vector<int>& menuWndWidths,
                       int leftLimit, int buttonHeight);

// The menu windows' left edges in the order kinds 1, 3, 5, 7, 8, 6 (0 for a slot without a window
// or one that does not fit: hidden) from startX (0 when no menu button stands: all hidden); kind
// 5 needs 60 pixels, the others their width, before leftLimit.
struct CaptionMenuWndSlot {
  int kind;
  int width;   // 0: no window of that kind
};
std::vector<int> LayoutCaptionMenuWnds(int startX, const std::vector<CaptionMenuWndSlot>& slots, int leftLimit);

struct CaptionButtonRects {
  CRect close, restore, minimize;
  CRect caption[8];   // BT0 to BT5; 6 and 7 stay empty
  bool web = false, web2 = false;   // BT4 and BT5 shown
};
// Built leftwards from x = 0 (OnSize moves them to the right edge) from the pictures' sizes:
// sizes[0..2] close, restore, minimise; sizes[3 + k] BT k. A web button whose picture has no
// width is switched off; BT5 only with BT4.
CaptionButtonRects BuildCaptionButtonRects(const CSize sizes[9], bool webInCaption, bool webInCaption2,
                                           bool rightWebButtons);

class CMyCaptionBar : public CDialogBar {
  DECLARE_DYNAMIC(CMyCaptionBar)
 public:
  CMyCaptionBar();
  ~CMyCaptionBar() override;

  // The bar on the frame's top (template 9530, id 0xE805), its buttons made.
  BOOL CreateBar(CFrameWnd* frame);
  // Records the menu resource; the bar builds its buttons once it is ready (its first paint).
  void SetMenu(UINT menuId);
  void SetTitleText(const char* text);
  const std::string& GetTitleText() const { return m_strTitle; }
  void LayoutMenuWnds();
  // The top home page below the strip (HasTopHomePage): shown again and navigated, or toggled
  // (the choice kept in user.ini [Other] ShowTopHomePage).
  void ShowTopPage();
  // Closes the top page when it is open (the setting stays).
  void CloseTopPage();
  void ToggleTopPage();
  CMyWebBrowser* GetTopPage() const { return m_pTopPage; }
  // The page's address: pages\topmain.htm of the program folder (jspages\ with HasJSHomePage),
  // or the broker's TopHomePage with its macros replaced.
  static std::string TopPageAddress();
  // The bar's height: 24, with the top page shown 24 + nTopHomePageHeight.
  int BarHeight() const;

  virtual void OpenMenuPopup(int index);
  virtual void ExcludeButtonsFromClip(CDC* dc);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // For the tests and the frame.
  int GetMenuButtonCount() const { return static_cast<int>(m_menuButtons.size()); }
  CSkinButton* GetMenuButton(int i) const { return m_menuButtons[static_cast<size_t>(i)].get(); }
  const CRect& GetMenuButtonRect(int i) const { return m_menuRects[static_cast<size_t>(i)]; }
  const std::string& GetMenuButtonText(int i) const { return m_menuTexts[static_cast<size_t>(i)]; }
  const CRect& GetTitleRect() const { return m_rcTitle; }
  CSkinButton* GetCaptionButton(int k) const { return m_pCaption[k]; }
  CSkinButton* GetSystemButton(UINT id) const;
  // Yeltor's menu window of a kind (1, 3, 5, 6, 7, 8), null when there is none.
  void* GetMenuWnd(int kind) const;
  BOOL IsReady() const { return m_bReady; }
  int LeftLimit() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(int cx, int cy);
  void OnButton(UINT id);
  void OnButtonTick(UINT id);
  void OnMenuEnd();
  void Paint(CDC* dc);
  void BuildMenuButtons();
  // The popups inserted by position into the menu copy (owned by it): the extended-market menu
  // and the two custom web menus.
  void InsertMenus();
  void LayoutMenuButtons();
  CSkinButton* MakeButton(UINT id, const char* text, int style, const char* normal, const char* pressed,
                          const char* hover, BOOL visible);
  CWnd* MainWnd() const;

  std::string m_strTitle;
  CRect m_rcTitle;
  CSkinButton* m_pCaption[8] = {};
  CaptionButtonRects m_rects;
  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pRestore = nullptr;
  CSkinButton* m_pMinimize = nullptr;
  CSkinButton* m_pMaximize = nullptr;
  CNewMenu m_menu;
  std::vector<std::unique_ptr<CSkinButton>> m_menuButtons;
  std::vector<CRect> m_menuRects;
  std::vector<std::string> m_menuTexts;
  HICON m_hLogoIcon = nullptr;
  HBITMAP m_hLogoBitmap = nullptr;
  int m_nLogoWidth = 18;
  CPoint m_ptLogo{1, 4};
  void* m_pMenuWnd[6] = {};   // kinds 1, 3, 5, 7, 8, 6: Yeltor's objects
  void CreateMenuWnds();
  void DeleteMenuWnds();
  std::vector<int> MenuWndWidthsShown() const;
  UINT m_nMenuId = 0;
  BOOL m_bReady = FALSE;
  HMENU m_hTrackPopup = nullptr;
  BOOL m_bDragging = FALSE;
  CPoint m_ptLast;
  int m_nChecked = -1;   // the menu button whose popup is open or asked for
  int m_nDsMenu = -1;    // the position of the extended-market menu, -1 without it
  int m_nDeepMenu = -1;       // the deep-analysis menu's, likewise
  int m_nStrategyMenu = -1;   // the strategy-trading menu's, likewise
  CMyWebBrowser* m_pTopPage = nullptr;
  BOOL m_bTopNavigated = FALSE;
};
