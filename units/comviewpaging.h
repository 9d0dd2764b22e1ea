// The paging list of the fixed composite view: the securities Page Up and Page Down step
// through (the rows of the quote grid the user came from), with the grid's paging context that
// describes the window of the grid's list it holds; or, without a list, the store's order.
// Nothing here needs a window.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxPagingEntries = 9900;
constexpr int kMaxPageCells = 50;

// The quote grid's paging context: where the list came from and which window of the grid's list
// it holds.
struct GridPagingContext {
  int bValid = 0;
  int nStart = 0;           // the start of the held window in the grid's list
  int nHeld = 0;            // entries held
  int nBackWindow = 0;      // the window values used when the window moves back and forward
  int nForwardWindow = 0;
  int bServerSort = 0;      // the grid is sorted by a column the server sorts
  void* pOwnerView = nullptr;   // written by the view that holds the context
  int nIndex[kMaxPagingEntries] = {};
};

// The quote grid's services to the paging: whether the context's grid needs its next window
// fetched (its server-sorted test) and the fetch (message 4058 of the grid's page record). The
// grid installs them; without them no window is fetched.
struct GridPagingHooks {
  BOOL (*serverSorted)(const GridPagingContext& ctx) = nullptr;
  void (*fetch)(GridPagingContext& ctx) = nullptr;
};
void SetGridPagingHooks(const GridPagingHooks& hooks);

// The store's order where there is no list: indices base .. base + count - 1.
struct PagingRange {
  int base = 0;
  int count = 0;
};

// The tips of a page step that wrapped.
extern const char kTipBackToFirst[];   // "翻页提示:回到第一行品种"
extern const char kTipBackToLast[];    // "翻页提示:回到最后一行品种"

class CPagingList {
 public:
  // Installs a list: count 0 or less (or no list) removes it and returns -1; more than 9,900
  // entries keep the first 9,900. With a context its held entries come first and its start
  // marks where the list's window begins. The position is the current security's, searched from
  // the start (the start when it is not in the list). Returns the count kept.
  int Set(const int* list, int count, int current, const GridPagingContext* context, void* owner);
  void Clear() { m_count = -1; m_start = m_pos = 0; }
  BOOL HasList() const { return m_count > 0; }
  int Count() const { return m_count; }
  int Start() const { return m_start; }
  int Position() const { return m_pos; }
  int At(int i) const { return i >= 0 && i < m_count ? m_list[static_cast<size_t>(i)] : -1; }
  void SetAt(int i, int security) {
    if (i >= 0 && i < m_count) m_list[static_cast<size_t>(i)] = security;
  }
  const GridPagingContext& Context() const { return m_ctx; }
  // 1 when there is no list; 0 when the security is not in the list; else its position becomes
  // current and 1.
  int Find(int security);
  // min(count, max) entries; 0 without a list.
  int Copy(int* out, int max) const;
  // A page of count (1 to 50) around *current: filled with -1 first, then the entries from the
  // page's start; *current and *activeCell are set. The number filled; 0 for a count outside
  // 1..50 or a page mode 0 with a count other than 1.
  int PageAround(int* out, int count, int pageMode, const PagingRange& range, int* current,
                 int* activeCell);
  // The next (forward) or previous page of pageSize (1 to 50) from *current: the number filled
  // and *current the first of the new page; *tip the wrap's tip or null. 0 for a page size
  // outside 1..50.
  int Page(int* out, int pageSize, BOOL forward, const PagingRange& range, int* current,
           const char** tip);

 private:
  // Moves the held window of the context (forward: to next; back: by the back window value)
  // and takes the context's entries as the list.
  void MoveWindow(BOOL forward, int next, int pageSize, const char** tip);
  int Fill(int* out, int pageSize) const;

  std::vector<int> m_list = std::vector<int>(kMaxPagingEntries, -1);
  int m_count = -1, m_start = 0, m_pos = 0;
  GridPagingContext m_ctx;
};

// The multi-security request the main frame leaves for function 900 (Ctrl+M outside a fixed
// view): the list the user came from and its preferred current security (-1: the first entry).
// The fixed view takes it as its paging list when it opens the multi-security screen.
struct MultiSecurityRequest {
  std::vector<int> list;
  int current = -1;
};
extern MultiSecurityRequest g_MultiRequest;

struct StockInfo;
// A home-market security (not a local instrument) whose supplementary record (the second with
// secondStamp) arrived more than 15 seconds before the second of the day now: the stamps are
// seconds of the day less 21600.
BOOL IsSupplementStale(int index, const StockInfo* s, BOOL secondStamp, LONG now);
// The second of the day of the server-corrected clock.
LONG SecondOfDayNow();

// The start of the last page of a list of n entries: n - (n mod size), or n - size when the size
// divides n; 0 at least.
int LastPageStart(int n, int pageSize);
