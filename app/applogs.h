// The program's two logs: the debug log "qelw" (daily, program folder, only with HasLog or
// DebugMode) and the system log "qelsys" (K0001\ folder, always).
#pragma once

#include "app/util/logfile.h"

extern CLogFile g_DebugLog;
extern CLogFile g_SysLog;
