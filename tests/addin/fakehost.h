// Test doubles of the trading host for the add-in's tests: a port that records what the add-in
// asks of it, clients and users, jobs with answer rows, notes, and profiles over XML documents.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/support/xmldoc.h"
#include "extlibs/jelk/addinapi.h"

// A host profile whose node operations are those of an XML document.
class DocProfile : public IXMLProfile {
 public:
  explicit DocProfile(const char* root = "ROOT") : doc(root) {}
  CXmlDoc doc;
  int GetNodeType(XMLNODE n) override { return doc.GetNodeType(n); }
  const char* GetNodeName(XMLNODE n) override { return doc.GetNodeName(n); }
  const char* GetNodeText(XMLNODE n) override { return doc.GetNodeText(n); }
  XMLNODE GetParent(XMLNODE n) override { return doc.GetParent(n); }
  XMLNODE GetFirstChild(XMLNODE n) override { return doc.GetFirstChild(n); }
  XMLNODE GetNextSibling(XMLNODE n) override { return doc.GetNextSibling(n); }
  XMLNODE FindChild(XMLNODE p, const char* s) override { return doc.FindChild(p, s); }
  XMLNODE InsertNode(XMLNODE p, XMLNODE a, const char* t, int l, int ty) override { return doc.InsertNode(p, a, t, l, ty); }
  XMLNODE AddChild(XMLNODE p, const char* s, int t, int f) override { return doc.AddChild(p, s, t, f); }
  XMLNODE FindOrCreatePath(const char* p, int t, int f) override { return doc.FindOrCreatePath(p, t, f); }
  XMLNODE FindPath(const char* p) override { return doc.FindPath(p); }
  int RemoveChildrenWhere(XMLNODE p, const char* n, const char* a, const char* v) override { return doc.RemoveChildrenWhere(p, n, a, v); }
  int RemoveChildren(XMLNODE p, const char* n) override { return doc.RemoveChildren(p, n); }
  int RemoveNode(XMLNODE n) override { return doc.RemoveNode(n); }
  int SetNodeText(XMLNODE n, const char* t) override { return doc.SetNodeText(n, t); }
  int SetNodeType(XMLNODE n, int t) override { return doc.SetNodeType(n, t); }
  const char* GetAttribName(XMLATTR a) override { return doc.GetAttribName(a); }
  const char* GetAttribute(XMLNODE n, const char* s) override { return doc.GetAttribute(n, s); }
  const char* GetAttribValue(XMLATTR a) override { return doc.GetAttribValue(a); }
  XMLATTR GetFirstAttrib(XMLNODE n) override { return doc.GetFirstAttrib(n); }
  XMLATTR GetNextAttrib(XMLATTR a) override { return doc.GetNextAttrib(a); }
  XMLATTR FindAttrib(XMLNODE n, const char* s) override { return doc.FindAttrib(n, s); }
  XMLATTR NewAttrib(XMLNODE n, XMLATTR a) override { return doc.NewAttrib(n, a); }
  XMLATTR ClearAttribute(XMLNODE n, const char* s) override { return doc.ClearAttribute(n, s); }
  int SetAttribute(XMLNODE n, const char* s, const char* v) override { return doc.SetAttribute(n, s, v); }
  int SetAttrib(XMLATTR a, const char* s, const char* v) override { return doc.SetAttrib(a, s, v); }
  int RemoveAttribute(XMLNODE n, const char* s) override { return doc.RemoveAttribute(n, s); }
  int RemoveAllAttribs(XMLNODE n) override { return doc.RemoveAllAttribs(n); }
  // Sets section/.../key Val="value" under the root ("Configs/WTCONTROL/FXDQUERYTIME").
  void SetVal(const std::string& path, const char* value) {
    XMLNODE n = doc.GetRoot();
    size_t at = 0;
    while (at <= path.size()) {
      size_t slash = path.find('/', at);
      std::string step = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
      n = doc.AddChild(n, step.c_str(), kXmlElem, 0);
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    doc.SetAttribute(n, "Val", value);
  }
};

class FakeUser : public IJelkUser {
 public:
  std::string name = "user1";
  int refs = 1;
  void AddRef() override { ++refs; }
  void Release() override { --refs; }
  const char* GetName() override { return name.c_str(); }
  std::vector<std::string> shenzhen;   // codes the host places in Shenzhen
  int GetCodeInfo(const char* code, BYTE* m, BYTE*, BYTE*, DWORD*) override {
    *m = 1;
    for (auto& c : shenzhen) if (code && c == code) *m = 0;
    return 1;
  }
};

class FakePort;

class FakeJob : public IJelkJob {
 public:
  FakeJob(FakePort* port, FakeUser* user) : m_port(port), m_user(user) {}
  std::vector<std::pair<int, std::string>> fields;
  std::vector<int> secretIds;
  int function = 0;
  int tag = 0;
  bool error = false;
  std::string errorText;
  std::vector<std::map<int, std::string>> rows;
  int cursor = -1;
  int refs = 1;
  int resets = 0;
  IJelkAnswerSink* sink = nullptr;

  void Release() override;
  int Reset(int) override { ++resets; function = 0; return 1; }
  int SetFunction(int f) override { function = f; return 1; }
  int SetField(int id, const char* t, int secret) override {
    fields.push_back({id, t ? t : ""});
    if (secret) secretIds.push_back(id);
    return 1;
  }
  int SetFieldInt(int id, int v) override { return SetField(id, std::to_string(v).c_str(), 0); }
  int SetFieldNum(int id, double v, int) override { return SetField(id, std::to_string(v).c_str(), 0); }
  int GetTag() override { return function; }
  int Submit(HWND, UINT, LPARAM t, int) override;
  int SubmitToSink(IJelkAnswerSink* s, int t, int) override;
  int Wait(DWORD, int) override;
  int HasError() override { return error; }
  const char* GetErrorText() override { return errorText.c_str(); }
  IJelkUser* GetUser() override { return m_user; }
  int GetRowCount() override { return (int)rows.size(); }
  int MoveFirst() override { cursor = -1; return 1; }
  int NextRow(int) override { return ++cursor < (int)rows.size(); }
  int SeekRow(int r) override { cursor = r; return r >= 0 && r < (int)rows.size(); }
  int GetField(int id, char* b, int size, int) override {
    if (size < 1) return 0;
    b[0] = 0;
    if (cursor < 0 || cursor >= (int)rows.size()) return 0;
    auto it = rows[(size_t)cursor].find(id);
    if (it == rows[(size_t)cursor].end()) return 0;
    size_t n = it->second.size() < (size_t)size - 1 ? it->second.size() : (size_t)size - 1;
    it->second.copy(b, n);
    b[n] = 0;
    return (int)n;
  }
  std::string Field(int id) const {
    for (auto& f : fields) if (f.first == id) return f.second;
    return "";
  }
  int FieldCount(int id) const {
    int n = 0;
    for (auto& f : fields) n += f.first == id;
    return n;
  }

 private:
  FakePort* m_port;
  FakeUser* m_user;
};

class FakeClient : public IJelkClient {
 public:
  FakeClient(FakePort* port) : m_port(port) {}
  FakeUser user;
  std::string clientId = "c1";
  std::string userId = "880001";
  int optionMode = 1;
  DocProfile profile;
  int refs = 0;
  void Release() override { --refs; }
  IJelkUser* GetUser() override { return &user; }
  const char* GetClientId() override { return clientId.c_str(); }
  const char* GetUserId() override { return userId.c_str(); }
  IJelkJob* NewJob(int, int) override;
  int GetInfoInt(int key) override { return key == kClientInfoOptionMode ? optionMode : 0; }
  IXMLProfile* GetProfile() override { return &profile; }

 private:
  FakePort* m_port;
};

class FakeNote : public IJelkNote {
 public:
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  std::string body;
  int flags = 0;
  std::string catalog;
  bool shown = false;
  void Release() override {}
  int Commit(int) override { return 1; }
  int SetInt(const char* n, int v) override { ints[n] = v; return 1; }
  int SetText(const char* n, const char* v) override { texts[n] = v; return 1; }
  int SetBody(const char* t) override { body = t; return 1; }
};

class FakeNotes : public IJelkNoteUtility {
 public:
  std::vector<std::unique_ptr<FakeNote>> notes;
  std::vector<std::string> removed;
  IJelkNote* CreateNote(IJelkUser*, const char* catalog, int, int flags) override {
    notes.push_back(std::make_unique<FakeNote>());
    notes.back()->flags = flags;
    notes.back()->catalog = catalog ? catalog : "";
    return notes.back().get();
  }
  int RemoveNotes(IJelkUser*, const char* catalog) override { removed.push_back(catalog); return 1; }
  int ShowPopup(IJelkNotePopup*) override { return 1; }
  int ShowNote(IJelkNote* n) override { static_cast<FakeNote*>(n)->shown = true; return 1; }
};

class FakePort : public IAddinPort {
 public:
  FakePort() : client(this) {}
  FakeClient client;
  FakeNotes notes;
  DocProfile userProfile;
  DocProfile defaultProfile;
  std::string userDir;
  bool hasClient = true;
  int hostMode = 0;
  int busyCalls[2] = {0, 0};
  int busy = 0;
  std::vector<std::string> utilities;
  std::vector<std::pair<std::string, int>> groups;
  std::vector<std::string> opened;
  std::vector<std::unique_ptr<FakeJob>> jobs;        // every job made
  std::map<std::string, FakeJob*> cache;
  // Answers the next synchronous or sink submission of a function gets (rows), by function.
  std::map<int, std::vector<std::map<int, std::string>>> answers;
  std::map<int, std::string> errorAnswers;   // error texts of synchronous answers, by function
  std::vector<std::pair<int, FakeJob*>> sinkSubmissions;   // (tag, job)

  int GetHostMode() override { return hostMode; }
  const char* GetUserDir() override { return userDir.c_str(); }
  int ProtectSecret(BYTE* b, int n) override { for (int i = 0; i < n; ++i) b[i] ^= 0x5A; return n; }
  int UnprotectSecret(BYTE* b, int n) override { for (int i = 0; i < n; ++i) b[i] ^= 0x5A; return n; }
  HWND GetMainWnd() override { return nullptr; }
  int PreTranslateFeature(HWND, MSG*, const int*, int, LRESULT*) override { return 0; }
  int PreTranslate(HWND, MSG*) override { return 0; }
  int FilterMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*) override { return 0; }
  IJelkNotePopup* CreateNotePopup(IJelkNote*, int, int, int) override { return nullptr; }
  int OpenUrl(const char*) override { return 1; }
  int ShowSecurity(HWND, int, const char*) override { return 1; }
  int ShowSecurityEx(const char*, int, int, int, int, int, HWND) override { return 1; }
  int QueryQuoteData(const char*, int, int, void*, int, int, int, int, int*) override { return 0; }
  int IsNoteShowAllowed() override { return 1; }
  void NotifyUserInput() override {}
  int SetBusy(int b) override { busy = b; busyCalls[b ? 1 : 0]++; return 1; }
  int IsBusy() override { return busy; }
  int NotifyChange(int, int) override { return 1; }
  int ShowGroup(const char* n, int v, int) override { groups.push_back({n, v}); return 1; }
  IFeature* GetActiveFeature() override { return nullptr; }
  int OpenFeature(const char* n, int) override { opened.push_back(n); return 1; }
  IFeatureEntry* GetCurrentEntry() override { return nullptr; }
  void* QueryUtility(const char* name) override {
    utilities.push_back(name);
    return std::string(name) == "JelkNoteUtility" ? static_cast<IJelkNoteUtility*>(&notes) : nullptr;
  }
  IControl* CreateControl(const char*, HWND, const RECT*, UINT, DWORD, const char*) override { return nullptr; }
  void ReleaseControl(IControl*) override {}
  IXMLProfile* GetDefaultProfile() override { return &defaultProfile; }
  IXMLProfile* GetUserProfile() override { return &userProfile; }
  IFeatureParam* GetFeatureParam() override { return nullptr; }
  int SetCurrentClient(IJelkClient*) override { return 1; }
  int GetClients(int, IJelkClient** out, int size) override {
    if (!hasClient || size < 1) return 0;
    ++client.refs;
    out[0] = &client;
    return 1;
  }
  IQuoteLink* GetQuoteLink() override { return nullptr; }
  IJelkClient* GetClient() override {
    if (!hasClient) return nullptr;
    ++client.refs;
    return &client;
  }
  // Answers a test hands to pages and dialogs: the handle is the index.
  std::vector<std::unique_ptr<FakeJob>> answerJobs;
  IJelkJob* GetAnswer(WPARAM handle) override {
    return handle < answerJobs.size() ? answerJobs[handle].get() : nullptr;
  }
  // Queues an answer of a function with its rows; its handle.
  WPARAM QueueAnswer(int function, std::vector<std::map<int, std::string>> rows);
  int SetCachedResult(const char* key, IJelkJob* job, int) override {
    cache[key] = static_cast<FakeJob*>(job);
    return 1;
  }
  IJelkJob* GetCachedResult(IJelkClient*, const char* key, int) override {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : it->second;
  }
  FakeJob* NewFakeJob() {
    jobs.push_back(std::make_unique<FakeJob>(this, &client.user));
    return jobs.back().get();
  }
};

inline void FakeJob::Release() { --refs; }
inline int FakeJob::Submit(HWND, UINT, LPARAM t, int) { tag = (int)t; return 1; }
inline int FakeJob::SubmitToSink(IJelkAnswerSink* s, int t, int) {
  sink = s;
  tag = t;
  m_port->sinkSubmissions.push_back({t, this});
  return 1;
}
inline int FakeJob::Wait(DWORD, int) {
  auto failed = m_port->errorAnswers.find(function);
  if (failed != m_port->errorAnswers.end()) {
    error = true;
    errorText = failed->second;
    return 0;
  }
  auto it = m_port->answers.find(function);
  if (it == m_port->answers.end()) return 1;
  rows = it->second;
  return 0;
}
inline WPARAM FakePort::QueueAnswer(int function, std::vector<std::map<int, std::string>> rows) {
  answerJobs.push_back(std::make_unique<FakeJob>(this, &client.user));
  answerJobs.back()->function = function;
  answerJobs.back()->rows = std::move(rows);
  return answerJobs.size() - 1;
}
inline IJelkJob* FakeClient::NewJob(int, int) { return m_port->NewFakeJob(); }
