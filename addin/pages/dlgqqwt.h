// The option order window, the page of "Option.XQWT": the contract form (code, open or close,
// covered, price type, price, quantity) with its buy and sell buttons, and the host lists of
// positions, orders, contracts, cancellable orders and trades beside it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "addin/core/ggqqdata.h"
#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"

// Holds the records and the class for an option order page that keeps its whole form state in
// members. The form texts live in public strings, with ReadFields and WriteFields as the pair
// between them and the controls. Buy, sell and the two closing buttons are separate entry points,
// while the answers to requests share one handler, OnAnswer, which takes a job handle and a tag.
// The order, contract info and list answers each have a private handler of their own. Timers, the
// code picker and the saved order keep their progress in plain int members, so those values must
// survive from one message to the next.
struct CONTRACT_ROW {
  char underlying[32];
  char underlyingName[32];
  char expiry[32];
  char series[32];
  char code[9];
  char name[32];
};

// The last button order of broker 32, sent again after a risk confirmation.
struct QQWT_SAVED_ORDER {
  // Nine bytes hold a code of eight characters and its terminator; a longer code has to be cut or
  // refused before it is copied here.
  char code[9];
  double price;
  int quantity;
  char openClose[10];
  char direction[10];
  char covered[10];
  int priceType;
};

// Form state, order calls and list handlers are public, so code outside the class can read and
// change them; the layout, click handlers and controls are private. Every state member has an
// initial value here, so a new page starts with empty texts, zero counts and no saved order before
// any message arrives.
class CDlgQQWT : public CFeatureDlg {
 public:
  enum {
    kTimerQuote = 10001,
    kTimerFollow = 10002,
    kTimerResubmit = 10005,
    // The five list ids run from 100 to 104 without a gap, as many as there are elements in
    // m_lists. A new list needs both an id and an element.
    kListPositions = 100,
    kListOrders = 101,
    kListContracts = 102,
    kListCancellable = 103,
    kListTrades = 104,
    kMiniQuoteId = 7009,
  };
  CDlgQQWT();
  ~CDlgQQWT() override;

  // Form state, GBK texts.
  int m_close = 0;
  int m_covered = 0;
  int m_auto = 0;
  std::string m_price, m_quantity, m_code, m_name;
  std::string m_currentCode, m_buyPrice, m_sellPrice;
  // The format and the number of decimals describe the same precision and must change together:
  // with "%.3f" and 3, a price of 2.5 is written as 2.500.
  std::string m_priceFormat = "%.3f";
  int m_priceDecimals = 3;
  int m_open = 0;
  int m_locked = 0;
  int m_positionChosen = 0;
  int m_positionQuantity = 0;
  int m_longQty = 0, m_shortQty = 0, m_coveredQty = 0;
  std::string m_reminder1, m_reminder2;
  int m_positionsShown = 0, m_ordersShown = 0;
  int m_marketKey = '%';
  // The empty braces zero the whole record, so its fields are defined before an account has been
  // chosen.
  GGQQ_ACCOUNT m_gddm = {};
  int m_skipTimer = 0;
  int m_waitingCancel = 0;
  int m_answerCount = 0;
  int m_refill = 0;
  int m_resubmitted = 0;   // the saved order went again once after its risk prompt
  int m_resubmitArmed = 0;
  QQWT_SAVED_ORDER m_saved = {};
  std::vector<CONTRACT_ROW> m_rows;
  // The picker: its level (1 underlyings, 2 series, 3 contracts), what was chosen (as shown), the
  // list opened again by the page itself, and the names shown for their codes.
  int m_level = 0;
  int m_reopen = 0;
  std::string m_chosenUnderlying, m_chosenSeries;
  // The shown name is the key and a map keeps one code for each key, so two codes shown under the
  // same name cannot both be held.
  std::map<std::string, std::string> m_nameToCode;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The form.
  void ReadFields();
  void WriteFields();
  void ClearOrderFields();
  void ResetOrderForm();
  void LoadContract(const std::string& code);
  void ApplyChosenCode(const std::string& code, int marketKey);
  void ShowReminderLabel(bool show);

  // Orders.
  void RequestContractInfo(const std::string& code, const std::string& underlying,
                           const std::string& price, const char* f1217, const char* direction,
                           const char* openClose, int optionType, int priceType, int tag);
  void UpdatePositionCounts(const std::string& code);
  // The price comes in by pointer, so the text can be different after the call; a caller should go
  // on with the string as it stands then. The bool result must be looked at before an order is
  // sent.
  bool ConfirmOrder(std::string* price, int side);
  // riskConfirmed is false unless a caller passes it, so an ordinary order counts as not yet
  // confirmed and only a deliberate resend says otherwise.
  void SubmitOrder(int priceType, const std::string& code, const std::string& price,
                   const std::string& quantity, const char* openClose, const char* covered,
                   const char* direction, int tag, bool riskConfirmed = false);
  void SubmitCloseOrder(int priceType, const std::string& code, const std::string& price,
                        const std::string& quantity, const char* openClose, const char* covered,
                        const char* direction, int tag);
  void OnBuy();
  void OnSell();
  // Both closing buttons run the same routine and differ only in the flag, so a change to
  // CloseKind affects both.
  void OnCloseToday() { CloseKind(true); }
  void OnCloseAll() { CloseKind(false); }
  void OnCheckAvailable();
  void CancelRows(const char* rows);

  // Lists, quotes and refresh.
  void SubmitQuery(int function);
  // Handlers entered with ON_MESSAGE must keep the form LRESULT (WPARAM, LPARAM), even where a
  // parameter goes unused.
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostDataReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);
  LRESULT OnListRowChosen(WPARAM, LPARAM);
  LRESULT OnListRowActivated(WPARAM, LPARAM);
  LRESULT OnQuotePricePicked(WPARAM price, LPARAM);
  void OnCodeDropDown();
  void OnCodeSelected();
  void OnCodeSelectCancel();
  void ApplyPriceTable(double last, double bid, double ask);
  int EffectiveIndex();

  CWnd* List(int id);
  // Gives a reference to the member itself, so it must not be kept longer than the page lives.
  CHostTypedCtrl<IMiniQuote>& MiniQuote() { return m_mini; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void OnSize(int cx, int cy);
  void OnQuoteTimer();
  void OnFollowTimer();
  void ToggleLock();
  void PaintLock();
  RECT LockArea();
  static constexpr int kLockHalfWidth = 16;
  void OnOpenClicked();
  void OnCloseClicked();
  void OnCoveredClicked();
  void OnAutoClicked();
  void OnCodeEdited();
  void OnPriceTypeChanged();
  void OnPriceKillFocus();
  void OnPriceChanged();
  void OnQuantityChanged();
  void OnQuantityKillFocus();
  void OnListToggle(int button);
  void OnTabChanged();
  void CloseKind(bool today);
  void PlaceOrder(int side);
  // The order request; buttonOrder adds the covered-first mark of broker 32.
  void SendOrder(int priceType, const std::string& code, const std::string& price,
                 const std::string& quantity, const char* openClose, const char* covered,
                 const char* direction, int tag, bool buttonOrder, bool riskConfirmed);
  void OnOrderAnswer(IJelkJob* job, LPARAM tag);
  void OnContractInfoAnswer(IJelkJob* job, LPARAM tag);
  void OnListAnswer(IJelkJob* job, int function);
  void RebuildRows(IJelkJob* job);
  int SelectedPriceType();
  bool IsLimitType(int index);
  void SetCaptions(const std::string& buy, const std::string& sell);
  int Box(const char* text, const char* caption, UINT style);
  int Confirm(const char* text, const char* caption, UINT style);
  void SetLabel(CHostTypedCtrl<IHostLabel>& label, UINT id, const std::string& text);
  void CopySelectedGddm();
  std::string ItemText(UINT id);
  void SetItemText(UINT id, const std::string& gb);

  CComboBox m_codeCombo, m_priceTypes, m_gddmCombo;
  CTabCtrl m_tabs;
  CEdit m_priceEdit, m_quantityEdit;
  bool m_writing = false;   // the page itself writes a field
  // Each element is written out because an array element without an initializer would not get the
  // "AddinTList" name.
  CHostCtrl m_lists[5] = {CHostCtrl("AddinTList"), CHostCtrl("AddinTList"), CHostCtrl("AddinTList"),
                          CHostCtrl("AddinTList"), CHostCtrl("AddinTList")};
  bool m_listsMade = false;
  CHostTypedCtrl<IMiniQuote> m_mini{"AddinMiniQuote"};
  CHostTypedCtrl<IHostButton> m_radioOpen{"RadioButton"}, m_radioClose{"RadioButton"};
  CHostTypedCtrl<IHostButton> m_checkCovered{"CheckBoxEx"}, m_checkAuto{"CheckBoxEx"};
  CHostTypedCtrl<IHostLabel> m_labelAuto{"Label"}, m_labelCode{"Label"}, m_labelCounts{"Label"},
      m_labelMaxima{"Label"}, m_labelReminder{"Label"};
  CHostTypedCtrl<IHostButton> m_reset{"ButtonEx"}, m_closeToday{"ButtonEx"}, m_closeAll{"ButtonEx"},
      m_checkAvail{"ButtonEx"};
  CHostTypedCtrl<IHostBitmapButton> m_buy{"ButtonST"}, m_sell{"ButtonST"}, m_toggleUpper{"ButtonST"},
      m_toggleLower{"ButtonST"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgQQWT();
