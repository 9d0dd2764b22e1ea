// The container unit with its container window and component, the component's default binding to
// a plug-in module, the placeholder unit and the unit paint DC.
#include "units/hostunit.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "comm/hqprotocol.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/names.h"
#include "platform/gdi/gdi.h"
#include "records/stockrecs.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/memdc.h"
#include "trade/temodulemgr.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// ---- CUnitPaintDC ---------------------------------------------------------------------------------

CUnitPaintDC::CUnitPaintDC(const CUnitBase* unit) {
  m_view = unit ? unit->GetView() : nullptr;
  if (!m_view || !m_view->GetSafeHwnd() || unit->GetRect().IsRectEmpty()) return;
  m_viewDC = m_view->GetDC();
  if (!m_viewDC) return;
  auto* mem = new CMemDC(m_viewDC, &unit->GetRect());
  if (!mem->IsValid()) {
    delete mem;
    return;
  }
  mem->SetWindowOrg(0, 0);
  m_mem = mem;
}

CUnitPaintDC::~CUnitPaintDC() {
  if (auto* mem = static_cast<CMemDC*>(m_mem)) {
    mem->SetWindowOrg(mem->GetRect().left, mem->GetRect().top);  // the copy back needs it
    delete mem;
  }
  if (m_viewDC) m_view->ReleaseDC(m_viewDC);
}

void PaintFramedPanel(const CUnitBase* unit, const std::function<void(CDC*)>& paintTo) {
  CUnitPaintDC paint(unit);
  CDC* dc = paint.Get();
  if (!dc) return;
  const CRect& r = unit->GetLocalRect();
  dc->FillSolidRect(&r, g_DrawToolkit.GetRoleColor(kColorBack));
  if (!unit->GetStock()) return;
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 3);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, r.bottom);
  g_DrawToolkit.DrawLine(dc, 0, r.bottom - 1, r.right, r.bottom - 1);
  paintTo(dc);
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

// ---- CComponentUnit -------------------------------------------------------------------------------

CComponentUnit::CComponentUnit(const UnitCreateInfo& info, const char* moduleName) : m_info(info) {
  m_nKey = info.nLayoutFamily == 1 ? info.nSlot + 101 : info.nSlot + 1;
  // The module's TE_ entries by its name; without a module every call below is skipped.
  m_pModule = g_TEModuleMgr.FindModule(moduleName);
}

CComponentUnit::~CComponentUnit() = default;

// Each default calls the bound module's entry with the unit key last.
void CComponentUnit::Destroy() {
  if (m_pModule && m_pModule->pExitModule) m_pModule->pExitModule(m_nKey);
}
LRESULT CComponentUnit::Show(HWND container) {
  if (!m_pModule || !m_pModule->pShowModule) return 0;
  char buffer[kTEShowBufferSize] = {};
  return m_pModule->pShowModule(container, buffer, m_nKey);
}
void CComponentUnit::Arrange(int width, int height) {
  if (m_pModule && m_pModule->pArrangeWnd) m_pModule->pArrangeWnd(width, height, m_nKey);
}
void CComponentUnit::OnAnswer(int, int) {}
void CComponentUnit::SetCurrentStock(const StockInfo* stock) {
  if (stock && m_pModule && m_pModule->pSetCurrentGPCode)
    m_pModule->pSetCurrentGPCode(stock->nMarket, stock, m_nKey);
}
int CComponentUnit::GetCurrentSecurity() { return -1; }
LRESULT CComponentUnit::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_pModule || !m_pModule->pProcMsg) return 0;
  return m_pModule->pProcMsg(message, wParam, lParam, m_nKey);
}
void CComponentUnit::OpenContent(const char*, const char*, int) {}
std::string CComponentUnit::GetContentName() { return {}; }
void CComponentUnit::SetContentParams(int, int) {}
int CComponentUnit::GetContentNumber() { return 0; }
void CComponentUnit::SetContentText(const char*) {}
std::string CComponentUnit::GetContentText() { return {}; }
std::string CComponentUnit::GetExtraText() { return {}; }
void CComponentUnit::Paint() {}
void CComponentUnit::OnDestroying() {}

void CComponentUnit::NotifyHost(int a, int b, int c) {
  if (!m_info.pView || !m_info.pView->GetSafeHwnd()) return;
  DWORD notice[7] = {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_info.pView->GetSafeHwnd())),
                     static_cast<DWORD>(a), static_cast<DWORD>(b), static_cast<DWORD>(c), 0, 0, 0};
  m_info.pView->SendMessage(kUmComponentNotice, reinterpret_cast<WPARAM>(notice),
                            static_cast<LPARAM>(m_info.nSlot));
}

// ---- CUnitHeaderWnd -------------------------------------------------------------------------------

BOOL CUnitHeaderWnd::Create(CWnd* parent) {
  return CreateEx(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent,
                  kIdUnitContainer);
}

LRESULT CUnitHeaderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(&ps);
      EndPaint(&ps);
      return 0;
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// ---- CHostUnit -------------------------------------------------------------------------------------

namespace {

// The built-in hosted kinds and the subsystem whose host window supplies each component.
struct BuiltInComponent {
  int kind;
  const char* waitsFor;
};
const BuiltInComponent kBuiltIn[] = {
    {24, "the company-data text (information and F10 views)"},
    {25, "the sector ranking (quote grids, installed by them)"},
    {28, "the information topics (information views)"},
    {49, "the component container (trading and plug-ins)"},
    {59, "the futures trading (trading and plug-ins)"},
    {61, "the big-data panel (trading and plug-ins)"},
    {62, "the cloud calculation (trading and plug-ins)"},
    {70, "the trading host's units (trading and plug-ins)"},
};

std::map<int, BuiltInComponentMaker>& BuiltInMakers() {
  static std::map<int, BuiltInComponentMaker> makers;
  return makers;
}

}  // namespace

void SetBuiltInComponentMaker(int unitType, BuiltInComponentMaker maker) { BuiltInMakers()[unitType] = maker; }

CHostUnit::CHostUnit(const UnitCreateInfo* info, const char* moduleName) : CUnitBase(info) {
  const int type = info ? info->nUnitType : 0;
  const char* title = GetUnitTitle(type, m_nStyle);
  m_strTitle = title ? title : "";
  std::snprintf(m_szModule, sizeof m_szModule, "%s", moduleName ? moduleName : "");
  m_pModule = g_TEModuleMgr.FindModule(m_szModule);
  bool builtIn = false;
  for (const BuiltInComponent& c : kBuiltIn) builtIn = builtIn || c.kind == type;
  // The built-in kinds wait for their subsystems' host windows (kBuiltIn); a plug-in kind gets
  // the plain component bound by the module's name.
  if (!builtIn && type >= 100 && type <= 138 && info) m_pComponent = new CComponentUnit(*info, m_szModule);
  if (builtIn && info) {
    auto it = BuiltInMakers().find(type);
    if (it != BuiltInMakers().end() && it->second) m_pComponent = it->second(*info);
  }
  if (m_pView && m_pView->GetSafeHwnd()) {
    m_pContainer = new CUnitHeaderWnd(this);
    if (!m_pContainer->Create(m_pView)) {
      delete m_pContainer;
      m_pContainer = nullptr;
    }
  }
  if (m_pContainer) ShowComponent();
}

CHostUnit::~CHostUnit() {
  CloseComponent();
  delete m_pComponent;
  m_pComponent = nullptr;
  if (m_pContainer) {
    if (m_pContainer->GetSafeHwnd()) m_pContainer->DestroyWindow();
    delete m_pContainer;
    m_pContainer = nullptr;
  }
}

void CHostUnit::ShowComponent() {
  if (!m_pComponent) return;
  // The module's data-needs byte: quotes when due, and the statistics too above 1 with level-2.
  if (m_pModule && m_pModule->info.cDataNeeds != 0) {
    RefreshAllQuotesIfDue(600, FALSE);
    if (m_pModule->info.cDataNeeds > 1 && g_bL2Server) RefreshStatDataIfDue(600);
  }
  m_bShown = m_pComponent->Show(m_pContainer->GetSafeHwnd()) ? TRUE : FALSE;
}

void CHostUnit::CloseComponent() {
  if (m_pComponent) m_pComponent->Destroy();
  m_bShown = FALSE;
}

BOOL CHostUnit::InLayoutEditing() const {
  // The custom layout view's editing mode; the fixed views have none.
  if (!m_pView || !IsObjectOfClass(m_pView, "CComView2")) return FALSE;
  return static_cast<const CComView2*>(m_pView)->m_bEditMode ? TRUE : FALSE;
}

void CHostUnit::PlaceContainer() {
  if (!m_pContainer || !m_pContainer->GetSafeHwnd()) return;
  const int w = m_rcUnit.Width(), h = m_rcUnit.Height();
  m_bCollapsed = (w < 20 || h < 20) ? TRUE : FALSE;
  if (m_bCollapsed || InLayoutEditing())
    m_pContainer->SetWindowPos(nullptr, m_rcUnit.left, m_rcUnit.top, 0, 0,
                               SWP_NOZORDER | SWP_SHOWWINDOW);
  else
    m_pContainer->SetWindowPos(nullptr, m_rcUnit.left, m_rcUnit.top, w, h,
                               SWP_NOZORDER | SWP_SHOWWINDOW);
  if (m_pComponent) m_pComponent->Arrange(w, h);
}

void CHostUnit::PaintPlaceholder() {
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  dc->FillSolidRect(&m_rcLocal, g_DrawToolkit.GetRoleColor(kColorBack));
  if (InLayoutEditing()) {
    CFont* old = g_DrawToolkit.SelectFont(dc, 13);
    dc->SetBkMode(TRANSPARENT);
    g_DrawToolkit.DrawTextF(dc, &m_rcLocal, g_DrawToolkit.GetRoleColor(kColorText),
                            "保存并退出设置后,显示[%s]", m_strTitle.c_str());
    g_DrawToolkit.RestoreFont(dc, old);
  }
}

LRESULT CHostUnit::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmDestroy:
      if (m_pComponent) m_pComponent->OnDestroying();
      return 1;
    case kUmSetRect:
      CUnitBase::UnitProc(message, wParam, lParam);
      PlaceContainer();
      return 1;
    case kUmPaint:
      if (!m_bShown || InLayoutEditing() || m_bCollapsed) {
        PaintPlaceholder();
        return 1;
      }
      if (m_pComponent) m_pComponent->Paint();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmAnswer:
      if (m_pComponent) m_pComponent->OnAnswer(static_cast<int>(wParam), static_cast<int>(lParam));
      return 1;
    case kUmSetSecurity:
      CUnitBase::UnitProc(message, wParam, lParam);
      if (m_bShown && m_pStock && m_pComponent) m_pComponent->SetCurrentStock(m_pStock);
      return 1;
    case kUmGetSecurity:
      return m_pComponent ? m_pComponent->GetCurrentSecurity() : -1;
    default:
      if (m_pComponent) m_pComponent->ProcessMessage(message, wParam, lParam);
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void CHostUnit::OpenContent(const char* name, const char* text, int number) {
  if (m_pComponent) m_pComponent->OpenContent(name, text, number);
}
void CHostUnit::SetContentParams(int a, int b) {
  if (m_pComponent) m_pComponent->SetContentParams(a, b);
}
void CHostUnit::SetContentText(const char* text) {
  if (m_pComponent) m_pComponent->SetContentText(text);
}
std::string CHostUnit::GetContentName() {
  return m_pComponent ? m_pComponent->GetContentName() : std::string();
}
int CHostUnit::GetContentNumber() { return m_pComponent ? m_pComponent->GetContentNumber() : 0; }
std::string CHostUnit::GetContentText() {
  return m_pComponent ? m_pComponent->GetContentText() : std::string();
}

// ---- CEmptyUnit -------------------------------------------------------------------------------------

void CEmptyUnit::Paint(BOOL withLines) {
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  dc->FillSolidRect(&m_rcLocal, g_DrawToolkit.GetRoleColor(kColorBack));
  if (!withLines) return;
  CPen* old = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, 0);
  dc->LineTo(0, m_rcLocal.bottom);
  dc->LineTo(m_rcLocal.right, m_rcLocal.bottom);
  g_DrawToolkit.RestorePen(dc, old);
}

LRESULT CEmptyUnit::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool hasSecurity = m_nGpIndex >= 0;
  switch (message) {
    case kUmPaint:
      if (hasSecurity && wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint(hasSecurity ? TRUE : FALSE);
      return 1;
    case kUmTimer:
      if (hasSecurity) return 1;
      break;
    case kUmSetSecurity:
      CUnitBase::UnitProc(message, wParam, lParam);
      if (m_nGpIndex >= 0) UnitProc(kUmRequestData, 0, 0);
      return 1;
    case kUmRequestData:
      if (hasSecurity) return 1;
      break;
    default:
      break;
  }
  return CUnitBase::UnitProc(message, wParam, lParam);
}
