// CDownloadDataDlg (dialog 532, "盤后數據下載"): the after-close download into the local history.
// A chain of numbered steps, each walking a list of securities with one request outstanding;
// every answer (message 4045 through the opener's answer slot) is stored by the protocol's
// decoders into the local files or the store, then the next request goes out.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/win/wintypes.h"

// ---- The date rules of the download (also for the tests) ---------------------------------------

// The status text when a day range is refused (start before `first` or end after today, or start
// after end), else null.
const char* CheckDownloadDayRange(LONG start, LONG end, LONG today, LONG first,
                                  const char* outOfRange);
// The same for a minute range that must lie within the last `days` days (the domestic or the
// extended text); the text into out.
const char* CheckDownloadMinuteRange(LONG start, LONG end, LONG today, int days, BOOL domestic,
                                     char* out, size_t size);
// Before 15:45 of a trading day a range ending on it ends on the weekday before (the start is
// lowered to it when later). TRUE when the range was changed.
BOOL EndDayRangeBeforeClose(LONG tradeDate, LONG today, int minuteOfDay, LONG* start, LONG* end);
// The day window from `start`: [start, min(start + width, end)] in yyyymmdd arithmetic.
LONG DayWindowEnd(LONG start, LONG end, LONG width);
// The minute window from `start`: `weekdays` weekdays later, cut at the end.
LONG MinuteWindowEnd(LONG start, LONG end, int weekdays);
// The weekdays K of an extended one-minute window (five-minute: 5 K): 1000 / L - 1, at least 0,
// with L the largest of the whole-day minute counts (counts above 1000 ignored), at least 225.
int ExtMinuteWindowDaysOf(const std::vector<int>& minuteCounts);
// The same over the markets of the given securities (store indices) by their time tables.
int ExtMinuteWindowDays(const std::vector<int>& securities);

// Global flags read elsewhere: a download runs; the conversion of today's bars runs.
extern int g_bDownloadRunning;
extern int g_bDownConverting;

class CDownloadDataDlg : public CDialog {
 public:
  enum {
    IDD = 532, kTabs = 32954, kDayItem = 1424, kDsDayItem = 1427, kMin5Item = 1426,
    kMin1Item = 1425, kDsMin5Item = 1429, kDsMin1Item = 1428, kZstItem = 1423, kAllCheck = 1420,
    kFrom = 1237, kTo = 1238, kTilde = 1240, kList = 1421, kAdd = 25, kRemove = 35, kClear = 3,
    kCategory = 2087, kStatus = 1224, kProgress = 1225,
  };
  static constexpr int kViewKind = 14;
  static constexpr UINT kMsgConvertDone = 6057;
  static constexpr UINT kMsgNext = 6058;       // posted: the next request of the step
  static constexpr int kMaxList = 100000;
  static constexpr int kSnapshotBatch = 250;

  // Answer kinds of the steps.
  enum {
    kAnsSnapshots = 133, kAnsDay = 135, kAnsDsDay = 144, kAnsDsMin1 = 146, kAnsDsMin5 = 145,
    kAnsMin1 = 142, kAnsMin5 = 141, kAnsZst = 137, kAnsDayStat = 143,
  };
  static constexpr int kStatBatch = 30;             // dates of one package write
  static constexpr LONG kStatChunk = 30000;         // the largest chunk asked
  static constexpr LONG kStatCap = 16 * 1024 * 1024;   // the largest day's statistics taken
  static constexpr int kStatRetries = 5;            // restarts of one date before the run fails

  explicit CDownloadDataDlg(CWnd* parent = nullptr);
  ~CDownloadDataDlg() override;

  BOOL m_bAutoMode = FALSE;   // set by the opener before DoModal

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // For the opener and the tests.
  BOOL IsRunning() const { return m_bRunning; }
  int CurrentStep() const { return m_nStep; }
  const std::vector<int>& List(int n) const { return m_lists[n]; }
  std::vector<int>& List(int n) { return m_lists[n]; }
  std::string StatusText() const;   // GB
  // The requests a step sent so far (security index, window start, end), for the tests.
  struct Sent {
    int step;
    int index;
    LONG from, to;
  };
  const std::vector<Sent>& SentLog() const { return m_sent; }
  LONG DayFrom() const { return m_range[0][0]; }
  // The day statistics go with the day data (the fund-flow service; the tests set it).
  void SetDayStatWanted(BOOL on) { m_bDayStatForced = on; }
  LONG DayTo() const { return m_range[0][1]; }

  afx_msg void OnTabChange(NMHDR*, LRESULT* result);
  afx_msg void OnItemCheck();
  afx_msg void OnMinuteCheck();
  afx_msg void OnZstCheck();
  afx_msg void OnAllCheck();
  afx_msg void OnAddStocks();
  afx_msg void OnRemoveStocks();
  afx_msg void OnClearStocks();
  afx_msg void OnCategoryChange();
  afx_msg LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConvertDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNext(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int TabCount() const { return m_bHasDs ? 5 : 3; }
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  void UpdateTitles();
  void LayoutTab();
  void ShowList();
  void StorePickers();
  void LoadPickers();
  void SetDefaultDates(int tab);
  void FillAllDomestic(int n);
  void FillAllExtended(int n);
  void LoadListFile(int n);
  void SaveListFile(int n) const;
  bool SideAll(int tab) const { return tab <= 2 ? m_bAllDomestic : m_bAllExtended; }
  void Status(const char* gb);
  void SetRunning(bool on);
  BOOL StartChecks();

  // The run.
  void StartStep(int from);
  bool StepWanted(int step) const;
  int ListOfStep(int step) const;
  void BeginWalk();
  void SendNext();
  bool SendFor(int index);
  void AfterWalk();
  void Fail();
  void Finish();
  void ShowWalkStatus();
  LONG WindowWidth(int step) const;
  bool IsMinuteStep(int step) const;
  int ReferenceIndex(bool extended) const;
  void BeginStatBatch(LONG firstDay);
  void SendStatChunk();
  void OnStatAnswer(int connect);
  void RestartStatDate();

  bool m_bHasDs = false;
  int m_nTab = 0;
  std::vector<int> m_lists[5];
  BOOL m_bAllDomestic = TRUE, m_bAllExtended = FALSE;
  BOOL m_bDayStat = FALSE;
  BOOL m_bDayStatForced = FALSE;
  BOOL m_bEndsOnTradeDate = FALSE;
  LONG m_range[5][2] = {};     // per tab: the chosen dates, 0 while unset
  int m_nExtMin1Days = 3, m_nExtMin5Days = 15;

  BOOL m_bRunning = FALSE;
  int m_nStep = -1;
  int m_nCursor = 0;
  bool m_bReference = false;    // the reference security's answer is expected
  bool m_bReferenceDone = false;
  LONG m_winFrom = 0, m_winTo = 0;
  int m_nConvertPos = 0;
  WORD m_wSeq = 0;
  WORD m_wRequester = 0;
  int m_nCategory = 0;
  std::vector<Sent> m_sent;

  // The day statistics of one market: the batch's dates (day numbers), the date being fetched,
  // its offset, and a buffer per date.
  int m_nStatMarket = 0;
  LONG m_statFrom = 0, m_statTo = 0;        // the run's first and last day numbers
  LONG m_batchFrom = 0, m_batchTo = 0;
  int m_nBatch = 0, m_nSlot = 0, m_nRetries = 0;
  LONG m_statOffset = 0;
  std::vector<BYTE> m_slotBuf[kStatBatch];
  LONG m_slotSize[kStatBatch] = {};
  LONG m_slotDate[kStatBatch] = {};
  bool m_slotFilled[kStatBatch] = {};
};

// The package thread is writing (read elsewhere to keep the packages' readers out).
extern int g_bDownPkgRunning;
