// The internal URL dispatcher and the command executor: the five URL forms, and the command
// words in their order (the order is part of the grammar: a longer word before its beginning).
#include "frame/innerurl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/embui.h"
#include "app/manifest.h"
#include "app/usagestat.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "frame/innercmds.h"
#include "frame/viewhelpers.h"
#include "app/util/gbtext.h"
#include "extlibs/ostrid/ostrid.h"
#include "info/openers/urlmacro.h"
#include "info/views/f10view.h"
#include "login/userrights.h"
#include "trade/modulehost.h"

int g_bRestartProgram = 0;
int g_bCloseByCommand = 0;

namespace {

bool StartsNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

struct Word {
  const char* word;
  bool exact;
  InnerCmdHandler handler;   // null: the command ends here (its module is not present)
};

// The F10 functions of the information library: a record of two texts, or an address.
void F10Function(const char* c, size_t n) {
  char answer[1024] = {};
  int len = sizeof answer;
  if (strncasecmp(c, "infourl_", 8) == 0) {
    std::string url = c + n;
    ReplaceURLMacro(url, nullptr);
    if (url.size() > 255) url.resize(255);
    INFO_CarryoutFunc(INFO_CARRY_URL, url.c_str(), static_cast<int>(url.size()), answer, &len);
    return;
  }
  InfoF10FuncRec rec;
  if (MakeF10FuncRecord(c, &rec)) INFO_CarryoutFunc(INFO_CARRY_F10FUNC, &rec, sizeof rec, answer, &len);
}

using namespace innercmd;

// The words in the order they are tried; the first that matches wins.
const Word kWords[] = {
    {"VORBJY_", false, TerminalCommand},
    {"expandbigdata", false, ExpandBigData},
    {"hidecontrol_", false, HideControl},
    {"hqjy", false, QuoteAndTrade},
    {"thirdlogin_", false, ThirdLogin},
    {"outlookbarindex_", false, Ignore},
    {"ribbonbarindex_", false, Ignore},
    {"ribbonbarmenu_", false, Ignore},
    {"msgbox_", false, InfoMsgBox},
    {"refreshhomepage", false, RefreshHomePage},
    {"refreshtoppage", false, RefreshTopPage},
    {"hidetoppage", false, HideTopPage},
    {"firstshowpage_", false, FirstShowPage},
    {"addtoshortcut_", false, Ignore},
    {"addtozxg", false, AddToZxg},
    {"adv_", false, DataBrowser},
    {"hkadv_", false, DataBrowser},
    {"jjadv_", false, DataBrowser},
    {"lcadv_", false, DataBrowser},
    {"zqadv_", false, DataBrowser},
    {"qhadv_", false, DataBrowser},
    {"cwzb", false, Cwzb},
    // Waits for the report-window library Faldrin (PopF10WndAsModalDlg, the global dialog):
    // the script dialogs and "myright_hobrek"; the module is not present.
    {"myright_hobrek", false, nullptr},
    {"dlgpylib_", false, nullptr},
    {"dlgpy_", false, nullptr},
    {"dlgpytp_", false, nullptr},
    {"dlglocalpy_", false, nullptr},
    {"winpy_", false, nullptr},
    {"pluginview_", false, PluginByName},
    {"plugindlg_", false, PluginByName},
    {"reenter", true, ReenterOrQuit},
    {"quitall", true, ReenterOrQuit},
    {"topic_", false, Topic},
    {"topictp_", false, Topic},
    {"topic2_", false, Topic},
    {"topic3_", false, Topic},
    {"topicadv_", false, Topic},
    {"topicjj_", false, Topic},
    {"topicqh_", false, Topic},
    {"topiczq_", false, Topic},
    {"topichk_", false, Topic},
    {"topiclc_", false, Topic},
    {"topiczx_", false, Topic},
    {"topichg_", false, Topic},
    {"topichg2_", false, Topic},
    {"topicfav_", false, Topic},
    {"localtopic_", false, Topic},
    {"deep_", false, Deep},
    {"py_", false, Script},
    {"localpy_", false, Script},
    {"pytp_", false, Script},
    {"info2_", false, InfoItem},
    {"breedzb_", false, BreedIndicator},
    {"zb_", false, Indicator},
    {"speczb_", false, Indicator},
    {"sel_", false, Selection},
    {"exp_", false, Indicator},
    {"padcode_", false, Layout},
    {"syspadcode_", false, Layout},
    {"cloudpadcode_", false, Layout},
    {"cloudpad", false, Layout},
    {"gnplug_view_", false, GnPlugin},
    {"gnplug_dlg_", false, GnPlugin},
    {"chromeview", false, ScriptView},
    {"jsview", false, ScriptView},
    {"tabjsview_", false, ScriptTab},
    {"specialjsview", false, SpecialJsView},
    {"ribbonjsview", false, RibbonJsView},
    {"openribbonjs_", false, RibbonEntry},
    {"deleteribbonjs_", false, RibbonEntry},
    {"localurl", false, Link},
    {"dlglocalurl_tp", false, Link},
    {"dlglocalurl", false, Link},
    {"inhttp", false, Link},
    {"dlghttp", false, Link},
    {"unithttp", false, UnitHttp},
    {"f11treeid/", false, F11Tree},
    {"tpanswer/", false, TpAnswer},
    {"qelpopie/", false, PopupPage},
    {"exe:", false, RunProgram},
    {"http", false, Link},
    {"info_", false, InfoItem},
    {"infocontent_", false, InfoItem},
    {"topinfo_", false, InfoItem},
    {"rollinfo_", false, InfoItem},
    {"gpmeta_", false, InfoItem},
    {"code_", false, Security},
    {"breedjj_", false, Security},
    {"breed_", false, Security},
    {"tozst_", false, Security},
    {"tloverlap_", false, Security},
    {"block_", false, Security},
    {"dssc_", false, Security},
    {"HQGUI_", false, Security},
    {"f10fun_", false, F10Function},
    {"fixfile_", false, F10Function},
    {"infourl_", false, F10Function},
    {"opencl_", false, OpenStrategy},
    {"stoppool_", false, Pool},
    {"pausepool_", false, Pool},
    {"runpool_", false, Pool},
    {"openpool_", false, Pool},
    // Waits for the chip-analysis module.
    {"zcfile", false, nullptr},
    {"RefreshAllHq", true, RefreshAllHq},
    {"closemyview", true, CloseMyView},
    {"jy/", false, Trade},
    {"jylogin/", false, Trade},
    {"flatjy", false, FlatTrade},
    {"ruvek/", false, Chat},
    // The broker-run module's words ("addinwt_on" ...) follow, tried only while its trigger
    // entry is loaded (BrokerRunSwitch).
};

}  // namespace

BOOL ParseAttachmentUrl(const char* rest, int* id, std::string* name) {
  if (!rest) return FALSE;
  const size_t len = std::strlen(rest);
  const std::string digits(rest, len < 8 ? len : 8);
  char* end = nullptr;
  const long v = std::strtol(digits.c_str(), &end, 10);
  if (digits.empty() || !end || *end) return FALSE;
  *id = static_cast<int>(v);
  *name = len > 8 ? std::string(rest + 8) : std::string();
  return TRUE;
}

BOOL MakeF10FuncRecord(const char* command, InfoF10FuncRec* rec) {
  if (!command || !rec) return FALSE;
  std::memset(rec, 0, sizeof *rec);
  rec->one = 1;
  if (strncasecmp(command, "fixfile_", 8) == 0) {
    std::snprintf(rec->first, sizeof rec->first, "%s.pdf", command + 8);
    return TRUE;
  }
  if (strncasecmp(command, "f10fun_", 7) != 0) return FALSE;
  const std::string text = command + 7;
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0) return FALSE;
  std::snprintf(rec->first, sizeof rec->first, "%.255s", text.substr(0, dot).c_str());
  const std::string second = text.substr(dot + 1);
  std::memcpy(rec->second, second.data(), std::min(second.size(), sizeof rec->second));
  return TRUE;
}

CFuncRightList g_FuncRightList;
int g_bRightBoundFuncs = 0;

const FuncRightEntry* CFuncRightList::FindByUrl(const char* url) const {
  if (!url) return nullptr;
  for (const FuncRightEntry& e : m_entries)
    if (strncasecmp(e.url, url, sizeof e.url) == 0 && std::strlen(url) < sizeof e.url) return &e;
  return nullptr;
}

void CFuncRightList::Add(const char* code, const char* url) {
  FuncRightEntry e{};
  std::snprintf(e.code, sizeof e.code, "%s", code ? code : "");
  std::snprintf(e.url, sizeof e.url, "%s", url ? url : "");
  m_entries.push_back(e);
}

namespace {

// TRUE when the command is refused for a contract right the user lacks.
bool RefusedByFunctionRight(const char* command) {
  if (!g_bRightBoundFuncs || g_FuncRightList.GetCount() == 0) return false;
  const std::string url = std::string(kInnerUrlPrefix) + command;
  const FuncRightEntry* e = g_FuncRightList.FindByUrl(url.c_str());
  if (!e || !EmbUiSettings.MetaRightFromZXCookie || IsContractCode(e->code)) return false;
  CWnd* main = AfxGetMainWnd();
  AppMessageBox(main ? main->GetSafeHwnd() : nullptr,
                GetRightsDenyText(UserSettings.LastLoginType == 1 ? 1022 : 1002), MB_OK | MB_ICONWARNING);
  return true;
}

// With use counting on: one use of the first held product, and of the first function, whose
// manifest entry links to the command.
void CountUse(const char* command) {
  const EmbUiSettingsRec& e = EmbUiSettings;
  if (!e.SupportAppDeed) return;
  const std::string url = std::string(kInnerUrlPrefix) + command;
  auto first = [&url](const std::vector<ProductEntry>& list, bool held) -> const ProductEntry* {
    if (url.size() >= sizeof ProductEntry::link) return nullptr;
    for (const ProductEntry& p : list)
      if (strncasecmp(p.link, url.c_str(), sizeof p.link) == 0 && (!held || HasProduct(p.id))) return &p;
    return nullptr;
  };
  if (e.SupportAppStore)
    if (const ProductEntry* p = first(g_ProductList, true)) g_UsageStat.AddProductUse(p->id);
  if (e.SupportFuncStore)
    if (const ProductEntry* f = first(g_FuncList, false)) g_UsageStat.AddProductUse(f->id);
}

}  // namespace

void ExecInnerUrlCmd(const char* command) {
  if (!command || !command[0]) return;
  if (RefusedByFunctionRight(command)) return;
  CountUse(command);
  for (const Word& w : kWords) {
    const size_t n = std::strlen(w.word);
    const bool hit = w.exact ? strcasecmp(command, w.word) == 0 : strncasecmp(command, w.word, n) == 0;
    if (!hit) continue;
    if (w.handler) w.handler(command, n);
    return;
  }
  if (BrokerRunSwitch(command)) return;
  ExecNamedFunction(command);
}

int DispatchInnerUrl(const char* url) {
  if (!url) return 0;
  if (StartsNoCase(url, "HTTP://WWW.TREEID/")) {
    ExecInnerUrlCmd(url + 18);
    return 1;
  }
  if (StartsNoCase(url, "HTTP://TREEID/")) {
    ExecInnerUrlCmd(url + 14);
    return 1;
  }
  if (StartsNoCase(url, "HTTP://ATTACH/")) {
    int id = 0;
    std::string name;
    if (ParseAttachmentUrl(url + 14, &id, &name)) {
      InfoTitleRec t{};
      t.id = id;
      CopyText(t.title, name.c_str());
      INFO_ShowFunc(INFO_FUNC_ATTACHMENT, &t, sizeof t);
    }
    return 1;
  }
  if (StartsNoCase(url, "http://f11treeid/")) {
    if (!HasRight105()) return 1;
    if (auto* v = dynamic_cast<CF11View*>(FindViewByName("F11Txt"))) v->NavigateTo(url + 17, FALSE);
    return 1;
  }
  if (StartsNoCase(url, "http://notesystem.qelv6/")) {
    if (g_ModuleEntry.pJelk_CallExtrenURL) g_ModuleEntry.pJelk_CallExtrenURL(url);
    return 1;
  }
  return 0;
}

// ---- Ribbon pool ----------------------------------------------------------------------------------

CRibbonPool& RibbonPool() {
  static CRibbonPool p;
  return p;
}

CRibbonPool& SpecialPool() {
  static CRibbonPool p(true);
  return p;
}

CRibbonPool::Entry* CRibbonPool::Find(int sequence) {
  for (Entry& e : m_entries)
    if (e.sequence == sequence) return &e;
  return nullptr;
}

void CRibbonPool::Remove(CView* view) {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].view == view) {
      m_entries.erase(m_entries.begin() + static_cast<long>(i));
      return;
    }
}

void CRibbonPool::Show(const std::string& url, const std::string& title) {
  const std::string cut = url.substr(0, 255);
  for (Entry& e : m_entries) {
    if (e.url != cut) continue;
    const int last = lastLoad ? lastLoad(e.view) : -1;
    if (last >= 0 && now) {
      // Seconds since midnight: a load before midnight seen after it is a day less old.
      int age = now() - last;
      if (age < 0) age += 86400;
      if (age > 600 && loadPage) loadPage(e.view, e.url, title);
    }
    if (activate) activate(e.view);
    return;
  }
  if (!m_bSpecial) ++m_counter;
  char named[32];
  std::snprintf(named, sizeof named, "titletitle_%d", m_counter);
  const std::string shown = title.empty() && !m_bSpecial ? named : title;
  if (m_bSpecial || m_entries.size() < static_cast<size_t>(kMaxEntries)) {
    CView* v = openView ? openView() : nullptr;
    if (!v) return;
    m_entries.push_back({v, m_bSpecial ? 0 : m_counter, cut});
    if (loadPage) loadPage(v, cut, shown);
    return;
  }
  Entry* oldest = &m_entries[0];
  for (Entry& e : m_entries)
    if (e.sequence < oldest->sequence) oldest = &e;
  oldest->sequence = m_counter;
  oldest->url = cut;
  if (activate) activate(oldest->view);
  if (loadPage) loadPage(oldest->view, cut, shown);
}
