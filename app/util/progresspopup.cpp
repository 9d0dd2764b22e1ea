// The installed progress pop-up maker.
#include "app/util/progresspopup.h"

#include <atomic>

namespace {
// One process-wide pointer links the program's window code to the callers below it; before it is
// set, opening yields null.
std::atomic<ProgressPopupMaker> g_maker{nullptr};
}  // namespace

void SetProgressPopupMaker(ProgressPopupMaker maker) { g_maker = maker; }

std::unique_ptr<CProgressPopup> OpenProgressPopup(HWND owner, const char* text, const char* title,
                                                  BOOL cancelButton) {
  // One load, so the test and the call see the same pointer.
  ProgressPopupMaker maker = g_maker.load();
  return maker ? maker(owner, text, title, cancelButton) : nullptr;
}
