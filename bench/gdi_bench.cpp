// One chart frame through the drawing layer against the same frame drawn straight with QPainter:
// a 1920x1080 memory DC filled, 2,000 lines and 500 texts (half Big5), then blitted to a window
// image. The QPainter side fills its new image once, as a program drawing straight would (the
// layer's new bitmap starts black, then the frame fills it). Argument 3 is the whole frame, 1 its lines only, 2 its texts only, 0 neither (fill and
// blit). Prints the layer / QPainter time ratios (target for the frame: at most 1.10).
#include <benchmark/benchmark.h>

#include "bench/offscreen_main.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/sys/codepage.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kLines = 2000, kTexts = 500, kPens = 10;

const char* const kNames[] = {
  "\xAE\xFA\xB5\x6F\xBB\xC8\xA6\xE6",   // 浦發銀行
  "\xA4\xA4\xB0\xEA\xA5\xDB\xA4\xC6",   // 中國石化
  "\xA5\xAD\xA6\x77\xBB\xC8\xA6\xE6",   // 平安銀行
  "\xB8\x55\xAC\xEC\xA2\xCF",           // 萬科Ａ
  "\xB6\x51\xA6\x7B\xAD\x54\xA5\x78",   // 貴州茅台
  "\xA4\x57\xC3\xD2\xAB\xFC\xBC\xC6",   // 上證指數
  "\xA6\xA8\xA5\xE6\xB6\x71",           // 成交量
  "\xBA\xA6\xB6\x5E\xB4\x54",           // 漲跌幅
};

struct Line { int x0, y0, x1, y1; };
struct Text { int x, y; std::string bytes; QString utf16; };

// A chart-like frame: grid lines, bars and curve segments; prices and names.
struct Frame {
  std::vector<Line> lines;
  std::vector<Text> texts;
  COLORREF pens[kPens];
  Frame() {
    uint32_t s = 7;
    auto next = [&](int n) { s = s * 1664525u + 1013904223u; return int((s >> 8) % uint32_t(n)); };
    for (int i = 0; i < kPens; ++i) pens[i] = RGB(next(256), next(256), next(256));
    for (int i = 0; i < kLines; ++i) {
      int kind = i % 4;
      int x = next(kW), y = next(kH);
      if (kind == 0) lines.push_back({0, y, kW, y});                       // grid row
      else if (kind == 1) lines.push_back({x, y, x, std::min(kH, y + next(300))});   // bar
      else lines.push_back({x, y, std::min(kW - 1, x + next(40)), next(kH)});      // curve piece
    }
    for (int i = 0; i < kTexts; ++i) {
      Text t{next(kW - 80), next(kH - 20), {}, {}};
      if (i % 2) {
        t.bytes = kNames[i % 8];
      } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%02d", next(3000), next(100));
        t.bytes = buf;
      }
      std::u16string w = QelToUtf16(t.bytes, kQelAnsiCodePage);
      t.utf16 = QString::fromUtf16(w.data(), qsizetype(w.size()));
      texts.push_back(std::move(t));
    }
  }
};

const Frame& TheFrame() {
  static const Frame f;
  return f;
}

const char kFace[] = "\xB2\xD3\xA9\xFA\xC5\xE9";   // 細明體

enum Parts { kLinesPart = 1, kTextsPart = 2 };

void BM_GdiFrame(benchmark::State& st) {
  const Frame& f = TheFrame();
  const int parts = int(st.range(0));
  QImage window(kW, kH, QImage::Format_RGB32);
  CDC win;
  win.QelAttachImage(&window, QRect());
  CPen pens[kPens];
  for (int i = 0; i < kPens; ++i) pens[i].CreatePen(PS_SOLID, 1, f.pens[i]);
  CFont font;
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::memcpy(lf.lfFaceName, kFace, sizeof kFace);
  font.CreateFontIndirect(&lf);
  for (auto _ : st) {
    CDC mem;
    mem.CreateCompatibleDC(&win);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&win, kW, kH);
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, kW, kH, RGB(0, 0, 0));
    CPen* oldPen = mem.SelectObject(&pens[0]);
    for (int i = 0; i < ((parts & kLinesPart) ? kLines : 0); ++i) {
      if (i % (kLines / kPens) == 0) mem.SelectObject(&pens[i / (kLines / kPens)]);
      const Line& l = f.lines[size_t(i)];
      mem.MoveTo(l.x0, l.y0);
      mem.LineTo(l.x1, l.y1);
    }
    CFont* oldFont = mem.SelectObject(&font);
    mem.SetBkMode(TRANSPARENT);
    for (int i = 0; i < ((parts & kTextsPart) ? kTexts : 0); ++i) {
      const Text& t = f.texts[size_t(i)];
      mem.SetTextColor(f.pens[i % kPens]);
      mem.TextOut(t.x, t.y, t.bytes.c_str(), int(t.bytes.size()));
    }
    mem.SelectObject(oldFont);
    mem.SelectObject(oldPen);
    win.BitBlt(0, 0, kW, kH, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBmp);
    benchmark::DoNotOptimize(window.constBits());
  }
  win.QelDetachImage();
}

void BM_QPainterFrame(benchmark::State& st) {
  const Frame& f = TheFrame();
  const int parts = int(st.range(0));
  QImage window(kW, kH, QImage::Format_RGB32);
  QPainter wp(&window);
  wp.setCompositionMode(QPainter::CompositionMode_Source);
  QPen pens[kPens];
  for (int i = 0; i < kPens; ++i) {
    pens[i] = QPen(QColor(GetRValue(f.pens[i]), GetGValue(f.pens[i]), GetBValue(f.pens[i])));
    pens[i].setWidth(0);
  }
  // The font the layer ends up with, so both draw the same glyphs.
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  font.setKerning(false);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias |
                                             QFont::PreferAntialias));
  font.setHintingPreference(QFont::PreferFullHinting);
  const int ascent = QFontMetrics(font).ascent();
  for (auto _ : st) {
    QImage mem(kW, kH, QImage::Format_RGB32);
    {
      QPainter p(&mem);
      p.fillRect(0, 0, kW, kH, QColor(0, 0, 0));   // the frame's one fill
      for (int i = 0; i < ((parts & kLinesPart) ? kLines : 0); ++i) {
        if (i % (kLines / kPens) == 0) p.setPen(pens[i / (kLines / kPens)]);
        const Line& l = f.lines[size_t(i)];
        p.drawLine(l.x0, l.y0, l.x1, l.y1);
      }
      p.setFont(font);
      for (int i = 0; i < ((parts & kTextsPart) ? kTexts : 0); ++i) {
        const Text& t = f.texts[size_t(i)];
        p.setPen(pens[i % kPens].color());
        p.drawText(QPoint(t.x, t.y + ascent), t.utf16);
      }
    }
    wp.drawImage(0, 0, mem);
    benchmark::DoNotOptimize(window.constBits());
  }
}

BENCHMARK(BM_GdiFrame)->Arg(3)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterFrame)->Arg(3)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(argc, argv, {}, [](const RatioReporter& r) {
    r.Ratio("1920x1080 frame, 2,000 lines, 500 texts, one blit (target <= 1.10)", "layer / QPainter",
            "BM_GdiFrame/3", "BM_QPainterFrame/3");
    r.Ratio("the same frame, lines only", "layer / QPainter", "BM_GdiFrame/1", "BM_QPainterFrame/1");
    r.Ratio("the same frame, texts only", "layer / QPainter", "BM_GdiFrame/2", "BM_QPainterFrame/2");
    r.Ratio("the same frame, fill and blit only", "layer / QPainter", "BM_GdiFrame/0",
            "BM_QPainterFrame/0");
  });
}
