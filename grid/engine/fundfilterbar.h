// CFundFilterBar, the 22-pixel band above the quote grid for filtering fund lists: the fund
// kind's title, the "简易筛选" / "显示全部" link and six display-only drop-down boxes.
#pragma once

#include <array>
#include <memory>

#include "platform/wnd/wnd.h"

class CDropDownBox;
class CUnitBase;

constexpr int kFundFilterBoxes = 6;
constexpr UINT kIdFundFilterFirstBox = 1000;
constexpr int kFundFilterBarHeight = 22;

class CFundFilterBar : public CWnd {
 public:
  explicit CFundFilterBar(CUnitBase* owner = nullptr);
  CUnitBase* GetOwnerUnit() const { return m_pOwner; }
  ~CFundFilterBar() override;

  // A child of the parent with its boxes; FALSE when a window cannot be made.
  BOOL Create(CWnd* parent, UINT id);
  // 0 none, 1 open-end funds, 2 money funds.
  void SetFundKind(int kind);
  int GetFundKind() const { return m_nFundKind; }
  BOOL IsShowAll() const { return m_bShowAll; }
  int GetChoice(int box) const;
  CDropDownBox* GetBox(int box) const;
  static CRect TitleRect() { return CRect(5, 5, 180, 25); }
  static CRect LinkRect() { return CRect(190, 5, 260, 25); }
  // Left edges of the six boxes.
  static int BoxLeft(int box) { return 270 + 115 * box; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void MakeBoxes();
  void PlaceBoxes();
  void Paint();
  void ClearChoices();
  void RepaintLink();

  CUnitBase* m_pOwner;
  int m_nFundKind = 0;
  CFont m_font;
  BOOL m_bShowAll = TRUE;
  std::array<std::unique_ptr<CDropDownBox>, kFundFilterBoxes> m_boxes;
  std::array<int, kFundFilterBoxes> m_choices{};
};
