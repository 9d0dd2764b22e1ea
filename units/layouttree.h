// The area tree of a custom layout: 1024 heap-indexed node slots (children of slot k at 2k + 1 and
// 2k + 2), leaf areas stacking up to ten units, the rectangles, fixed sizes, splitter bands and the
// flattening into the step list the layout file stores. No windows: the view is its host.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"

class CUnitBase;
class CSwitchEx;

constexpr int kLayoutSlots = 1024;
constexpr int kAreaMaxUnits = 10;
constexpr int kAreaTitleMax = 38;
constexpr int kLayoutMaxUnits = 80;
// The information box of a split below the last level of the tree.
inline constexpr char kTreeFullText[] = "不要再乱折腾啦,偶受不了的啦!";

struct AreaUnit {
  int type = -1;
  CUnitBase* unit = nullptr;
  short style = -1;
  short group = -1;              // group index + 8 (0..27)
  int locked = 0;
  char title[40] = {};
  int position = -1;             // the unit's index in the view's arrays
};

struct LayoutArea {
  int index = 0;
  int splitDir = 0;              // 1 side by side, -1 one above the other, 0 none
  float ratio = 100.0f;          // share of the parent in percent; below 1 collapsed
  CRect rect;
  int unitCount = 0;
  int current = 0;
  AreaUnit units[kAreaMaxUnits];
  int fixedWidth = 0, fixedHeight = 0;
  CSwitchEx* switchBar = nullptr;
  int oneCanShowSwitch = 0, switchBarPos = 0, switchBarStyle = 0;
  BOOL ShowsSwitchBar() const { return unitCount > 1 || (unitCount == 1 && oneCanShowSwitch); }
};

struct SplitBar {
  int dir = 0;
  CRect rect;
  COLORREF colour = 0;
  int slot = -1;                 // the split node
};

struct LayoutStep {
  int splitWhich = -1;           // ordinal of the area it splits, -1 for the first
  int dir = 0;
  float ratio = 100.0f;
  int leafSlot = -1;
};

// What the tree needs of its view.
class CLayoutTreeHost {
 public:
  virtual ~CLayoutTreeHost() = default;
  // The number of unit positions used (removed units included).
  virtual int TreeUnitCount() const = 0;
  // Makes the unit of the next position into the entry (the factory; null when the kind makes
  // nothing here) and records it in the view's arrays with its rectangle; counts it.
  virtual void TreeAddUnit(AreaUnit& entry, int security, const CRect& rect) = 0;
  // The starting security of a group index (-8..19; see the group codes).
  virtual int TreeGroupSecurity(int groupIndex) const = 0;
  // Hands the group's security to a new unit (group codes 8..27, not my-stocks playback charts).
  virtual void TreeHandGroupSecurity(const AreaUnit& entry) = 0;
  virtual void TreeInfoBox(const char* gbText) = 0;
  // Rebuilds the area's switch bar (window side); FALSE when it could not be made.
  virtual BOOL TreeUpdateSwitchBar(LayoutArea& area) = 0;
  virtual void TreeDestroySwitchBar(LayoutArea& area) = 0;
  // Places one unit (the view's SetUnitRect).
  virtual void TreeSetUnitRect(int position, const CRect& rect, int paintMode) = 0;
  virtual int TreeAutoSize() const = 0;
  virtual int TreeSwitchBarHeight() const = 0;
  virtual COLORREF TreeSplitterColour() const = 0;
};

class CLayoutTree {
 public:
  explicit CLayoutTree(CLayoutTreeHost* host) : m_host(host) {}
  ~CLayoutTree() { DeleteAreaTree(); }
  CLayoutTree(const CLayoutTree&) = delete;
  CLayoutTree& operator=(const CLayoutTree&) = delete;

  void SetLayoutRect(const CRect& r) { m_rcLayout = r; }
  const CRect& GetLayoutRect() const { return m_rcLayout; }

  BOOL CreateFirstArea(int type, int style, int groupIndex, int locked, const char* title);
  BOOL StackUnitInArea(int slot, int type, int style, int groupIndex, int locked, int isCurrent,
                       const char* title);
  BOOL SplitArea(int slot, int type, int style, int dir, float ratio, int groupIndex, int locked,
                 int isCurrent, const char* title);
  BOOL InsertUnitAt(int slot, int type, int style, int dir, float ratio, int groupIndex,
                    int locked, int isCurrent, const char* title);
  int FindAreaOfUnitOrdinal(int n) const;
  // The slot of the leaf that holds the unit position, -1 for none.
  int FindAreaOfPosition(int position) const;

  static void CalcChildRects(LayoutArea& first, LayoutArea& second, const LayoutArea& parent,
                             int autoSize);
  void PropagateFixedSize(int slot);
  void LayoutAreaTree(int slot, int paintMode, int onlyIndex);
  void SwapAreas(int a, int b);
  int CollapseArea(int slot);
  int FindVisibleLeaf(int slot, int side) const;
  void FlattenAreaTree(int slot);
  void DeleteAreaTree();

  LayoutArea* Area(int slot) const {
    return slot >= 0 && slot < kLayoutSlots && m_slots[slot] ? m_slots[slot].get() : nullptr;
  }
  BOOL IsLeaf(int slot) const { return Area(slot) && !Area(2 * slot + 1); }
  const std::vector<SplitBar>& SplitBars() const { return m_bars; }
  const std::vector<LayoutStep>& Steps() const { return m_steps; }
  BOOL Empty() const { return !m_slots[0]; }

 private:
  static int Parent(int slot) { return slot > 0 ? (slot - 1) / 2 : -1; }
  void FillEntry(AreaUnit& e, int type, int style, int groupIndex, int locked,
                 const char* title) const;
  void AddUnitTo(LayoutArea& area, int entryIndex, int groupIndex, const CRect& rect);
  void PlaceLeafUnits(LayoutArea& area, int paintMode, int onlyIndex);
  void RefreshBar(int slot);
  CRect BarRect(int slot) const;
  int StepOf(int leafSlot) const;

  CLayoutTreeHost* m_host;
  CRect m_rcLayout;
  std::array<std::unique_ptr<LayoutArea>, kLayoutSlots> m_slots;
  std::vector<SplitBar> m_bars;
  std::vector<LayoutStep> m_steps;
};

// An entry title: the text cut to 38 bytes on a whole character.
void CopyAreaTitle(char out[40], const char* text);
// The value of an area switch bar's item (message 2240): area slot x 100 + position. FALSE for a
// value that names no slot (1024 and up, negative) or no position (10 and up).
inline BOOL DecodeAreaSwitch(long long value, int* slot, int* position) {
  if (value < 0 || value / 100 >= kLayoutSlots || value % 100 >= kAreaMaxUnits) return FALSE;
  *slot = static_cast<int>(value / 100);
  *position = static_cast<int>(value % 100);
  return TRUE;
}
// The layout's group index (ShowGpNo - 1) as a group code; indices outside -8..19 give 8.
int GroupCodeOfIndex(int groupIndex);
