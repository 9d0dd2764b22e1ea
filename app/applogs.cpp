// The program's two logs (see applogs.h).
#include "app/applogs.h"

CLogFile g_DebugLog;
CLogFile g_SysLog;
