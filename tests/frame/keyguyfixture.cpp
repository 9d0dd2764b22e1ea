// The recording views of the keyboard-wizard and internal-command tests.
#include "keyguyfixture.h"

std::vector<RouteLog>& Routes() {
  static std::vector<RouteLog> log;
  return log;
}

IMPLEMENT_DYNCREATE(CRecGridView, CView)
IMPLEMENT_DYNCREATE(CRecF9View, CRecGridView)
IMPLEMENT_DYNCREATE(CRecComView2, CComView2)
