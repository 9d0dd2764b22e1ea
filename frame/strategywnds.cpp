// The frame's eight strategy run windows: shown by slot and name, destroyed, and read by the
// host-services callbacks; slots outside 0..7 are refused.
#include <cstdio>

#include "app/appflags.h"
#include "frame/mainframe.h"
#include "trade/strategyrunwnd.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kStrategySlots; }

}  // namespace

BOOL CMainFrame::ShowStrategyWnd(int slot, const char* name, BOOL show) {
  if (!ValidSlot(slot)) return FALSE;
  return OpenStrategyRunWnd(slot, name, show ? 1 : 0);
}

void CMainFrame::DestroyPopup(int slot) {
  if (!ValidSlot(slot)) return;
  if (CStrategyRunWnd* w = GetStrategyRunWnd(slot)) w->DestroyWindow();
}

void CMainFrame::DestroyAllStrategyWnds() {
  for (int i = 0; i < kStrategySlots; ++i) DestroyPopup(i);
}

int CMainFrame::GetStrategyName(int slot, char* out, int size) const {
  if (!ValidSlot(slot) || !out || size <= 0) return 0;
  CStrategyRunWnd* w = GetStrategyRunWnd(slot);
  if (!w) return 0;
  std::snprintf(out, static_cast<size_t>(size), "%s", w->Name().c_str());
  return 1;
}

CStrategyRunList* CMainFrame::GetStrategyRunList(int slot) const {
  if (!ValidSlot(slot)) return nullptr;
  CStrategyRunWnd* w = GetStrategyRunWnd(slot);
  return w ? &w->RunList() : nullptr;
}

LRESULT CMainFrame::OnStrategyNotice(WPARAM wParam, LPARAM lParam) {
  if (!g_bMainFrameCreated) return 0;
  for (int i = 0; i < kStrategySlots; ++i)
    if (CStrategyRunWnd* w = GetStrategyRunWnd(i); w && w->GetSafeHwnd()) w->PostMessage(kMsgStrategyNotice, wParam, lParam);
  return 0;
}
