// CQQIndexPanel, the band above the T-quote header of the panel boards: the product box and a
// one-line quote of the underlying and of the contract under the board's cursor.
#pragma once

#include <memory>

#include "platform/win/wintypes.h"
#include "platform/wnd/wnd.h"

class CDropDownBox;
class TGREPORT_UNIT;

constexpr UINT kIdQQIndexPanel = 871, kIdQQIndexProductBox = 1100;

// The main-window command a panel command posts (1002 912, 1006 913, 1005 914, 1003 9300 plus
// the contract's market), 0 for none.
UINT PanelCommandTarget(UINT id, int contract);

class CQQIndexPanel : public CWnd {
 public:
  explicit CQQIndexPanel(TGREPORT_UNIT* owner);
  ~CQQIndexPanel() override;

  // A child of the view window, its box filled with the products (item 0 shown).
  BOOL Create(CWnd* parent);
  // For an index of 0 or more: the product choice, shown in the box; the owner is not told.
  void SelectProduct(int index);
  int ProductChoice() const { return m_product; }
  // The product of the underlying (0 when none), shown, and the owner told.
  void SetSecurity(short market, const char* code);
  void SetUnderlying(short market, const char* code, const char* product, int monthCode);
  void SetSelection(char sideA, int leftCount, char sideB, int rightCount, int firstContract,
                    int side, int left, int right);
  void ApplyScheme();
  void FillBox();
  int Underlying() const { return m_underlying; }
  // The contract on the selected side (the left one for side 1, the right one for side 2).
  int SelectedContract() const { return m_side == 1 ? m_left : m_side == 2 ? m_right : -1; }

  // The contract for the market command 1003: the selected side's, else the other one.
  int SelectedOrOther() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  TGREPORT_UNIT* m_owner;
  std::unique_ptr<CDropDownBox> m_box;
  int m_product = 0;
  int m_underlying = -1;
  char m_sideA = 'C', m_sideB = 'C';
  int m_left = -1, m_right = -1, m_side = 1;
  int m_leftCount = 0, m_rightCount = 0, m_first = -1;
  CFont m_font12, m_font13;
};
