// The add-in object's operations: the interface-version table, binding, logins and groups, the
// feature gate, the periodic risk query and the answers to its own notice queries.
#include "addin/core/optionaddin.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <ctime>

#include "addin/core/config.h"
#include "addin/core/features.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/pwddlgs.h"
#include "addin/core/requests.h"
#include "addin/pages/noticedlg.h"
#include "addin/pages/quickorder.h"
#include "addin/support/resstrings.h"
#include "platform/sys/resource.h"
#include "addin/support/gbmsgbox.h"
#include "platform/wnd/wnd.h"

LONG g_nHostMode = 1;

namespace {

const AddinInterfaceVersion kVersions[] = {
    {"IAddinPort", "6.12", 4},       {"IXMLProfile", "6.01", 4},
    {"IGallery", "6.02", 4},         {"IAddin", "6.03", 4},
    {"IFeatureEntry", "6.05", 4},    {"IFeature", "6.03", 4},
    {"IHelper", "6.06", 4},          {"IJelkSkinUtility", "6.03", 4},
    {"IJelkGUIUtility", "6.07", 4},  {"IJelkComm", "6.03", 4},
    {"IJelkClient", "6.11", 4},      {"IJelkUser", "6.05", 4},
    {"IJelkJob", "6.08", 4},         {"IControl", "6.01", 4},
    {"IFeatureForMainView", "6.03", 4}, {"IFeatureForPopView", "6.03", 4},
    {"IFeatureForOption", "6.02", 4},
};

constexpr int kStrPrompt = 15077;       // "提示"
constexpr int kStrNoticeTitle = 15850;  // "个股期权提醒"

// Groups shown or hidden by the option-account mode.
struct GroupRule {
  int mode;
  const char* shown[4];
  const char* hidden[10];
};
const GroupRule kGroupRules[] = {
    {0, {}, {"group.StockOption", "group.Option"}},
    {1, {"group.StockOption", "group.Option"}, {}},
    {2, {"group.StockOption", "group.Option"},
     {"group.StockHGT", "group.Credit", "group.Fund", "group.Stock", "group.Service",
      "group.financ", "group.htotc", "group.djcpdx", "group.ZHInfo"}},
    {4, {"group.StockOption", "group.Option", "group.CA"},
     {"group.Stock", "group.StockHGT", "group.Credit", "group.Fund", "group.Service",
      "group.financ", "group.htotc"}},
};

// The features that need the trade password for broker id 0.
const char* const kPasswordFeatures[] = {"Option.BDKC", "Option.BDQSD", "Option.BDQJS",
                                         "Option.CCCX", "Option.CCMXCX"};

// ASCII letters compared without case; other bytes (GB halves) as they are.
bool SameNoCase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

std::string Bounded(const char* text, size_t max = 256) {
  return text ? std::string(text, strnlen(text, max)) : std::string();
}

LONG Qsid() { return g_pGGQQData ? g_pGGQQData->qsid : 0; }

void FillNote(IJelkNote* note, const char* catalog, const char* title, const char* body) {
  note->SetInt("Format", 0);
  note->SetText("Catalog", catalog);
  note->SetInt("AutoMute", 0);
  note->SetText("Template", "Note.Viewer");
  note->SetText("Title", title);
  note->SetInt("Bold", 1);
  note->SetBody(body);
}

}  // namespace

// ---- Module state ---------------------------------------------------------------------------

AddinStateGuard::AddinStateGuard() : m_saved(AfxGetResourceHandle()) {
  AfxSetResourceHandle(AddinState()->resource);
}
AddinStateGuard::~AddinStateGuard() { AfxSetResourceHandle(m_saved); }

// ---- CAddinBase -----------------------------------------------------------------------------

CAddinBase::CAddinBase() = default;
CAddinBase::~CAddinBase() = default;

int CAddinBase::GetInterfaceVersions(AddinInterfaceVersion* entries, int capacity) {
  int n = (int)m_versions.size();
  if (!entries || capacity <= 0) return n;
  int copied = capacity < n ? capacity : n;
  for (int i = 0; i < copied; ++i) entries[i] = m_versions[(size_t)i];
  return copied;
}

int CAddinBase::GetFeatures(IFeatureEntry** entries, int capacity) {
  int n = (int)m_features.size();
  if (!entries || capacity <= 0) return n;
  int copied = capacity < n ? capacity : n;
  for (int i = 0; i < copied; ++i) entries[i] = m_features[(size_t)i];
  return copied;
}

int CAddinBase::Initialize(IAddinPort* port) {
  AddinStateGuard state;
  if (port) m_binding.Attach(port);
  else m_binding = CAddinPortRef{};
  return 1;
}

int CAddinBase::PreTranslate(HWND wnd, MSG* msg) {
  AddinStateGuard state;
  CWnd* w = CWnd::FromHandlePermanent(wnd);
  return w && msg ? w->PreTranslateMessage(msg) : 0;
}

int CAddinBase::BeforeCreateFeature(IFeatureEntry*, HWND, void*, void**, int* result) {
  return 1;
}

int CAddinBase::Rebind() {
  AddinStateGuard state;
  m_binding.Attach(m_binding.port);
  return 1;
}

int CAddinBase::OnHostMessage(int code, INT_PTR value) {
  if (code != kHostMsgResourceModule) return 0;
  AddinModuleState* s = AddinState();
  s->resource = value ? reinterpret_cast<HINSTANCE>(value) : s->instance;
  AfxSetResourceHandle(s->resource);
  ResetResStrings(nullptr, s->resource);
  return 0;
}

// ---- COptionAddin ---------------------------------------------------------------------------

COptionAddin::COptionAddin() {
  m_versions.assign(std::begin(kVersions), std::end(kVersions));
  BuildFeatureTable(this, &m_features);
}

COptionAddin::~COptionAddin() {
  delete g_pGGQQData;
  g_pGGQQData = nullptr;
  for (CFeatureEntry* e : m_features) delete e;
  m_features.clear();
  m_versions.clear();
}

int COptionAddin::Initialize(IAddinPort* port) {
  AddinStateGuard state;
  if (port) m_binding.Attach(port);
  else m_binding = CAddinPortRef{};
  if (!g_pGGQQData) g_pGGQQData = new GGQQ_DATA();
  LoadSettingsFile(port);
  LoadOpenNoticeSwitch(port);
  return 1;
}

int COptionAddin::SaveSettings() {
  AddinStateGuard state;
  SaveSettingsFile();
  return 1;
}

int COptionAddin::BeforeCreateFeature(IFeatureEntry* entry, HWND parent, void* existing,
                                      void** out, int* result) {
  AddinStateGuard state;
  if (result) *result = 0;
  IAddinPort* port = m_binding.port;
  const char* name = entry ? entry->GetName() : nullptr;
  std::string n = Bounded(name);
  if (Qsid() == 12 && m_loggedIn && port &&
      (n.find("Option.") != std::string::npos || n.find("option.") != std::string::npos)) {
    IJelkClient* clients[50] = {};
    int count = port->GetClients(1, clients, 50);
    bool optionAccount = false;
    for (int i = 0; i < count && i < 50; ++i) {
      if (clients[i] && clients[i]->GetInfoInt(kClientInfoOptionMode) != 0) optionAccount = true;
      if (clients[i]) clients[i]->Release();
    }
    if (!optionAccount) {
      port->OpenFeature("basic.AddAccount", 1);
      return 0;
    }
  }
  bool needsPassword = false;
  for (const char* f : kPasswordFeatures)
    if (SameNoCase(n.c_str(), f)) needsPassword = true;
  if (Qsid() != 0 || !needsPassword) return 1;
  std::string clientId;
  if (port) {
    CClientHolder client(port->GetClient());
    if (client) clientId = Bounded(client->GetClientId());
  }
  if (g_TradePassword.captured && clientId == m_passwordClient) return 1;
  // A password captured for another client is not sent for this one.
  ClearTradePassword();
  m_passwordClient.clear();
  CNormalPwdDlg dlg(m_binding, parent ? CWnd::FromHandle(parent) : nullptr);
  dlg.DoModal();
  if (!dlg.m_success) return 0;
  g_TradePassword.secret = dlg.m_password;
  g_TradePassword.captured = 1;
  m_passwordClient = clientId;
  return 1;
}

void COptionAddin::OnLogin(void*) {
  AddinStateGuard state;
  IAddinPort* port = m_binding.port;
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client || !g_pGGQQData) return;
  LoadLoginInfo(port);
  LoadBrokerConfig(port);
  LoadGddms(port);
  LoadUserGddm(port);
  LoadUserProfile(port, 1);
  g_nHostMode = port->GetHostMode();
  int mode = client->GetInfoInt(kClientInfoOptionMode);
  for (const GroupRule& r : kGroupRules) {
    if (r.mode != mode) continue;
    for (const char* g : r.shown)
      if (g) port->ShowGroup(g, 1, 0);
    for (const char* g : r.hidden)
      if (g) port->ShowGroup(g, 0, 0);
  }
  LONG qsid = Qsid();
  if (qsid == 12) {
    port->ShowGroup("group.StockOption", 1, 0);
    port->ShowGroup("group.Option", 1, 0);
    port->ShowGroup("group.Stock", 1, 0);
    IFeatureEntry* current = port->GetCurrentEntry();
    std::string name = current ? Bounded(current->GetName()) : std::string();
    if (mode == 0 && name == "group.Stock") port->OpenFeature("stock.buy", 1);
    if (mode != 0 && name == "group.Option") port->OpenFeature("Option.BuyKC", 1);
  }
  if (qsid == 32) port->OpenFeature("basic.LoginMsg", 1);
  m_loggedIn = 1;
  port->ShowGroup("SysSubSet_GGQQ", 1, 0);
}

void COptionAddin::OnLogout(IJelkClient* client) {
  AddinStateGuard state;
  CUserHolder user(client ? TakeUser(client->GetUser()) : nullptr);
  if (!user) return;
  UserGddmCache.clear();
  ClearTradePassword();
  m_passwordClient.clear();
}

bool COptionAddin::SendNoticeQuery(IJelkClient* client, bool refresh, int tag) {
  CJobHolder job(client ? client->NewJob(0, 0) : nullptr);
  if (!job) return false;
  job->SetField(121, RequestUserId(client).c_str(), 0);
  job->SetField(736, "1", 0);
  if (refresh) {
    job->SetField(234, "1", 0);
    job->SetField(234, "10", 0);
    job->SetField(1217, "RefreshNote", 0);
  } else {
    job->SetField(234, "10", 0);
  }
  job->Reset(0);
  job->SetFunction(322);
  return job->SubmitToSink(Sink(), tag, 0) != 0;
}

void COptionAddin::OnTimer(long long now) {
  AddinStateGuard state;
  LONG qsid = Qsid();
  if (qsid != 32 && qsid != 33 && qsid != 34) return;
  long long period = (long long)(g_pGGQQData ? g_pGGQQData->FXDQUERYTIME : 0) * 60;
  if (now - m_lastQueryTime < period) return;
  m_lastQueryTime = now;
  IAddinPort* port = m_binding.port;
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return;
  CJobHolder job(client->NewJob(0, 0));
  if (!job) return;
  job->SetField(121, RequestUserId(client.get()).c_str(), 0);
  job->SetField(736, "1", 0);
  job->SetField(234, "1", 0);
  if (qsid == 33 || qsid == 34) {
    job->SetField(234, "10", 0);
    job->SetField(1217, "RefreshNote", 0);
  }
  job->Reset(0);
  job->SetFunction(322);
  job->SubmitToSink(Sink(), 10000, 0);
}

void COptionAddin::ShowNotices(void*) {
  AddinStateGuard state;
  IAddinPort* port = m_binding.port;
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return;
  if (client->GetInfoInt(kClientInfoOptionMode) != 0) SendNoticeQuery(client.get(), false, 322);
  LONG qsid = Qsid();
  if (qsid == 33 || qsid == 34) {
    CClientHolder second(port->GetClient());
    if (!second || !SendNoticeQuery(second.get(), true, 10000)) return;
    m_lastQueryTime = (long long)std::time(nullptr);
  }
  if (qsid == 16 && g_pGGQQData && g_pGGQQData->TIPJelkTOTS[0] && m_binding.note) {
    std::string body = Bounded(g_pGGQQData->TIPJelkTOTS, sizeof g_pGGQQData->TIPJelkTOTS);
    for (size_t at = 0; (at = body.find("@@", at)) != std::string::npos; at += 2)
      body.replace(at, 2, "\r\n");
    CNoteHolder note(m_binding.note->CreateNote(client->GetUser(), "", 1, 2304));
    if (!note) return;
    FillNote(note.get(), "", "提示", body.c_str());
    m_binding.note->ShowNote(note.get());
    note->Commit(1);
  }
}

void COptionAddin::OnJobAnswer(int, int tag, IJelkJob* job) {
  AddinStateGuard state;
  if (!job || job->HasError()) return;
  if (tag == 322) OnLoginNotices(job);
  else if (tag == 1296) {
    IAddinPort* port = m_binding.port;
    CClientHolder client(port ? port->GetClient() : nullptr);
    if (client) port->SetCachedResult(ContractListKey(200).c_str(), job, 0);
  } else if (tag == 10000) OnRiskNotices(job);
}

void COptionAddin::OnLoginNotices(IJelkJob* job) {
  IAddinPort* port = m_binding.port;
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return;
  CUserHolder user(TakeUser(job->GetUser()));
  std::string catalog = "LoginTx#" + (user ? Bounded(user->GetName()) : std::string());
  std::string text;
  int n = 0;
  job->MoveFirst();
  while (job->NextRow(0)) {
    std::string row = JobField(job, 149, 1024);
    if (row.empty()) continue;
    char line[1100];
    std::snprintf(line, sizeof line, "(%d)%s\r\n", ++n, row.c_str());
    text += line;
  }
  if (n == 0 || !g_pGGQQData) return;
  if (g_pGGQQData->BEVENTENABLE) {
    HWND main = port->GetMainWnd();
    CNoticeDlg dlg(m_binding, main ? CWnd::FromHandle(main) : nullptr);
    dlg.m_width = g_pGGQQData->CXSIZELOGINTX;
    dlg.m_height = g_pGGQQData->CYSIZELOGINTX;
    dlg.m_text = text;
    dlg.m_caption = GetResString(kStrNoticeTitle);
    dlg.DoModal();
    return;
  }
  if (!m_binding.note) return;
  CNoteHolder note(m_binding.note->CreateNote(user.get(), catalog.c_str(), 1, 2304));
  if (!note) return;
  FillNote(note.get(), catalog.c_str(), GetResString(kStrNoticeTitle), text.c_str());
  if (Qsid() == 33) {
    m_binding.note->ShowNote(note.get());
  } else if (IJelkNotePopup* popup = port->CreateNotePopup(note.get(), 5,
                                                           g_pGGQQData->CXSIZELOGINTX,
                                                           g_pGGQQData->CYSIZELOGINTX)) {
    m_binding.note->ShowPopup(popup);
  }
  note->Commit(1);
}

void COptionAddin::OnRiskNotices(IJelkJob* job) {
  IAddinPort* port = m_binding.port;
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return;
  CUserHolder user(TakeUser(job->GetUser()));
  std::string catalog = "FxdTx#" + (user ? Bounded(user->GetName()) : std::string());
  IJelkNoteUtility* notes = (IJelkNoteUtility*)port->QueryUtility("JelkNoteUtility");
  if (notes) notes->RemoveNotes(user.get(), catalog.c_str());
  std::string text;
  job->MoveFirst();
  while (job->NextRow(0)) {
    std::string row = JobField(job, 149, 1024);
    if (!row.empty()) text = row;
  }
  if (text.empty() || !notes) return;
  LONG qsid = Qsid();
  const char* title = qsid == 33 || qsid == 34 ? "消息推送" : "风险度提醒";
  CNoteHolder note(notes->CreateNote(user.get(), catalog.c_str(), 1, 256));
  if (!note) return;
  FillNote(note.get(), catalog.c_str(), title, text.c_str());
  note->SetText("Color", "RGB(255,0,0)");
  if (port->IsNoteShowAllowed()) notes->ShowNote(note.get());
}

// ---- Commands -------------------------------------------------------------------------------

int COptionAddin::CmdGroup(CFeatureEntry*, HWND, void*, void**) { return 1; }

int COptionAddin::CmdSwitchAccount(CFeatureEntry*, HWND, void*, void**) {
  IAddinPort* port = m_binding.port;
  if (!port) return 1;
  CClientHolder current(port->GetClient());
  int mode = current ? current->GetInfoInt(kClientInfoOptionMode) : 0;
  IJelkClient* clients[256] = {};
  int count = port->GetClients(1, clients, 256);
  bool switched = false;
  for (int i = 0; i < count && i < 256; ++i) {
    if (!clients[i]) continue;
    int m = clients[i]->GetInfoInt(kClientInfoOptionMode);
    bool wanted = mode != 0 ? m == 0 : m != 0;
    if (!switched && wanted) {
      port->SetCurrentClient(clients[i]);
      switched = true;
    }
    clients[i]->Release();
  }
  return 1;
}

int COptionAddin::CmdSwitchToCtp(CFeatureEntry*, HWND, void*, void**) {
  if (m_binding.port) m_binding.port->OpenUrl("http://treeid/CTPJY");
  return 1;
}

int COptionAddin::CmdQuickOrder(CFeatureEntry*, HWND, void*, void**) {
  IAddinPort* port = m_binding.port;
  IFeatureParam* param = port ? port->GetFeatureParam() : nullptr;
  if (!param) return 0;
  CQuickOrderDlg dlg(this, nullptr);
  std::string name = Bounded(param->GetName());
  if (name == "BrannokJy") {
    std::string code = Bounded(param->GetField(140));
    dlg.m_param = code;
    bool configured = code.size() >= 4 && code.compare(0, 4, "0000") != 0 && code[1] != '0';
    if (configured) {
      int row = code[1] - '0';
      bool exists = row >= 1 && row <= 9 && (size_t)row <= QuickOrderList.size();
      if (!exists) {
        GbMessageBox(nullptr, "首次运行快速下单功能，请先配置快速下单设置!",
                    GetResString(kStrPrompt), MB_ICONINFORMATION);
        port->OpenFeature("SysSubSet_KSXD", 1);
        return 0;
      }
    }
  }
  param->Clear();
  dlg.DoModal();
  return 1;
}
