// CLogoSkin: the login window skin: the window bitmap of the login resource module (its pure
// green pixels cut away for the outline), the layout text that places every drawn label and
// control, the colour table, the fifteen drawn labels, and the painting of the background.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

class CWnd;
struct DRAWITEMSTRUCT;

constexpr int kSkinRectCount = 50;
constexpr int kSkinNumberCount = 200;
constexpr int kSkinLabelCount = 15;

// The rectangles of the layout by their number (1 to 50).
enum SkinRect {
  kSkinClose = 1, kSkinMode1, kSkinMode2, kSkinMode3, kSkinMethodLabel, kSkinKindChooser,
  kSkinBranchChooser, kSkinAccountLabel, kSkinAccountBox, kSkinSaveCheck, kSkinSaveText,
  kSkinPasswordLabel, kSkinPasswordField, kSkinSoftKey, kSkinSecureLabel, kSkinSecureChooser,
  kSkinSecureField, kSkinSecureTool, kSkinOk, kSkinOffline, kSkinCancel, kSkinSettings,
  kSkinHelp, kSkinSysTest, kSkinStatus, kSkinOther, kSkinCommLabel, kSkinExtraField,
  kSkinHelpLink1, kSkinHelpLink2, kSkinAdvertPage, kSkinHelpLink3, kSkinHelpLink4,
  kSkinHelpLink5, kSkinOk2, kSkinControlPage
};

// The fifteen labels, in member order.
enum SkinLabel {
  kLabelUnnamed, kLabelAdvanced, kLabelHelp1, kLabelHelp2, kLabelHelp3, kLabelHelp4,
  kLabelHelp5, kLabelMethod, kLabelAccount, kLabelPassword, kLabelComm, kLabelSecure,
  kLabelStatus, kLabelRemember, kLabelProtect
};

struct SkinLabelItem {
  CString text;         // GB
  COLORREF color = 0;
  CRect rect;
};

// The layout text's numbers: carriage returns, line feeds, blanks and tabs removed, the rest
// split at commas, each field by atol; missing fields 0. Returns the fields found.
int ParseSkinNumbers(const char* text, long out[kSkinNumberCount]);

// The rectangles of a parsed layout with the adjustments and the computed ones.
struct SkinLayout {
  CRect rect[kSkinRectCount + 1];   // by number, [0] unused
  CRect joinedChooser;              // the account-kind chooser alone (nos. 6 to 7)
  CRect protectCheck;               // box 1893
  CRect protectText;
  CRect unnamedLabel;
  CRect advancedLink;
  CRect extraFrame;                 // framed in grey (copied from no. 17)
};
// userLayout: the user-login layout; relayout: the window is laid out again.
void BuildSkinLayout(const long nums[kSkinNumberCount], bool userLayout, bool relayout,
                     SkinLayout* out);

class CLogoSkin {
 public:
  CLogoSkin();
  ~CLogoSkin();
  CLogoSkin(const CLogoSkin&) = delete;
  CLogoSkin& operator=(const CLogoSkin&) = delete;

  // Keeps the module and loads "IDB_LOGODLG_WND" from it.
  void LoadWindowBitmap(HMODULE module);
  BOOL HasBitmap() const { return m_bitmap.GetSafeHandle() != nullptr; }
  CSize BitmapSize();
  // The window's outline: the bitmap with pure green transparent (the caller owns it).
  HRGN MakeWindowRegion();
  // The labels' texts and colours and the layout; nothing without a module. A module without the
  // layout text shows "资源文件不匹配!" and keeps the rectangles it had.
  void LoadLayout(CWnd* owner, BOOL userLayout, BOOL relayout);
  // The background with its labels into the DC (through a memory bitmap).
  void PaintBackground(CDC* dc, const CRect& client, BOOL noFrame, BOOL labelsOff);
  // The focus frame of a skinned control.
  BOOL DrawFocusFrame(const DRAWITEMSTRUCT* item);

  const SkinLayout& Layout() const { return m_layout; }
  SkinLayout& Layout() { return m_layout; }
  SkinLabelItem& Label(int n) { return m_labels[n]; }
  const SkinLabelItem& Label(int n) const { return m_labels[n]; }
  HMODULE Module() const { return m_module; }
  COLORREF YzmColor(int n) const { return m_yzmColor[n & 1]; }
  // A colour of the skin's colour resource (IDR_COLOR) by key (and index).
  COLORREF SkinColor(const char* key, int index = -1) const;

 private:

  HMODULE m_module = nullptr;
  CBitmap m_bitmap;
  CWnd* m_owner = nullptr;
  SkinLayout m_layout;
  SkinLabelItem m_labels[kSkinLabelCount];
  COLORREF m_yzmColor[2] = {};
  COLORREF m_advancedColor = 0;
  COLORREF m_helpColor[5] = {};
};
