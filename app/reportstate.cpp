// The report grids' program-wide values (see reportstate.h).
#include "app/reportstate.h"

#include "app/editions.h"

int g_nQjEndDate = 0;
int g_nQjKind = 0;
int g_nReportKind = 0, g_nReportCategory = 0, g_nReportBlock = 0;
int g_nReportSectorKind = 0;
int g_bBusyCalc = 0;

bool IsExtEdition() { return g_HKVersion || g_OnlyHK || g_QHVersion || g_DZVersion; }
