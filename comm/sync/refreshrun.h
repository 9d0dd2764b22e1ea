// CRefreshRun: the requests of the refresh dialogs, one on its way at a time: snapshot batches of
// a security list (quote host, then extended host), one sorted page, the supplementary records of
// the fund-flow statistics, or the bars of a list of analysis requests; each answer decoded into
// the store before the next request goes out. No window: the dialogs drive it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/wintypes.h"
#include "records/barrecord.h"

// Modes of the refresh runs.
enum RefreshMode {
  kRefreshQuotes = 0,      // snapshots of the list (both dialogs)
  kRefreshPage = 2,        // one sorted page into a grid's ring (dialog 525)
  kRefreshL2Stat = 3,      // 1390 of the fund-flow securities whose record is old (dialog 525)
  kRefreshL2Flow = 4,      // 1395 likewise
  kRefreshStatBlock = 5,   // 1398 of every fund-flow security
  kRefreshAnalysis = 6,    // bars of analysis requests (dialog 526)
};

constexpr int kMaxRefreshList = 100000;
constexpr WORD kKindRefreshDlg = 134;      // the answer kind of every request of the dialogs
constexpr int kRefreshQuoteBatch = 80;
constexpr int kRefreshQuoteBatchSpecNet = 30;
constexpr int kRefreshStatBatch = 80;
constexpr int kRefreshPageRows = 80;
// Supplementary data count as old when the seconds of the day less their arrival stamp exceed
// this (the stamp is the arrival's seconds of the day less 21600: older than 90 seconds).
constexpr LONG kStatStaleSeconds = 21690;

// The page a grid asks for (message 4058): a category (below 50 a quote-host list type, 50 to 299
// an extended market + 50), the first row, the sort column and direction, at most 80 rows; the
// answer's securities go into the grid's ring of indices at (start + i) modulo its size.
struct RefreshPageRec {
  int nCategory = 0;
  int nStart = 0;
  int nSortColumn = 0;
  int nDirection = 1;      // 0 unsorted, 1 descending, 2 ascending
  int nCount = 0;
  int* pRing = nullptr;
  int nRingSize = 0;
  HWND hGrid = nullptr;    // where a key-up caught while the dialog runs goes afterwards
};

#pragma pack(push, 1)
// One analysis request of the strategy functions: the security, the period, and what the answer
// brought. The bars are allocated by the run with new[] (any earlier buffer is released with
// delete[]) and belong to the creator afterwards.
struct AnalysisRequest {
  BYTE cReserved;           // 0   not read
  LONG lIndex;              // 1   security index
  short nPeriod;            // 5   period code
  BYTE Reserved7[6];        // 7
  LONG lReceived;           // 13  bars received
  BarRecord* pBars;         // 17
};
#pragma pack(pop)
static_assert(offsetof(AnalysisRequest, lReceived) == 13 && offsetof(AnalysisRequest, pBars) == 17,
              "the analysis request's fields");

class CRefreshRun {
 public:
  // viewKind: 13 for dialog 525, 20 for dialog 526; seq: the dialog's requester sequence.
  CRefreshRun(int viewKind, WORD* seq) : m_viewKind(viewKind), m_pSeq(seq) {}

  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  // The securities (at most kMaxRefreshList are taken).
  void SetList(const int* indices, int count);
  void SetPage(RefreshPageRec* page) { m_pPage = page; }
  void SetAnalysis(AnalysisRequest* requests, int count);

  // Sends the next request: TRUE when one went out; FALSE when nothing is left or nothing can go
  // out (the dialog then closes).
  BOOL SendNext();
  // The answer being delivered on the connection: -1 when it is not the answer of the request on
  // its way (ignored); 0 decoded, more to do; 1 decoded, the run is complete.
  int OnAnswer(int nConnect);

  int GetTotal() const;
  int GetPosition() const { return m_pos; }
  int GetPhase() const { return m_phase; }
  BOOL IsWaiting() const { return m_conn >= 0; }
  BOOL IsComplete() const { return m_complete; }
  // The requester id of the request on its way (0 when none).
  WORD GetRequester() const { return m_requester; }
  // What the run has not refreshed: the list entries it would ask for that no answer came for
  // (the batch on its way among them); for the analysis mode the requests not answered; none for
  // the page mode (IsComplete tells whether its answer came).
  std::vector<int> GetUnrefreshed() const;

  // ---- The batches, as the run takes them (no request is sent).
  // Snapshot entries of phase 0 (7 bytes: market, code; home-market securities that are no local
  // instruments) or phase 1 (10 bytes: extended securities) from *pos, at most `most`; every list
  // entry looked at advances *pos. The list positions taken go to `taken`.
  int TakeQuoteBatch(int phase, int* pos, int most, std::vector<BYTE>* entries,
                     std::vector<int>* taken) const;
  // Fund-flow securities of the home markets from *pos, at most 80, while level-2 quotes are in
  // effect: modes 3 and 4 only those whose record is old at nowSeconds, as 11-byte items (key and a
  // level-2 value), mode 5 every one as 7-byte items.
  int TakeStatBatch(int mode, int* pos, LONG nowSeconds, std::vector<BYTE>* entries,
                    std::vector<int>* taken) const;
  // Whether supplementary data with the arrival stamp count as old at the seconds of the day: a
  // stamp of 0 (none arrived) always; the age counts across midnight.
  static BOOL IsStatStale(LONG nowSeconds, WORD stamp);
  // The snapshot batch size: 80, 30 on a special network.
  static int QuoteBatchSize();

 private:
  BOOL SendQuotes();
  BOOL SendStat();
  BOOL SendPage();
  BOOL SendAnalysis();
  void BeginRequest(int conn);
  int StatFunction() const;
  void StoreBars(AnalysisRequest* r, const BarRecord* bars, int n);
  bool WouldTake(int index) const;
  void MarkDone();

  int m_viewKind;
  WORD* m_pSeq;
  int m_mode = kRefreshQuotes;
  std::vector<int> m_list;
  RefreshPageRec* m_pPage = nullptr;
  AnalysisRequest* m_pAnalysis = nullptr;
  int m_nAnalysis = 0;
  std::vector<BarRecord> m_bars;   // the bars of the analysis request on its way
  int m_pos = 0;
  int m_phase = 0;
  int m_conn = -1;                 // the connection of the request on its way, -1 none
  WORD m_requester = 0;
  std::vector<int> m_inFlight;     // list positions of the batch on its way
  std::vector<char> m_done;        // list entries an answer came for
  bool m_pageSent = false;
  bool m_complete = false;
};
