// The answer dispatch of the main frame: the push step, the frame's own answers by answer kind on
// each host, and the forwarding table by requester view kind.
#include "frame/answerdispatch.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/appflags.h"
#include "app/editions.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/reconnect.h"
#include "comm/refreshqueue.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "commdlg/refreshdlgs.h"
#include "formula/hostcallbacks.h"
#include "frame/mainframe.h"
#include "platform/sys/clock.h"
#include "platform/docview/view.h"
#include "platform/wnd/wnd.h"
#include "units/hisdlgslot.h"
#include "trade/modulehost.h"
#include "trade/strategyrunwnd.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Takes each answer that arrives from the quote host or the extended host and brings it to whoever
// asked for it. OnAnswerArrived reads the answer's head for its connection, announces pushed
// quotes, then chooses by the requester's view kind: the frame's own answers are decoded here,
// those of the refresh dialogs go to their own handler, and the rest are sent to the windows that
// the route table names. Decoders turn records into security indices, and views, strategy windows,
// plugins and alerts are told by index. This array holds the waiting window for each slot-routed
// view kind, with the kind as subscript.
CWnd* g_pAnswerSlot[64];

namespace {

// Both the size of the record buffers and the limit passed to the protocol, so the two have to
// change together.
constexpr int kMaxPushed = 50;
constexpr int kFrameKind = 0;
constexpr UINT kMsgUrgentNotice = 7172;

// One row per view kind 0..22 (the rest drop).
const AnswerRoute kRoutes[23] = {
    {kTargetFrame, -1, FALSE},      {kTargetActiveView, -1, FALSE}, {kTargetComViews, -1, FALSE},
    {kTargetActiveView, -1, FALSE}, {kTargetActiveView, -1, FALSE}, {kTargetActiveView, -1, FALSE},
    {kTargetDrop, -1, FALSE},       {kTargetDrop, -1, FALSE},       {kTargetComView2s, -1, FALSE},
    {kTargetSlot, -1, FALSE},       {kTargetSlot, 0, FALSE},        {kTargetSlot, -1, FALSE},
    {kTargetSlot, -1, FALSE},       {kTargetSlot, -1, TRUE},        {kTargetSlot, -1, FALSE},
    {kTargetSlot, -1, FALSE},       {kTargetSlot, -1, FALSE},       {kTargetDrop, -1, FALSE},
    {kTargetDrop, -1, FALSE},       {kTargetSlot, 1, FALSE},        {kTargetSlot, -1, TRUE},
    {kTargetActiveView, -1, FALSE}, {kTargetActiveView, -1, FALSE},
};

// 10-byte extended keys: market byte and nine code characters.
int IndexOfExtKey(const BYTE* key) {
  // Ten zeroed bytes for nine copied ones: the last stays zero and terminates a code that uses the
  // full width.
  char code[10] = {};
  std::memcpy(code, key + 1, 9);
  return IndexOfMarketCode(key[0], code);
}

}  // namespace

// Finds a security's index in the data store, or -1 when the store or the code is missing. Markets
// 0 and 1 are looked up by the code's number, so "000001" is searched as 1 together with its
// market; other markets are searched by the code text.
int IndexOfMarketCode(int market, const char* code) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !code || !code[0]) return -1;
  if (market == 0 || market == 1)
    return store->GetIndexByNumCode(std::atol(code), static_cast<short>(market));
  const StockInfo* s = store->FindExtStock(market, code);
  return s ? store->GetIndexOf(s) : -1;
}

// A view kind outside the table, such as -1 or 23, gets the drop route, so callers may pass an
// unchecked kind.
AnswerRoute GetAnswerRoute(int viewKind) {
  if (viewKind < 0 || viewKind >= static_cast<int>(sizeof kRoutes / sizeof kRoutes[0]))
    return {kTargetDrop, -1, FALSE};
  return kRoutes[viewKind];
}

// Sets up the two ways of delivery. Both pass over a null window or one without a handle and
// return 0, which is why the methods below hand over their targets without testing them first.
CAnswerDispatcher::CAnswerDispatcher(CWnd* frame) : m_pFrame(frame) {
  // Sending runs the receiver's handler before the call returns.
  m_send = [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return w && w->GetSafeHwnd() ? w->SendMessage(m, wp, lp) : 0;
  };
  // Posting queues the message, so the receiver handles it after the current answer has been dealt
  // with.
  m_post = [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return w && w->GetSafeHwnd() ? w->PostMessage(m, wp, lp) : 0;
  };
}

// Collects the open views of both composite classes into a fresh list, which is a snapshot and not
// kept between calls.
std::vector<CWnd*> CAnswerDispatcher::CompositeViews() const {
  std::vector<CWnd*> out;
  for (CView* v : g_ViewManager.m_views)
    if (IsObjectOfClass(v, "CComView") || IsObjectOfClass(v, "CComView2")) out.push_back(v);
  return out;
}

// Turns a view kind and a connection into the windows that receive the answer; an empty list means
// the answer is dropped.
std::vector<CWnd*> CAnswerDispatcher::ForwardTargets(int k, int nConnect) const {
  std::vector<CWnd*> out;
  const AnswerRoute r = GetAnswerRoute(k);
  // Some kinds accept one connection only: kind 10 takes answers of connection 0 and kind 19 those
  // of connection 1. A value of -1 accepts either.
  if (r.onlyConnection >= 0 && r.onlyConnection != nConnect) return out;
  switch (r.target) {
    case kTargetActiveView:
      if (HasCurrentView()) out.push_back(g_ViewManager.m_pActiveView);
      break;
    case kTargetComViews:
    case kTargetComView2s: {
      const char* cls = r.target == kTargetComViews ? "CComView" : "CComView2";
      for (CView* v : g_ViewManager.m_views) {
        // A fixed view is not a custom layout view, whatever a name test of its bases says.
        const bool isCom2 = IsObjectOfClass(v, "CComView2");
        if (r.target == kTargetComView2s ? isCom2 : (!isCom2 && IsObjectOfClass(v, cls)))
          out.push_back(v);
      }
      break;
    }
    case kTargetSlot: {
      // The history-day dialog (view kind 12) and the interval statistics (15) take their answers
      // while they are open.
      CWnd* open = k == 12 ? g_pHisDlg : k == 15 ? g_pZstStatDlg : nullptr;
      // An open dialog of kind 12 or 15 takes precedence over the window registered in the slot.
      // The subscript stays in range because kinds beyond the table were already routed to drop.
      if (CWnd* w = open ? open : g_pAnswerSlot[k]) {
        // Routes with this flag also check that the handle still names a window, as the pointer
        // may outlast it.
        if (!r.windowMustExist || (w->GetSafeHwnd() && IsWindow(w->GetSafeHwnd())))
          out.push_back(w);
      }
      break;
    }
    default:
      break;
  }
  return out;
}

// Tells the rest of the program which securities a push changed. Views are told by sending, once
// per index; strategy windows and plugins get posted messages. Three indices with two composite
// views make six sends but a single plugin message.
void CAnswerDispatcher::AnnouncePushed(const std::vector<int>& indices) {
  for (int index : indices)
    for (CWnd* v : CompositeViews()) m_send(v, kUmQuoteChanged, static_cast<WPARAM>(index), 0);
  if (indices.empty()) return;
  if (g_HasCL && m_pFrame != nullptr) {
    for (int index : indices)
      for (int slot = 0; slot < kStrategySlots; ++slot)
        if (CStrategyRunWnd* w = GetStrategyRunWnd(slot); w != nullptr && w->IsRunning())
          m_post(w, kMsgStrategyQuote, static_cast<WPARAM>(index), 0);
  }
  // Carries no index: it reports that the batch as a whole has arrived. An empty batch has
  // returned before this point.
  m_post(m_pFrame, kMsgPluginQuotes, 0, 0);
}

// Used for the fund flow and level-2 answers. Everything is posted, and the plugin message goes
// out once per index, unlike the single one for pushed quotes.
void CAnswerDispatcher::AnnounceSupplement(const std::vector<int>& indices) {
  for (int index : indices) {
    for (CWnd* v : CompositeViews()) m_post(v, kUmSupplementData, static_cast<WPARAM>(index), 0);
    m_post(m_pFrame, kMsgPluginSupplement, 0, 0);
  }
}

// Adds a batch to the shared event list and moves the slot's serial on. FALSE means that memory
// ran out; a batch that is empty or names a slot outside 0 to 4 is ignored and returns TRUE.
BOOL CAnswerDispatcher::AppendMainForceEvents(int slot, const DeepWarnEvent* events, int n) {
  if (n <= 0 || slot < 0 || slot >= 5) return TRUE;
  std::vector<DeepWarnEvent>& list = g_MainForceEvents.events;
  // Memory is obtained before anything changes, so a failure leaves both the list and the serial
  // as they were. The 1000 spare places save a reallocation on each small batch: 990 events plus
  // 20 with capacity 1000 reserves 2010.
  if (list.size() + static_cast<size_t>(n) > list.capacity()) {
    try {
      list.reserve(list.size() + static_cast<size_t>(n) + 1000);
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  list.insert(list.end(), events, events + n);
  // Continues after the last event of the batch, so a last serial of 812 stores 813. This relies
  // on the events being in ascending serial order.
  g_MainForceEvents.nextSerial[slot] = events[n - 1].lSerial + 1;
  m_post(g_pMainForceWizard, kMsgMainForceEvents, 0, 0);
  // Composite views hear of new events only while big-volume units are in use.
  if (g_nBigVolUnits > 0)
    for (CWnd* v : CompositeViews()) m_post(v, kMsgMainForceEvents, 0, 0);
  return TRUE;
}

// Decodes a pushed quote answer and appends the index of each security the store knows. The return
// value counts the records decoded, so it can exceed the number of indices added.
int CAnswerDispatcher::PushIndices(int nConnect, std::vector<int>* out) {
  if (!g_pHqProtocol) return 0;
  if (nConnect == kQuoteHost) {
    QuoteAnsRec11 buf[kMaxPushed];
    std::memset(buf, 0, sizeof buf);
    const int n = g_pHqProtocol->GetQuoteByCode11Ans(buf, kMaxPushed);
    for (int i = 0; i < n; ++i)
      if (int index = IndexOfMarketCode(buf[i].nMarket, buf[i].Code); index >= 0)
        out->push_back(index);
    return n;
  }
  // An extended key takes 10 bytes, so record i starts at i * 10: the market byte first, then the
  // code.
  BYTE keys[kMaxPushed * 10];
  std::memset(keys, 0, sizeof keys);
  const int n = g_pHqProtocol->GetDsQuotesAns(keys, kMaxPushed);
  for (int i = 0; i < n; ++i)
    if (int index = IndexOfExtKey(keys + i * 10); index >= 0) out->push_back(index);
  // The trading host's watch list of extended securities is told when all of it arrived.
  const size_t watched = g_CalcCmdState.extraExt.size();
  // One decoded batch holds at most 50 records, so a longer watch list can never be complete here
  // and is left out.
  if (watched >= 1 && watched <= 50 && out->size() == watched &&
      g_ModuleEntry.pJelk_DoBrannokGN) {
    int outLen = 0;
    g_ModuleEntry.pJelk_DoBrannokGN(50, nullptr, 0, nullptr, &outLen, 0);
  }
  return n;
}

// Entry point for an arrived answer. The order matters: pushed quotes are announced first, and
// then the same answer goes on to its requester.
void CAnswerDispatcher::OnAnswerArrived(int nConnect) {
  // While the views are closing, answers are dropped, because the windows they would go to are
  // being taken down.
  if (g_ViewManager.m_bClosing) return;
  // Comes before the next line, which uses the connection number as an array subscript.
  if (nConnect != kQuoteHost && nConnect != kExtHost) return;
  const CurAnswer& head = g_CurAnswer[nConnect];
  const int viewKind = RequesterType(head.requesterId);
  // On the extended host quotes are announced whoever asked for them, on the quote host only when
  // the frame did. This step does not end the dispatch, so a view's own answer is still forwarded
  // below.
  if (head.answerKind == kKindViewQuotes &&
      (nConnect == kExtHost || viewKind == kFrameKind)) {
    std::vector<int> pushed;
    PushIndices(nConnect, &pushed);
    AnnouncePushed(pushed);
  }
  if (viewKind == kFrameKind) {
    Decode(nConnect, head.answerKind);
    return;
  }
  // The refresh dialogs of the modal data runs (kinds 13 and 20) hold their own slot.
  if (viewKind == CRefreshDataDlg::kViewKind || viewKind == CRefreshHqDlg::kViewKind) {
    ForwardRefreshDlgAnswer(nConnect);
    return;
  }
  // The receiver gets only the connection number and has to read the answer itself while this call
  // runs.
  for (CWnd* w : ForwardTargets(viewKind, nConnect))
    m_send(w, kUmAnswer, static_cast<WPARAM>(nConnect), 0);
}

// Marks the next request as the frame's own and records its kind, so that the answer comes back
// through Decode. It has to be called before the request is made.
void CAnswerDispatcher::StampFollowUp(WORD answerKind) {
  NextRequesterId(&m_wFrameRequester, kFrameKind);
  g_CurRequest.answerKind = answerKind;
}

// Posts to the active view when it is a composite view; other kinds of view are not told.
void CAnswerDispatcher::PostToActiveComView(UINT msg) {
  if (!HasCurrentView()) return;
  CView* v = g_ViewManager.m_pActiveView;
  if (IsObjectOfClass(v, "CComView") || IsObjectOfClass(v, "CComView2")) m_post(v, msg, 0, 0);
}

void CAnswerDispatcher::Decode(int nConnect, WORD kind) {
  if (!g_pHqProtocol) return;
  // The background refresh queue's batches come back under the frame's kind.
  if (kind == kKindRefreshQueue) {
    if (g_pRefreshQueue) g_pRefreshQueue->OnAnswer(nConnect);
    return;
  }
  if (nConnect == kQuoteHost)
    DecodeQuoteHost(kind);
  else
    DecodeExtHost(kind);
}

void CAnswerDispatcher::DecodeQuoteHost(WORD kind) {
  CHqProtocol* p = g_pHqProtocol;
  switch (kind) {
    case kKindServerDate: {
      // The date answer decides the next step: 1 asks for the notice, 2 for the session
      // information, and other results end the sequence.
      const int r = p->GetServerDateAns();
      if (r == 1) {
        StampFollowUp(kKindNotice);
        p->ReqNotice();
      } else if (r == 2) {
        StampFollowUp(kKindSessionInfo);
        p->ReqSessionInfo();
      }
      return;
    }
    case kKindNotice:
      // The answer is decoded even when urgent notices are switched off; that switch holds back
      // just the message to the frame.
      p->GetNoticeAns();
      if (!g_bNoUrgent) m_post(m_pFrame, kMsgUrgentNotice, 0, 0);
      // The first rolling row shows the notice.
      if (auto* frame = dynamic_cast<CMainFrame*>(m_pFrame); frame && frame->GetStatusBar().GetSafeHwnd())
        frame->GetStatusBar().PostMessage(kMsgRollLoad, 0, 0);
      return;
    case kKindSessionInfo:
      p->GetSessionInfoAns();
      // The same message as for a notice, told apart by wParam 3 instead of 0. Login mode 1 leaves
      // it out.
      if (g_nLoginMode != 1 && !g_bNoUrgent) m_post(m_pFrame, kMsgUrgentNotice, 3, 0);
      return;
    case kKindTickers: {
      QuoteAnsRec11 buf[10];
      // The records are not read here; the repaint afterwards is what brings the new figures to
      // the status window.
      p->GetQuoteByCode11Ans(buf, 10);
      if (auto* frame = dynamic_cast<CMainFrame*>(m_pFrame)) frame->RepaintStatusWindow();
      return;
    }
    case kKindAlertSet: {
      auto* buf = new (std::nothrow) QuoteAnsRec[80];
      if (!buf) return;
      const int n = p->GetQuotesAns(buf, 80);
      std::vector<int> indices;
      // Without a data store the loop does not start, and the alerts receive an empty list.
      for (int i = 0; i < n && g_pHqDataMgr; ++i)
        indices.push_back(g_pHqDataMgr->GetIndexByMarketCode(buf[i].Code, buf[i].nMarket));
      delete[] buf;
      PassToAlerts(indices);
      return;
    }
    case kKindPageData: {
      QuoteAnsRec11 buf[kMaxPushed];
      p->GetQuoteByCode11Ans(buf, kMaxPushed);
      // Waits for the home-page views: the script home page's pending page data request
      // (HasPendingSysData, AnswerSysData).
      return;
    }
    case kKindPushA:
    case kKindPushB: {
      // The first call learns the number of events, the second fills a vector of that size. The
      // second count is the one passed on.
      const int n = p->GetPushAns(nullptr, 0);
      if (n <= 0) return;
      std::vector<DeepWarnEvent> events(static_cast<size_t>(n));
      const int m = p->GetPushAns(events.data(), n);
      // The slot is the distance from kKindPushA, so push A lands in slot 0 and the kinds must
      // keep consecutive values. The extended host uses the slots from 2 up.
      if (m > 0) AppendMainForceEvents(kind - kKindPushA, events.data(), m);
      return;
    }
    case kKindFundFlow:
    case kKindLevel2: {
      int indices[80];
      // Both kinds return their securities as indices already, so they are announced without a
      // lookup.
      const int n = p->GetByCodeListAns(kind == kKindFundFlow ? 1390 : 1395, indices, 80);
      if (n > 0) AnnounceSupplement(std::vector<int>(indices, indices + n));
      return;
    }
    case kKindTradeHost: {
      QuoteAnsRec11 buf[kMaxPushed];
      // The trading module is told only when the answer held at least one record.
      if (p->GetQuoteByCode11Ans(buf, kMaxPushed) >= 1 && g_ModuleEntry.pJelk_DoBrannokGN) {
        int outLen = 0;
        g_ModuleEntry.pJelk_DoBrannokGN(50, nullptr, 0, nullptr, &outLen, 0);
      }
      return;
    }
    case kKindDecision:
      // Waits for the decision engine: CDecisionData::OnAnswer and RequestNext.
      return;
    case kKindRelogin:
      // All of this follows a successful login only. The hits are reset before polling restarts,
      // so that no old index is matched against the new session's data.
      if (OnReloginAnswer()) {
        // The open views refresh through the road.
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pFrame)) frame->RepaintStatusWindow();
        CloseModalPopups();
        PostToActiveComView(kMsgDsLoggedIn);
        // The alerts start afresh: their hits and set name securities by index.
        if (m_pWarn) m_pWarn->ResetHits();
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pFrame)) frame->RestartAlertPolling();
      }
      return;
    default:
      return;
  }
}

void CAnswerDispatcher::DecodeExtHost(WORD kind) {
  CHqProtocol* p = g_pHqProtocol;
  switch (kind) {
    case kKindServerDate:
      OnDsServerInfoAnswer(GetTickCount());
      return;
    case kKindTickers:
      p->GetDsQuotesAns(nullptr, 3);
      if (auto* frame = dynamic_cast<CMainFrame*>(m_pFrame)) frame->RepaintStatusWindow();
      return;
    case kKindAlertSet: {
      // Room for 80 keys of 10 bytes each, the same layout that PushIndices reads.
      BYTE keys[80 * 10];
      const int n = p->GetDsQuotesAns(keys, 80);
      std::vector<int> indices;
      for (int i = 0; i < n && g_pHqDataMgr; ++i) {
        char code[10] = {};
        // Skips the market byte; key 2, for example, has its market at byte 20 and its code in
        // bytes 21 to 29.
        std::memcpy(code, keys + 10 * i + 1, 9);
        indices.push_back(g_pHqDataMgr->GetIndexByMarketCode(code, keys[10 * i]));
      }
      PassToAlerts(indices);
      return;
    }
    case kKindPageData:
      p->GetDsQuotesAns(nullptr, kMaxPushed);
      // Waits for the home-page views: the script home page's pending page data request.
      return;
    case kKindDsHeartA:
    case kKindDsHeartB:
    case kKindDsHeartC: {
      const int n = p->GetDsItemListAns(nullptr, 0);
      if (n <= 0) return;
      std::vector<DeepWarnEvent> events(static_cast<size_t>(n));
      const int m = p->GetDsItemListAns(events.data(), n);
      // Slots 0 and 1 belong to the quote host, so these kinds start at 2. With consecutive values
      // kinds A, B and C fill slots 2, 3 and 4, the last that AppendMainForceEvents accepts.
      if (m > 0) AppendMainForceEvents(2 + kind - kKindDsHeartA, events.data(), m);
      return;
    }
    case kKindDsLogin:
      // Uses the same message as a successful login on the quote host, so a composite view handles
      // both alike.
      if (OnDsBackgroundLoginAnswer()) PostToActiveComView(kMsgDsLoggedIn);
      return;
    case kKindRelogin: {
      BYTE result = 0, auth = 0;
      char msg[64] = {};
      p->GetLoginAns(&result, msg, &auth);   // keeps the answer's entries; the result is unused
      return;
    }
    default:
      return;
  }
}

// Runs the radar over the whole batch and then the condition alerts over it again. Indices may
// include securities that were not found; the null test on the looked-up record passes over them.
void CAnswerDispatcher::PassToAlerts(const std::vector<int>& indices) {
  if (!m_pWarn || !g_pHqDataMgr) return;
  // The radar's pass, then the condition alerts' pass, while the frame runs.
  if (m_pWarn->RadarRunning())
    for (int index : indices)
      if (g_bMainFrameCreated)
        if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index)) m_pWarn->OnRadarQuote(s);
  // The frame flag is tested for each index, so the pass stops having effect as soon as the flag
  // is cleared.
  if (m_pWarn->CondRunning())
    for (int index : indices)
      if (g_bMainFrameCreated)
        if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index)) m_pWarn->OnCondQuote(s);
}
