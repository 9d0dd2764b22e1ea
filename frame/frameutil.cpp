// The frame utility functions, each as its table line says.
#include "frame/frameutil.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "frame/keyguydlg.h"
#include "sectors/blocks/belongblocks.h"
#include "platform/ctl/menu.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

char g_szFrameCurGpCode[11];

namespace {

// The view classes and their template ids, tested in this order (a later match wins).
struct ViewIcon {
  const char* cls;
  UINT id;
};
const ViewIcon kViewIcons[] = {
    {"CHomePageView", 132}, {"CGridView", 130},    {"CNewsView", 179},    {"CTxtView", 178},
    {"CF11View", 177},      {"CHisView", 332},     {"CComView", 449},     {"CComView2", 448},
    {"CIEBrowserView", 450}, {"CCjzxView", 497},   {"CCjzx2View", 498},   {"CJJView", 796},
    {"CTopFuncView", 797},  {"CPoolView", 494},    {"CTGridView", 793},   {"CQzView", 349},
    {"CTopicView", 333},    {"CF9View", 338},      {"CCwzbView", 499},    {"CBKCwzbView", 331},
    {"CBKHqxlView", 339},   {"CPyView", 495},      {"CDBAdvView", 334},   {"CHKAdvView", 335},
    {"CBKAdvView", 330},    {"CHGAdvView", 343},   {"CLLAdvView", 344},   {"CCDBAdvView", 345},
    {"CJJAdvView", 336},    {"CLCAdvView", 346},   {"CZQAdvView", 347},   {"CQHAdvView", 348},
    {"CHomeJsView", 337},   {"COtherJsView", 350}, {"CChromeView", 176},  {"CCloudCalcView", 351},
    {"CZCAnalyView", 352},
};

// The six securities of the status window: (set code, code) of the settings.
struct StatusSlot {
  const BYTE* market;
  const char* code;
};

}  // namespace

int PluginPreTranslate(MSG* msg, HWND) {
  if (!msg) return 0;
  if (msg->message == WM_CHAR) {
    int handled = 0;
    if (KeyGuyOnChar(msg, msg->hwnd, &handled, 0)) return 1;
  }
  if ((g_HasLog || g_DebugMode) && msg->message == WM_KEYDOWN && msg->wParam == VK_F5) {
    PostMessage(msg->hwnd, 6055, 0, 0);
    return 1;
  }
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  return main && main->GetSafeHwnd() ? (main->PreTranslateMessage(msg) ? 1 : 0) : 0;
}

int IsStatusBarSecurity(const StockInfo* s) {
  if (!s) return 0;
  const UserSettingsRec& u = UserSettings;
  const StatusSlot slots[6] = {
      {&u.StatusGP1_SetCode, u.StatusGP1_Code},     {&u.StatusGP2_SetCode, u.StatusGP2_Code},
      {&u.StatusGP3_SetCode, u.StatusGP3_Code},     {&u.StatusGP1_2_SetCode, u.StatusGP1_2_Code},
      {&u.StatusGP2_2_SetCode, u.StatusGP2_2_Code}, {&u.StatusGP3_2_SetCode, u.StatusGP3_2_Code}};
  for (const StatusSlot& slot : slots)
    if (*slot.market == s->nMarket && slot.code[0] && std::strcmp(slot.code, s->Code) == 0) return 1;
  return 0;
}

// Outside the sessions (widened by 18 minutes) whatever the network: the setting is the number of
// bars a request asks for, not a reason to refresh all night.
int IsNoRefreshTime() { return IsNearSessionEdge(18) ? 0 : 1; }

UINT ViewIconId(const CView* view) {
  UINT id = 0;
  for (const ViewIcon& v : kViewIcons)
    if (IsObjectOfClass(view, v.cls)) id = v.id;
  return id;
}

void LoadViewIcon(CView* view, HICON* icon) {
  if (!icon) return;
  const UINT id = ViewIconId(view);
  if (id) *icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}

int PtInRangeXY(int left, int top, int right, int bottom, int x, int y) {
  return left < x && x < right && top < y && y < bottom ? 1 : 0;
}

RECT ClearRect(RECT* r) {
  if (r) r->left = r->top = r->right = r->bottom = 0;
  return r ? *r : RECT{};
}

BOOL SetMenuItemBreak(int position, HMENU menu) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  if (!GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info)) return FALSE;
  info.fType |= MFT_MENUBARBREAK;
  return SetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info);
}

void DrawCenterNote(CDC* dc, const RECT& rect, const char* text) {
  if (!dc) return;
  CFont* old = g_DrawToolkit.SelectFont(dc, 13);
  CRect r(rect);
  r.DeflateRect(6, 6);
  g_DrawToolkit.DrawTextF(dc, &r, g_DrawToolkit.GetSchemeColor(kSlotInfoText),
                          DT_CENTER | DT_WORDBREAK, "%s", ToTradStr(text ? text : ""));
  g_DrawToolkit.RestoreFont(dc, old);
}

void DrawCenterNoteLine(CDC* dc, int left, int top, int right, int bottom, const char* text) {
  if (!dc) return;
  CFont* old = g_DrawToolkit.SelectFont(dc, 13);
  CRect r(left, top, right, bottom);
  g_DrawToolkit.DrawTextF(dc, &r, g_DrawToolkit.GetSchemeColor(kSlotInfoText),
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr(text ? text : ""));
  g_DrawToolkit.RestoreFont(dc, old);
}

void NotifyFrameCurGp(const char*, const char* code, int) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_pMainWnd || !app->m_pMainWnd->GetSafeHwnd()) return;
  std::snprintf(g_szFrameCurGpCode, sizeof g_szFrameCurGpCode, "%.10s", code ? code : "");
  // Waits for the frame's current-item bar: the main frame shows the code there.
}

namespace {
XmlGridLoader g_xmlGridLoader = nullptr;
}  // namespace

void SetXmlGridLoader(XmlGridLoader loader) { g_xmlGridLoader = loader; }
BOOL LoadXmlGridModule() { return g_xmlGridLoader ? g_xmlGridLoader() : FALSE; }

namespace {
ReportViewShow g_reportViewShow = nullptr;
}  // namespace

void SetReportViewShowHook(ReportViewShow show) { g_reportViewShow = show; }
BOOL ReportViewShowsSecurity(CView* view, const StockInfo* s) {
  return g_reportViewShow && view && s ? g_reportViewShow(view, s) : FALSE;
}

BOOL BelongRowOffered(int rowCode, const StockInfo* s) {
  if (!s) return FALSE;
  if (rowCode == kRowWarrants) {
    const std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
    return g_HKVersion && g_UserRight.bHKRight &&
                   (code == "HSI" || code == "HZ5014" || s->nMarket == 31 || s->nMarket == 48 ||
                    s->nMarket == 49)
               ? TRUE
               : FALSE;
  }
  if (rowCode != kRowCallOptions || !g_HasQQMarket || g_QHVersion || !g_pHqDataMgr) return FALSE;
  // The store marks an underlying of listed options in its flag record.
  const StockFlagRec* flag = g_pHqDataMgr->GetTfzByIndex(g_pHqDataMgr->GetIndexOf(s));
  return flag && flag->Flag[1] ? TRUE : FALSE;
}

int PtInDlgItem(CWnd* window, int controlId, int x, int y) {
  CWnd* item = window ? window->GetDlgItem(controlId) : nullptr;
  if (!item) return 0;
  CRect r;
  item->GetWindowRect(&r);
  window->ScreenToClient(&r);
  return r.PtInRect(CPoint(x, y)) ? 1 : 0;
}

int IsMenuCmdHidden(int command, int extra) {
  switch (command) {
    case 32865: return g_pHqDataMgr && g_pHqDataMgr->GetLocalStockCount() > 0 ? 0 : 1;
    case 32863:
      // Sector indices are the "880" codes, or the "887" ones of a table without those.
      return g_bHas880Code || g_bHas887Code ? 0 : 1;
    case 32878: return g_UZMarketFlag == 0 ? 1 : 0;
    case 32873: return g_bBrokerCombination ? 0 : 1;
    case 455: return extra == -110 && g_HasSBMarket == 0 ? 1 : 0;
    default: return 0;
  }
}

void PutQuoteEntry(BYTE* at, int size, int market, const char* code) {
  std::memset(at, 0, static_cast<size_t>(size));
  at[0] = static_cast<BYTE>(market);
  std::memcpy(at + 1, code, strnlen(code, static_cast<size_t>(size - 1)));
}

void TickerEntries(const TickerSecurity* slots, int count, TickerSecurity f9, bool southbound,
                   bool hkEdition, BYTE* home, int* nHome, BYTE* ext, int* nExt) {
  *nHome = *nExt = 0;
  bool hsi = false;
  auto put = [&](int market, const char* code) {
    if (!code || !code[0] || market < 0) return;
    if (market == 0 || market == 1) {
      PutQuoteEntry(home + 7 * (*nHome)++, 7, market, code);
    } else {
      PutQuoteEntry(ext + 10 * (*nExt)++, 10, market, code);
      hsi = hsi || std::strcmp(code, "HSI") == 0;
    }
  };
  for (int i = 0; i < count; ++i) put(slots[i].market, slots[i].code);
  put(f9.market, f9.code);
  if (southbound) put(71, "SHGGT");
  if (hkEdition && !hsi) put(27, "HSI");
}
