// The area tree of a layout file, step by step, and the area keys of its units.
#include "units/layoutload.h"

// Replays the steps of a layout file into the area tree, then applies the sizes and switch bars.
// BuildLayoutTree must run first, because ApplyLayoutAreaKeys finds areas by the positions of
// units already made. Steps run in file order, since a later one names its target among the areas
// that earlier ones created.
void BuildLayoutTree(const char* file, int unitNum, CLayoutTree& tree, CLayoutTreeHost& host,
                     CLayoutLoadHooks* hooks) {
  int prevTarget = -1;
  for (int n = 0; n < unitNum; ++n) {
    LayoutStepKeys k;
    ReadLayoutStepKeys(file, n, &k);
    const int groupIndex = k.showGpNo - 1;
    const int position = host.TreeUnitCount();
    if (hooks) hooks->BeforeStep(n, k, position);
    BOOL made;
    int target = -1;
    if (n == 0) {
      made = tree.CreateFirstArea(k.type, k.style, groupIndex, k.isLocked, k.unitStr);
    } else {
      // -2 repeats the previous step's target. If step 1 split area 0, its unit is in area 2; step
      // 2 with -2 targets 0 again, and SplitArea, finding it split, stacks the new unit in area 2.
      target = k.splitWhich == -2 ? prevTarget : tree.FindAreaOfUnitOrdinal(k.splitWhich);
      if (target < 0)
        made = tree.StackUnitInArea(0, k.type, k.style, groupIndex, k.isLocked, k.isCurrent,
                                    k.unitStr);
      else
        made = tree.SplitArea(target, k.type, k.style, k.howToSplit, k.splitRatio, groupIndex,
                              k.isLocked, k.isCurrent, k.unitStr);
    }
    prevTarget = target;
    // The count is checked as well as the result, so AfterStep runs only when the step added
    // exactly one unit.
    if (made && hooks && host.TreeUnitCount() == position + 1) hooks->AfterStep(n, position);
  }
}

void ApplyLayoutAreaKeys(const char* file, int count, CLayoutTree& tree, CLayoutTreeHost& host) {
  for (int n = 0; n < count; ++n) {
    const int slot = tree.FindAreaOfPosition(n);
    LayoutArea* a = tree.Area(slot);
    if (!a) continue;
    LayoutAreaKeys k;
    ReadLayoutAreaKeys(file, n, &k);
    if (k.fixedWidth >= 0) a->fixedWidth = k.fixedWidth;
    if (k.fixedHeight >= 0) a->fixedHeight = k.fixedHeight;
    // Runs after both sizes are stored, because the parents' sizes are computed from them.
    if (a->fixedWidth > 0 || a->fixedHeight > 0) tree.PropagateFixedSize(slot);
    a->oneCanShowSwitch = k.oneCanShowSwitch;
    a->switchBarPos = k.switchBarPos;
    a->switchBarStyle = k.switchBarStyle;
    host.TreeUpdateSwitchBar(*a);
  }
}
