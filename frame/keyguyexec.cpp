// ExecKeyGuyResult: a chosen row of the keyboard wizard (or a kind and code of the same meaning
// from the frame, internal links and outside modules) carried into the right view or function.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/editions.h"
#include "app/manifest.h"
#include "app/rightsrecord.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/hqdatamgr.h"
#include "formula/keyfunctable.h"
#include "frame/frameutil.h"
#include "frame/keyguydlg.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/openers/urlopen.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "sectors/blocks/customblocks.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

constexpr UINT kMsgGridSector = 9001;   // wparam sector code, lparam -1

CView* ActiveView() { return HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr; }

const StockInfo* FindSecurity(int kind, const char* code) {
  if (!g_pHqDataMgr) return nullptr;
  if (kind >= 20) return g_pHqDataMgr->FindExtStock(kind - 20, code);
  if (kind == 1 || kind == 2) {
    char six[7] = {};
    std::strncpy(six, code, 6);
    const int index = g_pHqDataMgr->GetIndexByNumCode(std::atol(six), static_cast<short>(kind - 1));
    return g_pHqDataMgr->GetStockByIndex(index);
  }
  return g_pHqDataMgr->FindStockByCode(code, FALSE);
}

void ShowSecurity(const StockInfo& s, int skip) {
  CView* v = ActiveView();
  const int market = s.nMarket;
  if (!skip && v) {
    // The page views take the security themselves.
    if (v->IsKindOf(RUNTIME_CLASS(CTxtView))) {
      PendingPages().txtCode.assign(s.Code, strnlen(s.Code, sizeof s.Code));
      PendingPages().txtMarket = static_cast<short>(market);
      v->SendMessage(kMsgShowPendingGp, 0, 0);
      return;
    }
    if (v->IsKindOf(RUNTIME_CLASS(CF11View))) {
      if (HasF10Graph(&s, 1)) {
        SetF11Security(&s, nullptr);
        v->SendMessage(kMsgShowPendingGp, 0, 0);
      } else {
        const std::string code(s.Code, strnlen(s.Code, sizeof s.Code));
        OpenGpInView(code.c_str(), market, 0, nullptr, 0, -1, -1, -1);
      }
      return;
    }
    if (v->IsKindOf(RUNTIME_CLASS(CF9View)) && static_cast<CF9View*>(v)->ShowStock(&s, market)) return;
    // The report view takes a Shenzhen or Shanghai security itself.
    // Waits for the deep-analysis view (CTopFuncView): its own show the same way.
    if ((market == 0 || market == 1) && ReportViewShowsSecurity(v, &s)) return;
    if (auto* com2 = dynamic_cast<CComView2*>(v)) {
      if (com2->HasLinkedFollower(0)) {
        com2->ChangeSecurity(g_pHqDataMgr->GetIndexOf(&s), 0, 0, 0);
        return;
      }
    }
  }
  // Views other than the fixed one leave the security to the linked layout when one is set.
  if (!dynamic_cast<CComView*>(v) && ShowGpInPadLayout(&s)) return;
  // The fixed view puts the security into the active cell of a multi-security screen, else shows
  // it on its current screen.
  if (auto* com = dynamic_cast<CComView*>(v)) {
    char code[sizeof s.Code + 1] = {};
    std::memcpy(code, s.Code, sizeof s.Code);
    if (!com->SetSecurityInMulti(code, market, -1)) com->ShowSecurity(code, market, 0);
    return;
  }
  const int period = s.nType >= 8 && s.nType <= 11 && market >= 2 ? 4 : -1;
  OpenGpInView(s.Code, market, 0, nullptr, 0, -1, -1, period);
}

std::atomic<DsLinkEnsurer> g_dsLinkEnsurer{nullptr};

}  // namespace

void SetKeyGuyDsLinkEnsurer(DsLinkEnsurer ensure) { g_dsLinkEnsurer.store(ensure); }

int ExecKeyGuyResult(int kind, const char* code, int skip) {
  if (!code) code = "";
  const bool security = kind == 0 || kind == 1 || kind == 2 || kind >= 20;
  if (security) {
    const StockInfo* s = FindSecurity(kind, code);
    if (!s) return 0;
    CloseModalPopups();
    ShowSecurity(*s, skip);
    return 0;
  }
  CView* v = ActiveView();
  auto* com2 = dynamic_cast<CComView2*>(v);
  switch (kind) {
    case 3: {
      const int sector = std::atoi(code);
      // The Hong Kong and US sectors need the extended-market link (a quiet connect first).
      if (sector >= 3500 && sector <= 4099) {
        DsLinkEnsurer ensure = g_dsLinkEnsurer.load();
        if (!g_UserRight.bDsQuoteRight || !ensure || !ensure(nullptr)) return 0;
      }
      if (com2 && com2->HasPlainGridUnit()) {
        com2->SendMessage(kMsgGridSector, static_cast<WPARAM>(sector), static_cast<LPARAM>(-1));
      } else {
        RefreshGridBlock(sector);
      }
      return 0;
    }
    case 4:
    case 5:
    case 11: {
      const int code2 = kind == 11 ? FindExpertByName(ProgramKeyGuySource(), code)
                                   : FindIndexByName(ProgramKeyGuySource(), code, kind == 5);
      if (!code2) return 0;
      if (com2) com2->SendMessage(kMsgShowFunc, static_cast<WPARAM>(code2), 0);
      else OpenFuncInView(1, nullptr, 0, code2, 0, nullptr, 0, -1, -1, 0, -1);
      return 0;
    }
    case 6: {
      for (int k = 0; k < 6; ++k) {
        if (strcasecmp(kChartTypes[k].key, code) != 0) continue;
        // Keys K, KR, BAR, CLOSE, SCLOSE, MTOW: the bar styles 0, 0, 1, 2, 3, 4; KR alone draws
        // the rising candles solid.
        UserSettings.MainZb = k == 0 ? 0 : k - 1;
        UserSettings.RealUPK = k == 1 ? 1 : 0;
        if (com2) com2->Invalidate();
        else OpenFuncInView(1, nullptr, 0, kKgChartType + k, 0, nullptr, 0, -1, -1, 0, -1);
        return 0;
      }
      return 0;
    }
    case 7: {
      const int row = FindKeyFuncRow(code);
      int fkind = 0, id = 0;
      if (row >= 0) {
        fkind = g_KeyFuncTable[row].nKind;
        id = g_KeyFuncTable[row].nFunction;
        if (fkind == 2 && id >= 831 && id <= 842) {
          // 831.. are the period types 0..; the position in the table plus 801.
          static const int kTypes[12] = {kPeriodMin5,  kPeriodMin15, kPeriodMin30, kPeriodMin60,
                                         kPeriodDay,   kPeriodWeek,  kPeriodMonth, kPeriodMin1,
                                         kPeriodMinN,  kPeriodDayN,  kPeriodSeason, kPeriodYear};
          const int pos = FindPeriodIndex(kTypes[id - 831], FALSE);
          if (pos < 0) return 0;
          id = pos + 801;
        }
      } else {
        const KeyGuySource& src = ProgramKeyGuySource();
        int j = 0;
        for (; j < src.LayoutCount(); ++j)
          if (src.LayoutKey(j) == code) break;
        if (j >= src.LayoutCount()) return 0;
        fkind = 0;
        id = 2000 + j;
      }
      if (g_pMainFrame) g_pMainFrame->OpenFuncByKind(fkind, id);
      return 0;
    }
    case 8:
      if (g_pMainFrame) g_pMainFrame->PostMessage(WM_COMMAND, std::atoi(code) + 9300, 0);
      return 0;
    case 9:
      if (g_pMainFrame) g_pMainFrame->PostMessage(WM_COMMAND, std::atoi(code) + 3050, 0);
      return 0;
    case 10: {
      const char* digits = code;
      while (*digits >= '0' && *digits <= '9') ++digits;
      std::string key, name, link;
      if (digits == code || *digits ||
          !ProgramKeyGuySource().AreaEntry(std::atoi(code), &key, &name, &link))
        return 0;
      OpenURL(g_pMainFrame ? g_pMainFrame->GetSafeHwnd() : nullptr, link.c_str(), 1, 0, 0);
      return 0;
    }
    case 12: {
      const char* digits = code;
      while (*digits >= '0' && *digits <= '9') ++digits;
      const size_t j = static_cast<size_t>(std::atoi(code));
      if (digits == code || *digits || j >= g_ProductList.size()) return 0;
      const ProductEntry& e = g_ProductList[j];
      const std::string link(e.link, strnlen(e.link, sizeof e.link));
      OpenURL(g_pMainFrame ? g_pMainFrame->GetSafeHwnd() : nullptr, link.c_str(), 1, 0, 0);
      return 0;
    }
    case 13: {
      // A futures quick order needs the futures login first.
      if (!IsCtpJyLogin()) {
        const std::string text = std::string(g_QHPreName) + GetRightsDenyText(1111);
        AppMessageBox(g_pMainFrame ? g_pMainFrame->GetSafeHwnd() : nullptr, text.c_str(), MB_OK | MB_ICONWARNING);
        return 0;
      }
      // Waits for the futures plug-in's trading: its quick-order entry (the plug-in registers
      // none).
      return 0;
    }
    default:
      return 0;
  }
}
