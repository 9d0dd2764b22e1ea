// InstallChartUnits (see chartunits.h).
#include "intraday/chartunits.h"

#include "formula/formulaglue.h"
#include "intraday/zstshared.h"
#include "intraday/zstunit.h"
#include "kline/fxtunit.h"
#include "panels/detailunit.h"
#include "panels/hq10unit.h"
#include "panels/hqunit.h"
#include "units/comscreen.h"
#include "units/comview.h"

namespace {

CUnitBase* MakeChartUnit(int make, UnitCreateInfo& info, float* barWidths) {
  switch (make) {
    case kMakeZst:
      return new ZST_UNIT(&info, false);
    case kMakeFxt:
      return new FXT_UNIT(&info, FALSE, FALSE, barWidths);
    case kMakeFxt14:
      return new FXT_UNIT(&info, TRUE, FALSE, barWidths);
    case kMakeFxtSide:
      return new FXT_UNIT(&info, FALSE, FALSE, nullptr);
    case kMakeHq10:
      return new HQ10_UNIT(&info);
    case kMakeHq:
      return new HQ_UNIT(&info, FALSE);
    case kMakeLowHq:
      return new HQ_UNIT(&info, TRUE);
    case kMakeCdp:
      return new CDP_UNIT(&info);
    default:
      return nullptr;
  }
}

int TechnicalFormulaNumber(const char* name) {
  return g_pCalcInterface ? g_pCalcInterface->GetIndexNo(0, name) : -1;
}

}  // namespace

void InstallChartUnits() {
  LoadZstSharedState();   // the intraday charts' formula names and day count of the settings
  SetChartUnitMaker(&MakeChartUnit);
  SetFormulaNumberLookup(&TechnicalFormulaNumber);
}
