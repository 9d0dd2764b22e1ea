// The program's two logs: the debug log "qelw" (daily, program folder, only with HasLog or
// DebugMode) and the system log "qelsys" (K0001\ folder, always).
#pragma once

#include "app/util/logfile.h"

extern CLogFile g_DebugLog;
extern CLogFile g_SysLog;

// One line in `log` for each face the drawing layer draws with a stand-in family here (its
// preferred family is not installed); nothing when every face has its own.
void LogFontStandIns(CLogFile& log);
