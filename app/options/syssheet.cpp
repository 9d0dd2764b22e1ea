// The system option sheet: the optional pages' conditions, the pages added in tab order, the start
// page, and the command that runs the sheet and then the owner's steps.
#include "app/options/syssheet.h"

#include <cstdio>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/options/pagecommon.h"
#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "platform/sys/profile.h"

// The path is joined without a separator, so g_ProgramDir has to end with one. A missing file or
// key reads as the default 0, which shows the page.
bool HasExternPage() {
  char yyb[MAX_PATH + 16];
  std::snprintf(yyb, sizeof yyb, "%swinyyb.cfg", g_ProgramDir);
  return !IsExtMarketEdition() && GetPrivateProfileInt("YYB", "InitAutoConnectHQ", 0, yyb) == 0;
}

bool HasDdesupPage() { return IsFundFlowOn() != 0 || g_bFundFlowPage != 0; }

// A home page under g_HasHomePage alone counts when AutoHideToolBar is nonzero; with the key
// missing it reads 0 and gives no page.
bool HasMainPage() {
  return GetHomePageCount() > 0 || g_HasTopHomePage ||
         (g_HasHomePage && ReadUserKeyInt("Other", "AutoHideToolBar", 0) != 0);
}

bool HasTlPage() { return !HasMainPage() && g_HasTL; }

// A null pointer stands for an absent page; main and tl exclude each other.
SysSheetPages::SysSheetPages() {
  if (HasExternPage()) extern_ = std::make_unique<CExternPage>();
  if (HasDdesupPage()) ddesup = std::make_unique<CDdesupPage>();
  if (HasMainPage()) main = std::make_unique<CMainPage>();
  else if (HasTlPage()) tl = std::make_unique<CTlPage>();
}

void BuildSystemSheet(CPropertySheet& sheet, SysSheetPages& p, int startSelector) {
  CPropertyPage* order[] = {&p.color, &p.other, &p.other2, &p.other3, &p.other4, &p.prd, &p.tabs,
                            &p.shortcuts, p.extern_.get(), p.ddesup.get(), p.main.get(), p.tl.get()};
  for (CPropertyPage* page : order)
    if (page) sheet.AddPage(page);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  sheet.SetTitle(ToTradStr("系统设置"));
  // Stays null when the selector is unknown or its page is absent, and the sheet then opens on its
  // default page.
  CPropertyPage* start = nullptr;
  switch (startSelector) {
    case kStartTabPage: start = &p.tabs; break;
    case kStartPeriodPage: start = &p.prd; break;
    case kStartHomePage: start = p.main.get(); break;
    case kStartTlPage: start = p.tl.get(); break;
    default: break;
  }
  if (start) sheet.SetActivePage(start);
}

// The pages are declared before the sheet so that they outlive it. The old values are taken before
// DoModal, because pages write live settings when OK is pressed and ApplySystemSheet needs both
// states.
INT_PTR RunSystemSettings(CWnd* parent, int startSelector, SysSheetHost& host) {
  SysSheetPages pages;
  CPropertySheet sheet("", parent);
  BuildSystemSheet(sheet, pages, startSelector);
  const SysSheetBefore before = TakeSheetBefore();
  const INT_PTR result = sheet.DoModal();
  if (result == IDOK) ApplySystemSheet(pages, before, host);
  return result;
}
