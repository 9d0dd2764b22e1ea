// The page base of the add-in: every page is a modeless dialog inside a host frame with its host
// binding, the IFeature the host drives it by, the busy state shared with the host, the skinned
// background and colours; settings pages have the smaller CSettingDlg with ISettingPage.
#pragma once

#include <vector>

#include "addin/core/features.h"
#include "addin/core/modalstate.h"
#include "addin/core/portref.h"
#include "platform/ctl/dialog.h"

class CFeatureDlg;

// The page's IFeature: the binding, the waiting flag and the client seen last (compared only).
class CFeatureImpl : public IFeature {
 public:
  explicit CFeatureImpl(CFeatureDlg* page) : m_page(page) { Clear(); }
  // Zeroes the binding up to the entry, the waiting flag and the client seen last.
  void Clear();

  IFeature* Self() override { return this; }
  IFeatureEntry* GetEntry() override { return m_binding.entry; }
  void SetEntry(IFeatureEntry* entry) override { m_binding.entry = entry; }
  void Destroy() override;
  HWND GetHwnd() override;
  void Reserved6(int, int) override {}
  ~CFeatureImpl() override = default;
  int Create(HWND parent, UINT templateId) override;
  int BeginWait() override;
  int EndWait() override;
  void OnWaitChanged(int) override {}
  int RefreshClient() override;

  CAddinPortRef m_binding;
  LONG m_waiting = 0;
  const void* m_lastClient = nullptr;

 private:
  CFeatureDlg* m_page;
};

class CFeatureDlg : public CDialog, public CFeatureObject {
 public:
  explicit CFeatureDlg(UINT templateId);
  ~CFeatureDlg() override;

  CFeatureImpl m_feature;
  std::vector<int> m_preTranslateIds;   // control ids for the host's pre-translation (empty)

  IAddinPort* Port() const { return m_feature.m_binding.port; }
  // The host's active feature is this page (what a page's 6026 handling asks first).
  bool IsActiveFeature();
  // The answer job of a 6024 handle; without one the wait ends and "未能获得可用的工作句柄" is
  // shown (null returned).
  IJelkJob* TakeAnswer(WPARAM handle);
  const CAddinPortRef& Binding() const { return m_feature.m_binding; }

  // CFeatureObject
  void BindHost(const CAddinPortRef& binding) override { m_feature.m_binding = binding; }
  IFeature* AsFeature() override { return &m_feature; }
  void Discard() override { delete this; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void BeginModalState() override { m_modal.Begin(m_hWnd); }
  void EndModalState() override { m_modal.End(m_hWnd); }
  // Makes the page's window as a modeless child of parent from the add-in's template of the
  // page (the host's template id is not used).
  virtual BOOL CreatePage(CWnd* parent, UINT templateId);

 protected:
  UINT m_templateId;
  CAddinModalState m_modal;
};

class CSettingDlg : public CDialog, public CFeatureObject, public ISettingPage {
 public:
  explicit CSettingDlg(UINT templateId);
  ~CSettingDlg() override;

  CAddinPortRef m_binding;

  void BindHost(const CAddinPortRef& binding) override { m_binding = binding; }
  ISettingPage* AsSettingPage() override { return this; }
  void Discard() override { delete this; }

  ISettingPage* Self() override { return this; }
  IFeatureEntry* GetEntry() override { return m_binding.entry; }
  void SetEntry(IFeatureEntry* entry) override { m_binding.entry = entry; }
  void Destroy() override;
  HWND GetHwnd() override { return GetSafeHwnd(); }
  const char* GetCaption() override { return ""; }
  const char* GetHint(int* value) override;
  int Apply(int) override { return 1; }
  int Create(HWND parent, UINT templateId) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // As CFeatureDlg::CreatePage.
  virtual BOOL CreatePage(CWnd* parent, UINT templateId);
  void BeginModalState() override { m_modal.Begin(m_hWnd); }
  void EndModalState() override { m_modal.End(m_hWnd); }

 private:
  UINT m_templateId;
  CAddinModalState m_modal;
};
