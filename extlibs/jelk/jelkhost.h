// The trading host as add-ins see it: the port and its utilities (GUI, skin, notes), clients
// logged in to the broker with their users, profiles and jobs, the answer cache, the parameter
// block, and the loading of an add-in module that it then drives.
// The host is one object with hostcontrols.*: it makes the controls, they show its jobs' rows.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "extlibs/jelk/addinapi.h"
#include "extlibs/jelk/brokerlink.h"
#include "extlibs/jelk/hostprofile.h"

class CJelkHost;
class CJelkClient;
class CHostControlBase;
class CQuoteFeed;

class CJelkJob final : public IJelkJob {
 public:
  CJelkJob(CJelkHost* host, CJelkClient* client);
  void AddRef() { ++m_refs; }
  void Release() override;
  int Reset(int) override;
  int SetFunction(int function) override;
  int SetField(int id, const char* text, int secret) override;
  int SetFieldInt(int id, int value) override;
  int SetFieldNum(int id, double value, int decimals) override;
  int GetTag() override;
  int Submit(HWND wnd, UINT msg, LPARAM tag, int) override;
  int SubmitToSink(IJelkAnswerSink* sink, int tag, int) override;
  int Wait(DWORD ms, int) override;
  int HasError() override;
  const char* GetErrorText() override;
  IJelkUser* GetUser() override;
  int GetRowCount() override;
  int MoveFirst() override;
  int NextRow(int) override;
  int SeekRow(int row) override;
  int GetField(int id, char* buffer, int size, int) override;

  // What the job would send (secret fields unprotected in the copy only).
  jobwire::Request BuildRequest() const;
  void SetAnswer(const jobwire::Answer& a);
  // Every field of an answer row (empty for no such row).
  std::map<int, std::string> RowFields(int row) const;

 private:
  ~CJelkJob();
  struct JobField { int id; std::string text; bool secret; };
  CJelkHost* m_host;
  CJelkClient* m_client;
  std::atomic<int> m_refs{1};
  int m_function = 0;
  std::vector<JobField> m_fields;
  mutable std::mutex m_lock;
  std::condition_variable m_answered;
  bool m_hasAnswer = false;
  bool m_pending = false;
  jobwire::Answer m_answer;
  int m_cursor = -1;
};

class CJelkClient final : public IJelkClient, public IJelkUser {
 public:
  CJelkClient(CJelkHost* host, std::string account, std::string name, int optionMode);
  // IJelkClient
  void Release() override;
  IJelkUser* GetUser() override { return this; }
  const char* GetClientId() override { return m_account.c_str(); }
  const char* GetUserId() override { return m_account.c_str(); }
  IJelkJob* NewJob(int, int) override;
  int GetInfoInt(int key) override;
  IXMLProfile* GetProfile() override { return &m_profile; }
  // IJelkUser
  void AddRef() override { ++m_refs; }
  const char* GetName() override { return m_name.c_str(); }
  int GetCodeInfo(const char* code, BYTE* market, BYTE* byte1, BYTE* byte3, DWORD* value) override;

  CBrokerLink& Link() { return m_link; }
  CHostProfile& Profile() { return m_profile; }
  const std::string& Account() const { return m_account; }
  int Refs() const { return m_refs; }

 private:
  ~CJelkClient() = default;
  friend class CJelkHost;
  CJelkHost* m_host;
  std::string m_account, m_name;
  int m_optionMode;
  std::atomic<int> m_refs{1};
  CBrokerLink m_link;
  CHostProfile m_profile;
};

// A note the host keeps for a user and catalog.
struct HostNote {
  std::string user, catalog, body;
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  int flags = 0;
  bool shown = false;
  bool committed = false;
};

class CJelkHost : public IAddinPort, public IJelkGUIUtility, public IJelkSkinUtility,
                  public IJelkNoteUtility, public IFeatureParam {
 public:
  // userDir: the user's data folder (with or without a trailing separator).
  CJelkHost(std::string userDir, int brokerId);
  ~CJelkHost();

  // Loads the add-in module, takes its object and initialises it with this port.
  bool LoadAddin(const std::string& path, std::string* error);
  IAddin* Addin() const { return m_addin; }
  void UnloadAddin();
  // How the clients reach the broker (TLS authorities, reconnection); before Login.
  void SetLinkOptions(const BrokerLinkOptions& options) { m_linkOptions = options; }
  // What a client's link last told of its connection (lost, made again, given up; GB), once:
  // "" when nothing new.
  std::string TakeLinkNotice();
  // Connects to the broker and logs the account in; the client becomes current and the add-in
  // hears of the login. The password is wiped after use.
  bool Login(const std::string& host, int port, const std::string& account, std::string password,
             std::string* error);
  void Logout();
  // Runs on the user-interface thread: delivers the answers of jobs sent to an answer sink and
  // ticks the add-in's timer.
  void Pump(long long now);
  void SetMainWnd(HWND wnd) { m_mainWnd = wnd; }
  // The extended quote host that the mini quotes show option quotes from.
  void SetQuoteHost(const std::string& host, int port);
  // The security the host's quote display shows (market kind 8 or 9); an empty code: none.
  void ShowInQuoteDisplay(const std::string& code, int market);
  const std::string& ShownCode() const { return m_shownCode; }
  int ShownMarket() const { return m_shownMarket; }
  const std::vector<std::unique_ptr<HostNote>>& Notes() const { return m_notes; }
  const std::map<std::string, bool>& Groups() const { return m_groups; }
  // Opens a feature of the add-in by name inside parent; the feature, or null.
  void* OpenFeatureIn(const std::string& name, HWND parent);
  // The settings tree: the add-in's settings pages (kind 109) by name, a page made in a parent
  // (kept; shown again on the next call), OK applying every page made (Apply 0; the number of
  // pages), and the pages destroyed.
  std::vector<std::string> SettingPageNames();
  ISettingPage* OpenSettingPage(const std::string& name, HWND parent);
  int ApplySettingPages();
  void CloseSettingPages();
  // An order of the quote panel through the add-in's quote-order feature (made on first use):
  // its result (1 accepted), the record and length it wrote. 0 without the feature.
  int PlaceQuoteOrder(const QuoteOrderRecord& order, QuoteOrderResult* result, int* length);
  // Runs the add-in's quick order with a four-character parameter in the block "BrannokJy".
  int RunQuickOrder(const std::string& param);
  int PendingAnswers() const;

  // Internal: a job's answer arrived (worker thread).
  void OnAnswer(CJelkJob* job, HWND wnd, UINT msg, LPARAM tag, IJelkAnswerSink* sink);

  // IAddinPort
  int GetHostMode() override { return 1; }
  const char* GetUserDir() override { return m_userDir.c_str(); }
  int ProtectSecret(BYTE* buffer, int length) override;
  int UnprotectSecret(BYTE* buffer, int length) override;
  HWND GetMainWnd() override { return m_mainWnd; }
  int PreTranslateFeature(HWND, MSG*, const int*, int, LRESULT*) override { return 0; }
  int PreTranslate(HWND, MSG*) override { return 0; }
  int FilterMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*) override { return 0; }
  IJelkNotePopup* CreateNotePopup(IJelkNote* note, int kind, int width, int height) override;
  int OpenUrl(const char* url) override;
  int ShowSecurity(HWND, int, const char*) override;
  int ShowSecurityEx(const char*, int, int, int, int, int, HWND) override;
  int QueryQuoteData(const char* code, int marketGroup, int kind, void* out, int count, int, int,
                     int, int* index) override;
  static constexpr size_t kQuoteBlockSize = 161;
  static constexpr size_t kShownRecordSize = 62;
  int IsNoteShowAllowed() override { return 1; }
  void NotifyUserInput() override {}
  int SetBusy(int busy) override;
  int IsBusy() override { return m_busy > 0; }
  int NotifyChange(int, int) override { return 1; }
  int ShowGroup(const char* name, int visible, int) override;
  IFeature* GetActiveFeature() override { return m_active; }
  int OpenFeature(const char* name, int) override;
  IFeatureEntry* GetCurrentEntry() override { return m_currentEntry; }
  void* QueryUtility(const char* name) override;
  IControl* CreateControl(const char* type, HWND parent, const RECT* rect, UINT id, DWORD style,
                          const char* text) override;
  void ReleaseControl(IControl* control) override;
  IXMLProfile* GetDefaultProfile() override { return &m_defaultProfile; }
  IXMLProfile* GetUserProfile() override { return &m_userProfile; }
  IFeatureParam* GetFeatureParam() override { return this; }
  int SetCurrentClient(IJelkClient* client) override;
  int GetClients(int loggedIn, IJelkClient** clients, int size) override;
  IQuoteLink* GetQuoteLink() override { return &m_quoteLink; }
  IJelkClient* GetClient() override;
  IJelkJob* GetAnswer(WPARAM handle) override;
  int SetCachedResult(const char* key, IJelkJob* job, int) override;
  IJelkJob* GetCachedResult(IJelkClient* client, const char* key, int) override;

  // IJelkGUIUtility
  int MessageBox(const char* text, const char* caption, UINT flags, HWND owner, int) override;
  int ConfirmBox(const char* text, const char* caption, UINT flags, HWND owner, int, int) override;
  void OnEditFocus(HWND) override {}
  // IJelkSkinUtility: the platform's own colours and painting stand.
  COLORREF GetColor(int index) override;
  int CtlColor(HWND, HDC, UINT, HBRUSH*) override { return 0; }
  int EraseBackground(HWND, HDC) override { return 0; }
  // IJelkNoteUtility
  IJelkNote* CreateNote(IJelkUser* user, const char* catalog, int, int flags) override;
  int RemoveNotes(IJelkUser* user, const char* catalog) override;
  int ShowPopup(IJelkNotePopup* popup) override;
  int ShowNote(IJelkNote* note) override;
  // IFeatureParam
  void Clear() override;
  const char* GetName() override { return m_paramName.c_str(); }
  const char* GetField(int id) override;
  void SetName(const char* name, int) override { m_paramName = name ? name : ""; }
  void SetSource(IJelkJob* job, int row, int) override;

 private:
  struct SinkDelivery { IJelkAnswerSink* sink; int tag; CJelkJob* job; };
  // The quote panel's trading client: the current one.
  struct QuoteLink : IQuoteLink {
    explicit QuoteLink(CJelkHost* h) : host(h) {}
    IJelkClient* GetClient() override { return host->GetClient(); }
    CJelkHost* host;
  };
  QuoteLink m_quoteLink{this};
  IQuoteOrderFeature* m_quoteOrder = nullptr;
  std::string m_userDir;
  int m_brokerId;
  void* m_module = nullptr;
  IAddin* m_addin = nullptr;
  HWND m_mainWnd = nullptr;
  int m_busy = 0;
  std::vector<CJelkClient*> m_clients;
  CJelkClient* m_current = nullptr;
  std::map<std::string, CJelkJob*> m_cache;   // key "client#key" -> an owned answer
  std::map<WPARAM, CJelkJob*> m_answers;      // posted answers not yet taken
  WPARAM m_nextHandle = 1;
  mutable std::mutex m_answerLock;
  std::deque<SinkDelivery> m_sinkQueue;
  std::vector<std::unique_ptr<HostNote>> m_notes;
  std::map<std::string, bool> m_groups;
  std::map<std::string, void*> m_features;   // opened features by name
  std::map<std::string, ISettingPage*> m_settingPages;   // the settings tree's pages by name
  IFeature* m_active = nullptr;
  IFeatureEntry* m_currentEntry = nullptr;
  std::string m_paramName;
  std::map<int, std::string> m_paramFields;
  CHostProfile m_userProfile, m_defaultProfile;
  BYTE m_secretKey[32];
  std::unique_ptr<CQuoteFeed> m_quotes;
  std::string m_shownCode;
  int m_shownMarket = 8;
  std::vector<std::unique_ptr<CHostControlBase>> m_controls;
  BrokerLinkOptions m_linkOptions;
  std::mutex m_noticeLock;
  std::string m_linkNotice;   // under m_noticeLock
};
