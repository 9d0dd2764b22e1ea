// The automatic-exercise agreement page ("Option.ZDXQXYQS"): the agreement's status and text (or
// its address, shown in the embedded browser) asked for synchronously (1300 "10"), a consent box,
// and one button signing (1294 "10") or cancelling (1294 "11") it.
#pragma once

#include <memory>
#include <string>

#include "addin/core/browserctrl.h"
#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"

class CDlgXYQS : public CFeatureDlg {
 public:
  CDlgXYQS();
  ~CDlgXYQS() override;

  int m_consent = 0;
  int m_signed = 0;
  bool m_layoutReady = false;
  std::unique_ptr<CBrowserCtrl> m_browser;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  void RefreshStatus();
  void QueryAgreementStatus();
  void OnConsentCheck();
  void OnSignButton();
  // Shows a descriptor "kind#title#content@...": kind 2 an address in the browser, else text.
  void ShowDescriptor(const std::string& descriptor);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateBrowser();
  void ShowText(const std::string& gb);
  void Layout();
  int Box(const char* text, UINT style, HWND owner);

  CHostTypedCtrl<IHostLabel> m_title{"Label"}, m_status{"Label"};
  CHostTypedCtrl<IHostButton> m_sign{"ButtonEx"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgXYQS();
