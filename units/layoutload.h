// The area tree of a layout file: its steps read in order and made into areas (first area,
// splits and stacked units), then the area keys of each unit; the view adds its own keys through
// the hooks. Window-free, so that the loader can be driven by a tree host alone.
#pragma once

#include "units/layoutfile.h"
#include "units/layouttree.h"

class CLayoutLoadHooks {
 public:
  virtual ~CLayoutLoadHooks() = default;
  // Before step n makes its unit at the position (the keys read before the unit exists).
  virtual void BeforeStep(int n, const LayoutStepKeys& keys, int position) = 0;
  // After step n made exactly one unit at the position.
  virtual void AfterStep(int n, int position) = 0;
};

// Reads steps 0 .. unitNum - 1 of the file into the tree; hooks may be null.
void BuildLayoutTree(const char* file, int unitNum, CLayoutTree& tree, CLayoutTreeHost& host,
                     CLayoutLoadHooks* hooks);
// The area keys (fixed sizes, switch bars) of the first `count` units.
void ApplyLayoutAreaKeys(const char* file, int count, CLayoutTree& tree, CLayoutTreeHost& host);
