// QelSample.dll, the selection plug-in built with the program: it selects the securities whose
// circulating A shares (10,000 shares) reach its one parameter.
#include <cstdio>
#include <cstring>

#include "extlibs/vandel/vandel.h"
#include "formula/selection/pluginsel.h"
#include "platform/sys/module.h"
#include "records/stockrecs.h"

namespace {
CalcDataCallBackFunc g_data = nullptr;

int Select(const StockInfo* s, const int* params) {
  if (!s || !params) return 0;
  const float shares = s->fLTAG;
  return shares > 0 && shares >= static_cast<float>(params[0]) ? 1 : 0;
}
}  // namespace

QEL_EXPORT void GetCopyRightInfo(PluginInfo* info) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  std::snprintf(info->name, sizeof info->name, "%s", "流通股本选股");
  std::snprintf(info->designer, sizeof info->designer, "%s", "QelW");
  std::snprintf(info->target, sizeof info->target, "%s", "流通A股不少于参数(万股)的品种");
  info->count = 1;
  std::snprintf(info->params[0].name, sizeof info->params[0].name, "%s", "流通股本");
  info->params[0].minimum = 0;
  info->params[0].maximum = 100000000;
  info->params[0].deflt = 10000;
}

QEL_EXPORT void RegisterDataInterface(CalcDataCallBackFunc data) { g_data = data; }

QEL_EXPORT int InputInfoThenCalc1(StockInfo* s, short, int* params, int, int, int, int) { return Select(s, params); }

QEL_EXPORT int InputInfoThenCalc2(StockInfo* s, short, int* params, int, tag_NTime, tag_NTime, int, int) {
  return Select(s, params);
}
