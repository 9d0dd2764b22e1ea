// Text drawn through the kept layouts: the same pixels as the painter's own text drawing, first
// time and again, widths from the kept layouts as the metrics give them, never an entry of another
// font, text or spacing, and a cache that stays bounded.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/textcache.h"

namespace {

using qelgdi::TextCache;

constexpr int kW = 240, kH = 60;
constexpr QRgb kPaper = 0xFF102030u;
constexpr COLORREF kInk = RGB(230, 200, 40);

struct Canvas {
  Canvas() : img(kW, kH, QImage::Format_RGB32) {
    img.fill(kPaper);
    dc.QelAttachImage(&img, QRect());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInk);
  }
  ~Canvas() { dc.QelDetachImage(); }
  void Clear() { dc.FillSolidRect(0, 0, kW, kH, RGB(0x10, 0x20, 0x30)); }
  QImage img;
  CDC dc;
};

LOGFONT Font(int height, const char* face, int weight = FW_NORMAL, bool italic = false, bool underline = false) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

const qelgdi::FontData& DataOf(CFont& f) {
  auto d = qelgdi::Lookup<qelgdi::FontData>(f.m_hObject, qelgdi::Kind::Font);
  d->Resolve();
  return *d;
}

// What the painter's own text drawing gives for t in the font, its top left at (x, y), right
// aligned to the box's right end instead when right > 0.
QImage Reference(CFont& font, const QString& t, int x, int y, int extra = 0, int right = 0) {
  const qelgdi::FontData& f = DataOf(font);
  QFont q = f.qfont;
  if (extra) q.setLetterSpacing(QFont::AbsoluteSpacing, extra);
  QImage ref(kW, kH, QImage::Format_RGB32);
  ref.fill(kPaper);
  QPainter p(&ref);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(q);
  p.setPen(QColor(GetRValue(kInk), GetGValue(kInk), GetBValue(kInk)));
  if (right > 0) x = right - (QFontMetrics(f.qfont).horizontalAdvance(t) + extra * int(t.size()));
  p.drawText(QPoint(x, y + f.ascent), t);
  return ref;
}

bool HasInk(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != kPaper) return true;
  return false;
}

}  // namespace

TEST(TextCache, TextDrawnAgainGivesThePaintersOwnPixels) {
  // Faces, weights and slants; a CJK face and mixed text (fallback runs); the paths the painter
  // keeps (underlines, tabs) give the same as well.
  struct Case { int height; const char* face; int weight; bool italic; bool underline; const char* text; };
  const Case cases[] = {
      {-12, "Arial", FW_NORMAL, false, false, "12.34"},
      {-12, "Arial", FW_BOLD, false, false, "Price"},
      {-15, "Times New Roman", FW_NORMAL, true, false, "Hello, World"},
      {-13, "Courier New", FW_NORMAL, false, false, "  -0.05  "},
      {-16, "\xB2\xD3\xA9\xFA\xC5\xE9", FW_NORMAL, false, false, "\xA6\xE6\xB1\xA1 600000 \xA4\xA4"},
      {-40, "Arial", FW_NORMAL, false, false, "Wg"},
      {-80, "Arial", FW_BOLD, false, false, "8"},
      {-12, "Arial", FW_NORMAL, false, true, "12.34"},
      {-12, "Arial", FW_NORMAL, false, false, "a\tb"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.face << " " << k.height << " '" << k.text << "'");
    TextCache::ForThread().Clear();
    CFont f;
    LOGFONT lf = Font(k.height, k.face, k.weight, k.italic, k.underline);
    ASSERT_TRUE(f.CreateFontIndirect(&lf));
    QImage ref = Reference(f, qelgdi::Text950(k.text, -1), 5, 3);
    ASSERT_TRUE(HasInk(ref));
    for (int pass = 0; pass < 2; ++pass) {
      Canvas c;
      c.dc.SelectObject(&f);
      c.dc.TextOut(5, 3, k.text, int(std::strlen(k.text)));
      EXPECT_EQ(c.img, ref) << "pass " << pass;
    }
  }
  // DrawText measures through the cache too: right aligned as the grid's cells are.
  CFont f;
  LOGFONT lf = Font(-12, "Arial");
  f.CreateFontIndirect(&lf);
  for (int pass = 0; pass < 2; ++pass) {
    Canvas c;
    c.dc.SelectObject(&f);
    CRect rc(0, 10, 100, 10 + DataOf(f).height);
    c.dc.DrawText("123.45", -1, &rc, DT_RIGHT | DT_SINGLELINE);
    EXPECT_EQ(c.img, Reference(f, QStringLiteral("123.45"), 0, 10, 0, 100)) << "pass " << pass;
  }
}

TEST(TextCache, AnotherFontTextOrSpacingIsNotServedFromAStaleEntry) {
  TextCache::ForThread().Clear();
  Canvas c;
  // Temporary fonts of other heights, likely made again in the memory of the one before, and the
  // same texts over again: each step must look like its own font and text.
  struct Step { int height; const char* text; int extra; };
  const Step steps[] = {{-12, "12.34", 0}, {-16, "12.34", 0}, {-20, "12.34", 0}, {-12, "12.34", 0},
                        {-12, "12.35", 0}, {-12, "12.35", 3}, {-12, "12.35", 0}, {-16, "12.35", 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.height << " '" << s.text << "' extra " << s.extra);
    CFont f;
    LOGFONT lf = Font(s.height, "Arial");
    ASSERT_TRUE(f.CreateFontIndirect(&lf));
    CFont* old = c.dc.SelectObject(&f);
    c.dc.SetTextCharacterExtra(s.extra);
    c.Clear();
    c.dc.TextOut(4, 6, s.text, int(std::strlen(s.text)));
    EXPECT_EQ(c.img, Reference(f, QString::fromLatin1(s.text), 4, 6, s.extra));
    // The extent as the font's metrics give it, plus the spacing per character.
    int width = QFontMetrics(DataOf(f).qfont).horizontalAdvance(QString::fromLatin1(s.text));
    EXPECT_EQ(c.dc.GetTextExtent(s.text, int(std::strlen(s.text))).cx, width + 5 * s.extra);
    c.dc.SelectObject(old);
  }
}

TEST(TextCache, AWidthTakenFromTheKeptLayoutIsTheMetricsAdvance) {
  // Right-aligned cells depend on it to the pixel: fresh texts (laid out by the measure) and kept
  // ones, figures, padded, wide characters and mixed, in several faces and sizes.
  const char* faces[] = {"Arial", "System", "MingLiU"};
  const QString texts[] = {QStringLiteral("12.34"), QStringLiteral("  -0.07  "),
                           QStringLiteral("000001"), QString::fromUtf8("股票0042"),
                           QString::fromUtf8("漲幅% "), QStringLiteral("+12.50%"),
                           QStringLiteral("1")};
  for (const char* face : faces)
    for (int height : {-12, -15, -16, -20}) {
      TextCache::ForThread().Clear();
      CFont f;
      LOGFONT lf = Font(height, face);
      ASSERT_TRUE(f.CreateFontIndirect(&lf));
      const qelgdi::FontData& d = DataOf(f);
      for (int pass = 0; pass < 2; ++pass)
        for (const QString& t : texts)
          EXPECT_EQ(d.fm->horizontalAdvance(t),
                    TextCache::ForThread().Width(d.layoutId, d.qfont, *d.fm, t))
              << face << " " << height << " '" << t.toStdString() << "' pass " << pass;
    }
}

TEST(TextCache, StaysBoundedAndDrawsWhatItDropped) {
  TextCache& cache = TextCache::ForThread();
  cache.Clear();
  Canvas c;
  CFont f;
  LOGFONT lf = Font(-12, "Arial");
  f.CreateFontIndirect(&lf);
  c.dc.SelectObject(&f);
  char buf[32];
  // More short texts than entries.
  for (size_t i = 0; i < TextCache::kMaxEntries + 300; ++i) {
    std::snprintf(buf, sizeof buf, "%zu.%02zu", i, i % 100);
    c.dc.TextOut(0, 0, buf, int(std::strlen(buf)));
  }
  EXPECT_EQ(cache.Entries(), TextCache::kMaxEntries);
  // Long texts: the characters kept stay under their bound.
  std::string line(TextCache::kMaxTextLength - 6, 'x');
  for (int i = 0; i < 300; ++i) {
    std::snprintf(buf, sizeof buf, "%06d", i);
    std::string t = buf + line;
    c.dc.TextOut(0, 20, t.c_str(), int(t.size()));
  }
  EXPECT_LE(cache.Chars(), TextCache::kMaxChars);
  EXPECT_GT(cache.Chars(), TextCache::kMaxChars - TextCache::kMaxTextLength);
  EXPECT_LE(cache.Entries(), TextCache::kMaxEntries);
  // A text over the length limit is drawn without being kept.
  size_t entries = cache.Entries(), chars = cache.Chars();
  std::string longer(TextCache::kMaxTextLength + 1, 'y');
  c.Clear();
  c.dc.TextOut(2, 2, longer.c_str(), int(longer.size()));
  EXPECT_EQ(cache.Entries(), entries);
  EXPECT_EQ(cache.Chars(), chars);
  EXPECT_EQ(c.img, Reference(f, QString::fromLatin1(longer.c_str()), 2, 2));
  // The first text, dropped long ago, is laid out again to the same pixels.
  c.Clear();
  c.dc.TextOut(2, 2, "0.00", 4);
  EXPECT_EQ(c.img, Reference(f, QStringLiteral("0.00"), 2, 2));
}
