// The close-position order page of "Option.MRPC", "Option.MCPC" and "Option.BDPCEX": the order
// column over the closable positions of the host list (filtered to the page's side at will).
#pragma once

#include <string>

#include "addin/pages/orderpage.h"

class CDlgPC : public COrderPage {
 public:
  enum { kCachePositions = 1001 };
  CDlgPC();

  int m_filter = 1;
  const char* m_f113 = "2";
  std::string m_f130 = "0", m_f1217 = "0";
  int m_nthMaximum = 4;   // the page's kind among the six maxima
  std::string m_code, m_name, m_tradingCode, m_price, m_maxClose, m_quantity;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOrder() override;

  void ReadFields();
  void WriteFields();
  void ClearOrderFields();
  void RequestContractList();
  void RequestPositions();
  void QueryContractData(const std::string& price);
  void SendOrder(int priceType, const std::string& code, const std::string& price,
                 const std::string& quantity);

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM) override;
  void Reload() override;
  LRESULT OnListRowChosen(WPARAM, LPARAM text);
  void OnCodeChange();
  void ToggleFilter();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetupMode();
  void OnPriceTypeChanged();
  void OnPriceChanged();
  void OnQuantityChanged();
  void OnTakeMaximum() { TakeMaximum(4066); }
  void OnContractData(IJelkJob* job);

  CHostTypedCtrl<IHostButton> m_order{"ButtonEx"}, m_reset{"ButtonEx"}, m_all{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_filterLabel{"Label"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgPC();
