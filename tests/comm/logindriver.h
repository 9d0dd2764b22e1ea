// A window-free driver of the login sequence for the tests: connect, login, login information,
// user verification, download steps, remote messages, notice, session information, code tables,
// base data and ex-rights against a quote host, with its timers, time-outs and host walk. The
// UI thread is emulated by an event loop on the thread that calls Run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/hostsink.h"
#include "comm/hqprotocol.h"
#include "datastore/stockrecs.h"

class CLoginDriver : public CHostSink {
 public:
  enum Outcome { kFailed = 0, kLoggedIn = 1, kCancelled = -1, kStuck = -2 };
  struct Options {
    std::string user = "alice";
    std::string password = "s3cret";
    WORD loginFunction = 30;      // 11, 12 or 30
    int reConnectNum = 0;
    int connectTimeoutMs = 3000;  // timers 256 and 257
    int stepTickMs = 20000;       // timer 258; three silent ticks time the login out
    int areaCount = 0;
    int area = 0;
  };

  CLoginDriver();   // creates both connections and the protocol object
  ~CLoginDriver() override;

  Options opt;
  // The hosts to walk (kListHq of g_HostLists is used; the test fills it).
  // Runs one login (as if OK was pressed) until it ends; kStuck after maxMs.
  int Run(int maxMs);

  std::vector<std::string> status;   // status texts in order (GB)
  std::vector<std::string> boxes;    // message boxes
  std::map<std::string, int> attempts;   // "address:port" -> connects started
  std::vector<int> chunkSizes;       // lengths of the file chunks received
  std::string lastFileMd5;           // MD5 of the last file written by a step
  int requestsSent = 0;
  // Called on the receive thread for answers that are not the login window's.
  std::function<void(const wire::AnswerHead&)> onOtherAnswer;
  StockInfo* Stocks(int market) { return m_stocks[market].data(); }
  int StockCount(int market) const { return (int)m_stocks[market].size(); }

  // CHostSink
  void DeliverAnswer(int nConnect, const wire::AnswerHead& head) override;
  void PostConnectResult(int nConnect, int nCode) override;
  void MainConnectionLost(BOOL bSync) override {}
  void HostInitialising(int nConnect) override {}

 private:
  struct Timer {
    int periodMs = 0;
    std::chrono::steady_clock::time_point due;
  };
  void Post(std::function<void()> fn);
  void SetTimer(int id, int ms);
  void KillTimer(int id);
  void OnTimer(int id);
  void Status(const std::string& s) { status.push_back(s); }
  void Box(const std::string& s) { boxes.push_back(s); }
  void End(int outcome) {
    m_outcome = outcome;
    std::lock_guard<std::mutex> g(m_lock);
    m_done = true;
    m_cv.notify_all();
  }

  void StartAttempt();
  void OnConnect(int code);
  void OnAnswer(const wire::AnswerHead& head);
  void Send(WORD kind, const std::function<BOOL()>& build);
  void CloseFail(const std::string& text);
  bool TryNextQuoteHost();
  void FirstDataRequest();
  // Download steps (the step table of the login; a file missing on the host finishes its step).
  void StartStep(int entry);
  void NextStepAfter(int entry);
  int OnFileInfo();
  int OnFileChunk();
  void CodeTablesStep();
  bool IsTnfCurrent(int market) const;
  bool WriteTnf(int market);
  bool BaseBatch();
  bool GbbqBatch();
  void FinishLogin();

  std::mutex m_lock;
  std::condition_variable m_cv;
  std::deque<std::function<void()>> m_events;
  std::map<int, Timer> m_timers;
  bool m_done = false;
  int m_outcome = kStuck;

  CHostConnect* m_conn[2] = {nullptr, nullptr};
  CHqProtocol* m_proto = nullptr;
  LoginHostWalk m_walk;
  bool m_retryGuard = false;
  bool m_awaitingFirst = false;
  int m_silence = 0;
  WORD m_requester = 0;
  bool m_codeTablesDirty = false;
  LONG m_stamps[4] = {};             // SZ date, SZ time, SH date, SH time
  int m_count[2] = {};
  int m_received[2] = {};
  std::vector<BYTE> m_recs[2];
  std::vector<StockInfo> m_stocks[2];
  int m_step = -1;
  std::vector<BYTE> m_file;
  LONG m_fileLen = 0;
  LONG m_fileGot = 0;
  int m_financePos = 0;
  int m_financeTotal = 0, m_financeDone = 0;
  int m_gbbqTotal = 0, m_gbbqDone = 0;
};
