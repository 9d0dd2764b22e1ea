// The control layer's costs: SortItems on a report list of 10,000 rows by a text column and by a
// number column (each run sorts the list the other way round), filling such a list, and one
// popup menu tracked with a scripted choice.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/wnd/wndtest.h"

namespace {

constexpr int kRows = 10000;

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_ctl";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

// One row of a quote list: what the item data of each row points at.
struct Quote {
  char code[8];
  char name[16];
  double price;
};

struct SortKey {
  int column;  // 0 code, 2 price
  int sign;    // 1 ascending, -1 descending
};

int CompareQuotes(LPARAM a, LPARAM b, LPARAM key) {
  const auto* x = reinterpret_cast<const Quote*>(a);
  const auto* y = reinterpret_cast<const Quote*>(b);
  const auto* k = reinterpret_cast<const SortKey*>(key);
  int c = 0;
  if (k->column == 2) c = x->price < y->price ? -1 : x->price > y->price ? 1 : 0;
  else c = std::strcmp(x->code, y->code);
  return c * k->sign;
}

struct Fixture {
  CWnd parent;
  CListCtrl list;
  std::vector<Quote> quotes;
  Fixture() {
    EnsureApp();
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 780, 580), &parent, 100);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Code", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(2, "Price", LVCFMT_RIGHT, 80);
    quotes.resize(kRows);
    std::mt19937 rng(7);
    for (int i = 0; i < kRows; ++i) {
      Quote& q = quotes[static_cast<size_t>(i)];
      std::snprintf(q.code, sizeof q.code, "%06u", static_cast<unsigned>(rng() % 1000000));
      std::snprintf(q.name, sizeof q.name, "Stock %d", i);
      q.price = static_cast<double>(rng() % 100000) / 100.0;
    }
    Fill();
  }
  void Fill() {
    list.DeleteAllItems();
    char price[32];
    for (int i = 0; i < kRows; ++i) {
      const Quote& q = quotes[static_cast<size_t>(i)];
      int at = list.InsertItem(i, q.code);
      list.SetItemText(at, 1, q.name);
      std::snprintf(price, sizeof price, "%.2f", q.price);
      list.SetItemText(at, 2, price);
      list.SetItemData(at, reinterpret_cast<DWORD_PTR>(&q));
    }
  }
};

Fixture& Shared() {
  static Fixture* f = new Fixture;
  return *f;
}

void BM_SortItemsByTextColumn(benchmark::State& state) {
  Fixture& f = Shared();
  SortKey key{0, 1};
  for (auto _ : state) {
    f.list.SortItems(&CompareQuotes, reinterpret_cast<DWORD_PTR>(&key));
    key.sign = -key.sign;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortItemsByTextColumn)->Unit(benchmark::kMillisecond);

void BM_SortItemsByNumberColumn(benchmark::State& state) {
  Fixture& f = Shared();
  SortKey key{2, 1};
  for (auto _ : state) {
    f.list.SortItems(&CompareQuotes, reinterpret_cast<DWORD_PTR>(&key));
    key.sign = -key.sign;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortItemsByNumberColumn)->Unit(benchmark::kMillisecond);

// The sort and the repaint the user sees after a column click.
void BM_SortAndPaint(benchmark::State& state) {
  Fixture& f = Shared();
  SortKey key{2, 1};
  for (auto _ : state) {
    f.list.SortItems(&CompareQuotes, reinterpret_cast<DWORD_PTR>(&key));
    key.sign = -key.sign;
    f.list.UpdateWindow();
  }
}
BENCHMARK(BM_SortAndPaint)->Unit(benchmark::kMillisecond);

void BM_FillTenThousandRows(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.Fill();
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_TrackPopupMenuScripted(benchmark::State& state) {
  Fixture& f = Shared();
  CMenu menu;
  menu.CreatePopupMenu();
  for (UINT i = 0; i < 20; ++i) menu.AppendMenu(MF_STRING, 100 + i, "Item");
  QelMenuTest::SetDefault([](const QelMenuTrackInfo&) -> UINT { return 110; });
  for (auto _ : state) benchmark::DoNotOptimize(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &f.parent));
  QelMenuTest::Reset();
}
BENCHMARK(BM_TrackPopupMenuScripted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
