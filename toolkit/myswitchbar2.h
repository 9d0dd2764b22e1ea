// CMySwitchBar2, the page tabs of a tree bar: a switch bar whose tabs share the strip's width
// (each between 18 pixels and a maximum) and that tells its owner of a click with message 2577.
#pragma once

#include "toolkit/switchex.h"

constexpr UINT kTreeBarTabsId = 616;
constexpr int kTreeBarTabMinWidth = 18;

class CMySwitchBar2 : public CSwitchEx {
  DECLARE_DYNAMIC(CMySwitchBar2)
 public:
  explicit CMySwitchBar2(CWnd* owner = nullptr);

  // A visible child of the parent with id 616.
  BOOL CreateStrip(CWnd* parent, UINT id = kTreeBarTabsId);
  // Each returns the tab's index (-1 when refused).
  int AddTab(LPCSTR text);
  BOOL RemoveTab(int index);
  // Moves the selection without a message; returns the previous one.
  int SelectTab(int index) { return SetCurSel(index); }
  // -1 when none is selected.
  int GetSelectedTab() const { return m_cur >= 0 ? m_cur : -1; }
  void SetMaxTabWidth(int pixels);

 protected:
  int FixedItemWidth(int count, int space) const override;

 private:
  void Renumber();
  int m_maxWidth = 120;
};
