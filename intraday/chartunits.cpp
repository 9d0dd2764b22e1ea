// InstallChartUnits (see chartunits.h).
#include "intraday/chartunits.h"

#include "formula/formulaglue.h"
#include "intraday/zstshared.h"
#include "intraday/l2lists.h"
#include "intraday/minizst.h"
#include "intraday/tickunit.h"
#include "intraday/tickzstunit.h"
#include "intraday/tradetables.h"
#include "intraday/zstunit.h"
#include "kline/dayreport.h"
#include "kline/fxtshared.h"
#include "kline/fxtsmalldlgs.h"
#include "kline/fxttemplatedlg.h"
#include "kline/fxtunit.h"
#include "panels/bigvolunit.h"
#include "panels/cbunit.h"
#include "panels/danmupanel.h"
#include "panels/detailunit.h"
#include "panels/hq10unit.h"
#include "panels/hqunit.h"
#include "panels/minihqunit.h"
#include "panels/queueunit.h"
#include "panels/seatunit.h"
#include "panels/wtfbunit.h"
#include "panels/zlfxbunit.h"
#include "panels/tickstatunit.h"
#include "units/chartshared.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"

namespace {

CUnitBase* MakeChartUnit(int make, UnitCreateInfo& info, float* barWidths) {
  switch (make) {
    case kMakeZst:
      return new ZST_UNIT(&info, false);
    case kMakeZstMulti:
      return new ZST_UNIT(&info, true);
    case kMakeFxt:
      return new FXT_UNIT(&info, FALSE, FALSE, barWidths);
    case kMakeFxtMulti:
      return new FXT_UNIT(&info, FALSE, TRUE, barWidths);
    case kMakeFxt14:
      return new FXT_UNIT(&info, TRUE, FALSE, barWidths);
    case kMakeFxtSide:
      return new FXT_UNIT(&info, FALSE, FALSE, nullptr);
    case kMakeHq10:
      return new HQ10_UNIT(&info);
    case kMakeTickStat:
      return new TICKSTAT_UNIT(&info);
    case kMakeQueue:
      return new QUEUE_UNIT(&info);
    case kMakeTickZst:
      return new TICKZST_UNIT(&info);
    case kMakeHq:
      return new HQ_UNIT(&info, FALSE);
    case kMakeLowHq:
      return new HQ_UNIT(&info, TRUE);
    case kMakeCdp:
      return new CDP_UNIT(&info);
    case kMakeCb:
      return new CB_UNIT(&info);
    case kMakeTick:
      return new TICK_UNIT(&info);
    case kMakeTick2:
      return new TICK2_UNIT(&info);
    case kMakeOrder:
      return new ORDER_UNIT(&info);
    case kMakeFjb:
      return new FJB_UNIT(&info);
    case kMakeFsb:
      return new FSB_UNIT(&info);
    case kMakeMiniZst:
      return new MINIZST_UNIT(&info);
    case kMakeDayReport:
      return new CDayReportUnit(&info);
    case kMakeBigVol:
      return new BIGVOL_UNIT(&info);
    case kMakeSeat:
      return new SEAT_UNIT(&info);
    case kMakeWtfb:
      return new WTFB_UNIT(&info);
    case kMakeZlgjt:
      return new ZLFXB_UNIT(&info);
    case kMakeMiniHq:
      return new MINIHQ_UNIT(&info, 0);
    case kMakeMiniHq2:
      return new MINIHQ_UNIT(&info, 1);
    default:
      return nullptr;
  }
}

// The layout's keys of a chart unit just made.
void ApplyLayoutChartKeys(CUnitBase* unit, int type, const LayoutChartKeys& keys) {
  if (type == 0) {
    auto* zst = dynamic_cast<ZST_UNIT*>(unit);
    if (!zst) return;
    zst->SetAreaMode(keys.areaMode);
    if (keys.subChart >= 0) zst->SetSubChartType(keys.subChart);
    if (keys.hasList)
      zst->SetStockList(keys.list.data(), static_cast<int>(keys.list.size()), keys.curSwitch, TRUE);
  } else if (type == 1) {
    auto* fxt = dynamic_cast<FXT_UNIT*>(unit);
    if (!fxt) return;
    fxt->SetDisplayMode(keys.areaMode);
    fxt->SetExpertAndColorK(keys.colorK.c_str(), keys.expert.c_str());
    if (keys.hasList)
      fxt->SetStockList(keys.list.data(), static_cast<int>(keys.list.size()), keys.curSwitch, TRUE);
  } else if (type == 2) {
    if (auto* hq = dynamic_cast<HQ_UNIT*>(unit)) hq->SetShowPkxd(keys.showPkxd);
  }
}

// The display mode the layout's editing menu sets.
void SetLayoutChartMode(CUnitBase* unit, int type, int mode) {
  if (type == 0) {
    if (auto* zst = dynamic_cast<ZST_UNIT*>(unit)) zst->SetAreaMode(mode);
  } else if (type == 1) {
    if (auto* fxt = dynamic_cast<FXT_UNIT*>(unit)) fxt->SetDisplayMode(mode);
  }
}

// The charts' multi-security lists for the layout writer.
BOOL ReadLayoutChartList(CUnitBase* unit, int type, std::vector<int>* list, int* current) {
  if (!list || !current) return FALSE;
  if (type == 1) {
    auto* fxt = dynamic_cast<FXT_UNIT*>(unit);
    if (!fxt || !fxt->m_bListOn) return FALSE;
    list->clear();
    for (int i = 0; i < fxt->GetStockListCount(); ++i) list->push_back(fxt->GetStockListItem(i));
    *current = fxt->GetStockListCurrent();
    return TRUE;
  }
  auto* zst = type == 0 ? dynamic_cast<ZST_UNIT*>(unit) : nullptr;
  if (!zst || !zst->m_bMultiSecurity) return FALSE;
  list->clear();
  for (int i = 0; i < zst->GetStockListCount(); ++i) list->push_back(zst->GetStockListItem(i));
  *current = zst->GetStockListCurrent();
  return TRUE;
}

int TechnicalFormulaNumber(const char* name) {
  return g_pCalcInterface ? g_pCalcInterface->GetIndexNo(0, name) : -1;
}

}  // namespace

void InstallChartUnits() {
  LoadZstSharedState();   // the intraday charts' formula names and day count of the settings
  SetChartUnitMaker(&MakeChartUnit);
  SetFormulaNumberLookup(&TechnicalFormulaNumber);
  SetSpecialChartLookup(&FindFxtSpecialChart);
  SetLayoutChartKeysHook(&ApplyLayoutChartKeys);
  SetLayoutChartListReader(&ReadLayoutChartList);
  SetLayoutChartModeHook(&SetLayoutChartMode);
  InstallBulletPanel();
  // The charts' program-wide settings that the view commands change.
  ChartSharedRefs refs;
  refs.adjustMode = &g_nAdjustMode;
  refs.adjustDirection = &g_nAdjustDirection;
  refs.zstFlip = &g_ZstShared.bFlip;
  refs.fxtFlip = &g_FxtShared.bFlip;
  refs.zstMultiDay = &g_ZstShared.bMultiDay;
  refs.zstPastDays = &g_ZstShared.nPastDays;
  refs.autoOverlay = &g_ZstShared.nAutoOverlay;
  refs.lockStart = &g_FxtShared.lLockStart;
  refs.lockEnd = &g_FxtShared.lLockEnd;
  refs.zstCursorOn = &g_ZstShared.bCursorOn;
  refs.fxtReplayActive = &g_FxtShared.bReplayActive;
  refs.runFixedAdjust = [](CWnd* parent) -> INT_PTR {
    CFixedAdjustDlg dlg(parent);
    return dlg.DoModal();
  };
  refs.runTemplateDlg = &RunIndexTemplateDlg;
  SetChartSharedRefs(refs);
}
