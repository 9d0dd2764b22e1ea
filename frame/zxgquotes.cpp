// The my-stocks quote paging and the my-stocks quote file.
#include "frame/zxgquotes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "platform/sys/files.h"

// Feeds the my-stocks quote requests one page at a time and writes the same list as a text file.
// The caller owns the cursor and passes it back unchanged between calls: 120 members give pages of
// 50, 50 and 20, and the next call starts at 0 again. The text and file functions take the whole
// list at once, without the cursor.
MyStocksPage NextMyStocksPage(const std::vector<int>& members, int* cursor) {
  MyStocksPage page;
  const int count = static_cast<int>(members.size());
  if (!cursor || count == 0) return page;
  // Also catches a cursor left beyond the end after the list became shorter.
  if (*cursor < 0 || *cursor >= count) *cursor = 0;
  const int end = std::min(count, *cursor + kMyStocksPage);
  for (int i = *cursor; i < end; ++i) {
    const int index = members[static_cast<size_t>(i)];
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    (index >= kExtIndexBase ? page.ext : page.home).push_back(index);
  }
  *cursor = end;
  return page;
}

std::string MyStocksQuoteText(const std::vector<int>& members) {
  std::string text;
  if (!g_pHqDataMgr) return text;
  for (int index : members) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s) continue;
    CurrQuote q{};
    g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
    // Without a trade the previous close stands in, so the change comes out as 0.00%.
    const double price = q.fNow > 0.00009f ? q.fNow : q.fPrevClose;
    const int decimals = GetPriceDecimals(s);
    char priceText[32];
    std::snprintf(priceText, sizeof priceText, decimals < 3 ? "%5.2f" : decimals == 3 ? "%5.3f" : "%5.4f",
                  price);
    const double change = q.fPrevClose > 0.00009f ? (price - q.fPrevClose) * 100.0 / q.fPrevClose : 0.0;
    char line[160];
    // The code and name are printed with a measured length, since a full field may have no
    // terminating zero.
    std::snprintf(line, sizeof line, "%.*s %.*s %s %.2f%%  \r\n", (int)strnlen(s->Code, sizeof s->Code),
                  s->Code, (int)strnlen(s->Name, sizeof s->Name), s->Name, priceText, change);
    text += line;
  }
  return text;
}

bool WriteMyStocksQuoteFile(const std::vector<int>& members) {
  char dir[MAX_PATH * 2], path[MAX_PATH * 2];
  std::snprintf(dir, sizeof dir, "%sexport", g_UserDir);
  std::snprintf(path, sizeof path, "%s\\zxghq.txt", dir);
  CreateDirectory(dir, nullptr);   // one level; an existing folder is left as it is
  const std::string text = MyStocksQuoteText(members);
  return GbFileReplace(path, text.data(), text.size());
}
