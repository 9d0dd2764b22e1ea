// The quick-order window: one option order in a few keys. A four-character parameter names the
// direction, the contract (the quote display's or a quick-order row), the price ticks and the
// quantity multiplier; "0000" makes it the flash order of the quote display's security.
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/modaldlg.h"
#include "platform/ctl/controls.h"

class CQuickOrderDlg : public CAddinModalDlg {
 public:
  enum : UINT { kTimerQuote = 10001, kQuoteMs = 100 };
  CQuickOrderDlg(IAddin* owner, CWnd* parent);
  ~CQuickOrderDlg() override;

  std::string m_param;   // set by the opener
  std::string m_code, m_price, m_quantity;
  int m_decimals = 3;
  std::string m_format = "%.3f";
  int m_market = 37;
  int m_direction = 0;   // 1 to 4
  int m_ticks = 0;
  bool m_timerRunning = false;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id);
  void OnDirectionChange();
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);

  // The direction texts (1 to 4).
  static const char* DirectionText(int direction);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillDirections();
  void ShowDirection();
  // The quote display's security into the code (false when it shows none).
  bool TakeShownSecurity(bool takeMarket);
  // Ask 1 and bid 1 of the code in the window's format (decimals from the quote).
  bool ReadQuote(std::string* ask, std::string* bid, bool takeDecimals);
  std::string SideOf(int direction, const std::string& ask, const std::string& bid) const;
  void StartQuoteTimer();
  void SendOrder();
  std::string ItemGb(int id);
  void SetItemGb(int id, const std::string& text);

  CComboBox m_directions;
  CEdit m_codeEdit, m_priceEdit, m_quantityEdit;
  CHostTypedCtrl<IHostLabel> m_caption{"Label"}, m_codeLabel{"Label"}, m_priceLabel{"Label"},
      m_quantityLabel{"Label"}, m_directionLabel{"Label"};
  CHostTypedCtrl<IHostButton> m_okButton{"ButtonEx"}, m_cancelButton{"ButtonEx"};
  bool m_attached = false;
  bool m_sent = false;
  DECLARE_MESSAGE_MAP()
};
