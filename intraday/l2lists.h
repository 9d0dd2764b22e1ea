// The Level-2 lists: ORDER_UNIT (unit type 29), the per-order list, and TICK2_UNIT (unit type 31),
// the per-trade detail list. Both load the newest page first, poll the host for newer records on
// the view's 500 ms timer and fetch older pages when the user pages up past the first row.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "toolkit/tipctrl.h"
#include "units/unitbase.h"

class CDC;

constexpr int kL2PageStyle = 300, kL2PanelStyle = 301;
constexpr unsigned kL2PollTimer = 4370;     // the view's 500 ms timer
constexpr DWORD kL2AnswerTimeoutMs = 30000; // a request without an answer this long is lost
// Sub-requests of both lists' answer kinds.
constexpr int kL2SubFirst = 0, kL2SubOlder = 1, kL2SubNewer = 2, kL2SubLatest = 3;

// The banner of the user's Level-2 filters (GB text): the per-order filter for orders, else the
// per-trade volume filter.
std::string GetL2FilterCaption(bool orders);
// The text of a limit-board state 1 to 4; "" for any other.
const char* GetLimitEventText(int state);
// The base width of one column group of the side lists (the fixed side panel's width).
int SidePanelWidth();
// The volume with its fraction byte by the lot size: "%d" (lot 1), "%d.%d" (lot 10), "%d.%02d".
std::string FormatFractionVolume(DWORD volume, BYTE fraction, double lotSize);

// What both lists ask of their view and the hosts (the tests record them), and the steps they
// share: the first, older, newer and latest pages, the poll with its lost-answer timeout, paging,
// keys and the frame of the paint.
class CL2ListBase : public CUnitBase {
 public:
  explicit CL2ListBase(const UnitCreateInfo* info) : CUnitBase(info) {}

  virtual void Draw(CDC* dc) = 0;

  // The unit's origin-based rectangle has no width or no height.
  BOOL IsRectEmpty() const { return m_rcLocal.right - m_rcLocal.left <= 0 || m_rcLocal.bottom - m_rcLocal.top <= 0; }
  // Per-trade and per-order data exist for the security and this user (set on 5084): a
  // home-market security that is no index, in Level-2 mode with its market's Level-2 right.
  int m_bL2Trades = 0, m_bL2Orders = 0;

  int m_nFirstRow = 0, m_nLastRow = -1, m_nPageRows = 0;
  int m_bNoOlder = 0;
  DWORD m_dwRequestTick = 0;     // when the outstanding request was sent (ms)
  CurrQuote m_Quote = {};

 protected:
  // The list's members that each unit keeps under its own names, and its page size.
  struct ListState {
    int& held;       // records held
    int& rows;       // rows of the list
    int& received;   // records the host sent, before filtering
    int& fresh;      // records the last newer page added
    int& loaded;     // a page has come since the last request of the first
    int& pending;    // a request is outstanding
    LONG& next;      // the host's number after the newest record held
    LONG& latest;    // the host's newest number
    int pageMax;     // records asked for, and kept, of one page
    bool bottomRule; // the paint closes the unit with a line at its bottom
  };
  virtual ListState State() = 0;
  virtual bool HasData() const = 0;
  // The first page: read the answer being delivered, or send its request.
  virtual void LoadList(BOOL read, BOOL send) = 0;
  // One request of the unit's own: backwards counts back from the newest.
  virtual BOOL SendListRequest(int sub, LONG start, int count, BOOL backwards) = 0;
  virtual BOOL ReadLatestNo(LONG* latest) = 0;
  // The older or newer page being delivered, merged into the list.
  virtual void MergeAnswer(bool older) = 0;
  // After the lost-answer check: the poll asks for newer records now.
  virtual bool PollDue() = 0;
  // Older records may be asked for when the user pages up past the first row.
  virtual bool MayAskOlder() const = 0;

  // Message 5084: the base's handling, then the two flags.
  void SetL2Security(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT SendToView(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void ReadSnapshot(CurrQuote* quote);
  virtual BOOL IsMainHostOnline() const;
  // The clock of the lost-answer timeout (ms).
  virtual DWORD NowMs() const;
  void Repaint();
  static constexpr COLORREF kGrey = RGB(128, 128, 128);
  static COLORREF Scheme(int slot);
  // The clock second of a record's time (seconds from 06:00).
  static int ClockSecond(WORD t) { return (int)t + 21600; }
  // The limit prices of the snapshot's previous close (0 without one).
  void LimitPrices(const CurrQuote& q, double* upper, double* lower) const;

  // The messages both lists handle alike (paint, request, answer, timer, keys; a unit without a
  // security only paints its background); FALSE for the unit's own.
  bool ListProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The centred note of a security without the list's data.
  void DrawNoData(CDC* dc, const char* note);
  // The first page: the list emptied, then, where show, the snapshot read and the page that read
  // decode reads (as MergePage's, its number after the newest from next) kept, or with send its request
  // sent (firstCount records back from the newest); room is the records it may bring. TRUE when a
  // page was read.
  template <class Rec, class Read>
  bool LoadFirstPage(std::vector<Rec>& recs, bool show, BOOL read, BOOL send, LONG next, int room, int firstCount,
                     Read decode);
  // Merges the page that decode reads (Rec* out, int max, LONG* next, int* raw) before the list
  // (older) or after it; room is the records the page may bring. An older page that arrives while
  // no list is held (the last load emptied it) is late and dropped. FALSE when nothing was merged.
  template <class Rec, class Read>
  bool MergePage(std::vector<Rec>& recs, bool older, bool wasNewest, int room, Read decode);

 private:
  void OnAnswer(int sub);
  void Poll();
  void PageBack();
  void PageForward();
  void Paint(CDC* dc);
};

template <class Rec, class Read>
bool CL2ListBase::LoadFirstPage(std::vector<Rec>& recs, bool show, BOOL read, BOOL send, LONG next, int room,
                                int firstCount, Read decode) {
  ListState s = State();
  m_Quote = CurrQuote{};
  s.fresh = s.held = s.received = m_nFirstRow = m_nPageRows = 0;
  recs.clear();
  bool loaded = false;
  if (show) {
    ReadSnapshot(&m_Quote);
    if (read) {
      recs.assign((size_t)room, Rec{});
      int raw = 0;
      s.held = std::clamp(decode(recs.data(), s.pageMax, &next, &raw), 0, s.pageMax);
      s.next = next;
      s.received = std::max(raw, 0);
      s.latest = s.next;
      loaded = true;
    } else if (send) {
      recs.assign((size_t)room, Rec{});
      if (SendListRequest(kL2SubFirst, 0, firstCount, TRUE)) m_dwRequestTick = NowMs();
      else s.pending = 0;
    }
  } else {
    s.pending = 0;
  }
  s.rows = s.held;
  m_nLastRow = s.held - 1;
  return loaded;
}

template <class Rec, class Read>
bool CL2ListBase::MergePage(std::vector<Rec>& recs, bool older, bool wasNewest, int room, Read decode) {
  ListState s = State();
  const int held = s.held;
  std::vector<Rec> page((size_t)held + room, Rec{});
  LONG next = s.next;
  int raw = 0;
  const int n = std::clamp(decode(older ? page.data() : page.data() + held, s.pageMax, &next, &raw), 0, s.pageMax);
  if (raw <= 0) {
    if (older) m_bNoOlder = 1;
    return false;
  }
  if (older && recs.empty()) return false;
  std::copy(recs.begin(), recs.begin() + held, older ? page.begin() + n : page.begin());
  recs.swap(page);
  s.held += n;
  s.rows = s.held;
  s.received += raw;
  if (older) {
    s.fresh = 0;
    m_nFirstRow += n;
    if (wasNewest) m_nLastRow = std::max(std::max(m_nFirstRow, std::min(s.held, m_nPageRows)) - 1, 0);
  } else {
    s.next = next;
    s.fresh = n;
    if (wasNewest) m_nLastRow = s.held - 1;
  }
  return true;
}

class ORDER_UNIT : public CL2ListBase {
 public:
  explicit ORDER_UNIT(const UnitCreateInfo* info);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RequestData(BOOL read, BOOL send);
  void Draw(CDC* dc) override;

  const OrderRec* Orders() const { return m_Orders.data(); }
  const int* SameSecond() const { return m_SameSecond.data(); }

  // ---- State, in the order of the object.
  int m_nRowCount = 0;
  int m_nOrderCount = 0;
  int m_nReceived = 0;
  int m_nAppended = 0;
  int m_bLoaded = 0, m_bPending = 0;
  RECT m_rcHelp = {};
  WORD m_wLastRequester = 0;
  LONG m_nStartNo = 0;
  LONG m_nLatestNo = 0;

 protected:
  // One request: the answer kind (unit, sub) set and the list asked from start (count records
  // backwards or forwards), or the latest sequence number when count is 0.
  virtual BOOL SendOrderRequest(int sub, LONG start, int count, BOOL backwards);
  // The list answer being delivered, decoded into out (at most max): its count kept, *start the
  // host's number after the newest, *reported the records before filtering.
  virtual int ReadOrders(OrderRec* out, int max, LONG* start, int* reported);
  // The latest sequence number of the answer being delivered; FALSE for none.
  virtual BOOL ReadLatest(LONG* latest);

 private:
  ListState State() override;
  bool HasData() const override { return m_bL2Orders != 0; }
  void LoadList(BOOL read, BOOL send) override { RequestData(read, send); }
  BOOL SendListRequest(int sub, LONG start, int count, BOOL backwards) override {
    return SendOrderRequest(sub, start, count, backwards);
  }
  BOOL ReadLatestNo(LONG* latest) override { return ReadLatest(latest); }
  void MergeAnswer(bool older) override;
  bool PollDue() override;
  bool MayAskOlder() const override { return IsMainHostOnline() != FALSE; }
  bool AtNewest() const { return m_nOrderCount == m_nLastRow + 1; }
  void MarkSameSecond();

  std::vector<OrderRec> m_Orders;   // oldest first; its size the room
  std::vector<int> m_SameSecond;
};

class TICK2_UNIT : public CL2ListBase {
 public:
  explicit TICK2_UNIT(const UnitCreateInfo* info);
  ~TICK2_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void LoadDetail(BOOL read, BOOL send);
  void Draw(CDC* dc) override;

  const TradeDetailRec* Ticks() const { return m_Ticks.data(); }
  const int* SameSecond() const { return m_SameSecond.data(); }
  const BYTE* TickDir() const { return m_TickDir.data(); }
  // The icon of record i's row against the limit prices: 731 at the upper limit, 9115 at the
  // lower, else 730 or 9112 by the direction from the record before; 0 none.
  UINT RowIcon(int i, double upper, double lower) const;
  // The compact panel's multi-day fund-flow summary (panel width W): the first row's y below it,
  // 0 for none.
  int DrawFundFlow(CDC* dc, int W);

  // ---- State, in the order of the object.
  int m_nShownCount = 0;
  int m_nTickCount = 0;
  int m_nRawCount = 0;
  int m_nNewCount = 0;
  int m_nLimitState = -1;
  LONG m_nLimitTime = 0;
  int m_bAnswered = 0, m_bRequesting = 0;
  LONG m_nNextPos = 0;
  LONG m_nHostTotal = 0;
  RECT m_rcFundFlow = {};
  CTipCtrl m_Tip;

 protected:
  // One request: the answer kind (unit, sub) set, then the records from start (count, variant 1
  // counted back from the newest, 0 from a host position), or the host total when count is 0.
  virtual BOOL SendTick2Request(int sub, LONG start, int count, int variant);
  // The per-trade answer being delivered into out (at most max): its count kept; *position the
  // host position after the last record, *raw the records before filtering; the limit-board
  // state follows the records when limitState is given.
  virtual int ReadTick2(TradeDetailRec* out, int max, LONG* position, int* raw, int* limitState,
                        LONG* limitTime);
  // The host total of the answer being delivered; FALSE for none.
  virtual BOOL ReadHostTotal(LONG* total);

 private:
  ListState State() override;
  bool HasData() const override { return m_bL2Trades != 0; }
  void LoadList(BOOL read, BOOL send) override { LoadDetail(read, send); }
  BOOL SendListRequest(int sub, LONG start, int count, BOOL backwards) override {
    return SendTick2Request(sub, start, count, backwards ? 1 : 0);
  }
  BOOL ReadLatestNo(LONG* total) override { return ReadHostTotal(total); }
  void MergeAnswer(bool older) override;
  bool PollDue() override { return !m_bRequesting && m_bAnswered && HasData(); }
  bool MayAskOlder() const override { return HasData(); }
  bool AtNewest() const { return m_nTickCount > 0 && m_nLastRow == m_nTickCount - 1; }
  void BuildRowMarks();
  void DrawRow(CDC* dc, int i, int x, int y, int groupWidth, int W, int previousSecond,
               int previousMinute, double upper, double lower);

  std::vector<TradeDetailRec> m_Ticks;   // oldest first; its size the room
  std::vector<int> m_SameSecond;
  std::vector<BYTE> m_TickDir;
};
