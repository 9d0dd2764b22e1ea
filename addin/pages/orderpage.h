// The base of the option order pages with an order column (contract code 4019, price type 4006,
// price 4007 and quantity 4015 with their spins, shareholder account 4000), the host's mini quote
// over group box 4035 and the host list from placeholder 4138 to the page's edges.
#pragma once

#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/controls.h"

// The out-of-the-money distance of a contract in percent: (K - S) / S for a call, (S - K) / S
// for a put, 0 without an underlying price.
double OutOfMoneyPercent(double underlying, double strike, int optionType);
// Codes compared as the trading host writes them (any case).
bool SameCode(const std::string& a, const std::string& b);
// A text added to a combo once; the same added when missing and selected.
void AddOnce(CComboBox* box, const std::string& gb);
void SelectText(CComboBox* box, const std::string& gb);

class COrderPage : public CFeatureDlg {
 public:
  enum { kListId = 100, kMiniQuoteId = 7009, kCacheContracts = 1000 };
  COrderPage(UINT templateId, int orderButton);

  int m_priceDecimals = 3;
  std::string m_priceFormat = "%.3f";
  int m_quotePriceFlag = 0;   // a contract's data arrived; cleared by the first quote price taken
  int m_accountsStale = 0;
  int m_listMade = 0;
  int m_marketKey = '%';
  GGQQ_ACCOUNT m_gddm = {};

  virtual void OnOrder() = 0;
  // 6025: the page cleared and its lists asked again; 6026 asks the lists only (Reload) unless
  // the accounts changed (6032) since.
  virtual LRESULT OnRefresh(WPARAM, LPARAM) = 0;
  virtual void Reload() = 0;
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  LRESULT OnQuotePrice(WPARAM price, LPARAM kind);
  CWnd* List() { return m_list.GetSafeHwnd() ? &m_list : nullptr; }
  // The order amount: unit x quantity x price, in the price format (three or four decimals).
  static std::string Amount(const std::string& unit, const std::string& quantity,
                            const std::string& price, const std::string& format);
  // A contract whose underlying is S and strike K lies further out of the money than the
  // configured percentage (never without an underlying price).
  static bool FarOutOfMoney(double s, double k, int optionType);

  CHostTypedCtrl<IMiniQuote>& MiniQuote() { return m_mini; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Keys of the page's own fields beyond the order column; TRUE when taken.
  virtual BOOL PageKey(WPARAM key, HWND focus) { return FALSE; }
  bool FocusIn(HWND focus, int id) const;
  BOOL Go(int id) {
    FocusDlgItem(this, id);
    return TRUE;
  }

  // Price type 4006, shareholder account 4000, price 4007 and quantity 4015; the order column
  // adds the contract code 4019.
  void AttachPriceColumn(CDataExchange* pDX);
  void AttachOrderColumn(CDataExchange* pDX);
  // The list and the mini quote (notifying 21880); false without the list.
  void MakeHostControls();
  virtual void PlaceHostControls();
  // The mini quote over 4035 and the list from 5 pixels right of it, at its top, to the client's
  // right edge (less rightGap) and bottom.
  void PlaceBesideQuote(int rightGap);
  // Moves items down (up for a negative dy).
  void MoveItemsBy(const int* ids, size_t count, int dy);
  template <size_t N>
  void MoveItemsBy(const int (&ids)[N], int dy) { MoveItemsBy(ids, N, dy); }
  // The keys of the selection panel: underlying (4001 or 4126) -> expiry 4002 -> strike 4003 ->
  // trading code 4091 -> contract code 4019, and back with Up.
  BOOL SelectionPanelKey(WPARAM key, HWND focus);
  // The shareholder-account combo filled and shown with its label (where they stand).
  void ShowAccountCombo();
  // Under the shareholder-account switch: the account row over the code row, `ids` moved down.
  void ShowAccountRow(const int* ids, size_t count);

  std::string ItemText(int id) { return DlgItemTextGb(this, id); }
  void SetItemText(int id, const std::string& gb) { SetDlgItemTextGb(this, id, gb); }
  // The host cache's answer under a number (a reference the caller releases), or null.
  IJelkJob* CachedAnswer(long number);
  int Box(const char* text, UINT style);
  void SendToList(UINT message, WPARAM w, LPARAM l);
  void CopySelectedGddm() { CopyChosenGddm(&m_gddmCombo, &m_gddm); }
  void AddAccountFields(IJelkJob* job);
  int SelectedPriceType();
  bool LimitTypeSelected();
  // The record of a code in the contract list cached under a number, in the chosen account's
  // market (zeroed when the list lacks it).
  GGQQ_CONTRACT LookUpContract(const std::string& code, long key = kCacheContracts);
  // Marks the page waiting and submits the job; releases job and client.
  void Submit(IJelkJob* job, IJelkClient* client, int function, int tag);
  // The same for a request the page does not wait for.
  void SubmitQuiet(IJelkJob* job, IJelkClient* client, int function, int tag);
  // The market key of the current row of a list: field 125, else 100, else from the host's code
  // information of the underlying ('%' when known to it, else '*').
  int RowMarketKey(IJelkJob* row, const std::string& underlying);
  // The order market switched to an answer's (125, else 100).
  void SwitchToAnswerMarket(IJelkJob* job);
  // A price tick of 0.001 or 0.0001 sets the decimals and format; others keep them.
  void ApplyPriceTick(double tick);
  // Shows a contract in the mini quote and the host's quote display.
  void ShowInQuote(const std::string& code);
  void ClearQuote();
  // The price and quantity edits' changes checked, then the amount of the pages that show one.
  void OnPriceEdited();
  void OnQuantityEdited();
  virtual void UpdateAmount() {}
  // The quantity := the whole number of a maximum text, then the amount.
  void TakeWholeMaximum(const std::string& maximum);
  // The selected text of a combo of the page (empty without a selection).
  std::string SelectedComboText(int id);
  // The trading codes of the cached contracts of one underlying (1322) of an expiry and strike
  // (empty: any) and an option type (-1: any) into a combo; the list filter of the same choice
  // (with the underlying of the last row read).
  std::string CollectTradingCodes(CComboBox* codes, const std::string& underlying,
                                  const std::string& expiry, const std::string& strike,
                                  int optionType, bool once);
  // The quantity := the whole part of the maximum shown in maxId.
  void TakeMaximum(int maxId);
  // The order answer's message, or the order number in "个股期权委托已提交，委托编号%s".
  void ShowOrderAnswer(IJelkJob* job);
  // An answer in the order window's form lists six maxima (sell open, sell close, buy open, buy
  // close, covered open, covered close): the nth (from 1) of them; a single figure as it is.
  static std::string KindMaximum(const std::string& field, int nth);
  // A row chosen in the host list ("n,"): its code from the cached answer under `number`, the
  // order market switched to its market under the shareholder-account switch; false without
  // a comma, the answer or the row.
  bool ChosenRowCode(LPARAM text, long number, std::string* code);
  // The input checks before a confirmation (code, price for limit types, quantity).
  bool CheckOrderInput(const std::string& code, const std::string& price,
                       const std::string& quantity, bool limit);

  CComboBox m_priceTypes, m_gddmCombo;
  CEdit m_codeEdit, m_priceEdit, m_quantityEdit;
  CHostCtrl m_list{"AddinTList"};
  // The spins of the price and quantity edits.
  UINT m_priceSpin = 4161, m_quantitySpin = 4160;
  CHostTypedCtrl<IMiniQuote> m_mini{"AddinMiniQuote"};

 private:
  int m_orderButton;
};
