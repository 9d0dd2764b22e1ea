// The control layer's costs against Qt's own list widget doing the same work in the same run:
// SortItems on a report list of 10,000 rows by a text column and by a number column (each run
// sorts the list the other way round; the QTreeWidget sorts the same rows with the same
// comparison), the sort and the repaint after a column click, filling such a list; and one popup
// menu tracked with a scripted choice (no alternative: nothing is shown). Prints the ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "bench/ratio_reporter.h"
#include "platform/wnd/wndtest.h"

namespace {

// Times the control layer's report list and a QTreeWidget on identical quote rows. One vector of
// quotes feeds both lists and one function, CompareQuotes, orders both, so neither side gets
// easier data. Shared() builds the quotes and the layer's list on first use, and SharedQt() builds
// the tree on top of that. Both fixtures are kept for the whole process, so a benchmark starts
// with the row order the one before it left. main pairs the finished results by benchmark name.
constexpr int kRows = 10000;

// Does nothing if an application already exists. The platform variable has to be set before the
// QApplication is constructed, because Qt reads it there. argc and argv are static because
// QApplication keeps referring to them after the constructor returns. A platform chosen in the
// environment is kept.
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
  // Six digits and the terminator take 7 of the 8 bytes.
  char code[8];
  char name[16];
  double price;
};

// Reaches CompareQuotes as an address cast to an integer, so the key must stay alive while a sort
// runs.
struct SortKey {
  int column;  // 0 code, 2 price
  int sign;    // 1 ascending, -1 descending
};

// a and b are the item data of two rows, that is, Quote addresses. The comparison is made
// ascending and then multiplied by the sign: prices 10.50 and 12.00 give -1, and with sign -1 the
// result is 1, so 12.00 comes first. Any column except 2 compares the codes. Equal values give 0
// in both directions.
int CompareQuotes(LPARAM a, LPARAM b, LPARAM key) {
  const auto* x = reinterpret_cast<const Quote*>(a);
  const auto* y = reinterpret_cast<const Quote*>(b);
  const auto* k = reinterpret_cast<const SortKey*>(key);
  int c = 0;
  if (k->column == 2) c = x->price < y->price ? -1 : x->price > y->price ? 1 : 0;
  else c = std::strcmp(x->code, y->code);
  return c * k->sign;
}

// The list's item data point into quotes, so the vector must not be resized or reallocated once
// Fill has run.
struct Fixture {
  CWnd parent;
  CListCtrl list;
  std::vector<Quote> quotes;
  Fixture() {
    EnsureApp();
    // The parent window has to exist before the list can be created as its child.
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 780, 580), &parent, 100);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Code", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(2, "Price", LVCFMT_RIGHT, 80);
    quotes.resize(kRows);
    // The fixed seed gives the same rows in every run, so timings can be compared between runs.
    // Codes are drawn at random and may repeat, so the comparison has to cope with ties.
    std::mt19937 rng(7);
    for (int i = 0; i < kRows; ++i) {
      Quote& q = quotes[static_cast<size_t>(i)];
      std::snprintf(q.code, sizeof q.code, "%06u", static_cast<unsigned>(rng() % 1000000));
      std::snprintf(q.name, sizeof q.name, "Stock %d", i);
      // Prices run from 0.00 to 999.99 in steps of 0.01.
      q.price = static_cast<double>(rng() % 100000) / 100.0;
    }
    Fill();
  }
  // Empties the list first, so repeated calls leave kRows rows and do not pile up. Rows go in by
  // vector order, whatever sort came before.
  void Fill() {
    list.DeleteAllItems();
    char price[32];
    for (int i = 0; i < kRows; ++i) {
      const Quote& q = quotes[static_cast<size_t>(i)];
      // The returned index, not i, addresses the row in the calls that follow.
      int at = list.InsertItem(i, q.code);
      list.SetItemText(at, 1, q.name);
      std::snprintf(price, sizeof price, "%.2f", q.price);
      list.SetItemText(at, 2, price);
      // Without this address CompareQuotes would have no quote to read for the row.
      list.SetItemData(at, reinterpret_cast<DWORD_PTR>(&q));
    }
  }
};

// Allocated once and never deleted, so no window is torn down during static destruction.
Fixture& Shared() {
  static Fixture* f = new Fixture;
  return *f;
}

// The same rows in a QTreeWidget: each item knows its quote and compares as CompareQuotes does.
SortKey g_qtKey{0, 1};
class QuoteItem : public QTreeWidgetItem {
 public:
  // Keeps a pointer only; the quote belongs to the shared fixture.
  explicit QuoteItem(const Quote* q) : m_q(q) {}
  // QTreeWidget calls this to order its items and handles descending order itself, so the sign
  // here stays 1. The item must already be in a tree, since the sort column is read from it. The
  // cast of the other item relies on the tree holding nothing but QuoteItems.
  bool operator<(const QTreeWidgetItem& other) const override {
    SortKey key{treeWidget()->sortColumn(), 1};
    return CompareQuotes(reinterpret_cast<LPARAM>(m_q),
                         reinterpret_cast<LPARAM>(static_cast<const QuoteItem&>(other).m_q),
                         reinterpret_cast<LPARAM>(&key)) < 0;
  }

 private:
  const Quote* m_q;
};

struct QtFixture {
  QTreeWidget& tree;
  // The tree is a reference set from MakeTree, because no widget may be constructed before the
  // application exists.
  QtFixture() : tree(*MakeTree()) {
    Fixture& f = Shared();
    tree.setColumnCount(3);
    tree.setHeaderLabels({"Code", "Name", "Price"});
    tree.setRootIsDecorated(false);
    tree.resize(780, 580);
    tree.show();
    Fill(f.quotes);
  }
  static QTreeWidget* MakeTree() {
    Shared();   // the application first
    return new QTreeWidget;
  }
  void Fill(const std::vector<Quote>& quotes) {
    // clear() deletes the old items, and the tree takes ownership of the new ones added below.
    tree.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(kRows);
    char price[32];
    for (const Quote& q : quotes) {
      auto* it = new QuoteItem(&q);
      it->setText(0, QString::fromLatin1(q.code));
      it->setText(1, QString::fromLatin1(q.name));
      std::snprintf(price, sizeof price, "%.2f", q.price);
      it->setText(2, QString::fromLatin1(price));
      items.push_back(it);
    }
    // One call inserts all rows together, so the tree's model is changed once and not once per
    // row.
    tree.addTopLevelItems(items);
  }
};

QtFixture& SharedQt() {
  static QtFixture* f = new QtFixture;
  return *f;
}

// The order flips after each pass, so no pass after the first is handed rows already in the order
// it asks for.
void QtSort(benchmark::State& state, int column, bool paint) {
  QtFixture& f = SharedQt();
  Qt::SortOrder order = Qt::AscendingOrder;
  for (auto _ : state) {
    f.tree.sortItems(column, order);
    order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // repaint() draws at once; update() would only queue a paint event, and no event loop runs
    // here to deliver it. Items are drawn on the viewport, not on the tree widget itself.
    if (paint) f.tree.viewport()->repaint();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_QtSortByTextColumn(benchmark::State& state) { QtSort(state, 0, false); }
void BM_QtSortByNumberColumn(benchmark::State& state) { QtSort(state, 2, false); }
void BM_QtSortAndPaint(benchmark::State& state) { QtSort(state, 2, true); }
BENCHMARK(BM_QtSortByTextColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtSortByNumberColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtSortAndPaint)->Unit(benchmark::kMillisecond);

void BM_QtFillTenThousandRows(benchmark::State& state) {
  QtFixture& f = SharedQt();
  const std::vector<Quote>& quotes = Shared().quotes;
  // Deleting the previous rows is part of the measured time, as it is in Fixture::Fill.
  for (auto _ : state) f.Fill(quotes);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QtFillTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_SortItemsByTextColumn(benchmark::State& state) {
  Fixture& f = Shared();
  SortKey key{0, 1};
  for (auto _ : state) {
    f.list.SortItems(&CompareQuotes, reinterpret_cast<DWORD_PTR>(&key));
    // The next pass sorts the other way, matching the flip in QtSort.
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
    // In Win32 this call paints pending areas directly instead of waiting for the message queue,
    // which nothing pumps between passes.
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

// The scripted default answers for the user, so tracking returns without anyone choosing. The
// items have ids 100 to 119, and the answer 110 is the eleventh. TPM_RETURNCMD makes the chosen id
// the return value.
void BM_TrackPopupMenuScripted(benchmark::State& state) {
  Fixture& f = Shared();
  CMenu menu;
  menu.CreatePopupMenu();
  for (UINT i = 0; i < 20; ++i) menu.AppendMenu(MF_STRING, 100 + i, "Item");
  QelMenuTest::SetDefault([](const QelMenuTrackInfo&) -> UINT { return 110; });
  for (auto _ : state) benchmark::DoNotOptimize(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &f.parent));
  // Removes the scripted answer, which is set outside this function's own objects and would
  // otherwise outlast it.
  QelMenuTest::Reset();
}
BENCHMARK(BM_TrackPopupMenuScripted)->Unit(benchmark::kMicrosecond);

}  // namespace

// The ratios can only be asked for after the run, when the reporter has seen the results. The
// names passed must match the benchmark function names exactly.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("10,000 rows sorted by a text column", "layer / QTreeWidget",
                 "BM_SortItemsByTextColumn", "BM_QtSortByTextColumn");
  reporter.Ratio("10,000 rows sorted by a number column", "layer / QTreeWidget",
                 "BM_SortItemsByNumberColumn", "BM_QtSortByNumberColumn");
  reporter.Ratio("the sort and the repaint after a column click", "layer / QTreeWidget",
                 "BM_SortAndPaint", "BM_QtSortAndPaint");
  reporter.Ratio("filling 10,000 rows", "layer / QTreeWidget", "BM_FillTenThousandRows",
                 "BM_QtFillTenThousandRows");
  benchmark::Shutdown();
  return 0;
}
