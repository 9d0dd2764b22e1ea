// Text of the device context: TextOut with the text alignment and background mode, ExtTextOut,
// DrawText with its DT_* layout (alignment, word breaks, ellipsis, prefixes, tabs, DT_CALCRECT).
#include <cmath>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/textcache.h"
#include "platform/sys/cstring.h"

namespace qelgdi {

// Extra spacing is added once per UTF-16 unit, so 5 units with a charExtra of 2 come out 10 wider
// than the cached width.
int DcImpl::TextWidth(const QString& t) const {
  if (t.isEmpty()) return 0;
  FontData* f = Font();
  return TextCache::ForThread().Width(f->layoutId, f->qfont, *f->fm, t) + s.charExtra * int(t.size());
}

void DcImpl::TextMetrics(TEXTMETRICA* tm) const {
  FontData* f = Font();
  *tm = TEXTMETRICA{};
  tm->tmHeight = f->height;
  tm->tmAscent = f->ascent;
  tm->tmDescent = f->descent;
  // A height of 16 over an em of 13 reports 3. The test keeps the value from going negative when
  // the em is the larger.
  tm->tmInternalLeading = f->height > f->em ? f->height - f->em : 0;
  tm->tmExternalLeading = f->externalLeading;
  tm->tmAveCharWidth = f->aveCharWidth;
  tm->tmMaxCharWidth = f->maxCharWidth;
  tm->tmWeight = f->lf.lfWeight <= 0 ? FW_NORMAL : f->lf.lfWeight;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = f->lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = f->lf.lfStrikeOut ? 1 : 0;
  // Pitch is judged by measurement, not by the requested font: a narrow and a broad letter with
  // equal advances mean fixed pitch.
  bool fixed = f->fm->horizontalAdvance(QLatin1Char('i')) == f->fm->horizontalAdvance(QLatin1Char('W'));
  // The platform's flag is set for variable pitch.
  tm->tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                              (f->lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = f->lf.lfCharSet == DEFAULT_CHARSET ? CHINESEBIG5_CHARSET : f->lf.lfCharSet;
}

// One run of text at the baseline, with the background filled in OPAQUE mode.
void DcImpl::DrawRun(QPainter* p, int left, int top, int width, const QString& t, bool opaque) {
  FontData* f = Font();
  // The fill needs a positive width, so a caller that has not measured its text must pass opaque
  // as false.
  if (opaque && width > 0) {
    SetComposition(QPainter::CompositionMode_SourceOver);
    p->fillRect(QRect(left, top, width, f->height), ToQColor(s.bk));
  }
  // Leaving only after the fill lets callers pass an empty string to paint just the background of
  // a run.
  if (t.isEmpty()) return;
  SetComposition(QPainter::CompositionMode_SourceOver);
  ApplyFont(p);
  ApplyTextPen(p);
  QPoint baseline(left, top + f->ascent);
  // Kept glyph runs give the painter's own pixels under a plain translation. Scaled and turned
  // text, underlines, strike-outs and tabs are drawn by the painter's text layout itself.
  if (p->transform().type() <= QTransform::TxTranslate && !f->lf.lfUnderline && !f->lf.lfStrikeOut &&
      !t.contains(QLatin1Char('\t'))) {
    // A null result is not an error; control falls through to drawText below.
    if (const std::vector<QGlyphRun>* runs = TextCache::ForThread().Runs(drawFontId_, p->font(), t)) {
      for (const QGlyphRun& run : *runs) p->drawGlyphRun(baseline, run);
      return;
    }
  }
  p->drawText(baseline, t);
}

BOOL DcImpl::TextOut(int x, int y, const char* text, int len) {
  if (deleted || !text) return FALSE;
  // The converted text stays in the shared textBuf_ and is passed on by reference, so nothing
  // further down this path may refill that buffer while drawing.
  Text950(text, len, &textBuf_);
  return TextOut(x, y, textBuf_);
}

BOOL DcImpl::TextOut(int x, int y, const QString& t) {
  if (deleted) return FALSE;
  FontData* f = Font();
  UINT al = s.align;
  bool updateCp = al & TA_UPDATECP;
  if (updateCp) { x = s.cp.x(); y = s.cp.y(); }
  // TA_CENTER and TA_BASELINE contain all the bits of their groups, so they double as masks. The
  // results must be compared for equality: testing the TA_RIGHT bit alone would also match
  // TA_CENTER.
  int horiz = al & TA_CENTER, vert = al & TA_BASELINE;
  int esc = f->lf.lfEscapement;
  bool opaque = s.bkMode == OPAQUE;
  // Measuring is skipped for plain left-aligned transparent text. The -1 then means "not
  // measured", and the dirty area below falls back to an estimate.
  int w = (opaque || horiz || updateCp || esc) ? TextWidth(t) : -1;
  int dxLeft = horiz == TA_RIGHT ? -w : (horiz == TA_CENTER ? -w / 2 : 0);
  int dyTop = vert == TA_BASELINE ? -f->ascent : (vert == TA_BOTTOM ? -f->height : 0);
  // The current position moves before a painter is requested, so it advances even when nothing can
  // be drawn. Right-aligned text moves it left, left-aligned text moves it right, and centred text
  // leaves it alone.
  if (updateCp) {
    if (horiz == TA_RIGHT) s.cp.rx() -= w;
    else if (horiz != TA_CENTER) s.cp.rx() += w;
  }
  if (t.isEmpty()) return TRUE;
  QPainter* p = Begin(Use::Text);
  if (!p) return TRUE;
  if (esc == 0) {
    DrawRun(p, x + dxLeft, y + dyTop, w, t, opaque);
    int est = w >= 0 ? w : int(t.size()) * f->maxCharWidth;
    // Slanted glyphs lean out of their measured box, so italics widen the dirty area by about half
    // the height on both sides.
    int slack = f->lf.lfItalic ? f->height / 2 + 1 : 1;
    AddDirtyLogical(x + dxLeft - slack, y + dyTop, x + dxLeft + est + slack, y + dyTop + f->height);
    return TRUE;
  }
  // Text at an angle (tenths of a degree, counter-clockwise) turns about the reference point.
  p->save();
  p->translate(x, y);
  // QPainter turns clockwise for positive angles, hence the minus sign: an escapement of 900
  // becomes -90 degrees.
  p->rotate(-esc / 10.0);
  penSet_ = fontSet_ = compSet_ = false;
  DrawRun(p, dxLeft, dyTop, w, t, opaque);
  p->restore();
  // restore() brings back the pen, font and composition mode from before save(), so flags set
  // while drawing the run would no longer match the painter.
  penSet_ = fontSet_ = compSet_ = false;
  // No point of the text box lies further from the reference point than its width plus its height,
  // so this square covers every angle without trigonometry.
  int reach = w + f->height + 2;
  AddDirtyLogical(x - reach, y - reach, x + reach, y + reach);
  return TRUE;
}

BOOL DcImpl::ExtTextOut(int x, int y, UINT options, const RECT* rc, const char* text, int len,
                        const INT* dx) {
  if (deleted) return FALSE;
  len = TextLength(text, len);
  QRect box;
  if (rc) box = QRect(std::min(rc->left, rc->right), std::min(rc->top, rc->bottom),
                      std::abs(rc->right - rc->left), std::abs(rc->bottom - rc->top));
  // The rectangle is filled before the text is checked, so a call with no text still paints it.
  if ((options & ETO_OPAQUE) && rc) FillRectColor(box, ToQRgb(s.bk));
  if (!text || len <= 0) return TRUE;
  if (!target_) return TRUE;
  bool clipped = (options & ETO_CLIPPED) && rc;
  // From here on, each way out has to clear the temporary clip, including the one taken when there
  // is no painter.
  if (clipped) SetTempClip(&box);
  QPainter* p = Begin(Use::Text);
  if (!p) { if (clipped) SetTempClip(nullptr); return TRUE; }
  BOOL ok;
  if (!dx) {
    ok = TextOut(x, y, Text950(text, len));
  } else {
    // Explicit advances: one per byte, a double-byte character advancing by the sum of its two.
    FontData* f = Font();
    QString all = Text950(text, len);
    std::vector<std::pair<QString, int>> cells;   // character, advance
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    int qi = 0, total = 0;
    // Bytes and converted characters are walked in step. A double-byte character with dx values 8
    // and 8 becomes one cell that advances 16, and a surrogate pair stays together in one cell.
    for (int i = 0; i < len && qi < all.size();) {
      int n = (QelIsLeadByte(b[i]) && i + 1 < len) ? 2 : 1;
      int adv = dx[i] + (n == 2 ? dx[i + 1] : 0);
      QString ch(all[qi++]);
      if (ch[0].isHighSurrogate() && qi < all.size()) ch += all[qi++];
      cells.emplace_back(ch, adv);
      total += adv;
      i += n;
    }
    UINT al = s.align;
    bool updateCp = al & TA_UPDATECP;
    if (updateCp) { x = s.cp.x(); y = s.cp.y(); }
    int horiz = al & TA_CENTER, vert = al & TA_BASELINE;
    int left = x + (horiz == TA_RIGHT ? -total : (horiz == TA_CENTER ? -total / 2 : 0));
    int top = y + (vert == TA_BASELINE ? -f->ascent : (vert == TA_BOTTOM ? -f->height : 0));
    if (updateCp) {
      if (horiz == TA_RIGHT) s.cp.rx() -= total;
      else if (horiz != TA_CENTER) s.cp.rx() += total;
    }
    // The background is painted once for the whole run and the cells are then drawn transparently.
    // Filling cell by cell would wipe out parts of a glyph that reach into the next cell.
    if (s.bkMode == OPAQUE) DrawRun(p, left, top, total, QString(), true);
    int at = left;
    for (auto& [ch, adv] : cells) {
      DrawRun(p, at, top, 0, ch, false);
      at += adv;
    }
    // Advances may be negative, so the end can lie left of the start. The extra maxCharWidth
    // covers a last glyph broader than its advance.
    AddDirtyLogical(std::min(left, at) - 1, top, std::max(left + total, at) + f->maxCharWidth, top + f->height);
    ok = TRUE;
  }
  if (clipped) SetTempClip(nullptr);
  return ok;
}

// ---- DrawText.
namespace {

bool IsWide(QChar c) {
  ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

// Holds one laid-out line after prefixes are removed; the underline positions count from the start
// of this line, not of the whole text.
struct Line {
  QString text;
  std::vector<int> underline;   // positions in text
  int width = 0;
};

}  // namespace

int DcImpl::DrawText(const char* text, int len, RECT* rc, UINT fmt) {
  if (deleted || !rc || !text) return 0;
  FontData* f = Font();
  int tabChars = 8;
  // The tab size sits in bits 8 to 15, which also hold flags such as DT_NOCLIP and DT_CALCRECT.
  // They are cleared after reading, or a tab size of 4 (0x0400) would be taken for DT_CALCRECT.
  if (fmt & DT_TABSTOP) {
    tabChars = (fmt >> 8) & 0xFF;
    fmt &= ~0xFF00u;
  }
  int lineH = f->height + ((fmt & DT_EXTERNALLEADING) ? f->externalLeading : 0);
  bool single = fmt & DT_SINGLELINE;
  Text950(text, len, &textBuf_);
  const QString& raw = textBuf_;
  if (raw.isEmpty()) {
    if (fmt & DT_CALCRECT) {
      rc->right = rc->left;
      rc->bottom = single ? rc->top + lineH : rc->top;
    }
    return lineH;
  }

  // Prefix characters: "&x" underlines x, "&&" is "&".
  QString plain;
  // Each mark is the length of plain before the marked character is added, thus its index there.
  // "Save && E&xit" gives "Save & Exit" with mark 8. A lone "&" at the end is dropped without a
  // mark.
  std::vector<int> marks;
  bool prefixes = !(fmt & DT_NOPREFIX) && raw.contains(QLatin1Char('&'));
  if (!prefixes) plain = raw;
  else plain.reserve(raw.size());
  for (int i = 0; prefixes && i < raw.size(); ++i) {
    if (prefixes && raw[i] == QLatin1Char('&')) {
      if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('&')) { plain += QLatin1Char('&'); ++i; continue; }
      if (i + 1 < raw.size() && !(fmt & DT_HIDEPREFIX)) marks.push_back(int(plain.size()));
      continue;
    }
    plain += raw[i];
  }

  // The lower bound of 1 keeps the tab-stop division from dividing by zero.
  int tabW = std::max(1, tabChars * f->aveCharWidth);
  bool tabs = fmt & DT_EXPANDTABS;
  auto measure = [&](const QString& t) {
    if (!tabs || !t.contains(QLatin1Char('\t'))) return TextWidth(t);
    int x = 0;
    const QStringList parts = t.split(QLatin1Char('\t'));
    for (int k = 0; k < parts.size(); ++k) {
      x += TextWidth(parts[k]);
      // A tab always moves on to a later stop: with tabW 40, 25 goes to 40 and 40 goes to 80.
      if (k + 1 < parts.size()) x = (x / tabW + 1) * tabW;
    }
    return x;
  };

  // The incoming width governs wrapping and ellipsis even with DT_CALCRECT, so the caller must set
  // it beforehand.
  int boxW = rc->right - rc->left;
  std::vector<Line> lines;
  auto addLine = [&](int a, int b) {
    Line ln;
    ln.text = plain.mid(a, b - a);
    for (int m : marks) if (m >= a && m < b) ln.underline.push_back(m - a);
    lines.push_back(std::move(ln));
  };
  auto isBreakSpace = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };

  // Paragraphs split at CR, LF and CR LF unless single-line.
  std::vector<std::pair<int, int>> paras;
  if (single) {
    paras.emplace_back(0, int(plain.size()));
  } else {
    int start = 0;
    for (int i = 0; i < plain.size(); ++i) {
      QChar c = plain[i];
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        paras.emplace_back(start, i);
        if (c == QLatin1Char('\r') && i + 1 < plain.size() && plain[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
      }
    }
    // A final line break adds no empty line: "a" followed by CR LF is one paragraph. Text left
    // empty by prefix removal still gets one.
    if (start < plain.size() || paras.empty()) paras.emplace_back(start, int(plain.size()));
  }

  bool wrap = (fmt & DT_WORDBREAK) && !single;
  for (auto [a, b] : paras) {
    if (!wrap) { addLine(a, b); continue; }
    int pos = a;
    do {
      // Break points: after a space, and before or after a wide (CJK) character.
      int best = -1;
      // The longest fitting piece wins, with trailing spaces not counted. At 10 per character in a
      // box of 50, "one two" needs 70, so the line ends after "one".
      for (int e = pos + 1; e <= b; ++e) {
        bool breakHere = e == b || isBreakSpace(plain[e]) || IsWide(plain[e]) || IsWide(plain[e - 1]);
        if (!breakHere) continue;
        int end = e;
        while (end > pos && isBreakSpace(plain[end - 1])) --end;
        if (measure(plain.mid(pos, end - pos)) <= boxW) best = e;
        else break;
      }
      // Starting at least one character on guarantees progress, even if the box has no width.
      if (best < 0) {
        // A word wider than the box stands alone on its line.
        best = pos + 1;
        while (best < b && !isBreakSpace(plain[best]) && !IsWide(plain[best]) && !IsWide(plain[best - 1])) ++best;
      }
      int end = best;
      while (end > pos && isBreakSpace(plain[end - 1])) --end;
      addLine(pos, end);
      pos = best;
      while (pos < b && isBreakSpace(plain[pos])) ++pos;
    } while (pos < b);
  }

  const bool ellipsis = fmt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
  const QString dots = QStringLiteral("...");
  int maxW = 0;
  for (Line& ln : lines) {
    ln.width = measure(ln.text);
    if (ellipsis && ln.width > boxW) {
      // With 10 per character, dots of 15 and a box of 50, "filename" shrinks to "fil..." (45). In
      // a very narrow box only the dots remain, even if they do not fit.
      int k = int(ln.text.size());
      while (k > 0 && measure(ln.text.left(k) + dots) > boxW) --k;
      if (k > 0 && ln.text[k - 1].isHighSurrogate()) --k;
      ln.text = ln.text.left(k) + dots;
      // Marks on removed characters go too, since they would otherwise underline the dots.
      std::erase_if(ln.underline, [k](int m) { return m >= k; });
      ln.width = measure(ln.text);
    }
    maxW = std::max(maxW, ln.width);
  }

  int total = int(lines.size()) * lineH;
  int boxH = rc->bottom - rc->top;
  int y0 = rc->top;
  if (single) {
    if (fmt & DT_VCENTER) y0 = rc->top + (boxH - lineH) / 2;
    else if (fmt & DT_BOTTOM) y0 = rc->bottom - lineH;
  }
  int result = (single && (fmt & (DT_VCENTER | DT_BOTTOM))) ? y0 - rc->top + lineH : total;

  if (fmt & DT_CALCRECT) {
    rc->right = rc->left + maxW;
    rc->bottom = rc->top + total;
    return result;
  }

  QPainter* p = Begin(Use::Text);
  if (!p) return result;
  QRect box(rc->left, rc->top, boxW, boxH);
  bool clip = !(fmt & DT_NOCLIP) &&
              (maxW > boxW || y0 < rc->top || y0 + total > rc->bottom ||
               ((fmt & (DT_CENTER | DT_RIGHT)) && maxW > boxW));
  if (clip) {
    SetTempClip(&box);
    p = Begin(Use::Text);
  }
  bool opaque = s.bkMode == OPAQUE;
  int y = y0;
  int minX = rc->left, maxX = rc->left;
  for (const Line& ln : lines) {
    int x = rc->left;
    if (fmt & DT_CENTER) x = rc->left + (boxW - ln.width) / 2;
    else if (fmt & DT_RIGHT) x = rc->right - ln.width;
    if (!tabs || !ln.text.contains(QLatin1Char('\t'))) {
      DrawRun(p, x, y, ln.width, ln.text, opaque);
    } else {
      if (opaque) DrawRun(p, x, y, ln.width, QString(), true);
      int at = 0;
      const QStringList parts = ln.text.split(QLatin1Char('\t'));
      for (int k = 0; k < parts.size(); ++k) {
        DrawRun(p, x + at, y, 0, parts[k], false);
        at += TextWidth(parts[k]);
        // This must stay the same formula as in measure, which supplies the line width and the
        // underline positions.
        if (k + 1 < parts.size()) at = (at / tabW + 1) * tabW;
      }
    }
    for (int m : ln.underline) {
      // The offset is measured from the text before the mark: if "E" is 7 wide and "x" is 5, the
      // underline in "Exit" starts at 7 and is 5 long.
      int ux = x + measure(ln.text.left(m));
      int uw = measure(ln.text.mid(m, 1));
      SetComposition(QPainter::CompositionMode_SourceOver);
      p->fillRect(QRect(ux, y + f->ascent + 1, uw, 1), ToQColor(s.text));
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + ln.width);
    y += lineH;
  }
  if (clip) SetTempClip(nullptr);
  AddDirtyLogical(minX - 1, y0, maxX + 1 + (f->lf.lfItalic ? f->height / 2 : 0), y0 + total);
  return result;
}

}  // namespace qelgdi
