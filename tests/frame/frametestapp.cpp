// The recording composite view of the frame tests.
#include "frametestapp.h"

#include "units/unitmsg.h"

IMPLEMENT_DYNCREATE(CRecComView, CComView)

std::vector<CRecComView::Got>& CRecComView::Log() {
  static std::vector<Got> log;
  return log;
}

LRESULT CRecComView::WindowProc(UINT m, WPARAM w, LPARAM l) {
  if (m == kMsgShowFunc || m == kMsgCurGpChanged || m == kMsgShowFuncGp || m == WM_COMMAND ||
      m == kUmRelayout || m == kUmQuoteChanged)
    Log().push_back({m, w});
  return CComView::WindowProc(m, w, l);
}
