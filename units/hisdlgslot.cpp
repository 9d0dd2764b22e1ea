// g_pHisDlg (see hisdlgslot.h).
#include "units/hisdlgslot.h"

CWnd* g_pHisDlg = nullptr;
CWnd* g_pZstStatDlg = nullptr;
