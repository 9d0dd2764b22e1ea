// The chart settings' references, the template bindings and the published K-line cursor.
#include "units/chartshared.h"

#include <cstring>

namespace {
ChartSharedRefs g_refs;
}

TemplateBindingList g_TemplateBindings;
FxtCursorState g_FxtCursor;
PendingOverlayRec PendingOverlayStock;

// Only the pointers are copied, so the settings they point to must outlive their use here.
void SetChartSharedRefs(const ChartSharedRefs& refs) { g_refs = refs; }
const ChartSharedRefs& GetChartSharedRefs() { return g_refs; }

int RemoveTemplateBindings(TemplateBindingList& list, short market, const char* code) {
  if (!code) return 0;
  int kept = 0;
  const int n = list.count < 0 ? 0 : (list.count > kMaxTemplateBindings ? kMaxTemplateBindings : list.count);
  for (int i = 0; i < n; ++i) {
    // Kept entries slide down in place; kept never passes i, so no unread entry is overwritten.
    // For A, B, A with A removed, B moves to entry 0, entries 1 and 2 are zeroed and 2 is
    // returned.
    const TemplateBinding& e = list.entry[i];
    const bool same = e.nMarket == market && std::strncmp(e.code, code, sizeof e.code) == 0;
    if (same) continue;
    if (kept != i) list.entry[kept] = e;
    ++kept;
  }
  for (int i = kept; i < n; ++i) list.entry[i] = TemplateBinding{};
  list.count = kept;
  return n - kept;
}
