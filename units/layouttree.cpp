// CLayoutTree: growing the area tree while a layout is read or edited, the rectangles of the
// splits with their fixed sizes, the splitter bands, collapsing and the flattening into steps.
#include "units/layouttree.h"

#include <algorithm>
#include <cstring>

#include "datastore/classify/names.h"
#include "platform/sys/cstring.h"

namespace {

// Keeps the areas of a layout as a binary tree in an array: the children of slot s are 2s + 1 and
// 2s + 2. Leaves hold the units, and a split moves the leaf's content into its first child and
// puts the new unit in the second. LayoutAreaTree works from the root down, with CalcChildRects
// cutting each parent's rectangle, and hands the results to the host, which the tree addresses by
// unit position. FlattenAreaTree turns the finished tree back into a list of steps.
const CRect kHiddenRect(-1, -1, 0, 0);

// Sub-styles of the my-stocks playback charts: they take no group security.
bool IsPlaybackStyle(int style) {
  return (style >= 60 && style <= 62) || (style >= 109 && style <= 111);
}

}  // namespace

int GroupCodeOfIndex(int groupIndex) {
  // Indexes -8..19 map to codes 0..27, so groups 0..19 become 8..27. An index outside that range
  // gets 8, the same code as group 0.
  if (groupIndex < -8 || groupIndex > 19) return 8;
  return groupIndex + 8;
}

void CLayoutTree::FillEntry(AreaUnit& e, int type, int style, int groupIndex, int locked,
                            const char* title) const {
  e = AreaUnit();
  e.type = type;
  e.style = static_cast<short>(style);
  e.group = static_cast<short>(GroupCodeOfIndex(groupIndex));
  e.locked = locked;
  // A null or empty title falls back to the title of the type and style.
  CopyAreaTitle(e.title, title && title[0] ? title : GetUnitTitle(type, style));
}

// Cut to 38 bytes on a whole character.
void CopyAreaTitle(char out[40], const char* text) {
  size_t n = 0;
  if (text)
    while (text[n] && n < kAreaTitleMax) {
      // A lead byte followed by the terminator counts as one byte; a step of two would jump over
      // the end of the text.
      const size_t step = QelIsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
      if (n + step > kAreaTitleMax) break;
      n += step;
    }
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

void CLayoutTree::AddUnitTo(LayoutArea& area, int entryIndex, int groupIndex, const CRect& rect) {
  AreaUnit& e = area.units[entryIndex];
  int security = m_host->TreeGroupSecurity(groupIndex);
  // An index out of range has been given group code 8 by FillEntry, so the security is cleared
  // here to keep the unit from being created with one.
  if (groupIndex < -8 || groupIndex > 19) security = 0;
  m_host->TreeAddUnit(e, security, rect);
  // Codes 8..27 are the groups 0..19; lower codes get no group security.
  if (e.group >= 8 && e.group <= 27 && !IsPlaybackStyle(e.style)) m_host->TreeHandGroupSecurity(e);
}

BOOL CLayoutTree::CreateFirstArea(int type, int style, int groupIndex, int locked,
                                  const char* title) {
  // The first area can be made only while slot 0 is empty.
  if (m_slots[0] || m_host->TreeUnitCount() >= kLayoutMaxUnits) return FALSE;
  auto area = std::make_unique<LayoutArea>();
  area->index = 0;
  area->rect = m_rcLayout;
  area->splitDir = 0;
  area->ratio = 100.0f;
  area->unitCount = 1;
  area->current = 0;
  FillEntry(area->units[0], type, style, groupIndex, locked, title);
  m_slots[0] = std::move(area);
  // `area` is null after the move, so the unit is added through the slot.
  AddUnitTo(*m_slots[0], 0, groupIndex, m_rcLayout);
  return TRUE;
}

BOOL CLayoutTree::StackUnitInArea(int slot, int type, int style, int groupIndex, int locked,
                                  int isCurrent, const char* title) {
  LayoutArea* a = Area(slot);
  // All limits are tested before the area is touched, so a refused unit leaves it unchanged.
  if (m_host->TreeUnitCount() >= kLayoutMaxUnits || !a || a->unitCount >= kAreaMaxUnits)
    return FALSE;
  const int k = a->unitCount;
  FillEntry(a->units[k], type, style, groupIndex, locked, title);
  a->unitCount = k + 1;
  if (isCurrent) a->current = k;
  AddUnitTo(*a, k, groupIndex, a->rect);
  m_host->TreeUpdateSwitchBar(*a);
  return TRUE;
}

BOOL CLayoutTree::SplitArea(int slot, int type, int style, int dir, float ratio, int groupIndex,
                            int locked, int isCurrent, const char* title) {
  LayoutArea* a = Area(slot);
  if (m_host->TreeUnitCount() >= kLayoutMaxUnits || !a) return FALSE;
  // An area that is already split is not split again: the unit is stacked in its second child if
  // that holds 1 to 9 units, and refused otherwise.
  if (Area(2 * slot + 1)) {
    const LayoutArea* second = Area(2 * slot + 2);
    if (second && second->unitCount >= 1 && second->unitCount <= 9)
      return StackUnitInArea(2 * slot + 2, type, style, groupIndex, locked, isCurrent, title);
    return FALSE;
  }
  // NaN fails both tests and would poison every rectangle below: it counts as collapsed.
  if (!(ratio >= 1.0f)) ratio = 0.0f;
  else if (ratio > 99.0f) ratio = 100.0f;
  // The second child has the higher slot number, so testing it covers both. This comes before any
  // change, so a full tree stays intact.
  if (2 * slot + 2 > kLayoutSlots - 1) {
    m_host->TreeInfoBox(kTreeFullText);
    return FALSE;
  }
  // The first child starts as a copy of the area and so keeps its units, current index, fixed
  // sizes and switch bar.
  auto first = std::make_unique<LayoutArea>(*a);
  first->index = 2 * slot + 1;
  first->splitDir = 0;
  // The two shares add up to 100: a ratio of 30 gives the new unit 30 and leaves 70 to the old
  // content.
  first->ratio = 100.0f - ratio;

  // The split area becomes an inner node. Its unit count of 0 is what makes the searches by unit
  // pass over it.
  a->unitCount = 0;
  a->current = 0;
  for (AreaUnit& u : a->units) u = AreaUnit();
  a->units[0].type = -1;
  a->units[0].style = -1;
  a->units[0].group = -1;
  a->units[0].locked = 1;
  // Must be set before CalcChildRects, which does nothing for direction 0.
  a->splitDir = dir;
  a->switchBar = nullptr;          // the first child took the bar over
  a->fixedWidth = a->fixedHeight = 0;

  auto second = std::make_unique<LayoutArea>();
  second->index = 2 * slot + 2;
  second->splitDir = dir;
  second->ratio = ratio;
  second->unitCount = 1;
  second->current = 0;
  FillEntry(second->units[0], type, style, groupIndex, locked, title);

  CalcChildRects(*first, *second, *a, m_host->TreeAutoSize());
  SplitBar bar;
  bar.dir = dir;
  bar.colour = m_host->TreeSplitterColour();
  bar.slot = slot;
  m_slots[2 * slot + 1] = std::move(first);
  m_slots[2 * slot + 2] = std::move(second);
  // Computed only after both children are in their slots, because BarRect looks them up there.
  bar.rect = BarRect(slot);
  m_bars.push_back(bar);

  LayoutArea& f = *m_slots[2 * slot + 1];
  LayoutArea& s = *m_slots[2 * slot + 2];
  AddUnitTo(s, 0, groupIndex, s.rect);
  if (f.unitCount > 0) m_host->TreeSetUnitRect(f.units[0].position, f.rect, -1);
  m_host->TreeUpdateSwitchBar(f);
  m_host->TreeUpdateSwitchBar(s);
  return TRUE;
}

BOOL CLayoutTree::InsertUnitAt(int slot, int type, int style, int dir, float ratio,
                               int groupIndex, int locked, int isCurrent, const char* title) {
  // A negative slot means no area was chosen, and the unit is stacked in the root.
  if (slot < 0) return StackUnitInArea(0, type, style, groupIndex, locked, isCurrent, title);
  return SplitArea(slot, type, style, dir, ratio, groupIndex, locked, isCurrent, title);
}

// Counts areas, not units, in the order of their first unit's position. If positions 0 and 1 are
// stacked in one area and position 2 is in another, ordinal 1 is the second area.
int CLayoutTree::FindAreaOfUnitOrdinal(int n) const {
  if (n < 0) return -1;
  int seen = 0;
  const int count = m_host->TreeUnitCount();
  for (int p = 0; p < count; ++p) {
    for (int k = 0; k < kLayoutSlots; ++k) {
      const LayoutArea* a = Area(k);
      if (!a || a->unitCount < 1 || a->units[0].position != p) continue;
      if (seen == n) return k;
      ++seen;
      break;
    }
  }
  return -1;
}

// Unlike the search by ordinal, this one also finds units stacked behind the first.
int CLayoutTree::FindAreaOfPosition(int position) const {
  for (int k = 0; k < kLayoutSlots; ++k) {
    const LayoutArea* a = Area(k);
    if (!a) continue;
    for (int j = 0; j < a->unitCount; ++j)
      if (a->units[j].position == position) return k;
  }
  return -1;
}

void CLayoutTree::CalcChildRects(LayoutArea& first, LayoutArea& second, const LayoutArea& parent,
                                 int autoSize) {
  const int dir = parent.splitDir;
  if (dir == 0) return;
  const CRect& p = parent.rect;
  const float x = first.ratio;
  // Written as a negation so that a NaN share counts as collapsed too.
  if (!(x >= 1.0f)) {
    first.rect.SetRectEmpty();
    second.rect = p;
    return;
  }
  if (x > 99.0f) {
    first.rect = p;
    second.rect.SetRectEmpty();
    return;
  }
  const bool vertical = dir == -1;
  const int origin = vertical ? p.top : p.left;
  const int end = vertical ? p.bottom : p.right;
  // The cut is truncated, and 0.01f lies slightly below 0.01: with origin 10, extent 200 and a
  // share of 70 the product is just under 140, so the cut is 149 and not 150.
  const int extent = end - origin;
  int cut = origin + static_cast<int>(static_cast<double>(x) * static_cast<double>(0.01f) *
                                      static_cast<double>(extent));
  bool firstAll = false, secondAll = false;
  if (!autoSize) {
    const int fFixed = vertical ? first.fixedHeight : first.fixedWidth;
    const int sFixed = vertical ? second.fixedHeight : second.fixedWidth;
    // A fixed size acts as a minimum, and the first child's is tried before the second's. With
    // extent 200 and the cut at 139, a first child fixed at 150 moves the cut to 150; failing
    // that, a second child fixed at 80 moves it to 120.
    if (fFixed > 0 && fFixed >= cut - origin) {
      if (fFixed >= extent) firstAll = true;
      else cut = origin + fFixed;
    } else if (sFixed > 0 && sFixed >= end - cut) {
      if (sFixed >= extent) secondAll = true;
      else cut = end - sFixed;
    }
  }
  if (firstAll) {
    first.rect = p;
    second.rect.SetRectEmpty();
  } else if (secondAll) {
    first.rect.SetRectEmpty();
    second.rect = p;
  } else if (vertical) {
    first.rect.SetRect(p.left, p.top, p.right, cut);
    second.rect.SetRect(p.left, cut, p.right, p.bottom);
  } else {
    first.rect.SetRect(p.left, p.top, cut, p.bottom);
    second.rect.SetRect(cut, p.top, p.right, p.bottom);
  }
  if (!autoSize) {
    // Leaves smaller than their fixed size grow to the right or downwards, even past the parent's
    // rectangle. This also covers the direction across the split, which the cut does not handle.
    for (LayoutArea* c : {&first, &second}) {
      if (c->unitCount < 1) continue;
      if (c->fixedWidth > 0 && c->rect.Width() < c->fixedWidth)
        c->rect.right = c->rect.left + c->fixedWidth;
      if (c->fixedHeight > 0 && c->rect.Height() < c->fixedHeight)
        c->rect.bottom = c->rect.top + c->fixedHeight;
    }
  }
}

void CLayoutTree::PropagateFixedSize(int slot) {
  // Starts at the parent, so the slot's own sizes must already be set; each level is computed from
  // both children before the next one up reads it.
  for (int p = Parent(slot); p >= 0 && Area(p); p = Parent(p)) {
    LayoutArea& a = *Area(p);
    const LayoutArea* f = Area(2 * p + 1);
    const LayoutArea* s = Area(2 * p + 2);
    if (!f || !s) break;
    // Side by side, widths add up and the larger height counts: 120 and 80 wide need 200. A split
    // of direction -1 swaps the two roles.
    if (a.splitDir == 1) {
      a.fixedWidth = f->fixedWidth + s->fixedWidth;
      a.fixedHeight = std::max(f->fixedHeight, s->fixedHeight);
    } else if (a.splitDir == -1) {
      a.fixedHeight = f->fixedHeight + s->fixedHeight;
      a.fixedWidth = std::max(f->fixedWidth, s->fixedWidth);
    }
    if (p == 0) break;
  }
}

CRect CLayoutTree::BarRect(int slot) const {
  const LayoutArea* n = Area(slot);
  const LayoutArea* f = Area(2 * slot + 1);
  const LayoutArea* s = Area(2 * slot + 2);
  // With a collapsed child there is nothing to drag between, so the band is empty.
  if (!n || !f || !s || n->splitDir == 0 || f->rect.IsRectEmpty() || s->rect.IsRectEmpty())
    return CRect(0, 0, 0, 0);
  // The band reaches 3 units to either side of the cut: a cut at 149 gives 146 to 152.
  if (n->splitDir == 1)
    return CRect(f->rect.right - 3, f->rect.top, s->rect.left + 3, s->rect.bottom);
  return CRect(f->rect.left, f->rect.bottom - 3, s->rect.right, s->rect.top + 3);
}

void CLayoutTree::RefreshBar(int slot) {
  for (SplitBar& b : m_bars) {
    if (b.slot != slot) continue;
    b.dir = Area(slot) ? Area(slot)->splitDir : 0;
    // Reads the children's rectangles, so it must follow CalcChildRects.
    b.rect = BarRect(slot);
  }
}

void CLayoutTree::PlaceLeafUnits(LayoutArea& area, int paintMode, int onlyIndex) {
  CRect r = area.rect;
  if (area.ShowsSwitchBar()) {
    const int h = m_host->TreeSwitchBarHeight();
    // The clamp keeps a bar taller than the area from turning the rectangle inside out; the units
    // then get an empty one.
    if (area.switchBarPos == 1) r.top = std::min(r.top + h, r.bottom);
    else r.bottom = std::max(r.bottom - h, r.top);
  }
  // onlyIndex limits which area's units are moved, with -1 for all areas; the rectangles of the
  // tree are recomputed either way.
  const bool move = onlyIndex == -1 || onlyIndex == area.index;
  for (int j = 0; j < area.unitCount; ++j) {
    // Stacked units share the area, so those that are not current are moved to the hidden
    // rectangle.
    const CRect ur = j == area.current ? r : kHiddenRect;
    if (move) m_host->TreeSetUnitRect(area.units[j].position, ur, paintMode);
  }
}

void CLayoutTree::LayoutAreaTree(int slot, int paintMode, int onlyIndex) {
  LayoutArea* a = Area(slot);
  if (!a) return;
  if (slot == 0) a->rect = m_rcLayout;
  LayoutArea* f = Area(2 * slot + 1);
  LayoutArea* s = Area(2 * slot + 2);
  if (!f || !s) {
    PlaceLeafUnits(*a, paintMode, onlyIndex);
    return;
  }
  // The parent's rectangle must be final before its children are cut from it, hence the work
  // before the recursion.
  CalcChildRects(*f, *s, *a, m_host->TreeAutoSize());
  RefreshBar(slot);
  LayoutAreaTree(2 * slot + 1, paintMode, onlyIndex);
  LayoutAreaTree(2 * slot + 2, paintMode, onlyIndex);
}

void CLayoutTree::SwapAreas(int a, int b) {
  LayoutArea* x = Area(a);
  LayoutArea* y = Area(b);
  if (a < 0 || b < 0 || !x || !y) return;
  std::swap(*x, *y);
  // Swaps the indexes back, because an area's index must stay equal to its slot: PlaceLeafUnits
  // compares it with the requested one.
  std::swap(x->index, y->index);
}

int CLayoutTree::CollapseArea(int slot) {
  LayoutArea* a = Area(slot);
  // Areas with stacked units and the root are refused; an inner node has a count of 0 and passes,
  // which the recursion below needs.
  if (!a || a->unitCount > 1 || slot == 0) return -1;
  const int p = Parent(slot);
  // First children have odd slots: the sibling of 3 is 4, and that of 4 is 3.
  const int sibling = slot % 2 ? slot + 1 : slot - 1;
  a->ratio = 0.0f;
  a->fixedWidth = a->fixedHeight = 0;
  a->rect.SetRectEmpty();
  LayoutArea* q = Area(sibling);
  if (!q) return -1;
  // A visible sibling takes the whole share, and the parent's slot is returned. If the sibling is
  // collapsed too, the parent has nothing to show and is collapsed in turn.
  if (q->ratio >= 1.0f) {
    q->ratio = 100.0f;
    return p;
  }
  return CollapseArea(p);
}

int CLayoutTree::FindVisibleLeaf(int slot, int side) const {
  // SplitArea makes children in pairs, so testing the first is enough to know that the slot is an
  // inner node.
  while (Area(slot) && Area(2 * slot + 1)) {
    const int near = side ? 2 * slot + 2 : 2 * slot + 1;
    const int far = side ? 2 * slot + 1 : 2 * slot + 2;
    const float r = Area(near)->ratio;
    if (r > 1.0f) {
      slot = near;
    } else if (r == 1.0f) {
      break;
    } else if (Area(far) && Area(far)->ratio > 1.0f) {
      slot = far;
    } else {
      break;
    }
  }
  // May be an inner node when the descent stopped early; FlattenAreaTree rejects such a slot with
  // its `usable` test.
  return slot;
}

int CLayoutTree::StepOf(int leafSlot) const {
  for (size_t i = 0; i < m_steps.size(); ++i)
    if (m_steps[i].leafSlot == leafSlot) return static_cast<int>(i);
  return -1;
}

void CLayoutTree::FlattenAreaTree(int slot) {
  const LayoutArea* a = Area(slot);
  if (!a || a->ratio < 1.0f) return;
  if (!Area(2 * slot + 1)) {
    if (slot == 0) {
      m_steps.clear();
      m_steps.push_back({-1, 0, 100.0f, 0});
    }
    return;
  }
  // Only the root call clears the list; the recursive calls append to it, so flattening has to
  // start at slot 0.
  if (slot == 0) m_steps.clear();
  auto usable = [this](int k) {
    const LayoutArea* l = Area(k);
    return l && !Area(2 * k + 1) && l->unitCount > 0 && l->ratio > 1.0f;
  };
  const int leftLeaf = FindVisibleLeaf(slot, 0);
  if (usable(leftLeaf) && m_steps.empty()) m_steps.push_back({-1, 0, 100.0f, leftLeaf});
  // The step that made the left leaf is the one the new step splits. It is already listed, because
  // a node adds its steps before its children are visited.
  const int i = StepOf(leftLeaf);
  // The step carries the share of this node's second child: the share of its visible leaf
  // would differ once that child is split again, and the layout would not read back the same.
  const int rightLeaf = FindVisibleLeaf(2 * slot + 2, 0);
  // Example: the root has leaf 1 and node 2, which has leaves 5 and 6. The root lists 1, then 5 as
  // a split of step 0; node 2 then lists 6 as a split of step 1.
  if (usable(rightLeaf) && rightLeaf != leftLeaf && StepOf(rightLeaf) < 0) {
    if (m_steps.empty()) m_steps.push_back({-1, 0, 100.0f, rightLeaf});
    else m_steps.push_back({i, a->splitDir, Area(2 * slot + 2)->ratio, rightLeaf});
  }
  FlattenAreaTree(2 * slot + 1);
  FlattenAreaTree(2 * slot + 2);
}

void CLayoutTree::DeleteAreaTree() {
  for (auto& slot : m_slots) {
    if (!slot) continue;
    // The host needs the area to destroy its bar, so this comes before the reset.
    if (slot->switchBar && m_host) m_host->TreeDestroySwitchBar(*slot);
    slot.reset();
  }
  // Bars and steps refer to slots by number and would point at empty ones.
  m_bars.clear();
  m_steps.clear();
}
