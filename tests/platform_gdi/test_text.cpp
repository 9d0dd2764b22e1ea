// Text rendered to images: fonts by height, Big5 text shown as the right characters, extents,
// TextOut alignment and background, DrawText layout and DT_CALCRECT, faces mapped to installed ones.
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_internal.h"

namespace {

// Big5 (code page 950) bytes, as the display calls take them.
const char kHangQing[] = "\xA6\xE6\xB1\xA1";              // 行情
// Six bytes, three characters: two bytes per character, so a byte count of 4 passed with this
// string takes just the first two.
const char kZhongWenZi[] = "\xA4\xA4\xA4\xE5\xA6\x72";    // 中文字
const char kMingLiU950[] = "\xB2\xD3\xA9\xFA\xC5\xE9";     // 細明體

// A white image with a device context drawing into it, so a test can draw through the CDC calls
// and then read the pixels back from img.
struct TextCanvas {
  TextCanvas(int w, int h) : img(w, h, QImage::Format_RGB32) {
    img.fill(0xFFFFFFFFu);
    dc.QelAttachImage(&img, QRect());
  }
  // Detaching comes first because the members are destroyed after this body runs; the image is
  // still alive when the context lets go of it.
  ~TextCanvas() { dc.QelDetachImage(); }
  // Bounding box of pixels that are not the background.
  QRect Ink(QRgb bg = 0xFFFFFFFFu) const {
    // Starts as a null rectangle, so an image with no ink gives one for which isEmpty() is true.
    // QRect edges are inclusive: a lone pixel at x = 59 gives right() == 59, which is why the
    // tests below compare against one less than a CRect's right or bottom.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != bg) r |= QRect(x, y, 1, 1);
    return r;
  }
  QImage img;
  CDC dc;
};

// Builds a LOGFONT for CreateFontIndirect. The sign of height matters: negative asks for the
// character height, positive for the cell height. The face is given as bytes, so Chinese names are
// passed in Big5.
LOGFONT Font(int height, const char* face, int quality = DEFAULT_QUALITY) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = BYTE(quality);
  // The struct was zeroed above and at most LF_FACESIZE - 1 bytes are copied, so the name stays
  // terminated even when face is too long.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

}  // namespace

TEST(Text, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
  TextCanvas c(10, 10);
  for (int h : {12, 14, 16, 18, 24}) {
    CFont em, cell;
    LOGFONT a = Font(-h, kMingLiU950), b = Font(h, kMingLiU950);
    ASSERT_TRUE(em.CreateFontIndirect(&a));
    ASSERT_TRUE(cell.CreateFontIndirect(&b));
    TEXTMETRIC tm{};
    c.dc.SelectObject(&em);
    c.dc.GetTextMetrics(&tm);
    // Internal leading is the part of the cell above the character height, so taking it off must
    // give back the requested size: for -16, tmHeight - tmInternalLeading is 16.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    c.dc.SelectObject(&cell);
    c.dc.GetTextMetrics(&tm);
    EXPECT_LE(tm.tmHeight, h);
    // A positive height is an upper limit for the cell, and the font may miss it by one pixel:
    // asking for 24 may give 23 or 24.
    EXPECT_GE(tm.tmHeight, h - 1);
    // em and cell are destroyed at the end of this pass, so the context must have another font
    // selected before that happens.
    c.dc.SelectStockObject(SYSTEM_FONT);
  }
}

TEST(Text, Big5TextExtentIsTheAdvanceWidth) {
  TextCanvas c(10, 10);
  CFont f;
  LOGFONT lf = Font(-16, kMingLiU950);
  f.CreateFontIndirect(&lf);
  c.dc.SelectObject(&f);
  // An independent measure of the same text: the fallback family at 16 pixels, matching the -16
  // above, with kerning off so that widths are plain sums of advances.
  QFont ref(QString::fromLatin1(qelgdi::kCjkFallbackFamily));
  ref.setPixelSize(16);
  ref.setKerning(false);
  ref.setHintingPreference(QFont::PreferFullHinting);
  QFontMetrics fm(ref);
  // The count is in bytes, not characters: 4 bytes are the two characters of the string.
  CSize ext = c.dc.GetTextExtent(kHangQing, 4);
  EXPECT_EQ(ext.cx, fm.horizontalAdvance(QString::fromUtf8(u8"行情")));
  EXPECT_EQ(ext.cx, 2 * c.dc.GetTextExtent(kHangQing, 2).cx);
  TEXTMETRIC tm{};
  c.dc.GetTextMetrics(&tm);
  EXPECT_EQ(ext.cy, tm.tmHeight);
  // One single-byte character followed by one double-byte character, three bytes together. The
  // width must be the sum of the two measured apart, which fails if the bytes are paired from the
  // wrong position.
  CSize mixed = c.dc.GetTextExtent("8\xA6\xE6", 3);
  EXPECT_EQ(mixed.cx, c.dc.GetTextExtent("8", 1).cx + c.dc.GetTextExtent(kHangQing, 2).cx);
  CString s(kZhongWenZi);
  EXPECT_EQ(c.dc.GetTextExtent(s).cx, fm.horizontalAdvance(QString::fromUtf8(u8"中文字")));
  SIZE sz;
  EXPECT_TRUE(GetTextExtentPoint32(c.dc.m_hDC, kHangQing, 4, &sz));
  EXPECT_EQ(sz.cx, ext.cx);
}

TEST(Text, Big5TextIsDrawnAsTheRightCharacters) {
  TextCanvas c(80, 30);
  CFont f;
  // Without antialiasing the pixels are either ink or paper, which lets the two images be compared
  // for exact equality.
  LOGFONT lf = Font(-16, kMingLiU950, NONANTIALIASED_QUALITY);
  f.CreateFontIndirect(&lf);
  c.dc.SelectObject(&f);
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.TextOut(4, 5, kHangQing, 4);
  TEXTMETRIC tm{};
  c.dc.GetTextMetrics(&tm);

  // The same characters drawn straight with the fallback face.
  QImage ref(80, 30, QImage::Format_RGB32);
  ref.fill(0xFFFFFFFFu);
  {
    // The inner scope ends the painter before ref is read for the comparison.
    QPainter p(&ref);
    QFont q(QString::fromLatin1(qelgdi::kCjkFallbackFamily));
    q.setPixelSize(16);
    q.setKerning(false);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
    q.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(q);
    p.setPen(Qt::black);
    // QPainter places text by its baseline while TextOut here places the top of the cell, so the
    // ascent is added to y = 5 to bring both to the same rows.
    p.drawText(QPoint(4, 5 + tm.tmAscent), QString::fromUtf8(u8"行情"));
  }
  // Two blank images would also compare equal, so ink is required first.
  EXPECT_FALSE(c.Ink().isEmpty());
  EXPECT_EQ(c.img, ref);

  // Other bytes give other characters.
  TextCanvas d(80, 30);
  d.dc.SelectObject(&f);
  d.dc.SetBkMode(TRANSPARENT);
  // Same position, font and byte count as before; 4 bytes give the first two of the three
  // characters, so a difference can come just from the characters drawn.
  d.dc.TextOut(4, 5, kZhongWenZi, 4);
  EXPECT_NE(d.img, ref);
}

TEST(Text, TextOutAnchorsByTextAlign) {
  CFont f;
  LOGFONT lf = Font(-20, "Arial");
  f.CreateFontIndirect(&lf);
  TextCanvas probe(10, 10);
  probe.dc.SelectObject(&f);
  TEXTMETRIC tm{};
  probe.dc.GetTextMetrics(&tm);
  // The advance width of the three letters, which the alignment checks below use; the ink may
  // differ from it by a pixel or so at the sides.
  int w = probe.dc.GetTextExtent("WWW", 3).cx;

  TextCanvas top(200, 100);
  top.dc.SelectObject(&f);
  top.dc.SetBkMode(TRANSPARENT);
  top.dc.TextOut(50, 40, "WWW", 3);
  QRect ink = top.Ink();
  EXPECT_GE(ink.top(), 40);
  EXPECT_LT(ink.bottom(), 40 + tm.tmHeight);
  EXPECT_GE(ink.left(), 49);
  EXPECT_LE(ink.right(), 50 + w + 1);

  TextCanvas base(200, 100);
  base.dc.SelectObject(&f);
  base.dc.SetBkMode(TRANSPARENT);
  base.dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
  base.dc.TextOut(150, 60, "WWW", 3);
  QRect b = base.Ink();
  // The baseline is at y = 60 and the letters stand on it, so the last inked row is the one above.
  EXPECT_EQ(b.bottom(), 59);                     // "W" sits on the baseline
  EXPECT_LE(b.right(), 150);
  // The advance ends at x = 150, but the last letter's ink may stop a little short of it; three
  // pixels are allowed.
  EXPECT_GE(b.right(), 150 - 3);
  EXPECT_EQ(b.translated(100 - 150 + w, 40 - 60 + tm.tmAscent).size(), ink.size());

  TextCanvas centre(200, 100);
  centre.dc.SelectObject(&f);
  centre.dc.SetBkMode(TRANSPARENT);
  centre.dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
  centre.dc.TextOut(100, 80, "WWW", 3);
  QRect m = centre.Ink();
  // The midpoint of the ink is compared with the anchor x = 100; two pixels cover integer division
  // and uneven side bearings.
  EXPECT_LE(std::abs((m.left() + m.right()) / 2 - 100), 2);
  EXPECT_LT(m.bottom(), 80);

  // TA_UPDATECP draws at the current position and moves it by the advance.
  TextCanvas cp(200, 100);
  cp.dc.SelectObject(&f);
  cp.dc.SetTextAlign(TA_UPDATECP);
  cp.dc.MoveTo(10, 10);
  // The 0, 0 passed here must be ignored in favour of the current position set by MoveTo. The
  // position then moves right by w and keeps its y.
  cp.dc.TextOut(0, 0, "WWW", 3);
  EXPECT_EQ(cp.dc.GetCurrentPosition(), CPoint(10 + w, 10));
}

TEST(Text, OpaqueModeFillsTheTextCell) {
  TextCanvas c(100, 40);
  c.dc.SetBkColor(RGB(0, 0, 255));
  c.dc.SetTextColor(RGB(255, 255, 255));
  c.dc.TextOut(10, 5, "Ab", 2);                 // OPAQUE is the default
  CSize ext = c.dc.GetTextExtent("Ab", 2);
  int blue = 0;
  QRect box;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if (c.img.pixel(x, y) == qRgb(0, 0, 255)) { ++blue; box |= QRect(x, y, 1, 1); }
  // The bounding box of the blue pixels must equal the extent's rectangle placed at (10, 5), so
  // the fill reaches the edges of the cell and does not go past them.
  EXPECT_EQ(box, QRect(10, 5, ext.cx, ext.cy));
  TextCanvas t(100, 40);
  // The background colour is set here too, so its absence from the image shows that the mode
  // suppressed the fill.
  t.dc.SetBkColor(RGB(0, 0, 255));
  t.dc.SetBkMode(TRANSPARENT);
  t.dc.TextOut(10, 5, "Ab", 2);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_NE(t.img.pixel(x, y), qRgb(0, 0, 255));
}

TEST(Text, AntialiasingFollowsTheFontQuality) {
  // Draws the same text at the given quality and returns how many distinct colours the image
  // holds, paper included.
  auto colours = [](int quality) {
    TextCanvas c(120, 40);
    CFont f;
    LOGFONT lf = Font(-24, kMingLiU950, quality);
    f.CreateFontIndirect(&lf);
    c.dc.SelectObject(&f);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(2, 2, kHangQing, 4);
    std::set<QRgb> seen;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) seen.insert(c.img.pixel(x, y));
    return seen.size();
  };
  // Exactly paper and ink. Antialiased edges add blends of the two, hence more than 2 in the next
  // check.
  EXPECT_EQ(colours(NONANTIALIASED_QUALITY), 2u);
  EXPECT_GT(colours(ANTIALIASED_QUALITY), 2u);
}

TEST(Text, DrawTextAlignsInItsRectangle) {
  CFont f;
  LOGFONT lf = Font(-16, "Arial", NONANTIALIASED_QUALITY);
  f.CreateFontIndirect(&lf);
  TextCanvas c(200, 60);
  c.dc.SelectObject(&f);
  c.dc.SetBkMode(TRANSPARENT);
  // Starts empty so that the size found afterwards comes from the measurement and not from the
  // input.
  CRect calc(0, 0, 0, 0);
  int h = c.dc.DrawText("Hello", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  CSize ext = c.dc.GetTextExtent("Hello", 5);
  EXPECT_EQ(calc, CRect(0, 0, ext.cx, ext.cy));
  EXPECT_EQ(h, ext.cy);
  EXPECT_TRUE(c.Ink().isEmpty());               // DT_CALCRECT draws nothing

  struct Case { UINT fmt; int x; int y; };
  CRect box(20, 10, 180, 50);
  // Expected top-left corner of the text for each format in the 160 by 40 box. For an extent of 36
  // by 18, centring gives x = 20 + 124 / 2 = 82 and y = 10 + 22 / 2 = 21; right and bottom give
  // 144 and 32.
  const Case cases[] = {
    {DT_SINGLELINE | DT_LEFT | DT_TOP, 20, 10},
    {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 20 + (160 - ext.cx) / 2, 10 + (40 - ext.cy) / 2},
    {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 180 - ext.cx, 50 - ext.cy},
  };
  // Each placement is the left-top case moved by the expected offset.
  TextCanvas ref(200, 60);
  ref.dc.SelectObject(&f);
  ref.dc.SetBkMode(TRANSPARENT);
  ref.dc.TextOut(0, 0, "Hello", 5);
  // Ink of the text drawn at the origin, bearings included, so shifting it by (x, y) gives the
  // exact ink box expected in each case.
  QRect inkRef = ref.Ink();
  for (const Case& k : cases) {
    TextCanvas t(200, 60);
    t.dc.SelectObject(&f);
    t.dc.SetBkMode(TRANSPARENT);
    CRect r = box;
    int ret = t.dc.DrawText("Hello", 5, &r, k.fmt);
    EXPECT_EQ(t.Ink(), inkRef.translated(k.x, k.y)) << k.fmt;
    if (k.fmt & (DT_VCENTER | DT_BOTTOM)) {
      // With these formats the return value runs from the top of the box to the bottom of the
      // text, not just the text height. For DT_BOTTOM it is 50 - cy - 10 + cy = 40, the full box
      // height.
      EXPECT_EQ(ret, k.y - 10 + ext.cy);
    }
  }
}

TEST(Text, DrawTextLinesWordBreakAndCalcRect) {
  CFont f;
  LOGFONT lf = Font(-14, kMingLiU950);
  f.CreateFontIndirect(&lf);
  TextCanvas c(300, 200);
  c.dc.SelectObject(&f);
  TEXTMETRIC tm{};
  c.dc.GetTextMetrics(&tm);
  int space = c.dc.GetTextExtent(" ", 1).cx;
  int word = c.dc.GetTextExtent("alpha", 5).cx;

  CRect two(0, 0, 1000, 0);
  // "\r\n" counts as one break, the same as "\n", so there are three lines and not four.
  EXPECT_EQ(c.dc.DrawText("one\r\ntwo\nthree", -1, &two, DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(two.Height(), 3 * tm.tmHeight);
  // The given width of 1000 shrinks to the widest line.
  EXPECT_EQ(two.Width(), c.dc.GetTextExtent("three", 5).cx);

  // Words wrap at spaces to fit the width; a single line keeps the given width to itself.
  CRect wrap(0, 0, 2 * word + space + 2, 0);
  // The box holds two words, one space and two spare pixels, so a third word cannot fit and the
  // four words make two lines.
  c.dc.DrawText("alpha alpha alpha alpha", -1, &wrap, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(wrap.Height(), 2 * tm.tmHeight);
  // The space at the break and the two spare pixels are not counted in the calculated width.
  EXPECT_EQ(wrap.Width(), 2 * word + space);

  // CJK text breaks between any two characters.
  int cjk = c.dc.GetTextExtent(kHangQing, 2).cx;
  CRect narrow(0, 0, 3 * cjk, 0);
  std::string six = std::string(kHangQing) + kHangQing + kHangQing;
  // Six characters without a space in a box three characters wide: a break must fall after the
  // third, on a character boundary and not between the two bytes of one.
  c.dc.DrawText(six.c_str(), -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(narrow.Height(), 2 * tm.tmHeight);
  EXPECT_EQ(narrow.Width(), 3 * cjk);

  // A word wider than the box stands alone (and widens the calculated rectangle).
  CRect tiny(0, 0, word / 2, 0);
  c.dc.DrawText("alpha alpha", -1, &tiny, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(tiny.Width(), word);
  EXPECT_EQ(tiny.Height(), 2 * tm.tmHeight);

  // Empty text: one line high in single-line mode.
  CRect empty(5, 5, 50, 50);
  EXPECT_EQ(c.dc.DrawText("", 0, &empty, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  // The corner at (5, 5) stays, the width collapses to zero and the height becomes one line.
  EXPECT_EQ(empty, CRect(5, 5, 5, 5 + tm.tmHeight));
}

TEST(Text, EllipsisPrefixesAndClipping) {
  CFont f;
  LOGFONT lf = Font(-14, "Arial", NONANTIALIASED_QUALITY);
  f.CreateFontIndirect(&lf);
  TextCanvas c(300, 40);
  c.dc.SelectObject(&f);
  c.dc.SetBkMode(TRANSPARENT);
  const char* longText = "The quick brown fox jumps over the lazy dog";
  int full = c.dc.GetTextExtent(longText, int(std::strlen(longText))).cx;
  CRect r(10, 5, 10 + full / 2, 30);
  // Measuring rewrites the rectangle it is given, so it works on a copy and r stays at half the
  // text's width for the real drawing.
  CRect calc = r;
  c.dc.DrawText(longText, -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.Width(), r.Width());
  // The shortened text must also fill the box reasonably: the gap left over has to be smaller than
  // one wide letter plus the dots, so dropping too many characters fails.
  EXPECT_GT(calc.Width(), r.Width() - c.dc.GetTextExtent("W...", 4).cx);
  // The measuring call above drew nothing, so the ink found next comes from this call alone.
  c.dc.DrawText(longText, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
  QRect ink = c.Ink();
  EXPECT_GE(ink.left(), r.left - 1);
  EXPECT_LE(ink.right(), r.right);

  // Without an ellipsis the text is clipped to the rectangle unless DT_NOCLIP.
  TextCanvas k(300, 40);
  k.dc.SelectObject(&f);
  k.dc.SetBkMode(TRANSPARENT);
  CRect kr(10, 5, 60, 30);
  k.dc.DrawText(longText, -1, &kr, DT_SINGLELINE);
  // The rectangle's right edge is exclusive: with right = 60 the last column that may hold ink is
  // 59.
  EXPECT_LT(k.Ink().right(), 60);
  TextCanvas n(300, 40);
  n.dc.SelectObject(&f);
  n.dc.SetBkMode(TRANSPARENT);
  CRect nr(10, 5, 60, 30);
  n.dc.DrawText(longText, -1, &nr, DT_SINGLELINE | DT_NOCLIP);
  // The same rectangle ends at 60, so ink beyond 100 shows the text running on past it.
  EXPECT_GT(n.Ink().right(), 100);

  // "&" marks the next character; "&&" is one "&"; DT_NOPREFIX keeps them.
  CRect a(0, 0, 0, 0), b(0, 0, 0, 0), d(0, 0, 0, 0);
  c.dc.DrawText("&File", -1, &a, DT_SINGLELINE | DT_CALCRECT);
  c.dc.DrawText("&File", -1, &b, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  c.dc.DrawText("a&&b", -1, &d, DT_SINGLELINE | DT_CALCRECT);
  // The prefix mark takes no width, so the result is as wide as the text without it; with
  // DT_NOPREFIX the "&" is measured like other characters.
  EXPECT_EQ(a.Width(), c.dc.GetTextExtent("File", 4).cx);
  EXPECT_EQ(b.Width(), c.dc.GetTextExtent("&File", 5).cx);
  EXPECT_EQ(d.Width(), c.dc.GetTextExtent("a&b", 3).cx);
}

TEST(Text, ExtTextOutOpaqueAndClipped) {
  TextCanvas c(100, 40);
  c.dc.SetBkColor(RGB(0, 255, 0));
  CRect r(5, 5, 40, 30);
  // The text starts at (0, 0), outside r, and runs toward its right side. The opaque fill covers r
  // itself, and both fill and text must stay inside it.
  c.dc.ExtTextOut(0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWWWW", 10, nullptr);
  EXPECT_EQ(c.img.pixel(35, 25), qRgb(0, 255, 0));
  QRect ink = c.Ink();
  EXPECT_TRUE(r.PtInRect(CPoint(ink.left(), ink.top())));
  // The right edge 40 and bottom edge 30 are exclusive, so 39 and 29 are the last column and row
  // allowed.
  EXPECT_LE(ink.right(), 39);
  EXPECT_LE(ink.bottom(), 29);
  // With no text it is a solid fill.
  CRect f(50, 0, 60, 10);
  c.dc.SetBkColor(RGB(255, 0, 0));
  c.dc.ExtTextOut(0, 0, ETO_OPAQUE, &f, nullptr, 0, nullptr);
  EXPECT_EQ(c.img.pixel(55, 5), qRgb(255, 0, 0));
  // Explicit advances place each character.
  TextCanvas d(200, 40);
  d.dc.SetBkMode(TRANSPARENT);
  // Advances of 30 put the three letters at x = 10, 40 and 70. From the first stem to the last is
  // 60 pixels, far more than three narrow letters take at their own advances.
  INT dx[] = {30, 30, 30};
  d.dc.ExtTextOut(10, 5, 0, nullptr, "iii", 3, dx);
  QRect spread = d.Ink();
  EXPECT_GE(spread.width(), 60);
}

TEST(Text, FacesMapToInstalledFamilies) {
  const QString cjk = QString::fromLatin1(qelgdi::kCjkFallbackFamily);
  EXPECT_EQ(qelgdi::ResolveFamily(kMingLiU950), cjk);               // 細明體 in Big5
  EXPECT_EQ(qelgdi::ResolveFamily("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"), cjk);   // 新細明體
  EXPECT_EQ(qelgdi::ResolveFamily("宋体"), cjk);                    // a GB literal
  EXPECT_EQ(qelgdi::ResolveFamily("\xA7\xBA\xC5\xE9"), cjk);        // 宋體 in Big5
  // The two spellings must give the same family, so case does not matter for this name.
  EXPECT_EQ(qelgdi::ResolveFamily("System"), cjk);
  EXPECT_EQ(qelgdi::ResolveFamily("SYSTEM"), cjk);
  EXPECT_EQ(qelgdi::ResolveFamily("NoSuchFace"), cjk);
  EXPECT_EQ(qelgdi::ResolveFamily(""), cjk);
  // The Latin faces take the families setup installs, and no face needs a stand-in.
  EXPECT_EQ(qelgdi::ResolveFamily("Arial").toStdString(), "Liberation Sans");
  EXPECT_EQ(qelgdi::ResolveFamily("Times New Roman").toStdString(), "Liberation Serif");
  EXPECT_EQ(qelgdi::ResolveFamily("Courier New").toStdString(), "Liberation Mono");
  EXPECT_EQ(qelgdi::ResolveFamily("Tahoma").toStdString(), "DejaVu Sans");
  EXPECT_EQ(qelgdi::ResolveFamily("楷体").toStdString(), "AR PL UKai TW");
  for (const QelFontStandIn& s : QelFontStandIns())
    ADD_FAILURE() << s.face << ": " << s.preferred << " is missing, " << s.family << " stands in";
  // A Latin face falls back to the CJK face for Chinese characters.
  TextCanvas c(10, 10);
  CFont f;
  LOGFONT lf = Font(-16, "Arial");
  f.CreateFontIndirect(&lf);
  c.dc.SelectObject(&f);
  // Two Chinese characters must come out wider than two of a narrow Latin letter, as full-width
  // glyphs do.
  EXPECT_GT(c.dc.GetTextExtent(kHangQing, 4).cx, 2 * c.dc.GetTextExtent("i", 1).cx);
  char face[LF_FACESIZE];
  // The returned count leaves out the terminator, and the name is the one the font was created
  // with, not the family it resolved to.
  EXPECT_EQ(c.dc.GetTextFace(LF_FACESIZE, face), 5);
  EXPECT_STREQ(face, "Arial");
}
