// CTGridHeadWnd, the 28-pixel band above a T-quote grid: the side names on their tints, the
// month boxes that choose what the board loads, and the page caption with its menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "platform/wnd/wnd.h"

class CDropDownBox;
class CTipCtrl;
class TGRECT_UNIT;
class TGREPORT_UNIT;
struct FuturesProduct;

constexpr UINT kIdTGridHeadWnd = 975;
constexpr UINT kIdTGridHeadBox1 = 1001, kIdTGridHeadBox2 = 1002;
constexpr int kTGridHeadHeight = 28;
constexpr int kTGridAllMonths = -2;

// One item of a month box: its text (GB) and its data (a month position, -2 all months).
struct TGridMonthItem {
  std::string text;
  int data;
};
// The items of box 1 (mode 0 with the all-months entry first; mode 2 without the last month for
// a calendar kind) and of box 2 (after box 1's choice for a calendar kind, else every month but
// it), with today's date for the day counts.
std::vector<TGridMonthItem> TGridBox1Items(const FuturesProduct* product, int mode, BOOL calendar,
                                           int today);
// The series of a product for the rectangle board's box, each once at its first month: the
// underlying's name, "-A" on for series 1 and so on; the data the series. At most 30.
std::vector<TGridMonthItem> TGridSeriesItems(const FuturesProduct* product,
                                             const char* underlyingName);
std::vector<TGridMonthItem> TGridBox2Items(const FuturesProduct* product, int box1Choice,
                                           BOOL calendar, int today);

// The bands' font: the face and weight of the fifth font role at the height, antialiased.
void MakeTGridBandFont(CFont* font, int height);
// The bands' box look: the font, the gray frame, the scheme's background and chart text.
void ApplyTGridBoxLook(CDropDownBox* box, CFont* font);

class CTGridHeadWnd : public CWnd {
 public:
  CTGridHeadWnd(TGREPORT_UNIT* owner, int mode);
  // Mode 3, above a rectangle board: box 1 chooses the series.
  explicit CTGridHeadWnd(TGRECT_UNIT* rectOwner);
  ~CTGridHeadWnd() override;

  BOOL Create(CWnd* parent);
  void SetKind(int kind, char sideA, char sideB, BOOL twoBoxes);
  void SetProduct(const FuturesProduct* product);
  void SetMonths(int month1, int month2) { m_month1 = month1; m_month2 = month2; }
  void SetPage(int page);
  void SetSelection(int side, int call, int put) {
    m_selSide = side;
    m_selCall = call;
    m_selPut = put;
  }
  void ApplyScheme();
  void RefreshLists();
  // The month codes kept for the boxes (-2 all months, -1 none).
  int Month1() const { return m_month1; }
  int Month2() const { return m_month2; }
  int Box1Choice() const { return m_box1Choice; }
  int Box2Choice() const { return m_box2Choice; }
  int GetPage() const { return m_page; }
  CDropDownBox* Box(int n) const { return n == 0 ? m_box1.get() : m_box2.get(); }
  // A choice of an item in a box (0 or 1), as the box's notice gives it.
  void ChooseItem(int box, int item);
  static CRect CaptionRect(int height) { return CRect(2, 2, 82, height); }
  // Mode 2: the "加入我的策略" link at the right.
  static CRect LinkRect(int width, int height) { return CRect(width - 110, 0, width - 5, height); }
  // The link's click: the current strategy joins the user's strategies when it has a leg.
  BOOL AddCurrentToMine();
  // The tip over the caption.
  static const char* CaptionTip() { return "可按TAB键进行切换栏目"; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void Paint();
  void FillBox2();
  void TellOwner();
  int MonthCodeOf(int data) const;
  BOOL IsCalendarKind() const { return m_kind >= 13 && m_kind <= 16; }

  TGREPORT_UNIT* m_owner;
  TGRECT_UNIT* m_rectOwner = nullptr;
  int m_mode;
  int m_kind = 0;
  char m_sideA = 'C', m_sideB = 'C';
  BOOL m_twoBoxes = FALSE;
  const FuturesProduct* m_product = nullptr;
  int m_box1Choice = -1, m_box2Choice = -1;
  int m_month1 = -1, m_month2 = -1;
  int m_page = 0;
  BOOL m_captionHover = FALSE, m_linkHover = FALSE;
  int m_selSide = 0, m_selCall = -1, m_selPut = -1;
  CFont m_font;
  std::unique_ptr<CDropDownBox> m_box1, m_box2;
  std::unique_ptr<CTipCtrl> m_tip;
  std::vector<TGridMonthItem> m_items1, m_items2;
};
