// What the quotes services compute from the live market: the snapshot entries of the answers,
// the list types, the sort values of the sorted pages and the composite rankings.
#pragma once

#include <vector>

#include "comm/wire/wirequotes.h"
#include "records/stockrecs.h"

class CMarketFolder;
class CLiveMarket;
struct LiveSecurity;

// The minutes of the N-minute flows and turnover the level-2 layout carries.
constexpr int kFlowMinutes = 5;
// The fund-flow part of a level-2 entry: today's amount base and the active buy and sell shares
// of the four order-size groups, those of the last kFlowMinutes minutes on the same base, and
// their turnover in percent of the circulating shares. Zero for indices.
StatFlowPart MakeFlowPart(const LiveSecurity& s, const CMarketFolder* folder);

// The answer entry of a security in the given layout (the folder gives the volume-ratio base).
void MakeQuoteWire(const LiveSecurity& s, const CMarketFolder* folder, BYTE layout,
                   wire::QuoteWire* out);
// The rise in percent over the last n minutes of the day (0 without n minutes behind).
float PeriodRise(const LiveSecurity& s, int n);

// Whether a security belongs to a list type 0..14 (classified by its market, kind and code).
bool InListType(const LiveSecurity& s, int listType);
// The members of a list type: Shenzhen securities, then Shanghai, each in code-table order.
// Call with the live market's read lock held.
std::vector<const LiveSecurity*> ListMembers(const CLiveMarket& live, int listType);

// The column ids the host sorts by: 0 code-table position, 1 code, 2 previous close, 3 open,
// 4 high, 5 low, 6 last, 7/25 bid 1, 8/26 ask 1, 9 volume, 10 amount, 11 current volume,
// 12 change, 14 change %, 15 amplitude %, 16 average price, 18 bid/ask ratio %, 19 inner,
// 20 outer, 21 inner/outer, 22 bid-ask volume difference, 23 bid-1 volume, 24 ask-1 volume,
// 27 to 34 (no value for any security: list order), 35 volume ratio, 46 five-minute rise %.
bool IsHostSortColumn(int column);
struct SortContext {
  const CMarketFolder* folder = nullptr;   // volume-ratio bases
};
// The value of the column for a security; false when the security has none (it sorts last).
bool SortValue(const LiveSecurity& s, int column, int position, const SortContext& ctx,
               double* out);
// The rows in page order: direction 1 descending, 2 ascending (missing values last in both;
// equal values by position, reversed for descending), 0 the list order.
std::vector<const LiveSecurity*> SortRows(const std::vector<const LiveSecurity*>& rows,
                                          int column, int direction, const SortContext& ctx);

// One composite ranking: the item's top n of the rows (see ZhSortItem of
// records/quoterecs.h); period is the N minutes of the five-minute rankings.
std::vector<wire::ZhSortWire> RankItem(const std::vector<const LiveSecurity*>& rows, int item,
                                       int n, int period, const SortContext& ctx);
