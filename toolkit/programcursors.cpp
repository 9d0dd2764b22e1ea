// The program cursors' table (resource number, the system's stand-in) and their loading.
#include "toolkit/programcursors.h"

#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"

namespace {

struct CursorEntry {
  UINT id;
  LPCSTR fallback;
};
const CursorEntry kCursors[kProgramCursorNum] = {
    {463, IDC_SIZEWE}, {470, IDC_SIZENS}, {475, IDC_ARROW},
    {476, IDC_ARROW},  {477, IDC_ARROW},  {322, IDC_HAND},
};
HCURSOR g_loaded[kProgramCursorNum] = {};

}  // namespace

UINT ProgramCursorId(ProgramCursor kind) {
  return kind >= 0 && kind < kProgramCursorNum ? kCursors[kind].id : 0;
}

HCURSOR GetProgramCursor(ProgramCursor kind) {
  if (kind < 0 || kind >= kProgramCursorNum) return LoadCursor(nullptr, IDC_ARROW);
  if (!g_loaded[kind]) {
    g_loaded[kind] = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kCursors[kind].id));
    if (!g_loaded[kind]) return LoadCursor(nullptr, kCursors[kind].fallback);
  }
  return g_loaded[kind];
}

void ResetProgramCursors() {
  for (HCURSOR& c : g_loaded) c = nullptr;
}
