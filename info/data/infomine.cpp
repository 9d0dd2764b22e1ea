// The information-mine mark layer of a chart.
#include "info/data/infomine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "datastore/hqdatamgr.h"
#include "extlibs/ostrid/ostrid.h"
#include "platform/gdi/dc.h"
#include "records/stockrecs.h"

namespace {
// Places a security's information-mine marks on the bars of a chart, draws their icons and finds
// the mark under the cursor. BuildMarks comes first: it fills the mark list that drawing and
// hit-testing walk, and keeps the code that ShowInfo hands to the library. Two program-wide stores
// stand beside the layer, a title cache keyed by security index and a table of signed marks, and
// each is filled and cleared on its own.
constexpr int kMaxMarks = 2000;
constexpr COLORREF kIconColor = RGB(255, 160, 0);
std::map<int, MineTitleEntry>& TitleCache() {
  static std::map<int, MineTitleEntry> cache;
  return cache;
}
}  // namespace

// The pointer leads into the cache itself. A later KeepMineTitles for the same security changes
// the entry behind it, and ClearMineTitles leaves it dangling, so it must not be held across a
// clear.
const MineTitleEntry* FindMineTitles(int security) {
  const auto it = TitleCache().find(security);
  return it == TitleCache().end() ? nullptr : &it->second;
}

void KeepMineTitles(int security, LONG time, int count, std::vector<InfoTitleRec> titles) {
  MineTitleEntry& e = TitleCache()[security];
  e.time = time;
  e.count = count;
  e.titles = std::move(titles);
}

void ClearMineTitles() { TitleCache().clear(); }

int CInfoMine::BuildMarks(const StockInfo* si, int barCount, const LONG* dates) {
  m_marks.clear();
  // The old marks are already gone here, so a refused call leaves the layer empty instead of
  // showing the previous security.
  if (!si || !IsMineKind(m_kind) || barCount <= 0 || !dates) return 0;
  const StockInfo s = *si;   // the packed record read by copy
  m_market = s.nMarket;
  std::memcpy(m_code, s.Code, sizeof m_code);
  m_code[sizeof m_code - 1] = 0;
  std::vector<InfoMineMark> found(kMaxMarks);
  const int n = INFO_GetMineMarks(m_market, m_code, m_kind, dates[0], dates[barCount - 1],
                                  found.data(), kMaxMarks);
  for (int i = 0; i < std::min(n, kMaxMarks); ++i) {
    // Only a bar with exactly the mark's date takes it. With bars 20240304 and 20240306, a mark of
    // 20240305 finds the later bar, differs from it and is dropped.
    const LONG* at = std::lower_bound(dates, dates + barCount, found[i].date);
    if (at == dates + barCount || *at != found[i].date) continue;
    AddMark(static_cast<int>(at - dates), found[i].date, found[i].count);
  }
  return static_cast<int>(m_marks.size());
}

void CInfoMine::AddMark(int bar, LONG date, int count) {
  // Only the last mark is compared, which is enough because bars arrive in ascending order: counts
  // 2 and 3 for one bar become a single mark of 5.
  if (!m_marks.empty() && m_marks.back().bar == bar) m_marks.back().count += count;
  else m_marks.push_back({bar, date, count});
}

const CInfoMine::Mark* CInfoMine::MarkOfBar(int bar) const {
  for (const Mark& m : m_marks)
    if (m.bar == bar) return &m;
  return nullptr;
}

void CInfoMine::Draw(CDC* dc, const int* barX, int barCount, int y) const {
  if (!dc || !barX) return;
  for (const Mark& m : m_marks)
    if (m.bar < barCount) dc->FillSolidRect(barX[m.bar] - kIconSize / 2, y, kIconSize, kIconSize, kIconColor);
}

void DrawMineIcon(CDC* dc, int x, int y, BOOL multi) {
  if (!dc) return;
  dc->FillSolidRect(x, y, CInfoMine::kIconSize, CInfoMine::kIconSize, kIconColor);
  if (multi) dc->FillSolidRect(x + 3, y + 3, CInfoMine::kIconSize, CInfoMine::kIconSize, kIconColor);
}

int CInfoMine::GetMarkText(int x, int y, int iconTop, int firstBar, int lastBar, const int* barX,
                           char* out, int size) const {
  if (!barX || y < iconTop || y >= iconTop + kIconSize) return 0;
  for (const Mark& m : m_marks) {
    if (m.bar < firstBar || m.bar > lastBar) continue;
    // The hit range matches the drawn square and leaves out its right edge: for a bar at x 100 it
    // is 96 to 103.
    if (x < barX[m.bar] - kIconSize / 2 || x >= barX[m.bar] + kIconSize / 2) continue;
    if (out && size > 0)
      std::snprintf(out, static_cast<size_t>(size), "%04d-%02d-%02d %d条", m.date / 10000,
                    m.date / 100 % 100, m.date % 100, m.count);
    return 1;
  }
  return 0;
}

BOOL CInfoMine::ShowInfo(HWND /*window*/, int bar) const {
  const Mark* m = MarkOfBar(bar);
  if (!m) return FALSE;
  InfoTitleRec t{};
  // The record serves as a request here: date, kind and security code (in the title field) tell
  // the library which item to show.
  t.date = m->date;
  t.category = m_kind;
  std::snprintf(t.title, sizeof t.title, "%s", m_code);
  return INFO_ShowFunc(INFO_FUNC_SECMINE, &t, sizeof t) ? TRUE : FALSE;
}

namespace {
int g_infoMarks[kInfoMarkSecurities];
}  // namespace

int InfoMarkOf(int security) {
  return security >= 0 && security < kInfoMarkSecurities ? g_infoMarks[security] : 0;
}

void ClearInfoMarks() { std::fill(std::begin(g_infoMarks), std::end(g_infoMarks), 0); }

int StoreInfoMarks(const BYTE* entries, int count) {
  if (!entries || !g_pHqDataMgr) return 0;
  int stored = 0;
  for (int i = 0; i < count; ++i) {
    const BYTE* e = entries + static_cast<size_t>(i) * 8;
    char code[7];
    std::memcpy(code, e + 1, 6);
    code[6] = 0;
    // The table is indexed by the store's own security index, so a security it does not hold is
    // skipped and not counted.
    const int index = g_pHqDataMgr->GetIndexByMarketCode(code, e[0]);
    if (index < 0 || index >= kInfoMarkSecurities) continue;
    // The byte is read as signed, so 0xFF is stored as -1. For a repeated security the last entry
    // wins, though each one counts as stored.
    g_infoMarks[index] = static_cast<signed char>(e[7]);
    ++stored;
  }
  return stored;
}
