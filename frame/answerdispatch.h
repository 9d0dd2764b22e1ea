// The main frame's answer dispatch: every answer of either host connection (message 4045) is
// decoded as a push when it is one, decoded by the frame when the frame asked, or forwarded to the
// view, the composite views or the dialog whose requester view kind it bears.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/wintypes.h"
#include "panels/deepwarn.h"
#include "records/quoterecs.h"

class CWnd;
class CWarnManager;

// The answer kinds of the frame's own requests (requester view kind 0).
enum FrameAnswerKind : WORD {
  kKindServerDate = 40,    // server date (quote host) / extended-host server information
  kKindViewQuotes = 41,    // snapshots of the composite views; extended push lists
  kKindTickers = 42,       // ticker and default-index snapshots
  kKindAlertSet = 43,
  kKindPageData = 44,      // my-stocks and page data snapshots
  kKindPushA = 45,         // main-force events of the quote host, lists A and B
  kKindPushB = 46,
  kKindFundFlow = 48,
  kKindLevel2 = 49,
  kKindTradeHost = 50,
  kKindDecision = 51,
  kKindDsHeartA = 52,      // main-force events of the extended host, lists A to C
  kKindDsHeartB = 53,
  kKindDsHeartC = 54,
  kKindDsLogin = 101,
  kKindSessionInfo = 111,
  kKindRelogin = 123,
  kKindNotice = 147,
};

// Where the answers of a requester view kind go.
enum AnswerTarget {
  kTargetDrop,          // no requester uses the kind, or the receive thread delivers it itself
  kTargetFrame,         // kind 0: the frame decodes it
  kTargetActiveView,    // 1, 3, 4, 5, 21, 22
  kTargetComViews,      // 2: every open CComView
  kTargetComView2s,     // 8: every open CComView2
  kTargetSlot,          // 9..16, 19, 20: the dialog in its slot
};
struct AnswerRoute {
  AnswerTarget target;
  int onlyConnection;   // -1 either; 0 the quote host only (10); 1 the extended host only (19)
  BOOL windowMustExist; // 13 and 20: only while the dialog's window exists
};
AnswerRoute GetAnswerRoute(int viewKind);

// The windows of the slot kinds: the frame's pop-ups (9, 10, 19) while they exist, and the
// dialogs of the modal data runs (12 to 16, 20), set just before their modal loop and cleared
// just after it.
extern CWnd* g_pAnswerSlot[64];

// The main-force event list, its monitor window and the big-volume unit count: panels/deepwarn.h.

class CAnswerDispatcher {
 public:
  explicit CAnswerDispatcher(CWnd* frame);

  // How messages reach windows (SendMessage and PostMessage unless a test sets others).
  using Deliver = std::function<LRESULT(CWnd* target, UINT msg, WPARAM w, LPARAM l)>;
  void SetDeliver(Deliver send, Deliver post) {
    m_send = std::move(send);
    m_post = std::move(post);
  }

  // Message 4045 of connection nConnect.
  void OnAnswerArrived(int nConnect);

  // ---- The steps, each also on its own for the tests.
  // 2233 to every open composite view for each pushed security, in order; then, with at least
  // one, 4045 to the running strategy windows and 4066 posted to the frame.
  void AnnouncePushed(const std::vector<int>& indices);
  // The windows an answer of view kind k from connection c goes to (empty: dropped).
  std::vector<CWnd*> ForwardTargets(int viewKind, int nConnect) const;
  // Answer kinds 48 and 49: 2232 to every open composite view and 4067 to the frame, security by
  // security.
  void AnnounceSupplement(const std::vector<int>& indices);
  // Answer kinds 45, 46 (quote host) and 52, 53, 54 (extended host): the events appended, the
  // next serial of the kind kept; 2176 to the main-force monitor and, while big-volume units
  // exist, to every composite view. FALSE when the events could not be held (the answer is
  // dropped).
  BOOL AppendMainForceEvents(int kindSlot, const DeepWarnEvent* events, int n);

  // The frame's own requester id, drawn by NextRequesterId for each follow-up request.
  WORD m_wFrameRequester = 0;
  // The frame's alert manager; the answers of the monitored set go to its hooks.
  CWarnManager* m_pWarn = nullptr;

 private:
  // The hooks of the alert manager over the securities of a monitored-set answer.
  void PassToAlerts(const std::vector<int>& indices);
  void Decode(int nConnect, WORD answerKind);
  void DecodeQuoteHost(WORD kind);
  void DecodeExtHost(WORD kind);
  int PushIndices(int nConnect, std::vector<int>* out);
  std::vector<CWnd*> CompositeViews() const;
  // Stamps the next request with a new frame requester id and the answer kind.
  void StampFollowUp(WORD answerKind);
  void PostToActiveComView(UINT msg);

  CWnd* m_pFrame;
  Deliver m_send;
  Deliver m_post;
};

// The security index of a market and code in the store, -1 when it does not hold it.
int IndexOfMarketCode(int market, const char* code);
