// The add-in object: IAddin with its defaults (CAddinBase) and the option add-in's own operations
// (COptionAddin): identity, interface versions, host binding, logins, notices and risk queries.
// With features.*, one piece: the add-in object builds the feature table, which names its commands.
#pragma once

#include <string>
#include <vector>

#include "addin/core/portref.h"
#include "extlibs/jelk/addinapi.h"
#include "platform/win/wintypes.h"

class CFeatureEntry;   // addin/core/features.h

// The add-in's module state: the resource module its texts and templates come from.
struct AddinModuleState {
  HINSTANCE instance;   // the add-in's own module
  HINSTANCE resource;   // its current resource module
};
AddinModuleState* AddinState();

// Switches to the add-in's module state for the scope of an operation the host calls.
class AddinStateGuard {
 public:
  AddinStateGuard();
  ~AddinStateGuard();
  AddinStateGuard(const AddinStateGuard&) = delete;
  AddinStateGuard& operator=(const AddinStateGuard&) = delete;

 private:
  HINSTANCE m_saved;
};

class CAddinBase : public IAddin {
 public:
  CAddinBase();
  const char* GetName() override { return ""; }
  const char* GetDescription() override { return ""; }
  const char* GetBuildDate() override { return ""; }
  const char* GetBuildTime() override { return ""; }
  int GetInterfaceVersions(AddinInterfaceVersion* entries, int capacity) override;
  int Initialize(IAddinPort* port) override;
  int SaveSettings() override { return 0; }
  IAddinPort* GetPort() override { return m_binding.port; }
  int GetFeatures(IFeatureEntry** entries, int capacity) override;
  int PreTranslate(HWND wnd, MSG* msg) override;
  int BeforeCreateFeature(IFeatureEntry*, HWND, void*, void**, int* result) override;
  int Rebind() override;
  void Reserved13(void*) override {}
  void Reserved14(void*) override {}
  void OnLogin(void*) override {}
  void OnLogout(IJelkClient*) override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void OnTimer(long long) override {}
  void Reserved20() override {}
  void Reserved21() override {}
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  void ShowNotices(void*) override {}
  void Reserved26() override {}
  void Reserved27(void*, void*) override {}
  int OnHostMessage(int code, INT_PTR value) override;
  ~CAddinBase() override;
  void* GetModuleState() override { return nullptr; }

  const CAddinPortRef& Binding() const { return m_binding; }

 protected:
  CAddinPortRef m_binding;
  std::vector<CFeatureEntry*> m_features;
  std::vector<AddinInterfaceVersion> m_versions;
};

class COptionAddin : public CAddinBase, public IJelkAnswerSink {
 public:
  COptionAddin();
  const char* GetName() override { return "Pelvar"; }
  const char* GetDescription() override { return "个股期权业务模块"; }
  const char* GetBuildDate() override { return "Nov 30 2015"; }
  const char* GetBuildTime() override { return "17:35:33"; }
  int Initialize(IAddinPort* port) override;
  int SaveSettings() override;
  int BeforeCreateFeature(IFeatureEntry* entry, HWND parent, void* existing, void** out,
                          int* result) override;
  void OnLogin(void* reserved) override;
  void OnLogout(IJelkClient* client) override;
  void OnTimer(long long now) override;
  void ShowNotices(void* reserved) override;
  ~COptionAddin() override;
  void* GetModuleState() override { return AddinState(); }

  void OnJobAnswer(int reserved, int tag, IJelkJob* job) override;
  IJelkAnswerSink* Sink() { return this; }

  bool LoggedIn() const { return m_loggedIn != 0; }
  long long LastQueryTime() const { return m_lastQueryTime; }

  // Commands of the feature table.
  int CmdGroup(CFeatureEntry*, HWND, void*, void**);
  int CmdSwitchAccount(CFeatureEntry*, HWND, void*, void**);
  int CmdSwitchToCtp(CFeatureEntry*, HWND, void*, void**);
  int CmdQuickOrder(CFeatureEntry*, HWND, void*, void**);

 private:
  // The notice query (function 322) to the answer sink; false when it could not be sent.
  bool SendNoticeQuery(IJelkClient* client, bool refresh, int tag);
  void OnLoginNotices(IJelkJob* job);
  void OnRiskNotices(IJelkJob* job);

  std::string m_text;
  LONG m_loggedIn = 0;
  long long m_lastQueryTime = 0;
  std::string m_passwordClient;   // the client the trade password was captured for
};

// The module's host mode flag (1 until OnLogin reads the host's).
extern LONG g_nHostMode;
// The add-in object of the module (null before the module object is made).
COptionAddin* TheAddin();
