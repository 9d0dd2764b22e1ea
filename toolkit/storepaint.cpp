// The toolkit's painters of the store's values: the ratio colour, the label-and-value list, the
// quote box, the zoom animation and the security mark.
#include "toolkit/storepaint.h"

#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/marketclock.h"
#include "platform/gdi/dc.h"
#include "platform/sys/thread.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "records/stockrecs.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"

namespace {

// Cuts text that does not fit and always ends it with a zero. A null text gives an empty string,
// and a null or zero-sized buffer is left alone.
void CopyText(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", text ? text : "");
}

// Slots of the painters' colours.
COLORREF UpColor() { return GetSchemeColor(kSlotUp); }
COLORREF LevelColor() { return GetSchemeColor(kSlotLevel); }
COLORREF DownColor() { return GetSchemeColor(kSlotDown); }
COLORREF TextColor() { return GetSchemeColor(kSlotChartText); }
COLORREF VolumeColor() { return GetSchemeColor(kSlotVolume); }
COLORREF InfoColor() { return GetSchemeColor(kSlotInfoText); }

// The font the mark symbols are drawn in.
constexpr int kMarkFont = 5;

}  // namespace

// ---- Colours ----------------------------------------------------------------------------------

COLORREF GetRatioColor(float ratio) {
  // The order of the tests matters. 5.0 gets the accent colour, 2.0 the up colour and 1.0 the text
  // colour. A ratio of zero or below means text colour too and must be caught before the last
  // line, which leaves the down colour for values such as 0.5.
  if (ratio > 3.999f) return g_DrawToolkit.GetAccentColorA();
  if (ratio > 1.001f) return UpColor();
  if (ratio >= 0.999f || ratio <= 0.0001f) return TextColor();
  return DownColor();
}

// ---- The label-and-value painter --------------------------------------------------------------

namespace {

constexpr int kSmallFont = 9;
constexpr char kDashes[] = "--  ";

// IsNoValue depends on this list to find the mark, so a new kind that DrawItemValue draws from its
// float belongs here as well. Kinds 20 and 21 use both a float and an integer and count as float.
bool IsFloatKind(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
    case 16: case 17: case 20: case 21: case 22: case 23: case 31: case 32: case 33: case 34:
      return true;
    default:
      return false;
  }
}

// The kinds that DrawItemValue draws through ShownText.
bool IsTextKind(int kind) {
  return kind == 19 || (kind >= 25 && kind <= 30);
}

// A text is missing only when its pointer is null; an empty string counts as a value. For the rest
// the mark is compared as raw bits, at offset 4 for float kinds and at offset 0 for the others.
bool IsNoValue(const LabelValueItem& item) {
  DWORD bits;
  int kind = item.nKind;
  if (IsTextKind(kind)) return item.GetText() == nullptr;
  // Copied rather than read through a cast pointer, so neither alignment nor the type of the
  // stored value matters.
  std::memcpy(&bits, item.Value + (IsFloatKind(kind) ? 4 : 0), sizeof bits);
  return bits == kNoValueMark;
}

// A float kind compared with a reference, then "(%d)" of the item's integer when it is positive.
void DrawNumberWithCount(CDC* dc, int x, int y, int width, const LabelValueItem& item,
                         int decimals, float reference) {
  int count = item.GetInt();
  int used = 0;
  if (count > 0) {
    char tail[24];
    std::snprintf(tail, sizeof tail, "(%d)", count);
    // The count is drawn first because its width decides where the number must end: with a width
    // of 80 and a count 20 wide, the number is set right in the remaining 60.
    used = g_DrawToolkit.DrawStringRight(dc, x, y, TextColor(), width, tail).cx;
  }
  g_DrawToolkit.DrawNumberVsRef(dc, x, y, item.GetFloat(), reference, decimals, width - used);
}

// A text value as shown: the items hold GB text, the display takes its own code page.
const char* ShownText(const LabelValueItem& item) {
  const char* t = item.GetText();
  // Null and empty texts pass through unconverted, so the conversion gets only real text.
  return t && *t ? ToTradStr(t) : t;
}

// The kind selects colour, format and which part of the value is used. Both the float and the
// integer are read beforehand, but only the one that fits the kind has a meaning. The caller has
// already left out items without a value.
void DrawItemValue(CDC* dc, const LabelValueItem& item, int x, int y, int valueWidth,
                   int rowHeight, int decimals, float reference) {
  CDrawToolkit& tk = g_DrawToolkit;
  const int kind = item.nKind;
  const float f = item.GetFloat();
  const LONG n = item.GetInt();
  // Looked at by kinds 4 and 5 only, which show dashes instead of a volume.
  const bool dashes = static_cast<DWORD>(n) == kDashValueMark;
  char buf[64];
  switch (kind) {
    case 1: tk.DrawNumberVsRef(dc, x, y, f, reference, decimals, valueWidth); break;
    case 2: tk.DrawNumberVsRef(dc, x, y, f, 0, decimals, valueWidth); break;
    case 3: tk.DrawNumberVsRef(dc, x, y, f, 0, 2, valueWidth, 3); break;
    case 4:
      tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth,
                         dashes ? kDashes : FormatVolume7(static_cast<uint32_t>(n)));
      break;
    case 5: {
      // The font in use is kept and put back after drawing, so the next item is not drawn small.
      // The text is also raised by three pixels.
      CFont* old = tk.SelectFont(dc, kSmallFont);
      tk.DrawStringRight(dc, x, y - 3, VolumeColor(), valueWidth,
                         dashes ? kDashes : FormatVolume7(static_cast<uint32_t>(n)));
      tk.RestoreFont(dc, old);
      break;
    }
    case 6: case 7:
      tk.DrawStringRight(dc, x, y, kind == 6 ? UpColor() : DownColor(), valueWidth,
                         FormatVolume7(static_cast<uint32_t>(n)));
      break;
    case 8:
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(n));
      tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth, buf);
      break;
    case 9: tk.DrawNumber(dc, x, y, TextColor(), f, decimals, valueWidth); break;
    case 10: case 11: case 12: case 13:
      // These four kinds carry their own number of decimals, from 1 for kind 10 to 4 for kind 13,
      // and ignore the caller's.
      tk.DrawNumber(dc, x, y, TextColor(), f, kind - 9, valueWidth);
      break;
    case 14: tk.DrawNumber(dc, x, y, UpColor(), f, decimals, valueWidth); break;
    case 15: tk.DrawNumber(dc, x, y, DownColor(), f, decimals, valueWidth); break;
    case 16: tk.DrawNumber(dc, x, y, VolumeColor(), f, decimals, valueWidth); break;
    case 17: tk.DrawNumber(dc, x, y, TextColor(), f, 2, valueWidth, 3); break;
    case 18:
      tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatSignedVolume7(n));
      break;
    case 19: tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, ShownText(item)); break;
    case 20: DrawNumberWithCount(dc, x, y, valueWidth, item, decimals, reference); break;
    case 21: {
      CFont* old = tk.SelectFont(dc, kSmallFont);
      DrawNumberWithCount(dc, x + 12, y - 3, valueWidth, item, decimals, reference);
      tk.RestoreFont(dc, old);
      break;
    }
    case 22: tk.DrawStringRight(dc, x, y, InfoColor(), valueWidth, FormatAmount6(f)); break;
    case 23: tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatAmount6(f)); break;
    case 24:
      // A date below 1 leaves the place blank. The date equal to ServerDate stands out in the
      // volume colour.
      if (n >= 1)
        tk.DrawStringRight(dc, x, y, n == ServerDate ? VolumeColor() : TextColor(), valueWidth,
                           FormatDateSep(n, '-'));
      break;
    case 25: {
      RECT r = {x, y, x + valueWidth, y + rowHeight - 5};
      tk.DrawTextF(dc, &r, TextColor(), DT_SINGLELINE | DT_VCENTER | DT_RIGHT, "%s",
                   ShownText(item));
      break;
    }
    case 26: tk.DrawStringRight(dc, x, y, UpColor(), valueWidth, ShownText(item)); break;
    case 27: tk.DrawStringRight(dc, x, y, DownColor(), valueWidth, ShownText(item)); break;
    case 28: tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth, ShownText(item)); break;
    case 29:
      tk.DrawStringRight(dc, x, y, tk.GetAccentColorA(), valueWidth, ShownText(item));
      break;
    // Set left from x 3 and not right-aligned, whichever column the item names.
    case 30: tk.DrawString(dc, 3, y, TextColor(), ShownText(item)); break;
    case 31: tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth, FormatAmount7(f)); break;
    case 32:
      tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatWan6(static_cast<int>(f)));
      break;
    // A ratio, coloured against 1 and not against the caller's reference.
    case 33: tk.DrawNumberVsRef(dc, x, y, f, 1.0, 2, valueWidth); break;
    case 34: tk.DrawNumber(dc, x, y, TextColor(), f, 1, valueWidth); break;
    case 35:
      // Zero or negative seconds draw nothing.
      if (n > 0) tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatSecondsSep(n, ':'));
      break;
    // An unknown kind shows its label alone.
    default: break;
  }
}

}  // namespace

// Lays the items out from top to bottom in two columns and returns the y at which the caller can
// go on. Null arguments return y unchanged.
int DrawLabelValueList(CDC* dc, int width, int bottom, int y, int count,
                       const LabelValueItem* items, int decimals, float reference,
                       int rowHeight, int sepHeight, BOOL compact) {
  if (!dc || !items) return y;
  // At a width of 200 the right column starts at 103 and values are 95 wide, so they end at 98 and
  // 198. In compact form the right column starts at 73 with values 125 wide, which again ends at
  // 198.
  const int rightX = compact ? 73 : width / 2 + 3;
  const int valueWidth = compact ? width - 75 : width / 2 - 5;
  for (int i = 0; i < count; ++i) {
    const LabelValueItem& item = items[i];
    if (item.nKind == 0) {
      g_DrawToolkit.DrawLineEx(dc, 0, y + 1, width, y + 1, GetSchemeColor(kSlotAxis), PS_SOLID,
                               1);
      y += sepHeight;
      continue;
    }
    // An item needs 16 pixels above the bottom. The first one without that room ends the whole
    // list, separators after it included.
    if (y + 16 > bottom) break;
    const int x = item.nColumn ? rightX : 3;
    // The label may fill its array without a closing zero, so it is copied into a buffer one
    // longer and closed there.
    char label[sizeof item.Label + 1];
    std::memcpy(label, item.Label, sizeof item.Label);
    label[sizeof item.Label] = 0;
    g_DrawToolkit.DrawString(dc, x, y, TextColor(), ToTradStr(label));
    // An item without a value keeps its label and its place in the row.
    if (!IsNoValue(item))
      DrawItemValue(dc, item, x, y, valueWidth, rowHeight, decimals, reference);
    // Only a right-column item ends the row. A left one stays on the same y for its partner, so in
    // the array the left item comes before the right one.
    if (item.nColumn) y += rowHeight;
  }
  return y;
}

// ---- The quote box ----------------------------------------------------------------------------

namespace {
// The trade direction of the latest trade in the packed flag word (0 up, 1 down, else level).
constexpr WORD kTradeDirMask = 0x0003;
}  // namespace

void DrawQuoteBox(CDC* dc, int x, int y, int rowHeight, int width, int decimals,
                  const CurrQuote* q) {
  if (!dc || !q) return;
  CDrawToolkit& tk = g_DrawToolkit;
  const int bottom = y + 8 * rowHeight + 14;
  tk.FillSolid(dc, x, 0, x + width, bottom, tk.GetBrushColor(6));
  const COLORREF frame = GetSchemeColor(kSlotAxis);
  tk.DrawLineEx(dc, x, y, x + width, y, frame, PS_SOLID, 1);
  tk.DrawLineEx(dc, x, bottom, x + width, bottom, frame, PS_SOLID, 1);
  const int w = width - 3;
  const int step = rowHeight + 2;
  int row = y + 2;
  char buf[64];
  // Both helpers capture row by reference and draw at its current value, so the code below only
  // has to advance it between calls. A price of practically zero is shown as dashes.
  auto price = [&](float p) {
    if (p > 0.0001f)
      tk.DrawNumber(dc, x, row, LevelColor(), p, decimals, w);
    else
      tk.DrawStringRight(dc, x, row, LevelColor(), w, kDashes);
  };
  auto volume = [&](DWORD v) {
    if (v == 0) {
      tk.DrawStringRight(dc, x, row, VolumeColor(), w, kDashes);
      return;
    }
    std::snprintf(buf, sizeof buf, "%9d", static_cast<int>(v));
    tk.DrawStringRight(dc, x, row, VolumeColor(), w, buf);
  };
  price(q->fSellPrice[0]);
  row += step;
  volume(q->dwSellVol[0]);
  row += step;
  price(q->fBuyPrice[0]);
  row += step;
  volume(q->dwBuyVol[0]);
  row += step + 8;
  // Without a latest price the row stays blank but is still counted, so the rows below keep their
  // places.
  if (q->fNow > 0.0001f) tk.DrawNumberVsRef(dc, x, row, q->fNow, q->fPrevClose, decimals, w);
  row += step;
  // Both prices are needed, as the percentage divides by the previous close. A price of 10.50
  // after 10.00 gives a difference of 0.50 and 5.00%.
  if (q->fNow > 0.0001f && q->fPrevClose > 0.0001f) {
    const float diff = q->fNow - q->fPrevClose;
    const COLORREF color = GetUpDownColor(q->fNow, q->fPrevClose, decimals);
    char arrow[16] = "";
    // The converted arrow is kept in a local buffer until the line is put together. A difference
    // within 0.0001 gets no arrow.
    if (diff > 0.0001f) CopyText(arrow, sizeof arrow, ToTradStr("▲"));
    else if (diff < -0.0001f) CopyText(arrow, sizeof arrow, ToTradStr("▼"));
    CString d = FloatToStr(diff, decimals);
    std::snprintf(buf, sizeof buf, "%s%s", arrow, static_cast<const char*>(d));
    tk.DrawStringRight(dc, x, row, color, w, buf);
    row += step;
    std::snprintf(buf, sizeof buf, "%.2f%%", diff / q->fPrevClose * 100.0);
    tk.DrawStringRight(dc, x, row, color, w, buf);
    row += step;
  } else {
    // Skips the same two rows that the other branch draws, so the volume below lands on one place
    // in both cases.
    row += 2 * step;
  }
  if (q->lNowVol != 0) {
    // Only the low two bits count: a flag word of 0x0005 gives 1, the down colour.
    int dir = q->wFlags & kTradeDirMask;
    COLORREF color = dir == 0 ? UpColor() : (dir == 1 ? DownColor() : LevelColor());
    std::snprintf(buf, sizeof buf, "%9d", static_cast<int>(q->lNowVol));
    tk.DrawStringRight(dc, x, row, color, w, buf);
  }
}

// ---- The zoom animation -----------------------------------------------------------------------

void DrawZoomRect(CWnd* window, const RECT& from, const RECT& to) {
  if (!window) return;
  CDC* dc = window->GetDC();
  if (!dc) return;
  // XORed onto the background this leaves exactly the level colour, since the background cancels
  // itself out. Over other pixels the outline takes other colours.
  const COLORREF color = GetSchemeColor(kSlotBack) ^ GetSchemeColor(kSlotLevel);
  CPen pen(PS_SOLID, 1, color);
  CPen* oldPen = dc->SelectObject(&pen);
  // Rectangle also fills its inside, and the empty brush keeps the content there untouched.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  int oldRop = dc->SetROP2(R2_XORPEN);
  constexpr int kSteps = 6;
  auto at = [&](int i) {
    RECT r;
    // Multiplied before dividing, so step 6 lands exactly on the target. An edge going from 0 to
    // 60 passes 10, 20, 30, 40, 50 and 60.
    r.left = from.left + (to.left - from.left) * i / kSteps;
    r.top = from.top + (to.top - from.top) * i / kSteps;
    r.right = from.right + (to.right - from.right) * i / kSteps;
    r.bottom = from.bottom + (to.bottom - from.bottom) * i / kSteps;
    return r;
  };
  auto outline = [&](const RECT& r) { dc->Rectangle(r.left, r.top, r.right, r.bottom); };
  RECT prev = at(0);
  for (int i = 1; i <= kSteps; ++i) {
    RECT r = at(i);
    outline(r);
    // The starting rectangle was not drawn, so erasing it in the first round would leave it on the
    // screen instead.
    if (i > 1) outline(prev);
    prev = r;
    // Blocks the calling thread, for about 90 ms over the six steps.
    Sleep(15);
  }
  // The last outline is still showing and is taken away by this second drawing.
  outline(prev);
  dc->SetROP2(oldRop);
  if (oldBrush) dc->SelectObject(oldBrush);
  // The pen is a local object and must be out of the DC before it is destroyed.
  dc->SelectObject(oldPen);
  window->ReleaseDC(dc);
}

// ---- The security mark ------------------------------------------------------------------------

CSize DrawGpMark(CDC* dc, const StockInfo* info, int x, int y, int dx, int dy, CWnd* owner) {
  if (!dc || !info || info->nMark <= 0) return CSize(0, 0);
  int type = info->nMark;
  const char* symbol = GetMarkSymbol(type);
  CFont* old = g_DrawToolkit.SelectFont(dc, kMarkFont);
  int shift = type == kMarkTypeText || type > 10 ? 3 : 0;
  CSize size = g_DrawToolkit.DrawString(dc, x + shift, y, GetMarkColor(type), symbol);
  // A text mark's note shows while the pointer hovers around the mark.
  if (type == kMarkTypeText && g_pHoverTip && owner) {
    // Measured while the mark font is still selected, so the hover area follows the size of the
    // symbol.
    const CSize t = dc->GetTextExtent("T", 1);
    CRect r(x - 10, y - 2, x + t.cx + 10, y + t.cy + 2);
    // Moves the area from the DC's coordinates to the owner's, which differ when the caller paints
    // into an offset DC. Without an owner the mark is drawn but gets no hover area.
    r.OffsetRect(dx, dy);
    g_pHoverTip->AddSecurityRegion(owner, r, info);
  }
  g_DrawToolkit.RestoreFont(dc, old);
  // A narrow symbol still reports 12 pixels, so whatever the caller places after it keeps a
  // minimum distance. A security without a mark has returned a zero size above.
  if (size.cx < 12) size.cx = 12;
  return size;
}

// A null string is refused before anything is written. An empty text counts as failure, so TRUE
// means there is something to show.
BOOL GpMarkHoverText(const StockInfo* info, std::string* out) {
  return out && GetGpMarkText(*out, info, FALSE, FALSE) && !out->empty();
}
