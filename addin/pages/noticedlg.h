// The add-in's modal notice box: a read-only rich text whose web links open in the desktop's
// browser, an OK button and, in mode 6, a "下次不再提示" box kept in the user's settings.
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/modaldlg.h"
#include "platform/ctl/commonctl.h"

class CNoticeDlg : public CAddinModalDlg {
 public:
  enum { kModePlain = 0, kModeDontShowAgain = 6 };
  CNoticeDlg(const CAddinPortRef& binding, CWnd* parent);
  ~CNoticeDlg() override;

  int m_check = 0;
  std::string m_text;      // GBK
  std::string m_caption;   // GBK; empty keeps the template's
  int m_width = 0;         // outer size in pixels, used when both are set
  int m_height = 0;
  int m_mode = kModePlain;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOkButton();
  void OnAgreeClicked();
  void OnLinkClicked(NMHDR* nm, LRESULT* result);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ResizeTo(int width, int height);

  CRichEditCtrl m_rich;
  CHostTypedCtrl<IHostButton> m_okButton{"ButtonEx"};
  CHostTypedCtrl<IHostButton> m_cancelButton{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_waitLabel{"Label"};
  CHostTypedCtrl<IHostButton> m_agree{"CheckBoxEx"};
  bool m_attached = false;
  bool m_sizePending = false;
  DECLARE_MESSAGE_MAP()
};

// True for the addresses a notice link may open: http and https only.
bool IsWebAddress(const char* text);
