// The quote grid's repaint and local sort, each against a real alternative doing the same work in
// the same run: a page of 40 rows and 20 columns painted by the engine into a memory DC against
// the same texts formatted and drawn with QPainter; 5,000 rows sorted by rise % by the engine
// against the same figures computed into an array and ordered with std::stable_sort.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "bench/benchcodes.h"
#include "bench/ratio_reporter.h"
#include "datastore/hqdatamgr.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/hqgrid.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/fontfacemap.h"

namespace {

// Measures the grid engine painting and sorting against hand-written QPainter and std::stable_sort
// versions. Bench sets up the global store, colour scheme, toolkit and one CHqGrid on first use,
// and all benchmarks share them. The comparison code takes its row order, column widths and row
// heights from that same grid and its figures from the same store. Changes to the top row, prices
// or sort state therefore carry over from one benchmark to the next.
constexpr int kRows = 5000;
constexpr int kPageRows = 40;
// Code, name, the spacer and 18 figures: 20 visible columns.
int32_t kColumns[] = {0, 1, 41, 14, 6, 12, 7, 8, 9, 11, 36, 3, 4, 5, 2, 10, 15, 16, 19, 20, 23};
// Comes to 21, because the spacer, id 41, is counted along with the 20 columns that show
// something.
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];

// A store of 5,000 Shenzhen shares with snapshots, the toolkit on the dark scheme, and an engine
// on them laid out for 40 rows of 20 columns.
struct Bench {
  std::string dir;
  std::unique_ptr<CHqGrid> grid;
  int width = 0, height = 0;

  // The order matters: code tables on disk, then the store that loads them, then quotes, then
  // scheme and fonts, then the toolkit objects made from them, and last the grid, whose size
  // depends on the font metrics.
  Bench() {
    dir = MakeBenchUserDir("qel_grid_bench");
    for (int m = 0; m < 2; ++m) {
      // Only market 0 is measured. Market 1 gets a single record so that its table file exists
      // too.
      const int n = m == 0 ? kRows : 1;
      std::vector<StockInfo> records(n);
      for (int i = 0; i < n; ++i) {
        StockInfo& s = records[i];
        std::memset(&s, 0, sizeof s);
        std::snprintf(s.Code, sizeof s.Code, "%06d", (m == 0 ? 1 : 600000) + i);
        std::snprintf(s.Name, sizeof s.Name, "股票%04d", i);
        s.nMarket = static_cast<BYTE>(m);
        s.fPrevClose = 10.0f;
        s.fVolUnit = 100;
        s.fLTAG = 5000;
      }
      WriteBenchCodeTable(dir, m, records);
    }
    g_pHqDataMgr = new CHqDataMgr;
    // Every benchmark here reads from the store, so there is nothing to measure if the load fails.
    if (!g_pHqDataMgr->LoadCodeTables(false)) {
      std::fprintf(stderr, "bench: the code tables did not load\n");
      std::exit(1);
    }
    // A fixed seed and a simple generator give the same quotes in every run. The unsigned
    // arithmetic wraps by definition, so overflow is harmless.
    uint32_t r = 12345;
    for (int i = 0; i < kRows; ++i) {
      r = r * 1664525u + 1013904223u;
      CurrQuote q;
      std::memset(&q, 0, sizeof q);
      q.fPrevClose = 10;
      // Gives prices from 9.000 to 10.999, so with a previous close of 10 there are both rising
      // and falling rows.
      q.fNow = 9.0f + static_cast<float>((r >> 8) % 2000) / 1000.0f;
      q.fOpen = 10;
      // High and low enclose both the current price and the open of 10. A price of 9.40 gives a
      // high of 10.10 and a low of 9.30.
      q.fHigh = std::max(q.fNow, 10.0f) + 0.1f;
      q.fLow = std::min(q.fNow, 10.0f) - 0.1f;
      // The 1 added keeps the volume above zero, because column 16 of the QPainter page divides by
      // it.
      q.dwVolume = (r >> 4) % 100000 + 1;
      q.fAmount = static_cast<float>(q.dwVolume) * 1000.0f;
      q.lNowVol = static_cast<LONG>((r >> 12) % 900);
      q.lInside = q.lNowVol * 3;
      q.lOutside = q.lNowVol * 2;
      for (int k = 0; k < 5; ++k) {
        // A price of 9.50 gives bids from 9.49 down to 9.45 and offers from 9.51 up to 9.55.
        q.fBuyPrice[k] = q.fNow - 0.01f * (k + 1);
        q.fSellPrice[k] = q.fNow + 0.01f * (k + 1);
        q.dwBuyVol[k] = q.dwSellVol[k] = 100 * (k + 1);
      }
      g_pHqDataMgr->SetCurrQuote(0, i, &q, nullptr);
    }
    // The scheme must be in slot 0 and counted before that slot is selected, and all of this comes
    // before CreateSchemeObjects.
    GetBuiltinScheme(1, &g_ColorScheme[0]);
    g_nSchemeNum = 1;
    SelectColorScheme(0);
    const char* faces[kFontNum] = {"System", "Arial", "MingLiU", "System", "MingLiU",
                                   "System", "MingLiU", "Arial", "MingLiU"};
    for (int k = 0; k < kFontNum; ++k) {
      std::snprintf(UserSettings.FONTNAME[k], sizeof UserSettings.FONTNAME[k], "%s", faces[k]);
      UserSettings.FONTSIZE[k] = 16;
      UserSettings.FontWeigth[k] = 400;
    }
    UserSettings.LockLineNum = 2;
    UserSettings.NoVScroll = 1;
    UserSettings.DrawBlue = 1;
    UserSettings.LongHighLine = 1;
    ClearFontFaceMap();
    g_DrawToolkit.CreateSchemeObjects();
    ResetColumnTablesToDefaults();
    InitGridColumnLists();

    grid = std::make_unique<CHqGrid>();
    // The grid is given the address of the file's own array, which lives longer than the grid
    // does.
    grid->m_pColIds = kColumns;
    grid->m_pColCountSrc = nullptr;
    grid->m_nColCount = kColumnCount;
    grid->m_nFixedCols = 2;
    // The fixed and scrolling columns together must make up the full count: 2 + 19 = 21.
    grid->m_nScrollColCount = kColumnCount - 2;
    grid->m_nRowCount = kRows;
    // Both row orders start as the identity, so row 0 is the first security. The QPainter page
    // reads m_Rows, and the stable_sort benchmark reads m_OrigRows.
    for (int i = 0; i < kRows; ++i) grid->m_Rows[i] = grid->m_OrigRows[i] = i;
    // The size of 40 whole rows and the 20 columns, from the metrics of the grid font.
    CDC probe;
    // A DC is needed only to measure the font. CalcMetrics has to run with that font selected and
    // before the marker, header and row sizes are read below.
    probe.CreateCompatibleDC(nullptr);
    CFont* f = g_DrawToolkit.SelectFont(&probe, 0);
    grid->CalcMetrics(&probe);
    g_DrawToolkit.RestoreFont(&probe, f);
    width = grid->m_nMarkerW;
    for (int32_t id : kColumns) width += grid->GetColumnPixelWidth(id);
    // The height is the header plus exactly 40 rows, so no partly visible row adds to the painting
    // work.
    height = grid->m_nHeaderH + kPageRows * grid->m_nRowH;
    grid->SetRect(CRect(0, 0, width, height));
  }
  // Tears down in reverse order of use: the grid first, then the toolkit's objects, then the
  // store, and the folder only after the store has saved and released its data.
  ~Bench() {
    grid.reset();
    g_DrawToolkit.DeleteSchemeObjects();
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
    std::filesystem::remove_all(dir);
  }
  // Built by the first benchmark that asks, which is after main has created the Qt application.
  static Bench& Get() {
    static Bench b;
    return b;
  }
};

void BM_GridRepaintPage(benchmark::State& state) {
  Bench& b = Bench::Get();
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CDC target;
  target.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateBitmap(b.width, b.height, 1, 32, nullptr);
  CBitmap* old = target.SelectObject(&bmp);
  b.grid->m_nTopRow = 0;
  for (auto _ : state) {
    b.grid->PaintGrid(&target, TRUE);
    // Moves to the next page each pass: 0, 40, 80 up to 4920, then 4960 % 4960 returns to 0. That
    // makes 124 different pages, and the last row painted, 4959, stays inside the 5,000.
    b.grid->m_nTopRow = (b.grid->m_nTopRow + kPageRows) % (kRows - kPageRows);
  }
  // Checks after the run that the engine really painted the intended page. The 2 stands for the
  // fixed columns, and the right side comes to 21 with the spacer counted. If the layout differed,
  // the ratio to the QPainter page would compare unequal work, so the result is marked as an
  // error.
  if (b.grid->GetPageRows() != kPageRows || b.grid->m_nColsToPaint + 2 != kColumnCount - 1 + 1)
    state.SkipWithError("the page is not 40 rows of 20 columns");
  // The bitmap must be deselected before it is destroyed, and it goes out of scope right after
  // this.
  target.SelectObject(old);
}
BENCHMARK(BM_GridRepaintPage)->Unit(benchmark::kMillisecond);

// A refresh cycle of one page: the same 40 rows painted again after 4 of them got a new price, as
// the grid does each refresh. The texts of the unchanged cells are in the shaped-text cache then.
void BM_GridRepaintSamePage(benchmark::State& state) {
  Bench& b = Bench::Get();
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CDC target;
  target.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateBitmap(b.width, b.height, 1, 32, nullptr);
  CBitmap* old = target.SelectObject(&bmp);
  b.grid->m_nTopRow = 0;
  int tick = 0;
  for (auto _ : state) {
    // Changing the prices is preparation, so the clock is stopped for it and only the painting is
    // timed.
    state.PauseTiming();
    for (int k = 0; k < 4; ++k) {
      // Picks four rows ten apart, so they are always distinct within the page. Tick 0 changes
      // rows 0, 10, 20 and 30, and tick 1 changes rows 7, 17, 27 and 37.
      const int row = (tick * 7 + k * 10) % kPageRows;
      CurrQuote q;
      // Reads the whole quote, changes the price and writes it back, so the other fields keep
      // their values. The row number serves both as store index and as index within market 0.
      g_pHqDataMgr->GetCurrQuote(g_pHqDataMgr->GetStockByIndex(row), &q, nullptr, nullptr);
      // Even ticks lower the price by 0.01 and odd ticks raise it, so prices do not drift steadily
      // one way.
      q.fNow += (tick & 1) ? 0.01f : -0.01f;
      g_pHqDataMgr->SetCurrQuote(0, row, &q, nullptr);
    }
    ++tick;
    state.ResumeTiming();
    b.grid->PaintGrid(&target, TRUE);
  }
  target.SelectObject(old);
}
BENCHMARK(BM_GridRepaintSamePage)->Unit(benchmark::kMillisecond);

// The same page drawn straight with QPainter: the header titles, the row numbers, each cell's
// figure formatted from the snapshot and coloured against the previous close, the row lines.
void BM_QPainterPage(benchmark::State& state) {
  Bench& b = Bench::Get();
  QImage img(b.width, b.height, QImage::Format_RGB32);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(16);
  // Holds the left edge of each column plus one extra entry for the right edge of the last, so x[c
  // + 1] - x[c] is always a valid width. The widths come from the grid, which makes both pages the
  // same size.
  std::vector<int> x(kColumnCount + 1);
  x[0] = b.grid->m_nMarkerW;
  for (int c = 0; c < kColumnCount; ++c) x[c + 1] = x[c] + b.grid->GetColumnPixelWidth(kColumns[c]);
  std::vector<QString> titles;
  for (int32_t id : kColumns) titles.push_back(QString::fromUtf8(GetCatalogTitle(id)));
  const QColor up(255, 80, 80), down(80, 255, 80), flat(220, 220, 220), back(0, 0, 0);
  int top = 0;
  const int rowH = b.grid->m_nRowH, headerH = b.grid->m_nHeaderH;
  for (auto _ : state) {
    QPainter p(&img);
    p.setFont(font);
    p.fillRect(img.rect(), back);
    p.setPen(flat);
    for (int c = 0; c < kColumnCount; ++c)
      p.drawText(QRect(x[c], 0, x[c + 1] - x[c] - 4, headerH), Qt::AlignRight | Qt::AlignVCenter, titles[c]);
    for (int r = 0; r < kPageRows; ++r) {
      const int y = headerH + r * rowH;
      // Goes through the grid's own row order, so the same securities are drawn as the engine
      // would show at this top row.
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(b.grid->m_Rows[top + r]);
      CurrQuote q;
      g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
      char text[64];
      std::snprintf(text, sizeof text, "%4d", top + r + 1);
      p.setPen(flat);
      p.drawText(QRect(0, y, x[0], rowH), Qt::AlignCenter, QString::fromLatin1(text));
      for (int c = 0; c < kColumnCount; ++c) {
        const int id = kColumns[c];
        if (id == 41) continue;
        // v is used only for the colour. Price columns set it to the change against the previous
        // close or to that change in percent, while the others clear the price flag and are drawn
        // in the flat colour.
        double v = 0;
        bool price = true;
        switch (id) {
          case 0: std::snprintf(text, sizeof text, "%s", s->Code); price = false; break;
          case 1: std::snprintf(text, sizeof text, "%s", s->Name); price = false; break;
          case 14: v = (q.fNow - q.fPrevClose) * 100 / q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", v); break;
          case 12: v = q.fNow - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", v); break;
          case 6: v = q.fNow - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", q.fNow); break;
          case 7: v = q.fBuyPrice[0] - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", q.fBuyPrice[0]); break;
          case 8: v = q.fSellPrice[0] - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", q.fSellPrice[0]); break;
          case 3: v = q.fOpen - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", q.fOpen); break;
          case 4: v = q.fHigh - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", q.fHigh); break;
          case 5: v = q.fLow - q.fPrevClose; std::snprintf(text, sizeof text, "%.2f", q.fLow); break;
          case 2: std::snprintf(text, sizeof text, "%.2f", q.fPrevClose); price = false; break;
          case 9: std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(q.dwVolume)); price = false; break;
          case 10: std::snprintf(text, sizeof text, "%.0f", q.fAmount); price = false; break;
          case 11: std::snprintf(text, sizeof text, "%d", static_cast<int>(q.lNowVol)); price = false; break;
          // Both factors of 100 cancel out, leaving volume over fLTAG: 50,000 over 5,000 prints
          // 10.00.
          case 36: std::snprintf(text, sizeof text, "%.2f", q.dwVolume * 100.0 / (s->fLTAG * 100.0)); price = false; break;
          case 15: std::snprintf(text, sizeof text, "%.2f", (q.fHigh - q.fLow) * 100 / q.fPrevClose); price = false; break;
          case 16: std::snprintf(text, sizeof text, "%.2f", q.fAmount / (q.dwVolume * 100.0)); price = false; break;
          case 19: std::snprintf(text, sizeof text, "%d", static_cast<int>(q.lInside)); price = false; break;
          case 20: std::snprintf(text, sizeof text, "%d", static_cast<int>(q.lOutside)); price = false; break;
          case 23: std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(q.dwBuyVol[0])); price = false; break;
          default: text[0] = 0; break;
        }
        // The small band around zero keeps float rounding from colouring an unchanged price. At
        // 9.87 against 10, v is about -0.13 and the text gets the down colour.
        p.setPen(!price ? flat : v > 0.0001 ? up : v < -0.0001 ? down : flat);
        // Only the name can hold characters outside ASCII, so it alone is converted; the code and
        // the figures are plain Latin-1.
        const QString t = id == 1 ? QString::fromUtf8(ToTradStr(text)) : QString::fromLatin1(text);
        p.drawText(QRect(x[c] + 2, y, x[c + 1] - x[c] - 7, rowH),
                   (id <= 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, t);
      }
      p.setPen(QColor(60, 60, 60));
      p.drawLine(0, y + rowH - 1, b.width, y + rowH - 1);
    }
    p.end();
    // Steps through the pages just as BM_GridRepaintPage does, so both sides meet equally varied
    // rows.
    top = (top + kPageRows) % (kRows - kPageRows);
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_QPainterPage)->Unit(benchmark::kMillisecond);

void BM_GridLocalSort(benchmark::State& state) {
  Bench& b = Bench::Get();
  // This is a position in kColumns, not a column id: entry 3 of 0, 1, 41, 14 is id 14.
  b.grid->m_nSortPos = 3;   // column 14, rise %
  for (auto _ : state) {
    // Reversing each time makes both directions count equally in the average.
    b.grid->m_bSortDesc = !b.grid->m_bSortDesc;
    benchmark::DoNotOptimize(b.grid->LocalSort());
  }
  // The grid is shared, so the sort position is put back to 0 for whatever runs next.
  b.grid->m_nSortPos = 0;
}
BENCHMARK(BM_GridLocalSort)->Unit(benchmark::kMicrosecond);

// The same figures read from the store into a copied key array, ordered by std::stable_sort.
void BM_StableSortCopiedKeys(benchmark::State& state) {
  Bench& b = Bench::Get();
  struct Key {
    double v;
    int index;
  };
  // Both arrays are allocated once, outside the loop, so the timing covers reading, sorting and
  // writing out but no allocation.
  std::vector<Key> keys(kRows);
  std::vector<int> out(kRows);
  bool desc = false;
  for (auto _ : state) {
    desc = !desc;
    for (int i = 0; i < kRows; ++i) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(b.grid->m_OrigRows[i]);
      CurrQuote q;
      g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
      // The key is the rise in percent: 10.50 against 10 gives 5. Without a usable previous close
      // the division is skipped and a huge key puts the row last in ascending order.
      keys[i] = {q.fPrevClose > 0.00009f ? (q.fNow - q.fPrevClose) * 100.0 / q.fPrevClose : 7654321.0,
                 b.grid->m_OrigRows[i]};
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& c) { return a.v < c.v; });
    // The sort itself is always ascending. For descending order the result is written from the
    // back, so the smallest key lands in out[4999]. This also reverses the order of rows with
    // equal keys.
    for (int i = 0; i < kRows; ++i) out[desc ? kRows - 1 - i : i] = keys[i].index;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_StableSortCopiedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QGuiApplication, which picks its platform when constructed. A platform
  // already set in the environment is respected.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The next two ratios share one baseline, BM_QPainterPage, which turns to a new page each pass,
  // while the refresh benchmark stays on the first page.
  reporter.Ratio("repaint", "engine / QPainter", "BM_GridRepaintPage", "BM_QPainterPage");
  reporter.Ratio("refresh", "same page again / QPainter", "BM_GridRepaintSamePage", "BM_QPainterPage");
  reporter.Ratio("sort", "engine / stable_sort", "BM_GridLocalSort", "BM_StableSortCopiedKeys");
  benchmark::Shutdown();
  return 0;
}
