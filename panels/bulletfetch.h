// The scrolling-comment fetch: request 9571 and its answer, the settings of the comments, and the
// worker that polls the cooperating hosts for the active view's security into g_BulletComments.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "comm/hostlist.h"
#include "comm/hqsocket.h"
#include "panels/bulletlist.h"
#include "platform/win/wintypes.h"

constexpr int kBulletRequestSize = 68;
constexpr int kBulletMaxRecords = 50;
constexpr int kBulletAnswerMax = 32784;
constexpr WORD kFuncBulletComments = 9571;
constexpr UINT kMsgBulletComments = 2851;

// Connect.cfg [Trans] of the program folder.
struct BulletSettings {
  int onlyZst = 0, breedType = 0, contentType = 0, instant = 0, speedStyle = 0, colorStyle = 0;
};
extern BulletSettings g_BulletSettings;
// Reads the six settings and makes room for 50 comments; FreeBulletCommentList empties it.
void LoadBulletSettings();
void FreeBulletCommentList();

// Request 9571 of a security into out (68 bytes): the body length twice, the function, market,
// code, 50 wanted, the last id and total of the previous answer, the broker id.
void BuildBulletRequest(BYTE* out, short market, const char* code, LONG lastId, LONG lastTotal, const char* broker);
// An answer body into the list under its lock: min(count, 50, (length - 6) / 240) records with
// their texts cut at forced NULs. -1 when the body is shorter than 6 bytes (nothing changes),
// else the records stored. *total the answer's total; *lastId the last stored record's id.
// onlyLater: the records are kept but not shown (count 0).
int StoreBulletAnswer(const BYTE* body, int length, int security, BOOL onlyLater, BulletCommentList* list,
                      LONG* total, LONG* lastId);

// What the worker asks about the active view's security, published by the UI thread.
struct BulletTarget {
  int index = -1;                        // -1 none
  short market = 0;
  char code[9] = {};
  BOOL isIndex = FALSE;
};
void PublishBulletTarget(const BulletTarget& target);
BulletTarget PublishedBulletTarget();

class CBulletFetcher {
 public:
  struct Hooks {
    std::function<BulletTarget()> target = PublishedBulletTarget;
    std::function<BOOL()> enabled;       // comments switched on
    std::function<BOOL()> hostOnline;    // the quote host is connected
    std::function<void(int)> hostChosen; // the new current cooperating host, stored by the UI thread
    std::function<void()> notify;        // new records arrived
  };
  CBulletFetcher(const HostList& hosts, Hooks hooks);
  ~CBulletFetcher();

  // ConnectBulletHost: the current host, else once the next one (which becomes current).
  BOOL Connect();
  // CloseBulletSocket.
  void Close();
  // One turn of the loop at now (milliseconds); the extra wait it asks for after a failure.
  DWORD Turn(DWORD now);
  // The thread: a turn a second until Stop; then the socket is closed.
  void Start();
  void Stop();

  BulletCommentList* list = &g_BulletComments;
  const char* broker = nullptr;          // the edition's broker id (g_QSID when null)
  HostList hosts;
  BOOL connected = FALSE;
  int current = -1;                      // the security polled
  DWORD lastPoll = 0;
  LONG lastId = 0, lastTotal = 0;
  int polls = 0;                         // requests sent

 private:
  void Clear();
  CHqSocket m_sock;
  Hooks m_hooks;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The program's one fetcher over the cooperating host list: started after login, stopped and
// joined at exit (its socket closed).
void StartBulletFetchThread();
void StopBulletFetchThread();
// UI thread, each tick of the frame: publishes the active composite view's security (-1 none),
// the comment switch, the quote host's state and the view the new comments are posted to; stores
// a host the worker moved to (Connect.cfg [OTHERHOST] CooDSPrimaryHost).
void PublishBulletState(int security, BOOL online, HWND view);
// Worker thread: the cooperating host it made current, for the next publish to store.
void NoteBulletHostChosen(int host);
