// The close page of a chosen position ("Option.BuyPC", "Option.SellPC", "Option.BDPC"): the
// contract comes from the position handed over in the parameter block "JUMPPC" or picked in the
// page's own position list; the page shows its data, the maximum closable and the amount.
#pragma once

#include <string>

#include "addin/pages/orderpage.h"

class CDlgPCWT : public COrderPage {
 public:
  enum { kTagOrder = 1, kTagRequote = 201 };
  CDlgPCWT();

  // The chosen contract and the order form.
  std::string m_quantity, m_maxClose, m_price, m_name, m_tradingCode, m_code, m_amount,
      m_unitMargin, m_unit;
  // What the contract-data request carries of the chosen position.
  std::string m_kindValue, m_underlying, m_reference;
  int m_kind = 102;       // 102 buy close, 103 sell close, 105 covered close
  int m_direction = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOrder() override;
  LRESULT OnRefresh(WPARAM, LPARAM) override;
  void Reload() override;

  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnListRowChosen(WPARAM, LPARAM text);
  void ResetForm();
  void ReadFields();
  void WriteFields();

 protected:
  void PlaceHostControls() override;

 private:
  void SetupFeature();
  void Layout();
  // Takes a "JUMPPC" block over (true when there was one).
  bool TakeHandedOver();
  void RequestPositions();
  void RequestContractData();
  void Requote();
  void SendOrder();
  void OnContractData(IJelkJob* job);
  void OnRequote(IJelkJob* job);
  void OnPriceTypeChanged();
  void UpdateAmount() override;
  void OnTakeAll();
  const char* Field1217() const { return m_kind == 105 ? "1" : "0"; }
  int CodeField() const;   // 391, or 502 for broker 102
  // The page's own position list in the host cache: one key a feature, so that the side it
  // lists never replaces the query page's positions a pick there reads (a reference or null).
  IJelkJob* OwnPositions();
  int NthMaximum() const { return m_kind == 103 ? 2 : m_kind == 102 ? 4 : 6; }

  CHostTypedCtrl<IHostButton> m_order{"ButtonEx"}, m_reset{"ButtonEx"}, m_all{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_codeLabel{"Label"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgPCWT();
// The host-cache key of the page's own position list (kind 102, 103 or 105).
std::string OwnPositionsKey(int kind);
