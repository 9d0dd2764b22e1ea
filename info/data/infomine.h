// CInfoMine: the information-mine mark layer of a chart, one built-in kind (31 to 39 but 35):
// the marks of the shown bars from the information library, their icons above window 0's bars,
// the mark under the cursor and the item it shows.
#pragma once

#include <vector>

#include "extlibs/ostrid/ostrid.h"
#include "platform/win/wintypes.h"

class CDC;
struct StockInfo;

class CInfoMine {
 public:
  static constexpr int kIconSize = 8;
  // unit: the chart unit the layer belongs to (kept, not owned).
  CInfoMine(int kind, void* unit) : m_kind(kind), m_unit(unit) {}
  static bool IsMineKind(int kind) { return kind >= 31 && kind <= 39 && kind != 35; }

  // Rebuilds the marks over the bars shown: dates[0..barCount-1] ascending yyyymmdd. Returns
  // the number of bars that carry a mark.
  int BuildMarks(const StockInfo* si, int barCount, const LONG* dates);
  // Adds the mark of bar `bar` (its date and item count), as BuildMarks keeps one: a mark of
  // the bar already held takes the count too. Bars come in ascending order.
  void AddMark(int bar, LONG date, int count);
  // The icons: one above each marked bar at its x, the icon's top at y.
  void Draw(CDC* dc, const int* barX, int barCount, int y) const;
  // The text of the mark whose icon holds (x, y) among the bars firstBar..lastBar; nonzero
  // when a mark lies there. iconTop: the y the icons were drawn at.
  int GetMarkText(int x, int y, int iconTop, int firstBar, int lastBar, const int* barX,
                  char* out, int size) const;
  // Shows the information item of bar `bar`'s mark in the information bar; FALSE when none.
  BOOL ShowInfo(HWND window, int bar) const;
  int Kind() const { return m_kind; }
  bool HasMark(int bar) const { return MarkOfBar(bar) != nullptr; }
  void* Unit() const { return m_unit; }

 private:
  struct Mark {
    int bar;
    LONG date;
    int count;
  };
  const Mark* MarkOfBar(int bar) const;

  int m_kind;
  void* m_unit;
  int m_market = 0;
  char m_code[9] = {};
  std::vector<Mark> m_marks;
};

// One security's information-mine titles in the program-wide cache that the charts share: when
// they were read (seconds since midnight), their count and the titles (room for count + 1).
struct MineTitleEntry {
  LONG time = 0;
  int count = 0;
  std::vector<InfoTitleRec> titles;
};
// The cached titles of a security index, null when none were kept.
const MineTitleEntry* FindMineTitles(int security);
// The titles of a security index read at `time`, in place of those held.
void KeepMineTitles(int security, LONG time, int count, std::vector<InfoTitleRec> titles);
void ClearMineTitles();

// A mine mark's icon with its top left at (x, y), in the charts' mark colour: one square of
// CInfoMine::kIconSize for a single item, two overlapping ones for more.
void DrawMineIcon(CDC* dc, int x, int y, BOOL multi);

// The information-mark table: one signed mark per security index 0..19899 (0 none, and no entry
// for another index), filled from the information library's mine list and cleared when the marks
// are fetched anew.
constexpr int kInfoMarkSecurities = 19900;
int InfoMarkOf(int security);
void ClearInfoMarks();
// Stores the marks of `count` 8-byte entries (market byte, six code characters, the signed mark
// byte) whose security the store holds below index 19,900; the count stored.
int StoreInfoMarks(const BYTE* entries, int count);

// The intraday time axis tells the Level-2 panel the minute under the cursor; there is no such
// panel here.
inline void L2PanelHook(int /*minute*/) {}
