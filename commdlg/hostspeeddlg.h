// CHostSpeedDlg: the host speed test, dialog 717: the hosts of the list in effect probed in
// batches of at most eight, ranked by delay, load and weight, and the user's pick of one.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "comm/hostlist.h"
#include "comm/hostprobe.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

// One host of the ranking: its index in the list, its load in percent and its score
// (kProbeUnmeasured for a host that failed).
struct HostRank {
  int index = 0;
  int loadPercent = 0;
  int score = 0;
};
constexpr int kSpeedBatch = 8;
// The ranking of the hosts of a list with their speed entries (list order for equal scores). A
// host is measured when its capacity is 1..500000 and its load 0..500000: F = load x 100 /
// capacity; g = delay x 0.7 + 3F (F >= 91), delay x 0.8 + 2F (81..90), else delay x 0.9 + F; the
// score is (100 - weight) x trunc(g) x 0.01, truncated, the weight taken as 100 at most. Only the
// hosts `take` passes are ranked.
std::vector<HostRank> RankHostSpeeds(const HostList& list, const HostSpeedEntry* speeds,
                                     bool (*take)(const HostInfo&) = nullptr);
// "(非常好)" below 50, "(较好)" to 99, "(一般)" to 299, "(较慢)" to 499, else "(非常慢)".
const char* HostScoreRating(int score);

class CHostSpeedDlg : public CDialog {
 public:
  enum { IDD = 717 };
  static constexpr int kIdcTab = 32954;
  static constexpr int kIdcList = 1755;
  static constexpr int kIdcStart = 1592;
  static constexpr int kIdcUse = 1871;
  static constexpr int kIdcBack = 1872;
  static constexpr int kIdcReport = 1593;
  static constexpr int kIdcStatus = 1224;
  static constexpr UINT_PTR kTimerFirst = 1;   // 50 ms: the first test
  static constexpr UINT_PTR kTimerNext = 2;    // 500 ms, one shot: the next batch
  // Posted by the test thread to the dialog when a batch has ended: wparam the probes started.
  static constexpr UINT kMsgBatchDone = WM_USER + 717;

  explicit CHostSpeedDlg(CWnd* pParent = nullptr);
  ~CHostSpeedDlg() override;

  // Set by the creator before DoModal.
  int m_nTab = 0;                 // 0 quote hosts, then the trade centres (with the trade module),
                                  // then the extended hosts
  BOOL m_bAdvancedList = FALSE;   // test L2HOST
  int m_nVipLevel = 0;
  BOOL m_bNormalHosts = FALSE;
  int m_nJyVipLevel = 0;
  BOOL m_bJyNormalHosts = FALSE;
  CImageList m_images;            // the rows' pictures (bitmap 241: 1 measured, 2 failed)
  BOOL m_bTradeLoaded = FALSE;    // the trade module is loaded: its tab is offered
  // Results.
  int m_nChosenHost = -1;
  BOOL m_bExtPick = FALSE;        // the host belongs to the extended tab

  BOOL OnInitDialog() override;
  void OnCancel() override;
  // The list kind the current tab tests.
  int ListKind() const;
  BOOL IsTesting() const { return m_bTesting; }
  const std::vector<HostRank>& Ranking() const { return m_ranking; }
  // Batches ranked so far in this dialog.
  int GetBatchCount() const { return m_nBatches; }

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnStart();
  afx_msg void OnUseSelected();
  afx_msg void OnReport();
  afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnBatchDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  enum TabKind { kTabQuote, kTabTrade, kTabExt };
  void FillHostList();
  void StartSpeedTest();
  void RunBatch();          // the next batch on the test thread
  void EndTest();
  void ShowRanking();
  void Enable(BOOL bIdle);
  TabKind CurrentTabKind() const;

  std::vector<TabKind> m_tabs;
  BOOL m_bExtList = FALSE;
  BOOL m_bTesting = FALSE;
  int m_nBatches = 0;
  std::vector<HostRank> m_ranking;
  std::vector<char> m_probedEver;   // probed in any batch of this test
  struct Worker;
  std::shared_ptr<Worker> m_worker;
};
