// CColorPage, the appearance page of the system option sheet: the colour schemes (choose, recolour
// the editable scheme 0, save as, delete), the nine display fonts and the scheme preview.
#pragma once

#include "app/settings/colorscheme.h"
#include "platform/ctl/propsheet.h"
#include "platform/gdi/geometry.h"

constexpr UINT kColorPageId = 247;
constexpr int kColorItemNum = 29;
constexpr int kPaletteNum = 25;

// One row of the colour-item list: its text and the one or two scheme slots it sets (-1 none).
struct ColorItemDef {
  const char* text;
  int slot1, slot2;
};
extern const ColorItemDef g_ColorItems[kColorItemNum];
extern const COLORREF g_PaletteColors[kPaletteNum];

class CColorPage : public CPropertyPage {
 public:
  CColorPage();

  // Read by the owner after OK.
  int m_nChosen;          // the chosen scheme
  ColorScheme m_edit;     // the colours being edited (of the shown scheme)
  int m_nItem = -1;       // the colour item picked, -1 none
  int m_nShownKind = 0;   // 0 while scheme 0 is shown, 1 otherwise
  BOOL m_bChanged = FALSE;

  // Applies a colour to the picked item (the palette, "其它顏色.."); nothing without an item.
  void ApplyColor(COLORREF color);
  // The palette swatch under a point of the page, -1 none.
  int SwatchAt(CPoint pt) const;

  BOOL OnInitDialog() override;
  enum {
    kSchemeList = 1619, kItemList = 1625, kPreviewFrame = 1612, kPaletteGroup = 1629,
    kOtherColor = 1593, kSaveAs = 1232, kDelete = 1233, kFontButton = 1644, kDefaultFonts = 1643,
    kFontMenu = 784, kFirstFontCmd = 1634, kLastFontCmd = 1642
  };

 protected:
  afx_msg void OnSchemeChange();
  afx_msg void OnItemChange();
  afx_msg void OnOtherColor();
  afx_msg void OnSaveAs();
  afx_msg void OnDeleteScheme();
  afx_msg void OnFontButton();
  afx_msg void OnFontRole(UINT id);
  afx_msg void OnDefaultFonts();
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void FillSchemes();
  void SetButtonsByKind();
  void SwitchToScheme0();
  void RepaintPreview();
  CRect m_rcPreview;
  CRect m_rcPalette;
  int m_nClicked = -1;   // the swatch framed white
};
