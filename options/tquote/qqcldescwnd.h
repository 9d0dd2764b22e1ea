// CQQClDescWnd, the 30-pixel strip above the strategy board: the 19 strategies as picture
// buttons in the groups "期现", "单式" and "复式", the current one marked, a tooltip of each from
// idesc.dat [QQCLDESC], the help icon and a menu of the strategies that do not fit.
// A unit object drawn on the board's owner window, laid out and fed messages by the board.
#pragma once

#include <string>
#include <vector>

#include "options/tquote/tgridlegs.h"
#include "platform/gdi/gdiobj.h"
#include "units/unitbase.h"

class IQelImg;
class TGREPORT_UNIT;

constexpr int kQQClDescHeight = 30;
constexpr UINT kCmdQQClStrategy0 = 3315;   // 3315 + strategy, the more menu's commands
constexpr int kQQClDescMaxChars = 299;

// The picture resources (PNG) of a strategy: normal and current.
struct QQClDescPictures {
  WORD normal, current;
};
extern const QQClDescPictures kQQClDescPictures[kTGridStrategies];

// The buttons of a strip of width w, relative to it: the last visible one and whether every
// button fits (no more rectangle).
struct QQClDescLayout {
  CRect buttons[kTGridStrategies];
  int lastVisible = kTGridStrategies - 1;
  BOOL wide = TRUE;
};
QQClDescLayout LayoutQQClDesc(int width);

// The descriptions of idesc.dat [QQCLDESC] in the program folder: "num" of "desc1".., at most 19.
std::vector<std::string> ReadQQClDescriptions();

class CQQClDescWnd : public CUnitBase {
 public:
  explicit CQQClDescWnd(TGREPORT_UNIT* owner);
  ~CQQClDescWnd() override;

  // The pictures in table order through the image module, then the descriptions; the owner
  // window is where the strip draws. A missing picture ends the loading there.
  BOOL Create(CWnd* ownerWnd);
  // 5 rectangle, 15 paint, 512 mouse move, 513 left click (points of the owner window).
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetCurrent(int strategy);
  int Current() const { return m_current; }
  // A command of the more menu: its strategy becomes current and the board selects it.
  void OnStrategyCommand(UINT command);
  void ApplyScheme();
  void ReadDescriptions();

  // The visible button under a point relative to the strip, -1 none.
  int ButtonAt(CPoint at) const;
  // The strategies of the more menu (after the last visible one; none while wide).
  std::vector<int> MoreStrategies() const;
  // The tooltip of a strategy (GB): its name, "\r\n" and its description.
  std::string TipText(int strategy) const;
  const QQClDescLayout& Layout() const { return m_layout; }
  int PictureCount() const { return static_cast<int>(m_pictures.size()); }
  static CRect HelpRect() { return CRect(0, 4, 18, 18); }
  CRect MoreRect() const;
  // The help page of the strip on the help host, empty without one.
  static std::string HelpAddress();

 private:
  void Paint();
  void OnMouseMove(CPoint at);
  void OnLButtonDown(CPoint at);
  void ShowMoreMenu();
  IQelImg* Picture(int n) const;

  TGREPORT_UNIT* m_owner;
  CWnd* m_ownerWnd = nullptr;
  CFont m_font;
  std::vector<IQelImg*> m_pictures;   // table order: normal, current of 0..18, then the help icon
  std::string m_desc[kTGridStrategies];
  int m_current = 0;
  int m_tipButton = -1;
  QQClDescLayout m_layout;
  BOOL m_dark = FALSE;
};
