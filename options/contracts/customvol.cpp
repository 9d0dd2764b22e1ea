// The custom volatility table and its file QQBdlSet.dat: 749-byte records without header, each
// checked on load; the lookup by underlying and month.
#include "options/contracts/customvol.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/util/appmsgbox.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/qqdatafiles.h"

// Holds the user's custom volatilities as packed records with the same layout in memory as on
// disk, so loading copies slices of the file and saving writes the vector's storage in one piece.
// Loading merges repeated underlyings into one record, and the lookup relies on that by stopping
// at the first record that matches. The option mode flag gates saving only; loading and lookup
// work without it.
std::vector<QQBdlSetRecord> g_QQBdlSet;
BOOL g_bOptionMode = FALSE;

namespace {
constexpr const char* kBdlSetFile = "QQBdlSet.dat";
}

int LoadQQBdlSet() {
  g_QQBdlSet.clear();
  std::string bytes;
  if (!ReadQQDataFile(kBdlSetFile, &bytes)) return 0;
  // The division drops a partial record at the end: 1500 bytes give 2 records and the last 2 bytes
  // are ignored.
  const size_t n = bytes.size() / sizeof(QQBdlSetRecord);
  for (size_t i = 0; i < n; ++i) {
    QQBdlSetRecord r;
    std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
    r.code[sizeof r.code - 1] = 0;
    // std::clamp takes references, which cannot bind to a packed field, so the count goes through
    // a local.
    LONG months = r.n;
    r.n = std::clamp<LONG>(months, 0, kBdlSetMonths);
    // Without a data manager every record is dropped, so the store must exist before the load.
    if (!g_pHqDataMgr || !g_pHqDataMgr->FindStockByCodeInMarket(r.code, r.setcode)) continue;
    // A second record of an underlying adds its other months to the first (whose months win).
    auto same = std::find_if(g_QQBdlSet.begin(), g_QQBdlSet.end(), [&r](const QQBdlSetRecord& e) {
      return e.setcode == r.setcode && std::strcmp(e.code, r.code) == 0;
    });
    if (same == g_QQBdlSet.end()) {
      g_QQBdlSet.push_back(r);
      continue;
    }
    // Packed fields: read and written by value.
    for (LONG k = 0; k < r.n && same->n < kBdlSetMonths; ++k) {
      const LONG month = r.months[k];
      bool held = false;
      for (LONG i = 0; i < same->n && !held; ++i) held = same->months[i] == month;
      if (held) continue;
      // The count is also the next free slot; the loop condition keeps it below 90.
      const LONG at = same->n;
      same->months[at] = month;
      same->vols[at] = r.vols[k];
      same->n = at + 1;
    }
  }
  return static_cast<int>(g_QQBdlSet.size());
}

BOOL SaveQQBdlSet() {
  if (!g_bOptionMode) {
    AppMessageBox(nullptr, "没有进入期权模式,设置不生效", MB_ICONWARNING);
    return FALSE;
  }
  return WriteQQDataFile(kBdlSetFile, g_QQBdlSet.data(), g_QQBdlSet.size() * sizeof(QQBdlSetRecord))
             ? TRUE
             : FALSE;
}

float GetQQCustomVolatility(short market, const char* code, int month) {
  if (!code) return kNoCustomVolatility;
  for (const QQBdlSetRecord& r : g_QQBdlSet) {
    if (r.setcode != market || std::strcmp(r.code, code) != 0) continue;
    const LONG stored = r.n;
    const LONG n = std::clamp<LONG>(stored, 0, kBdlSetMonths);
    for (LONG i = 0; i < n; ++i)
      if (r.months[i] == month) return r.vols[i];
    return kNoCustomVolatility;
  }
  return kNoCustomVolatility;
}
