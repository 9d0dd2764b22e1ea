// CHqGrid's data road: the page requests to the hosts, the answers taken into the row table, the
// local sort, the timer refresh and the refresh-queue completions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/marks.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/refreshqueue.h"
#include "comm/requester.h"
#include "comm/wire/wireext.h"
#include "comm/wire/wirequotes.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "records/quoterecs.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/hqgrid.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "platform/sys/cstring.h"
#include "trade/handover.h"

// Counts the answers that led to a local sort in TakePage, over all grids together; each thirtieth
// one queues a refresh of the whole list.
int g_nGridLocalSortAnswers = 0;

namespace {

// The extended host sorts by its own column numbers: table order, last price, change, volume,
// amount. Other columns of an extended market are sorted here.
int ExtHostColumn(int id) {
  // -1 means the host cannot order by this column. IsHostSortable then refuses it and RequestPage
  // sorts locally.
  switch (id) {
    case 0: return 0;
    case 6: return 1;
    case 12: return 2;
    case 9: return 3;
    case 10: return 4;
    default: return -1;
  }
}

// Outside the trading sessions of the home markets widened by the minutes (and on a day that is
// not the trading day).
bool OutsideWidenedSessions(int minutes) {
  if (g_bClosedDay) return true;
  const int now = GetNowMinute(FALSE);
  for (int k = 0; k < 4; ++k) {
    int o1 = g_SzSessions.sTime[k][0], c1 = g_SzSessions.sTime[k][1];
    int o2 = g_ShSessions.sTime[k][0], c2 = g_ShSessions.sTime[k][1];
    // A session that opens and closes at the same minute in both tables ends the list of sessions.
    if (o1 == c1 && o2 == c2) break;
    // Each session spans both markets and is widened on its own: 570 to 690 with 18 minutes
    // becomes 552 to 708. A longer break between two sessions therefore still counts as outside.
    int from = std::min(o1, o2) - minutes, to = std::max(c1, c2) + minutes;
    if (now >= from && now <= to) return false;
  }
  return true;
}

// A value the local sort places after every valued row.
bool IsNoValue(double v) { return !std::isfinite(v) || v == kNoValue; }

// The 0.0001 step a value falls in: equal steps count as equal values.
double SortStep(double v) { return std::floor(v * 10000.0); }

}  // namespace

// ---- Sorting ----------------------------------------------------------------------------------------

void SortNumRecords(NumSortRec* recs, int count) {
  // Each key becomes its step once (no value: infinity), so the order compares plain numbers.
  for (int i = 0; i < count; ++i)
    recs[i].key = IsNoValue(recs[i].key) ? HUGE_VAL : SortStep(recs[i].key);
  // std::sort needs a strict order, which a NaN would break; that is why keys without a value were
  // replaced. Keys of 1.23456 and 1.23459 share step 12345, and the index then decides, so equal
  // values do not change places from sort to sort.
  std::sort(recs, recs + count, [](const NumSortRec& a, const NumSortRec& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.index < b.index;
  });
}

void SortTextRecords(TextSortRec* recs, int count) {
  std::sort(recs, recs + count, [](const TextSortRec& a, const TextSortRec& b) {
    // Compares the whole field as unsigned bytes. This works because LocalSort zeroes the field
    // first, so a shorter name comes before a longer one that begins with it.
    int c = std::memcmp(a.key, b.key, sizeof a.key);
    if (c) return c < 0;
    return a.index < b.index;
  });
}

// Orders the whole list by the sort column. It reads the unsorted m_OrigRows and writes m_Rows, so
// repeated sorts do not build on one another. A sort position of 0 or less means unsorted and
// leaves m_Rows as it is.
int CHqGrid::LocalSort() {
  if (m_nColCount <= 0 || m_nSortPos <= 0) return 0;
  m_nSortColId = GetColumnIdChecked(m_nSortPos);
  const int n = m_nRowCount;
  if (m_nSortColId == kColName) {
    // The work buffers are shared by all grids, so two sorts must not run at the same time.
    static WCHAR work[kTradBufSize];
    static char gb[kTradBufSize];
    for (int i = 0; i < n; ++i) {
      TextSortRec& r = m_TextSort[i];
      std::memset(r.key, 0, sizeof r.key);
      r.index = m_OrigRows[i];
      r.flag = 0;
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(r.index) : nullptr;
      // A row without a security keeps its empty key: it comes first in ascending order and last
      // in descending, and is not lost from the list.
      if (!s) continue;
      // The store keeps names for display; the order is that of their GB bytes.
      char name[sizeof s->Name + 1] = {};
      // A name may fill its field without a closing zero; the extra byte of the local array
      // supplies it.
      std::memcpy(name, s->Name, sizeof s->Name);
      // If the conversion yields nothing, the stored bytes themselves are the key.
      const char* key = name[0] && Big5ToGb(gb, name, work) > 0 ? gb : name;
      // Cut on a whole character: a lead byte keeps its trail byte or goes with it.
      size_t n = 0, len = std::strlen(key);
      while (n < len) {
        size_t step = QelIsLeadByte(static_cast<unsigned char>(key[n])) ? 2 : 1;
        if (n + step > sizeof r.key - 1 || n + step > len) break;
        n += step;
      }
      std::memcpy(r.key, key, n);
    }
    SortTextRecords(m_TextSort, n);
    for (int i = 0; i < n; ++i)
      m_Rows[m_bSortDesc ? n - 1 - i : i] = m_TextSort[i].index;
    return n;
  }
  // The rows with a value are counted because their keys sort before the infinities: after the
  // sort, the first valued records are those to be turned round for a descending order.
  int valued = 0;
  for (int i = 0; i < n; ++i) {
    NumSortRec& r = m_NumSort[i];
    r.index = m_OrigRows[i];
    r.key = GetColumnValue(r.index);
    r.flag = 0;
    if (!IsNoValue(r.key)) ++valued;
  }
  SortNumRecords(m_NumSort, n);
  // Valued rows in the direction asked; rows without a value after them, in the order the
  // direction gives ties (security index ascending, or descending for a descending sort).
  for (int i = 0; i < valued; ++i) m_Rows[m_bSortDesc ? valued - 1 - i : i] = m_NumSort[i].index;
  // Each part is turned round by itself, so rows without a value stay at the end in both
  // directions. With 5 rows, 3 of them valued, a descending sort puts records 0, 1, 2 into rows 2,
  // 1, 0 and records 3, 4 into rows 4, 3.
  const int rest = n - valued;
  for (int i = 0; i < rest; ++i)
    m_Rows[valued + (m_bSortDesc ? rest - 1 - i : i)] = m_NumSort[valued + i].index;
  return n;
}

// ---- Requests ---------------------------------------------------------------------------------------

BOOL CHqGrid::IsHostPaged() const {
  // Tells whether a host can deliver the list page by page in its own order. In the analysis and
  // dual modes it cannot, whatever the list type, and the rows are asked for by code.
  if (m_bAnaMode1 || m_bAnaMode2 || m_bAnaMode3 || m_bDualA || m_bDualB) return FALSE;
  return (m_nListType >= 0 && m_nListType <= 14) || IsExtMarketList(m_nListType);
}

BOOL CHqGrid::IsHostSortable(int id) const {
  // A column the host has refused once (see OnAnswer) counts as not sortable, which sends the next
  // request down the local path.
  if (id == m_nHostRefusedCol) return FALSE;
  if (IsExtMarketList(m_nListType)) return ExtHostColumn(id) >= 0;
  return IsServerSortColumn(id);
}

void CHqGrid::AskRequester(int conn) {
  // SendMessage returns after the window has handled it. Callers keep the order: this call, then
  // g_CurRequest.answerKind, then the request itself.
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd)
    SendMessage(m_pOwnerWnd->m_hWnd, kMsgAskRequester, static_cast<WPARAM>(conn), 0);
}

// Inside a composite the kind carries the unit number, so that the answer can be told apart from
// those of the other units; alone, the plain kind will do. The callers use 99 for the quote host
// and 100 for the extended one.
WORD CHqGrid::AnswerKind(WORD plainKind, int sub) const {
  return IsInComposite() ? MakeUnitAnswerKind(m_nUnitNo, sub) : plainKind;
}

// Asks for the figures of the shown page in one of two ways. If a host can order the list, it is
// sent the start row and the count and decides which securities come back. Otherwise the
// securities now in m_Rows are asked for by code, which can take one request to each host.
void CHqGrid::RequestPage() {
  if (m_nRowCount <= 0 || !g_pHqProtocol) return;
  if (m_nListType == 20) {
    // The local instruments are on no host.
    LocalSort();
    RepaintFull();
    return;
  }
  const int sortId = GetColumnIdChecked(m_nSortPos);
  const int dir = DirectionCode();
  const int rows = std::min(m_nPageRowsReq, kMaxPageRequest);
  bool byList = true;
  if (IsHostPaged()) {
    if (!IsSorted() || IsHostSortable(sortId)) {
      // Set even when no rows are wanted, so an empty page does not fall through to the request by
      // codes.
      byList = false;
      if (rows > 0) {
        if (IsExtMarketList(m_nListType)) {
          AskRequester(kExtHost);
          g_CurRequest.answerKind = AnswerKind(kKindGridDsPage, 100);
          g_pHqProtocol->ReqDsSortList(m_nListType, IsSorted() ? ExtHostColumn(sortId) : 0,
                                       m_nTopRow, rows, dir);
        } else {
          AskRequester(kQuoteHost);
          g_CurRequest.answerKind = AnswerKind(kKindGridPage, 99);
          g_pHqProtocol->ReqSortList(m_nListType, sortId, m_nTopRow, rows, dir);
        }
      }
    } else {
      // The sort must come before the keys are collected, since they are read from the rows of the
      // page in m_Rows.
      LocalSort();
    }
  }
  if (byList) {
    BYTE mainKeys[kMaxPageRequest * wire::kKeySize7];
    BYTE extKeys[kMaxPageRequest * 2 * wire::kKeySize10];
    int nMain = 0, nExt = 0;
    for (int k = 0; k < rows && m_nTopRow + k < m_nRowCount; ++k) {
      int index = m_Rows[m_nTopRow + k];
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
      // Rows without a security and local instruments are left out, so the number of keys can be
      // smaller than the page.
      if (!s || IsLocalInstrument(s)) continue;
      if (s->nMarket == 0 || s->nMarket == 1) {
        BYTE* e = mainKeys + nMain++ * wire::kKeySize7;
        std::memset(e, 0, wire::kKeySize7);
        e[0] = s->nMarket;
        // A key for markets 0 and 1 is one byte of market and up to 6 of code; the extended key
        // has up to 9 of code. The zeroed rest pads a short code.
        std::memcpy(e + 1, s->Code, std::min<size_t>(6, std::strlen(s->Code)));
        // The partner's quote comes from the extended host, so it is looked up only while that
        // host is online.
        const StockInfo* o = g_bHostOnline[kExtHost].load() ? FindPartner(s) : nullptr;
        if (o) {
          BYTE* pe = extKeys + nExt++ * wire::kKeySize10;
          std::memset(pe, 0, wire::kKeySize10);
          pe[0] = o->nMarket;
          std::memcpy(pe + 1, o->Code, std::min<size_t>(9, strnlen(o->Code, sizeof o->Code)));
        }
      } else {
        BYTE* e = extKeys + nExt++ * wire::kKeySize10;
        std::memset(e, 0, wire::kKeySize10);
        e[0] = s->nMarket;
        std::memcpy(e + 1, s->Code, std::min<size_t>(9, std::strlen(s->Code)));
      }
    }
    if (nExt > 0 && g_bHostOnline[kExtHost].load()) {
      AskRequester(kExtHost);
      g_CurRequest.answerKind = AnswerKind(kKindGridDsQuotes, 100);
      g_pHqProtocol->ReqDsQuotes(extKeys, std::min(nExt, kMaxPageRequest), 1);
    }
    if (nMain > 0) {
      AskRequester(kQuoteHost);
      g_CurRequest.answerKind = AnswerKind(kKindGridPage, 99);
      g_pHqProtocol->ReqQuotes(mainKeys, nMain, 0);
    }
  }
  // A request made by a move or a change starts the refresh timers again; one made by the timer
  // itself must leave them alone.
  if (!m_bInTimerRefresh && m_pOwner) m_pOwner->StartRefreshTimers();
}

void CHqGrid::TimerRefresh() {
  if (UserSettings.NetCondition == 0 && OutsideWidenedSessions(18)) return;
  if (!IsListHostLinked()) return;
  // The flag tells RequestPage that the timer is asking. It and SendMode hold just for this call,
  // and SendMode gets its former value back so that later requests go out as before.
  m_bInTimerRefresh = TRUE;
  BYTE old = SendMode;
  SendMode = 2;
  RequestPage();
  SendMode = old;
  m_bInTimerRefresh = FALSE;
}

// ---- Answers ----------------------------------------------------------------------------------------

void CHqGrid::OnAnswer(WORD viewRequesterId, BOOL extHost) {
  const int conn = extHost ? kExtHost : kQuoteHost;
  // A copy, so the tests after TakePage still see this answer even if the shared record changes
  // meanwhile.
  const CurAnswer a = g_CurAnswer[conn];
  CHostConnect* c = GetHostConnect(conn);
  const bool slotKind = a.answerKind == (extHost ? kKindGridDsPage : kKindGridPage);
  if (extHost ? (a.answerKind != kKindGridDsPage && a.answerKind != kKindGridDsQuotes)
              : a.answerKind != kKindGridPage)
    return;
  const bool mine = IsSectorLike() || a.requesterId == viewRequesterId ||
                    a.answerKind == kKindGridDsQuotes;
  bool again = false;
  if (a.flags & wire::kFlagError) {
    // A host that cannot sort by the column: it is sorted here from now on.
    const bool sortedPage = a.function == wire::kFuncSortList ||
                            a.function == wire::kFuncSortListL2 ||
                            a.function == wire::kFuncDsSortList;
    // This is done for one column only: once a refusal is noted, further errors lead to no repeat,
    // which rules out an endless exchange with the host.
    if (mine && sortedPage && IsSorted() && m_nHostRefusedCol < 0) {
      m_nHostRefusedCol = GetColumnIdChecked(m_nSortPos);
      again = true;
    }
  } else if (mine) {
    TakePage(extHost, a.answerKind);
  }
  if (slotKind && a.mode != 2 && c) c->AdvanceLatestSlot();
  // The repeat waits until the slot has been moved on. IsHostSortable now refuses the column, so
  // RequestPage sorts locally and asks by code.
  if (again) RequestPage();
}

// Takes one answer into the grid: sets the rows of the page if the host chose them, sorts again
// where the order is made here, then paints. Lists for which IsSectorLike holds keep their own
// rows in all cases.
void CHqGrid::TakePage(BOOL extHost, WORD answerKind) {
  const bool sectorLike = IsSectorLike() != 0;
  const int conn = extHost ? kExtHost : kQuoteHost;
  const int rows = std::min(m_nPageRowsReq, kMaxPageRequest);
  // Only a sorted page gives the rows; an answer to a code list keeps them.
  const WORD function = g_CurAnswer[conn].function;
  if (extHost) {
    BYTE keys[kMaxPageRequest * wire::kKeySize10];
    int n;
    if (function == wire::kFuncDsSortList) n = g_pHqProtocol->GetDsSortListAns(keys, kMaxPageRequest);
    else n = g_pHqProtocol->GetDsQuotesAns(keys, kMaxPageRequest);
    if (!sectorLike && function == wire::kFuncDsSortList) {
      // Three limits at once: the records received, the rows asked for and the size of the table.
      for (int i = 0; i < n && i < rows && m_nTopRow + i < kMaxGridRows; ++i) {
        char code[10] = {};
        std::memcpy(code, keys + i * wire::kKeySize10 + 1, 9);
        const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindExtStock(keys[i * wire::kKeySize10], code)
                                          : nullptr;
        // A security not found leaves the old entry in its row. The branch for the quote host
        // writes -1 instead.
        if (s) m_Rows[m_nTopRow + i] = g_pHqDataMgr->GetIndexOf(s);
      }
    }
  } else {
    static QuoteAnsRec recs[kMaxPageRequest];
    int n = g_pHqProtocol->GetQuotesAns(recs, kMaxPageRequest);
    const bool page = function == wire::kFuncSortList || function == wire::kFuncSortListL2;
    if (!sectorLike && page) {
      for (int i = 0; i < n && i < rows && m_nTopRow + i < kMaxGridRows; ++i) {
        const QuoteAnsRec& r = recs[i];
        int index = -1;
        if (g_pHqDataMgr) {
          if (r.nMarket == 0 || r.nMarket == 1) {
            // The lookup goes by number, so leading zeros drop out: "000001" becomes 1, and the
            // market tells equal numbers apart.
            index = g_pHqDataMgr->GetIndexByNumCode(std::atol(r.Code), r.nMarket);
          } else if (const StockInfo* s = g_pHqDataMgr->FindExtStock(r.nMarket, r.Code)) {
            index = g_pHqDataMgr->GetIndexOf(s);
          }
        }
        m_Rows[m_nTopRow + i] = index;
      }
    }
  }
  if ((sectorLike || IsSpecialGridCol(GetColumnIdChecked(m_nSortPos), m_nListType)) && IsSorted()) {
    // The new figures can change the order, so the whole list is sorted again before the paint.
    LocalSort();
    if (++g_nGridLocalSortAnswers % 30 == 0 && g_pRefreshQueue && m_pOwnerWnd)
      g_pRefreshQueue->AddRequest(m_pOwnerWnd->m_hWnd, kMsgRefreshDone,
                                  static_cast<WORD>(m_nUnitNo), 0, 0, m_Rows, m_nRowCount, 0,
                                  nullptr);
  }
  // An answer of the extended host with requester 0 has updated the data but is not painted.
  if (extHost && g_CurAnswer[kExtHost].requesterId == 0) return;
  // Mode 2 paints from the held values. A mode that requests would turn each answer into the next
  // request.
  m_nRefreshMode = 2;
  m_nLastPaint = 2;
  PaintByMode(nullptr);
  ++m_nPagesTaken;
  // The count is 1 just once, so the composite's timer is started by the first page and not by
  // later ones.
  if (m_nPagesTaken == 1 && m_nHostMode == 2 && IsInComposite() && m_pOwner)
    m_pOwner->StartCompositeTimer();
}

// ---- Queued refreshes -------------------------------------------------------------------------------

void CHqGrid::SortOrQueueAfterChange() {
  // Nothing is sorted here: the current rows are queued, and OnRefreshDone sorts and repaints when
  // kMsgRefreshSorted comes back.
  if (g_pRefreshQueue && m_pOwnerWnd && m_nRowCount > 0)
    g_pRefreshQueue->AddRequest(m_pOwnerWnd->m_hWnd, kMsgRefreshSorted,
                                static_cast<WORD>(m_nUnitNo), 0, 0, m_Rows, m_nRowCount, 0,
                                nullptr);
}

namespace {

// A bulk download runs: the grids queue no refreshes of their own.
bool DownloadRuns() { return g_RefreshBusy.bDataDownload || g_RefreshBusy.bDayFileDownload; }

}  // namespace

void CHqGrid::QueueDualQuotes(BOOL byRelation) {
  if (DownloadRuns()) return;
  if (!g_pRefreshQueue || !m_pOwnerWnd || m_nRowCount <= 0 || !g_pHqDataMgr) return;
  // The rows, then the loaded partner of each row.
  constexpr int kMaxDualEntries = 9900;
  std::vector<int> list(m_Rows, m_Rows + std::min(m_nRowCount, kMaxDualEntries));
  const BOOL login = IsTradeLoggedIn();
  // The rows come first and the partners fill what is left: 5000 rows leave room for 4900
  // partners. When the limit is reached, the partners of the later rows are left out.
  for (int k = 0; k < m_nRowCount && static_cast<int>(list.size()) < kMaxDualEntries; ++k) {
    const StockInfo* o =
        FindDualListedStock(g_pHqDataMgr->GetStockByIndex(m_Rows[k]), FALSE, byRelation, login);
    const int index = o ? g_pHqDataMgr->GetIndexOf(o) : -1;
    if (index >= 0) list.push_back(index);
  }
  g_pRefreshQueue->AddRequest(m_pOwnerWnd->m_hWnd, kMsgRefreshDone, static_cast<WORD>(m_nUnitNo),
                              0, 0, list.data(), static_cast<int>(list.size()), 0, nullptr);
}

// The timer path queues the work and names the messages that report its end. The direct path calls
// the refreshes itself, with 120 in place of 60. The statistics are part of it only with level 2
// quotes.
void CHqGrid::QueueFundFlowRefresh(BOOL timer) {
  if (DownloadRuns()) return;
  const HWND wnd = m_pOwnerWnd ? m_pOwnerWnd->m_hWnd : nullptr;
  const WORD unit = static_cast<WORD>(m_nUnitNo);
  const bool l2 = g_PredInputs.bHasL2Quote != 0;
  if (timer) {
    if (wnd) QueueAllQuotesIfDue(60, wnd, kMsgRefreshDone, unit);
    if (wnd && l2) QueueStatDataIfDue(60, wnd, kMsgL2StatsFirst, unit, kMsgL2StatsDone, unit);
  } else {
    RefreshAllQuotesIfDue(120, FALSE);
    if (l2) RefreshStatDataIfDue(120);
    // The direct path gets no closing message, so the interval is worked out at once; for the
    // queued path OnRefreshDone does it.
    if (m_bAnaMode2) RecalcHisStatInterval();
  }
}

void CHqGrid::OnRefreshDone(UINT message) {
  switch (message) {
    case kMsgRefreshDone:
      // Only the dual modes repaint here; for other grids this message changes nothing on screen.
      if (m_bDualA || m_bDualB) RepaintFull();
      break;
    case kMsgRefreshSorted:
    case kMsgL2StatsDone:
      // Comes before the sort, so that a sort by one of these figures uses the new ones.
      if (message == kMsgL2StatsDone && m_bAnaMode2) RecalcHisStatInterval();
      if (IsSorted()) LocalSort();
      RepaintFull();
      break;
    default: break;
  }
}
