// The web and page units' set-up records, the page units' cache files and the hooks.
#include "units/webunithooks.h"

namespace {

// Passes calls for web units on to three function pointers held here, and turns a page unit type
// into its set-up record from a fixed table. SetWebUnitHooks has to run first: until then making a
// unit gives null, the dialog gives FALSE and setting an address does nothing.
WebUnitMaker g_maker = nullptr;
WebUnitUrlSetter g_setter = nullptr;
WebUnitDialog g_dialog = nullptr;

struct PageRow {
  int type;
  const char* pattern;   // after the program folder
  int loadNow, follows, zsCheck, refresh, optionButton, pageKind;
};
const PageRow kPages[] = {
    {52, "webs\\web_cache\\##YYYYMMDD##_zhxxxxxx_##whichunit##.htm", 0, 1, 1, 0, 0, 6},
    {53, "webs\\web_cache\\##YYYYMMDD##_qelhyxxxxxx_##whichunit##.htm", 0, 1, 1, 0, 0, 8},
    {54, "webs\\web_cache\\##YYYYMMDD##_urlxxxxxx_##whichunit##.htm", 0, 1, 1, 0, 0, 7},
    {56, "webs\\web_cache\\##YYYYMMDD##_broadinfo.htm", 1, 0, 1, 0, 0, 20},
    {57, "webs\\web_cache\\##YYYYMMDD##_rollinfo.htm", 1, 0, 1, 0, 0, 21},
    {58, "webs\\web_cache\\##YYYYMMDD##_##SETCODE##_xxxxxx.htm", 1, 1, 1, 0, -1, -1},
};

}  // namespace

void SetWebUnitHooks(WebUnitMaker maker, WebUnitUrlSetter setter, WebUnitDialog dialog) {
  g_maker = maker;
  g_setter = setter;
  g_dialog = dialog;
}

BOOL RunWebUnitDialog(CUnitBase* unit, CWnd* parent) {
  return unit && g_dialog ? g_dialog(unit, parent) : FALSE;
}

CUnitBase* MakeWebUnit(UnitCreateInfo& info, const WebUnitSetup& setup) {
  return g_maker ? g_maker(info, setup) : nullptr;
}

void SetWebUnitUrl(CUnitBase* unit, const WebUnitSetup& setup) {
  if (unit && g_setter) g_setter(unit, setup);
}

// The folder and the pattern are joined without a separator, so programDir must end in a
// backslash. The record is reset before it is filled, which leaves pageFlag at -1 and pendingUrl
// at 0 whatever the caller had in it. An unlisted type returns FALSE with *out untouched.
BOOL PageUnitSetup(int type, const char* programDir, WebUnitSetup* out) {
  for (const PageRow& r : kPages) {
    if (r.type != type) continue;
    *out = WebUnitSetup{};
    out->url = std::string(programDir ? programDir : "") + r.pattern;
    out->loadNow = r.loadNow;
    out->followsSecurity = r.follows;
    out->zsCheck = r.zsCheck;
    out->autoRefreshMin = r.refresh;
    out->optionButton = r.optionButton;
    out->pageKind = r.pageKind;
    return TRUE;
  }
  return FALSE;
}
