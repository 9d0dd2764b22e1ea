// CHkSeatTrackDlg (dialog 897 "港股券商和席位追蹤"): a Hong Kong broker or seat picked from the
// cache folder's brkcomp.dat and brkseat.dat, and the securities in whose broker queues the
// tracked seat stands, buy side left and sell side right, asked of the extended host every 12 s.
// Modeless, one at a time, owned by the main frame (message 6044).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datastore/sync/brokerseats.h"
#include "grid/hk/hkseatrows.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

// The seat whose queues are asked for: g_nTrackedSeat (datastore/sync/brokerseats.h).

class CHkSeatTrackDlg : public CDialog {
 public:
  enum {
    IDD = 897, kPrompt = 2182, kBrokerList = 1996, kSeatList = 1991, kSellList = 1755,
    kBuyList = 1756, kBuyLabel = 1993, kSellLabel = 1994, kSeatRadio = 1987, kBrokerRadio = 1990,
    kEdit = 1989, kSearch = 1995
  };
  static constexpr int kViewKind = 19;
  static constexpr WORD kAnswerKind = 152;
  static constexpr UINT_PTR kTimerTrack = 1;
  static constexpr UINT kSeatIcon = 812;   // the window's icon, of the resource library
  // A worker's rows are ready (wparam the generation, lparam 0 brokers, 1 seats).
  static constexpr UINT kMsgRowsReady = WM_USER + 5022;

  explicit CHkSeatTrackDlg(CWnd* owner = nullptr);
  ~CHkSeatTrackDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  // Opens on m_nOpenSeat (when above 0): its number in the edit, seat mode, a search, the first
  // row found tracked.
  void OpenSeat();
  // Asks for the seat's queue positions and keeps it tracked.
  void Track(int seat);
  // 0 seat mode, 1 broker mode: the prompt, the lists' places, the worker's reading.
  void SetMode(int mode);
  // The seat list from brkseat.dat on this thread: seat mode the numbers containing the input,
  // broker mode the seats of the selected broker.
  void Search();

  int m_nMode = 1;
  std::string m_strInput;
  WORD m_nRequesterId = 0;
  int m_nOpenSeat = -1;
  int m_nBrokerId = -1;

  // What the lists hold (tests).
  const std::vector<BrokerRow>& Brokers() const { return m_Brokers; }
  const std::vector<SeatRow>& Seats() const { return m_Seats; }
  const std::vector<SeatSideRow>& SellRows() const { return m_Sell; }
  const std::vector<SeatSideRow>& BuyRows() const { return m_Buy; }
  // Of a list (0 brokers, 1 seats): the generation of the newest reading started, and of the
  // rows shown.
  unsigned Generation(int list) const;
  unsigned ShownGeneration(int list) const { return m_nShownGeneration[list ? 1 : 0]; }

 protected:
  afx_msg void OnSeatMode();
  afx_msg void OnBrokerMode();
  afx_msg void OnSearchButton();
  afx_msg void OnEditChange();
  afx_msg void OnBrokerChanged(NMHDR* nm, LRESULT* result);
  afx_msg void OnSeatChanged(NMHDR* nm, LRESULT* result);
  afx_msg void OnSeatDblClk(NMHDR* nm, LRESULT* result);
  afx_msg void OnSideDblClk(NMHDR* nm, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenSeatMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRowsReady(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Work;
  void StartReading(bool brokers);
  void ShowBrokers();
  void ShowSeats();
  void ShowSide(int id, const std::vector<SeatSideRow>& rows);
  void TrackSelectedSeat();
  CListCtrl* List(int id);
  std::string CachePath(const char* name) const;

  std::shared_ptr<Work> m_pWork;
  unsigned m_nShownGeneration[2] = {0, 0};
  bool m_bFilling = false;   // the lists are being filled: their selection changes are ours
  std::vector<BrokerRow> m_Brokers;
  std::vector<SeatRow> m_Seats;
  std::vector<SeatSideRow> m_Sell, m_Buy;
  CColorStatic m_BuyLabel, m_SellLabel;
  HICON m_hIcon = nullptr;
};

// Installs the main frame's maker of the window.
void InstallHkSeatTrack();
