// The user lines: 1,000 stored segments and rectangles on a 1600x900 K-line chart image drawn
// through CSelfLineMgr::Draw against the same strokes drawn with QPainter (goal: at most 1.5x),
// and Save of 100,000 records against writing the same bytes to a temporary file and renaming
// (goal: at most 1.2x); an .eld file of 100,000 lines, half of them already there, imported into
// a browser copy of 100,000 (read, checked, duplicates dropped by their key) against reading the
// same bytes and appending them all (goal: at most 3x, well under a second). Prints the ratios.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "bench/benchtemp.h"
#include "bench/ratio_reporter.h"
#include "drawing/selfline.h"
#include "drawing/selflinebrowse.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Each goal pairs a benchmark of the store or the browser with one that does the same work by
// plain calls. The drawing pair builds its strokes from the same Fixture, the import pair reads
// equal files made by EldFixture, and the saving pair writes the same number of records into
// temporary folders of its own. Setup stays outside the timed loops, and main prints the three
// ratios from the times the reporter kept.
constexpr int kLines = 1000, kW = 1600, kH = 900, kRecords = 100000;

// The seed is fixed, so the two drawing benchmarks, each with its own Fixture, get identical lines
// and points.
struct Fixture {
  std::vector<SELFLINE> lines;
  std::vector<POINT> pts;   // 9 a line
  Fixture() {
    uint32_t s = 7;
    auto next = [&](int n) {
      // Unsigned arithmetic wraps, and the low 8 bits are dropped before the remainder, which lies
      // in 0..n-1. From the seed 7, s becomes 1025555898, s >> 8 is 4006077, and next(1600) gives
      // 1277.
      s = s * 1664525u + 1013904223u;
      return (int)((s >> 8) % (uint32_t)n);
    };
    lines.resize(kLines);
    pts.resize((size_t)kLines * 9);
    for (int i = 0; i < kLines; ++i) {
      SELFLINE& l = lines[(size_t)i];
      l = SELFLINE{};
      // Every fourth line is a rectangle: 250 rectangles and 750 segments. Odd lines are 2 wide,
      // and as the rectangles fall on even i they are all 1 wide.
      l.ToolId = i % 4 == 0 ? kToolRectangle : kToolSegment;
      l.StyleSet = 1, l.Width = 1 + i % 2, l.PenStyle = PS_SOLID, l.Color = RGB(200, 120, 40);
      // Only the first two of a line's nine slots are filled, which matches the PointCount of 2
      // given to Draw. The braces evaluate left to right, so x is drawn from the generator before
      // y.
      for (int k = 0; k < 2; ++k) pts[(size_t)i * 9 + k] = POINT{next(kW), next(kH)};
    }
  }
};

// The scheme must be in slot 0 before it is selected, and selected before the toolkit creates its
// objects from it.
void Scheme() {
  GetBuiltinScheme(1, &g_ColorScheme[0]);
  g_nSchemeNum = 1;
  SelectColorScheme(0);
  g_DrawToolkit.CreateSchemeObjects();
}

void BM_StoreDraw(benchmark::State& state) {
  Scheme();
  Fixture f;
  CSelfLineMgr mgr;
  QImage img(kW, kH, QImage::Format_RGB32);
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      SelfLineDrawInfo d;
      d.pDC = &dc;
      d.BarCount = 500;
      d.pLine = &f.lines[(size_t)i];
      d.pPoints = &f.pts[(size_t)i * 9];
      d.PointCount = 2;
      d.ClipRect = RECT{0, 0, kW, kH};
      mgr.Draw(d);
    }
  }
  dc.QelDetachImage();
}
BENCHMARK(BM_StoreDraw)->Unit(benchmark::kMillisecond);

void BM_QPainterDraw(benchmark::State& state) {
  Fixture f;
  QImage img(kW, kH, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&img);
    for (int i = 0; i < kLines; ++i) {
      const SELFLINE& l = f.lines[(size_t)i];
      const POINT a = f.pts[(size_t)i * 9], b = f.pts[(size_t)i * 9 + 1];
      // The pen is set anew for each line, since the width changes from one line to the next.
      p.setPen(QPen(QColor(GetRValue(l.Color), GetGValue(l.Color), GetBValue(l.Color)), l.Width));
      if (l.ToolId == kToolRectangle) {
        p.drawLine(a.x, a.y, a.x, b.y);
        p.drawLine(a.x, b.y, b.x, b.y);
        p.drawLine(b.x, b.y, b.x, a.y);
        p.drawLine(b.x, a.y, a.x, a.y);
      } else {
        p.drawLine(a.x, a.y, b.x, b.y);
      }
    }
  }
}
BENCHMARK(BM_QPainterDraw)->Unit(benchmark::kMillisecond);

void BM_StoreSave(benchmark::State& state) {
  const std::string dir = MakeBenchTemp("selfline") + "/";
  CSelfLineMgr mgr;
  // The folder is set before Load and Save, so both work in the temporary one. Filling the store
  // is not timed; the loop holds nothing but Save.
  mgr.SetFolder(dir.c_str());
  mgr.Load();
  std::vector<SELFLINE> lines(kRecords, SELFLINE{});
  for (SELFLINE& l : lines) l.ToolId = kToolSegment, l.Period = 4;
  mgr.ReplaceAll(lines.data(), kRecords);
  for (auto _ : state) benchmark::DoNotOptimize(mgr.Save());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);

void BM_RawSave(benchmark::State& state) {
  const std::string dir = MakeBenchTemp("selfraw") + "/";
  std::vector<SELFLINE> lines(kRecords, SELFLINE{});
  for (auto _ : state) {
    const std::string path = dir + "qelline.dat", temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    std::fwrite(lines.data(), sizeof(SELFLINE), lines.size(), f);
    // Closing writes out what stdio still buffers, so the file is complete before it takes its
    // final name.
    std::fclose(f);
    // On POSIX a rename replaces an existing target, so later iterations overwrite the file of the
    // one before.
    std::rename(temp.c_str(), path.c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawSave)->Unit(benchmark::kMillisecond);

// 100,000 distinct lines (point 0 differs) and a file of 100,000 whose first half repeats them.
struct EldFixture {
  std::string dir, path;
  std::vector<SELFLINE> copy;
  EldFixture() {
    dir = MakeBenchTemp("eld") + "/";
    path = dir + "lines.eld";
    auto line = [](int i) {
      SELFLINE l{};
      l.Market = 1;
      std::snprintf(l.Code, sizeof l.Code, "%06d", 600000 + i % 1000);
      std::snprintf(l.WindowName, sizeof l.WindowName, "STANDK");
      // The code repeats every 1,000 lines and the price every 97, but Time0 grows with i, so no
      // two indices give the same line.
      l.Period = 4, l.ToolId = kToolSegment, l.Time0 = 20260101 + i, l.Price0 = 10 + i % 97;
      return l;
    };
    copy.resize(kRecords);
    for (int i = 0; i < kRecords; ++i) copy[(size_t)i] = line(i), copy[(size_t)i].LineId = i;
    std::vector<SELFLINE> file(kRecords);
    // Entries 0 to 49,999 equal the copy's lines except for LineId, which stays 0 in the file.
    // From 50,000 on the index is 150,000 to 199,999, past the copy's last one of 99,999, so those
    // lines are new.
    for (int i = 0; i < kRecords; ++i) file[(size_t)i] = line(i < kRecords / 2 ? i : kRecords + i);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), sizeof(SELFLINE), file.size(), f);
    std::fclose(f);
  }
  ~EldFixture() { std::filesystem::remove_all(dir); }
};

void BM_EldImport(benchmark::State& state) {
  EldFixture f;
  for (auto _ : state) {
    // Each pass starts from a fresh copy; otherwise the second import would find every line
    // already there. BM_RawAppend pays for the same copying inside its timed loop.
    std::vector<SELFLINE> copy = f.copy, file;
    ReadEldFile(f.path.c_str(), &file);
    benchmark::DoNotOptimize(AppendNewSelfLines(&copy, file));
  }
}
BENCHMARK(BM_EldImport)->Unit(benchmark::kMillisecond);

void BM_RawAppend(benchmark::State& state) {
  EldFixture f;
  for (auto _ : state) {
    // The vector is sized beforehand because fread fills existing elements. The append then leaves
    // 200,000 records, duplicates included.
    std::vector<SELFLINE> copy = f.copy, file(kRecords);
    FILE* in = std::fopen(f.path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(file.data(), sizeof(SELFLINE), file.size(), in));
    std::fclose(in);
    copy.insert(copy.end(), file.begin(), file.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_RawAppend)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform plugin when QGuiApplication is constructed, so the variable has to be
  // set before that. A value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The names must match the registered benchmarks. If a filter left one of a pair out, Ratio
  // prints nothing for it.
  reporter.Ratio("user lines drawn", "store / QPainter", "BM_StoreDraw", "BM_QPainterDraw");
  reporter.Ratio("user lines saved", "store / raw write", "BM_StoreSave", "BM_RawSave");
  reporter.Ratio("line file imported", "browser import / raw append", "BM_EldImport", "BM_RawAppend");
  benchmark::Shutdown();
  return 0;
}
