// The web units: their browser over the unit's rectangle, the address with the security's macros,
// the refresh timer, and the factory hooks.
#include "info/units/webunits.h"

#include <QTimer>

#include <cstring>

#include "records/stockrecs.h"
#include "info/views/f10view.h"
#include "info/units/weburldlg.h"
#include "info/views/pendingpages.h"
#include "units/unitmsg.h"
#include "units/webunithooks.h"

namespace {

// The hooks turn a WebUnitSetup into a unit and pass its address to SetURLInfo, which stores it,
// sets the timer and may load at once. Load fills the macros, has Place create or move the
// browser, and navigates. Unit messages drive the rest: a new rectangle, a followed security or
// the end of the unit. The browser exists only once the view has a window, so a load can fail
// early and succeed on a later rectangle message.
constexpr UINT kIdWebUnitBrowser = 33659;

// Negative setup values mean "not given" and leave the unit's own defaults. An unlisted type gives
// null; otherwise the caller receives a new unit.
CUnitBase* MakeUnit(UnitCreateInfo& info, const WebUnitSetup& setup) {
  WEB_UNIT* unit = nullptr;
  switch (info.nUnitType) {
    case 17: unit = new WEB_UNIT(&info); break;
    case 50: case 51: {
      auto* pj = new PJPAGE_UNIT(&info);
      if (setup.pageFlag >= 0) pj->SetPageFlag(setup.pageFlag);
      unit = pj;
      break;
    }
    case 52: case 53: case 54: case 56: case 57: {
      auto* page = new WEBPAGE_UNIT(&info);
      if (setup.pageKind >= 0) page->SetPageKind(setup.pageKind);
      unit = page;
      break;
    }
    case 58: unit = new GLWEB_UNIT(&info); break;
    default: return nullptr;
  }
  std::string url = setup.url;
  // The pending layout address replaces the setup's own, even when it is empty.
  if (setup.pendingUrl) url = PendingPages().layoutUrl;
  if (!url.empty())
    unit->SetURLInfo(url.c_str(), setup.loadNow, setup.followsSecurity, setup.zsCheck,
                     setup.autoRefreshMin);
  if (setup.optionButton >= 0) unit->SetOptionButton(setup.optionButton);
  return unit;
}

void SetUnitUrl(CUnitBase* unit, const WebUnitSetup& setup) {
  // The cast gives null for a unit that is not a web unit, and the call then does nothing.
  auto* web = dynamic_cast<WEB_UNIT*>(unit);
  if (!web) return;
  const std::string url = setup.pendingUrl ? PendingPages().layoutUrl : setup.url;
  if (url.empty()) return;
  web->SetURLInfo(url.c_str(), setup.loadNow, setup.followsSecurity, setup.zsCheck,
                  setup.autoRefreshMin);
  if (setup.optionButton >= 0) web->SetOptionButton(setup.optionButton);
}

BOOL UnitDialog(CUnitBase* unit, CWnd* parent) {
  return RunWebUnitUrlDialog(dynamic_cast<WEB_UNIT*>(unit), parent);
}

}  // namespace

void InstallWebUnits() { SetWebUnitHooks(&MakeUnit, &SetUnitUrl, &UnitDialog); }

WEB_UNIT::WEB_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}

WEB_UNIT::~WEB_UNIT() {
  // The timer's callback uses this unit and its browser, so the timer goes first.
  delete m_pTimer;
  m_pBrowser.reset();
}

void WEB_UNIT::SetURLInfo(const char* url, BOOL loadNow, BOOL followsSecurity, BOOL zsCheck,
                          int autoRefreshMin) {
  m_strUrl = url ? url : "";
  m_bFollows = followsSecurity;
  m_bZSCheck = zsCheck;
  m_nAutoRefreshMin = autoRefreshMin > 0 ? autoRefreshMin : 0;
  if (m_nAutoRefreshMin > 0) {
    if (!m_pTimer) {
      // One timer is made on first need and reused; starting it again replaces the interval and
      // restarts the count.
      m_pTimer = new QTimer;
      QObject::connect(m_pTimer, &QTimer::timeout, [this] { Refresh(); });
    }
    // Minutes to milliseconds: 5 gives 300,000, and the address dialog's top value of 9999 gives
    // 599,940,000, which still fits an int.
    m_pTimer->start(m_nAutoRefreshMin * 60 * 1000);
  } else if (m_pTimer) {
    m_pTimer->stop();
  }
  if (loadNow) Load();
}

BOOL WEB_UNIT::TakesThisSecurity() const {
  if (!m_pStock) return FALSE;
  // Without ZSCheck the indices and extended securities are not taken into the address.
  return m_bZSCheck || !(m_bIndex || m_bExtSecurity);
}

BOOL WEB_UNIT::Load() {
  if (m_strUrl.empty()) return FALSE;
  std::string url = m_strUrl;
  if (TakesThisSecurity()) {
    // The extra zeroed byte ends the string even when the code fills its whole field.
    char code[sizeof m_pStock->Code + 1] = {};
    std::memcpy(code, m_pStock->Code, sizeof m_pStock->Code);
    url = FillSecurityMacros(url, code, m_nMarket);
  }
  Place();
  if (!m_pBrowser || !m_pBrowser->Navigate(url)) return FALSE;
  // Set only after a successful navigation, because Refresh takes a non-empty m_strShown as proof
  // that there is a page to reload.
  m_strShown = url;
  ++m_nLoads;
  return TRUE;
}

void WEB_UNIT::Refresh() {
  // Reloads the page as it stands without filling the macros again; a tick before the first load
  // does nothing.
  if (m_pBrowser && !m_strShown.empty()) {
    m_pBrowser->Reload();
    ++m_nLoads;
  }
}

void WEB_UNIT::Place() {
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  if (!m_pBrowser) {
    m_pBrowser = std::make_unique<CMyWebBrowser>();
    // The slot is added to the base id: slot 2 gives 33661. After a failed creation the pointer is
    // cleared, so the next Place tries again.
    if (!m_pBrowser->Create(m_pView, m_rcUnit, kIdWebUnitBrowser + static_cast<UINT>(m_nSlot))) {
      m_pBrowser.reset();
      return;
    }
  }
  m_pBrowser->MoveWindow(&m_rcUnit);
}

LRESULT WEB_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmDestroy:
      delete m_pTimer;
      // Cleared because the destructor deletes the timer too, and deleting null is harmless.
      m_pTimer = nullptr;
      m_pBrowser.reset();
      return 1;
    case kUmSetRect:
      CUnitBase::UnitProc(message, wParam, lParam);
      if (m_pBrowser) m_pBrowser->MoveWindow(&m_rcUnit);
      else if (!m_strUrl.empty()) Load();
      return 1;
    case kUmSetSecurity: {
      CUnitBase::UnitProc(message, wParam, lParam);
      // A security that is not taken, such as an index without ZSCheck, leaves the current page in
      // place.
      if (m_bFollows && TakesThisSecurity()) Load();
      return 1;
    }
    case kUmPaint:
      // The browser window paints the unit.
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
