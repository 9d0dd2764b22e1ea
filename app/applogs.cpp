// The program's two logs (see applogs.h).
#include "app/applogs.h"

#include "platform/gdi/fonts.h"

CLogFile g_DebugLog;
CLogFile g_SysLog;

void LogFontStandIns(CLogFile& log) {
  for (const QelFontStandIn& s : QelFontStandIns())
    log.WriteLog("字体%s: 未安装%s, 以%s代替", s.face.c_str(), s.preferred.c_str(), s.family.c_str());
}
