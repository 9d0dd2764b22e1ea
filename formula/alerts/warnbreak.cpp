// FindWarnCondItem and SetWarnBreakPrice (see warnbreak.h).
#include "formula/alerts/warnbreak.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "datastore/classify/relatedstocks.h"

const char* const kWarnCondFullText = "条件预警的品种太多,不能再加入!";

// The comparison stops at the field width, so a stored code without a terminating zero can be
// matched too. The first match wins.
int FindWarnCondItem(const WarnRecords& w, int market, const char* code) {
  if (!code) return -1;
  for (size_t i = 0; i < w.cond.size(); ++i) {
    const WarnCondItem& it = w.cond[i];
    if (it.nMarket == market && std::strncmp(it.Code, code, sizeof it.Code) == 0) return (int)i;
  }
  return -1;
}

BOOL SetWarnBreakPrice(WarnRecords& w, HWND owner, const StockInfo* s, int decimals, int which,
                       float price) {
  if (!s || (which != 1 && which != 2)) return FALSE;
  int at = FindWarnCondItem(w, s->nMarket, s->Code);
  if (at < 0) {
    if ((int)w.cond.size() >= kMaxWarnCond) {
      AppMessageBox(owner, kWarnCondFullText, MB_OK | MB_ICONWARNING);
      return FALSE;
    }
    WarnCondItem item;
    // All other conditions of a new item start at zero.
    std::memset(&item, 0, sizeof item);
    std::snprintf(item.Code, sizeof item.Code, "%s", s->Code);
    item.nMarket = s->nMarket;
    // Inserting at the front moves the existing items up by one, so positions taken earlier no
    // longer hold.
    w.cond.insert(w.cond.begin(), item);
    at = 0;
  }
  // Decimals are held within 0 to 6. With 2 decimals 12.346 becomes floor(1234.6 + 0.5) / 100 =
  // 12.35.
  const double scale = std::pow(10.0, decimals < 0 ? 0 : decimals > 6 ? 6 : decimals);
  const float rounded = (float)(std::floor(price * scale + 0.5) / scale);
  if (which == 1)
    w.cond[(size_t)at].fUpPrice = rounded;
  else
    w.cond[(size_t)at].fDownPrice = rounded;
  // Both calls come after the new price is stored, and run even if it equals the old one.
  MarkWarnHitsOfGP(w, FindIndexByMarketCode(s->nMarket, s->Code));
  PublishWarnMarks(w);
  return TRUE;
}
