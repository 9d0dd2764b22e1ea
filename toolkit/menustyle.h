// The draw styles of the owner-drawn menus: the classic look (system colours, three-dimensional
// edges) and the flat look (image column, light selection box), their registry and the current
// style, and the colour helpers both looks use.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/commctrl.h"

class CNewMenu;
struct MenuWndInfo;

using MenuMeasureRoutine = void (*)(CNewMenu* menu, MEASUREITEMSTRUCT* mis, BOOL bar);
using MenuDrawRoutine = void (*)(CNewMenu* menu, DRAWITEMSTRUCT* dis, BOOL bar);

class CNewMenuStyle {
 public:
  CNewMenuStyle(int number, int decorate, MenuMeasureRoutine measure, MenuDrawRoutine draw)
      : m_nNumber(number), m_nDecorate(decorate), m_pMeasure(measure), m_pDraw(draw) {}
  virtual ~CNewMenuStyle() = default;
  // A decorating style draws the flat border of popup menu windows.
  virtual BOOL IsDecorating() const { return (m_nDecorate & 1) != 0; }
  // Its work on a subclassed popup menu window (newmenuwnd.cpp): styles taken away and put back,
  // the background (TRUE: erased), the frame's size (TRUE: handled), the placing, the frame's
  // inner rectangle (screen) and the border.
  void OnInitWindow(HWND wnd, MenuWndInfo* info);
  void OnUnInitWindow(HWND wnd, MenuWndInfo* info);
  BOOL OnEraseWindow(HWND wnd, HDC dc, const MenuWndInfo* info);
  BOOL OnNcCalcSize(RECT* client);
  void OnWindowPosChanging(WINDOWPOS* pos);
  CRect NonClientRect(HWND wnd) const;
  void OnNcPaintWindow(HWND wnd, HDC dc, const MenuWndInfo* info);
  int Number() const { return m_nNumber; }
  MenuMeasureRoutine Measure() const { return m_pMeasure; }
  MenuDrawRoutine Draw() const { return m_pDraw; }
  BOOL IsFlat() const;
  int m_borders[4] = {2, 2, 2, 2};

 private:
  int m_nNumber;
  int m_nDecorate;
  MenuMeasureRoutine m_pMeasure;
  MenuDrawRoutine m_pDraw;
};

// The previous muted-image flag; the style of the number becomes current when registered.
BOOL SetMenuDrawMode(int number);
int RegisterMenuStyle(CNewMenuStyle* style);
CNewMenuStyle* FindMenuStyle(int number);
CNewMenuStyle* CurrentMenuStyle();
BOOL MenuMutedImages();

COLORREF GetMenuBackColor();
// 86 % of a and 14 % of b per channel.
COLORREF MenuMixColor(COLORREF a, COLORREF b);
// Red and green * 0.7, (blue + 55) * 0.7.
COLORREF MenuShadowColor(COLORREF c);
BOOL IsKnownOsVersion();
void DrawMarlettGlyph(CDC* dc, CRect rc, char ch, BOOL bold);

void MeasureItemClassic(CNewMenu* menu, MEASUREITEMSTRUCT* mis, BOOL bar);
void MeasureItemFlat(CNewMenu* menu, MEASUREITEMSTRUCT* mis, BOOL bar);
void DrawItemClassic(CNewMenu* menu, DRAWITEMSTRUCT* dis, BOOL bar);
void DrawItemFlat(CNewMenu* menu, DRAWITEMSTRUCT* dis, BOOL bar);
