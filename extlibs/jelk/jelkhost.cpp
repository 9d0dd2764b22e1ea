// The trading host's port, clients, jobs, cache, notes and the add-in it loads.
#include "extlibs/jelk/jelkhost.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "extlibs/jelk/hostcontrols.h"
#include "extlibs/jelk/hosttext.h"
#include "extlibs/jelk/quotefeed.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"

namespace {

std::string Bounded(const char* s, size_t max = 4096) { return s ? std::string(s, strnlen(s, max)) : std::string(); }

class CNoteRef final : public IJelkNote {
 public:
  explicit CNoteRef(HostNote* n) : note(n) {}
  void Release() override { delete this; }
  int Commit(int) override { note->committed = true; return 1; }
  int SetInt(const char* name, int v) override { note->ints[Bounded(name, 64)] = v; return 1; }
  int SetText(const char* name, const char* v) override { note->texts[Bounded(name, 64)] = Bounded(v); return 1; }
  int SetBody(const char* t) override { note->body = Bounded(t, 1 << 16); return 1; }
  HostNote* note;
};

class CNotePopup final : public IJelkNotePopup {
 public:
  CNotePopup(HostNote* n, int w, int h) : note(n), width(w), height(h) {}
  void Release() override { delete this; }
  HostNote* note;
  int width, height;
};

}  // namespace

// ---- CJelkJob -------------------------------------------------------------------------------

CJelkJob::CJelkJob(CJelkHost* host, CJelkClient* client) : m_host(host), m_client(client) {
  m_client->AddRef();
}

CJelkJob::~CJelkJob() {
  for (JobField& f : m_fields) jobwire::Wipe(&f.text);
  m_client->Release();
}

void CJelkJob::Release() {
  if (--m_refs == 0) delete this;
}

int CJelkJob::Reset(int) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_function = 0;
  m_hasAnswer = false;
  m_answer = jobwire::Answer();
  m_cursor = -1;
  return 1;
}

int CJelkJob::SetFunction(int function) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_function = function;
  return 1;
}

int CJelkJob::SetField(int id, const char* text, int secret) {
  std::string t = Bounded(text);
  if (secret && !t.empty()) t.resize((size_t)m_host->ProtectSecret((BYTE*)t.data(), (int)t.size()));
  std::lock_guard<std::mutex> hold(m_lock);
  m_fields.push_back({id, std::move(t), secret != 0});
  return 1;
}

int CJelkJob::SetFieldInt(int id, int value) { return SetField(id, std::to_string(value).c_str(), 0); }

int CJelkJob::SetFieldNum(int id, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals > 9 ? 9 : decimals, value);
  return SetField(id, text, 0);
}

int CJelkJob::GetTag() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_hasAnswer ? m_answer.function : m_function;
}

jobwire::Request CJelkJob::BuildRequest() const {
  std::lock_guard<std::mutex> hold(m_lock);
  jobwire::Request r;
  r.function = (uint16_t)m_function;
  for (const JobField& f : m_fields) {
    jobwire::Field w{(uint32_t)f.id, f.text, f.secret};
    if (f.secret && !w.text.empty())
      w.text.resize((size_t)m_host->UnprotectSecret((BYTE*)w.text.data(), (int)w.text.size()));
    r.fields.push_back(std::move(w));
  }
  return r;
}

void CJelkJob::SetAnswer(const jobwire::Answer& a) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_answer = a;
  m_hasAnswer = true;
  m_pending = false;
  m_cursor = -1;
  m_answered.notify_all();
}

int CJelkJob::Submit(HWND wnd, UINT msg, LPARAM tag, int) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pending || m_function <= 0) return 0;
    m_pending = true;
    m_hasAnswer = false;
  }
  AddRef();   // held until the answer is handed on
  m_client->Link().Post(BuildRequest(), [this, wnd, msg, tag](const jobwire::Answer& a) {
    SetAnswer(a);
    m_host->OnAnswer(this, wnd, msg, tag, nullptr);
  });
  return 1;
}

int CJelkJob::SubmitToSink(IJelkAnswerSink* sink, int tag, int) {
  if (!sink) return 0;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pending || m_function <= 0) return 0;
    m_pending = true;
    m_hasAnswer = false;
  }
  AddRef();
  m_client->Link().Post(BuildRequest(), [this, sink, tag](const jobwire::Answer& a) {
    SetAnswer(a);
    m_host->OnAnswer(this, nullptr, 0, tag, sink);
  });
  return 1;
}

int CJelkJob::Wait(DWORD ms, int) {
  std::unique_lock<std::mutex> hold(m_lock);
  bool ok = m_answered.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_hasAnswer; });
  return ok ? 0 : 1;
}

int CJelkJob::HasError() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_hasAnswer && m_answer.error ? 1 : 0;
}

const char* CJelkJob::GetErrorText() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_answer.errorText.c_str();
}

IJelkUser* CJelkJob::GetUser() { return m_client; }

int CJelkJob::GetRowCount() {
  std::lock_guard<std::mutex> hold(m_lock);
  return (int)m_answer.rows.size();
}

int CJelkJob::MoveFirst() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_cursor = -1;
  return 1;
}

int CJelkJob::NextRow(int) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_cursor + 1 >= (int)m_answer.rows.size()) {
    m_cursor = (int)m_answer.rows.size();
    return 0;
  }
  ++m_cursor;
  return 1;
}

int CJelkJob::SeekRow(int row) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (row < 0 || row >= (int)m_answer.rows.size()) return 0;
  m_cursor = row;
  return 1;
}

std::map<int, std::string> CJelkJob::RowFields(int row) const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::map<int, std::string> out;
  if (row < 0 || row >= (int)m_answer.rows.size()) return out;
  for (size_t c = 0; c < m_answer.columns.size(); ++c)
    out[(int)m_answer.columns[c]] = m_answer.rows[(size_t)row][c];
  return out;
}

int CJelkJob::GetField(int id, char* buffer, int size, int) {
  if (!buffer || size < 1) return 0;
  std::lock_guard<std::mutex> hold(m_lock);
  buffer[0] = 0;
  if (m_cursor < 0 || m_cursor >= (int)m_answer.rows.size()) return 0;
  std::string v = m_answer.Get((size_t)m_cursor, (uint32_t)id);
  size_t n = v.size() < (size_t)size - 1 ? v.size() : (size_t)size - 1;
  std::memcpy(buffer, v.data(), n);
  buffer[n] = 0;
  return (int)n;
}

// ---- CJelkClient ----------------------------------------------------------------------------

CJelkClient::CJelkClient(CJelkHost* host, std::string account, std::string name, int optionMode)
    : m_host(host), m_account(std::move(account)), m_name(std::move(name)), m_optionMode(optionMode) {}

void CJelkClient::Release() {
  if (--m_refs == 0) delete this;
}

IJelkJob* CJelkClient::NewJob(int, int) {
  if (!m_link.IsOpen()) return nullptr;
  return new CJelkJob(m_host, this);
}

int CJelkClient::GetInfoInt(int key) { return key == kClientInfoOptionMode ? m_optionMode : 0; }

int CJelkClient::GetCodeInfo(const char* code, BYTE* market, BYTE* byte1, BYTE* byte3, DWORD* value) {
  std::string c = Bounded(code, 16);
  bool digits = !c.empty() && c.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || (c.size() != 6 && c.size() != 8)) return 0;
  // Shanghai: funds and stocks from 5, 6 and 9, and the options of the Shanghai exchange.
  bool shanghai = c[0] == '5' || c[0] == '6' || c[0] == '9' || (c.size() == 8 && c[0] == '1');
  if (market) *market = shanghai ? 1 : 0;
  if (byte1) *byte1 = 0;
  if (byte3) *byte3 = 0;
  if (value) *value = 0;
  return 1;
}

// ---- CJelkHost ------------------------------------------------------------------------------

CJelkHost::CJelkHost(std::string userDir, int brokerId) : m_userDir(std::move(userDir)), m_brokerId(brokerId) {
  if (!m_userDir.empty() && m_userDir.back() != '/' && m_userDir.back() != '\\') m_userDir += '/';
  jobwire::RandomFill(m_secretKey, sizeof m_secretKey);
  m_userProfile.Load(m_userDir + "user_profile.xml");
  m_defaultProfile.Load(m_userDir + "default_profile.xml");
}

CJelkHost::~CJelkHost() {
  UnloadAddin();
  Logout();
  m_controls.clear();
  std::memset(m_secretKey, 0, sizeof m_secretKey);
}

bool CJelkHost::LoadAddin(const std::string& path, std::string* error) {
  UnloadAddin();
  m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_module) {
    if (error) *error = dlerror();
    return false;
  }
  auto get = reinterpret_cast<AddinGetObjectFn>(dlsym(m_module, ADDIN_ENTRY));
  m_addin = get ? get() : nullptr;
  if (!m_addin || !m_addin->Initialize(this)) {
    if (error) *error = "the module has no add-in object";
    m_addin = nullptr;
    dlclose(m_module);
    m_module = nullptr;
    return false;
  }
  return true;
}

void CJelkHost::UnloadAddin() {
  if (!m_addin) return;
  CloseSettingPages();
  for (auto& f : m_features) static_cast<IFeature*>(f.second)->Destroy();
  m_features.clear();
  if (m_quoteOrder) m_quoteOrder->Destroy();
  m_quoteOrder = nullptr;
  m_active = nullptr;
  {
    // Answers for the add-in that were not taken go with it.
    std::lock_guard<std::mutex> hold(m_answerLock);
    for (auto& d : m_sinkQueue) d.job->Release();
    m_sinkQueue.clear();
  }
  m_addin->SaveSettings();
  m_addin->Initialize(nullptr);
  m_addin = nullptr;
  m_userProfile.Save(m_userDir + "user_profile.xml");
  dlclose(m_module);
  m_module = nullptr;
}

bool CJelkHost::Login(const std::string& host, int port, const std::string& account,
                      std::string password, std::string* error) {
  // The account names a file of the user's folder: letters, digits, '_' and '-' only.
  bool plain = !account.empty() && account.size() <= 20 &&
               account.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-") ==
                   std::string::npos;
  if (!plain) {
    jobwire::Wipe(&password);
    if (error) *error = "资金账号有误";
    return false;
  }
  jobwire::Answer login;
  std::string name = account;
  CJelkClient* client = new CJelkClient(this, account, name, 1);
  client->Link().SetOptions(m_linkOptions);
  client->Link().SetStateNote([this, account](CBrokerLink::State, const std::string& text) {
    std::lock_guard<std::mutex> hold(m_noticeLock);
    m_linkNotice = account + ": " + text;
  });
  if (!client->Link().Open(host, port, account, std::move(password), &login, error)) {
    client->Release();
    return false;
  }
  if (!login.Get(0, 124).empty()) client->m_name = login.Get(0, 124);
  CHostProfile& p = client->Profile();
  p.Load(m_userDir + "client_" + account + ".xml");
  pugi::xml_node root = p.Root();
  pugi::xml_node info = root.child("logininfo") ? root.child("logininfo") : root.append_child("logininfo");
  auto set = [](pugi::xml_node n, const char* k, const std::string& v) {
    (n.attribute(k) ? n.attribute(k) : n.append_attribute(k)).set_value(v.c_str());
  };
  set(info, "QSID", std::to_string(m_brokerId));
  set(info, "UID", account);
  set(info, "UIDType", "0");
  root.remove_child("Gddms");
  pugi::xml_node values = root.append_child("Gddms").append_child("Values");
  for (size_t i = 0; i < login.rows.size(); ++i) {
    pugi::xml_node v = values.append_child("Value");
    set(v, "F123", login.Get(i, 123));
    set(v, "F124", login.Get(i, 124));
    set(v, "F125", login.Get(i, 125) == "42" ? "2" : "3");   // account kinds of the two exchanges
    set(v, "F121", account);
  }
  m_clients.push_back(client);
  m_current = client;
  if (m_addin) {
    m_addin->OnLogin(nullptr);
    m_addin->ShowNotices(nullptr);
  }
  return true;
}

std::string CJelkHost::TakeLinkNotice() {
  std::lock_guard<std::mutex> hold(m_noticeLock);
  std::string n;
  n.swap(m_linkNotice);
  return n;
}

void CJelkHost::Logout() {
  for (auto& c : m_cache) c.second->Release();
  m_cache.clear();
  for (CJelkClient* c : m_clients) {
    if (m_addin) m_addin->OnLogout(c);
    c->Profile().Save(m_userDir + "client_" + c->Account() + ".xml");
    c->Link().Close();
  }
  Pump(0);   // answers of the closed links go to their sinks before the clients go
  {
    std::lock_guard<std::mutex> hold(m_answerLock);
    for (auto& a : m_answers) a.second->Release();
    m_answers.clear();
  }
  for (CJelkClient* c : m_clients) c->Release();
  m_clients.clear();
  m_current = nullptr;
}

void CJelkHost::OnAnswer(CJelkJob* job, HWND wnd, UINT msg, LPARAM tag, IJelkAnswerSink* sink) {
  std::lock_guard<std::mutex> hold(m_answerLock);
  if (sink) {
    m_sinkQueue.push_back({sink, (int)tag, job});
    return;
  }
  if (wnd) {
    WPARAM handle = m_nextHandle++;
    m_answers[handle] = job;
    if (::PostMessage(wnd, msg, handle, tag)) return;
    m_answers.erase(handle);
  }
  job->Release();   // a synchronous job: Wait saw the answer
}

int CJelkHost::PendingAnswers() const {
  std::lock_guard<std::mutex> hold(m_answerLock);
  return (int)m_sinkQueue.size();
}

void CJelkHost::Pump(long long now) {
  std::deque<SinkDelivery> ready;
  {
    std::lock_guard<std::mutex> hold(m_answerLock);
    ready.swap(m_sinkQueue);
  }
  for (auto& d : ready) {
    if (m_addin) d.sink->OnJobAnswer(0, d.tag, d.job);
    d.job->Release();
  }
  if (m_addin && now > 0) m_addin->OnTimer(now);
}

void* CJelkHost::OpenFeatureIn(const std::string& name, HWND parent) {
  if (!m_addin) return nullptr;
  IFeatureEntry* entries[256];
  int n = m_addin->GetFeatures(entries, 256);
  for (int i = 0; i < n; ++i) {
    if (Bounded(entries[i]->GetName(), 128) != name) continue;
    auto it = m_features.find(name);
    void* existing = it == m_features.end() ? nullptr : it->second;
    void* out = nullptr;
    m_currentEntry = entries[i];
    if (!entries[i]->Create(parent ? parent : m_mainWnd, existing, &out)) return nullptr;
    if (out && entries[i]->GetKind() == 107) {
      m_features[name] = out;
      m_active = static_cast<IFeature*>(out);
    }
    return out;
  }
  return nullptr;
}

std::vector<std::string> CJelkHost::SettingPageNames() {
  std::vector<std::string> names;
  if (!m_addin) return names;
  IFeatureEntry* entries[256];
  int n = m_addin->GetFeatures(entries, 256);
  for (int i = 0; i < n; ++i)
    if (entries[i]->GetKind() == 109) names.push_back(Bounded(entries[i]->GetName(), 128));
  return names;
}

ISettingPage* CJelkHost::OpenSettingPage(const std::string& name, HWND parent) {
  if (!m_addin) return nullptr;
  IFeatureEntry* entries[256];
  int n = m_addin->GetFeatures(entries, 256);
  for (int i = 0; i < n; ++i) {
    if (entries[i]->GetKind() != 109 || Bounded(entries[i]->GetName(), 128) != name) continue;
    auto it = m_settingPages.find(name);
    void* out = nullptr;
    m_currentEntry = entries[i];
    if (!entries[i]->Create(parent ? parent : m_mainWnd, it == m_settingPages.end() ? nullptr : it->second, &out) ||
        !out)
      return nullptr;
    auto* page = static_cast<ISettingPage*>(out);
    m_settingPages[name] = page;
    return page;
  }
  return nullptr;
}

int CJelkHost::ApplySettingPages() {
  int applied = 0;
  for (auto& p : m_settingPages) applied += p.second->Apply(0) ? 1 : 0;
  return applied;
}

void CJelkHost::CloseSettingPages() {
  for (auto& p : m_settingPages) p.second->Destroy();
  m_settingPages.clear();
}

int CJelkHost::PlaceQuoteOrder(const QuoteOrderRecord& order, QuoteOrderResult* result,
                               int* length) {
  if (!m_addin) return 0;
  if (!m_quoteOrder) {
    IFeatureEntry* entries[256];
    int n = m_addin->GetFeatures(entries, 256);
    for (int i = 0; i < n && !m_quoteOrder; ++i) {
      if (Bounded(entries[i]->GetName(), 128) != "BrannokGN.FN401" || entries[i]->GetKind() != 1)
        continue;
      void* out = nullptr;
      if (entries[i]->Create(m_mainWnd, nullptr, &out) && out)
        m_quoteOrder = static_cast<IQuoteOrderFeature*>(out);
    }
    if (!m_quoteOrder) return 0;
  }
  return m_quoteOrder->PlaceOrder(&order, nullptr, result, length, nullptr);
}

int CJelkHost::RunQuickOrder(const std::string& param) {
  Clear();
  m_paramName = "BrannokJy";
  m_paramFields[140] = param;
  if (!m_addin) return 0;
  IFeatureEntry* entries[256];
  int n = m_addin->GetFeatures(entries, 256);
  for (int i = 0; i < n; ++i) {
    if (Bounded(entries[i]->GetName(), 128) != "BrannokJy.M-1_FN7") continue;
    void* out = nullptr;
    m_currentEntry = entries[i];
    return entries[i]->Create(m_mainWnd, nullptr, &out);
  }
  return 0;
}

int CJelkHost::ProtectSecret(BYTE* buffer, int length) {
  if (!buffer || length <= 0) return length;
  jobwire::ChaChaXor(m_secretKey, buffer, (size_t)length);
  return length;
}

int CJelkHost::UnprotectSecret(BYTE* buffer, int length) { return ProtectSecret(buffer, length); }

IJelkNotePopup* CJelkHost::CreateNotePopup(IJelkNote* note, int, int width, int height) {
  return note ? new CNotePopup(static_cast<CNoteRef*>(note)->note, width, height) : nullptr;
}

int CJelkHost::OpenUrl(const char*) { return 0; }   // the host has no internal pages of its own
int CJelkHost::ShowSecurity(HWND, int, const char*) { return 0; }   // no quote display: host mode 1
int CJelkHost::ShowSecurityEx(const char*, int, int, int, int, int, HWND) { return 0; }
// Quote data from the extended host's option quotes: kind 122 tells whether there are any (byte 5
// of a 96-byte block), kind 102 fills the 161-byte block of one option (last price at 20, bid 1 at
// 61, ask 1 at 101, single precision; the price decimals word at 153). Kind 124 gives the index of the security the quote display
// shows (0; -1 for none), kind 126 its 62-byte record: the code at 0 (at most 19 characters), the
// market word at 60.
int CJelkHost::QueryQuoteData(const char* code, int marketGroup, int kind, void* out, int, int,
                              int, int, int* index) {
  switch (kind) {
    case 122:
      if (!out) return 0;
      std::memset(out, 0, 96);
      static_cast<BYTE*>(out)[5] = m_quotes ? 1 : 0;
      return 1;
    case 124:
      return m_shownCode.empty() ? -1 : 0;
    case 126: {
      if (!out || m_shownCode.empty() || (index && *index != 0)) return 0;
      BYTE* record = static_cast<BYTE*>(out);
      std::memset(record, 0, kShownRecordSize);
      std::memcpy(record, m_shownCode.data(), std::min<size_t>(m_shownCode.size(), 19));
      const uint16_t market = (uint16_t)m_shownMarket;
      record[60] = (BYTE)(market & 0xFF);
      record[61] = (BYTE)(market >> 8);
      return 1;
    }
    case 102: {
      if (!out) return 0;
      std::memset(out, 0, kQuoteBlockSize);
      std::string c = code ? std::string(code, strnlen(code, 31)) : std::string();
      SimQuote q;
      if (c.empty() || !m_quotes || !m_quotes->Quote(marketGroup == 9 ? 9 : 8, c, &q)) return 0;
      BYTE* block = static_cast<BYTE*>(out);
      const float values[3] = {(float)q.last, (float)q.bid, (float)q.ask};
      const size_t offsets[3] = {20, 61, 101};
      for (int i = 0; i < 3; ++i) std::memcpy(block + offsets[i], &values[i], sizeof(float));
      const uint16_t decimals = 4;   // option prices step by 0.0001
      std::memcpy(block + 153, &decimals, sizeof decimals);
      return 1;
    }
    default:
      return 0;
  }
}

int CJelkHost::SetBusy(int busy) {
  m_busy += busy ? 1 : -1;
  if (m_busy < 0) m_busy = 0;
  return 1;
}

int CJelkHost::ShowGroup(const char* name, int visible, int) {
  if (!name) return 0;
  m_groups[Bounded(name, 128)] = visible != 0;
  return 1;
}

int CJelkHost::OpenFeature(const char* name, int) {
  return OpenFeatureIn(Bounded(name, 128), nullptr) ? 1 : 0;
}

void* CJelkHost::QueryUtility(const char* name) {
  std::string n = Bounded(name, 64);
  if (n == "JelkGUIUtility") return static_cast<IJelkGUIUtility*>(this);
  if (n == "JelkSkinUtility") return static_cast<IJelkSkinUtility*>(this);
  if (n == "JelkNoteUtility") return static_cast<IJelkNoteUtility*>(this);
  return nullptr;   // "JelkComm", "JelkGina": nothing the add-in calls
}

IControl* CJelkHost::CreateControl(const char* type, HWND parent, const RECT* rect, UINT id,
                                     DWORD style, const char* text) {
  if (!rect) return nullptr;
  std::unique_ptr<CHostControlBase> c = MakeHostControl(type, parent, *rect, id, style, text, m_quotes.get());
  if (!c) return nullptr;
  IControl* out = c.get();
  m_controls.push_back(std::move(c));
  return out;
}

void CJelkHost::ReleaseControl(IControl* control) {
  for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
    if (it->get() == control) {
      m_controls.erase(it);
      return;
    }
}

void CJelkHost::ShowInQuoteDisplay(const std::string& code, int market) {
  m_shownCode = code.substr(0, 19);
  m_shownMarket = market == 9 ? 9 : 8;
}

void CJelkHost::SetQuoteHost(const std::string& host, int port) {
  m_quotes = std::make_unique<CQuoteFeed>(host, port);
}

int CJelkHost::SetCurrentClient(IJelkClient* client) {
  for (CJelkClient* c : m_clients)
    if (static_cast<IJelkClient*>(c) == client) {
      m_current = c;
      return 1;
    }
  return 0;
}

int CJelkHost::GetClients(int, IJelkClient** clients, int size) {
  int n = 0;
  for (CJelkClient* c : m_clients) {
    if (n >= size || !clients) break;
    c->AddRef();
    clients[n++] = c;
  }
  return n;
}

IJelkClient* CJelkHost::GetClient() {
  if (!m_current) return nullptr;
  m_current->AddRef();
  return m_current;
}

IJelkJob* CJelkHost::GetAnswer(WPARAM handle) {
  std::lock_guard<std::mutex> hold(m_answerLock);
  auto it = m_answers.find(handle);
  if (it == m_answers.end()) return nullptr;
  CJelkJob* job = it->second;
  m_answers.erase(it);
  return job;   // the caller now owns the reference
}

int CJelkHost::SetCachedResult(const char* key, IJelkJob* job, int) {
  if (!key || !job || !m_current) return 0;
  std::string k = m_current->Account() + "#" + Bounded(key, 256);
  CJelkJob* j = static_cast<CJelkJob*>(job);
  j->AddRef();
  auto it = m_cache.find(k);
  if (it != m_cache.end()) it->second->Release();
  m_cache[k] = j;
  return 1;
}

IJelkJob* CJelkHost::GetCachedResult(IJelkClient* client, const char* key, int) {
  if (!client || !key) return nullptr;
  std::string k = Bounded(client->GetClientId(), 64) + "#" + Bounded(key, 256);
  auto it = m_cache.find(k);
  if (it == m_cache.end()) return nullptr;
  it->second->AddRef();
  return it->second;
}

int CJelkHost::MessageBox(const char* text, const char* caption, UINT flags, HWND owner, int) {
  return MessageBoxA(owner, HostDisplayText(text).c_str(), HostDisplayText(caption).c_str(), flags);
}

int CJelkHost::ConfirmBox(const char* text, const char* caption, UINT flags, HWND owner, int, int) {
  return MessageBox(text, caption, flags, owner, 0);
}

COLORREF CJelkHost::GetColor(int) { return 0x00FFFFFF; }

IJelkNote* CJelkHost::CreateNote(IJelkUser* user, const char* catalog, int, int flags) {
  auto note = std::make_unique<HostNote>();
  note->user = user ? Bounded(user->GetName(), 64) : "";
  note->catalog = Bounded(catalog, 128);
  note->flags = flags;
  m_notes.push_back(std::move(note));
  return new CNoteRef(m_notes.back().get());
}

int CJelkHost::RemoveNotes(IJelkUser* user, const char* catalog) {
  std::string u = user ? Bounded(user->GetName(), 64) : "", c = Bounded(catalog, 128);
  std::vector<std::unique_ptr<HostNote>> kept;
  for (auto& n : m_notes)
    if (!(n->user == u && n->catalog == c)) kept.push_back(std::move(n));
  m_notes.swap(kept);
  return 1;
}

int CJelkHost::ShowPopup(IJelkNotePopup* popup) {
  if (!popup) return 0;
  static_cast<CNotePopup*>(popup)->note->shown = true;
  popup->Release();
  return 1;
}

int CJelkHost::ShowNote(IJelkNote* note) {
  if (!note) return 0;
  static_cast<CNoteRef*>(note)->note->shown = true;
  return 1;
}

void CJelkHost::Clear() {
  m_paramName.clear();
  m_paramFields.clear();
}

const char* CJelkHost::GetField(int id) {
  auto it = m_paramFields.find(id);
  return it == m_paramFields.end() ? "" : it->second.c_str();
}

void CJelkHost::SetSource(IJelkJob* job, int row, int) {
  // The row is copied, so the block stays valid after the job goes.
  m_paramFields = job ? static_cast<CJelkJob*>(job)->RowFields(row) : std::map<int, std::string>();
}
