// PanelPicture: building, reading back and drawing the panels' texts, lines, bars and boxes.
#include "panels/panelpic.h"

#include <algorithm>

#include "app/globalstate.h"
#include "app/util/tradstr.h"
#include "platform/gdi/dc.h"
#include "toolkit/drawtoolkit.h"

// Collects a panel's texts, lines, fills, boxes and images as plain data and paints them in one
// pass. Label, Value and Text append to one list of texts, and DrawPanelPicture draws the groups
// in a fixed order, so later groups cover earlier ones. Find and ValueOf read the same list back
// by displayed text and position, which works when a label and its values share the same y. Label
// also sets the flag at which ValueOf stops.
void PanelPicture::Label(int x, int y, const char* gb, int font) {
  texts.push_back(PanelText{x, y, 0, font, SlotColor(9), ToTradStr(gb), true});
}

void PanelPicture::Value(int x, int y, int width, COLORREF color, const std::string& text, int font) {
  texts.push_back(PanelText{x, y, width, font, color, text});
}

void PanelPicture::Text(int x, int y, COLORREF color, const std::string& text, int font) {
  texts.push_back(PanelText{x, y, 0, font, color, text});
}

const PanelText* PanelPicture::Find(const std::string& shown) const {
  for (const PanelText& t : texts)
    if (t.text == shown) return &t;
  return nullptr;
}

std::string PanelPicture::ValueOf(const std::string& shown, int column) const {
  const PanelText* label = Find(shown);
  if (!label) return {};
  // The texts of the row right of the label, nearest first.
  std::vector<const PanelText*> row;
  for (const PanelText& t : texts)
    if (&t != label && t.y == label->y && t.x > label->x) row.push_back(&t);
  // Texts are stored in the order they were added, so the row has to be sorted by x before values
  // can be counted.
  std::sort(row.begin(), row.end(), [](const PanelText* a, const PanelText* b) { return a->x < b->x; });
  for (const PanelText* t : row) {
    // With a label at x 0, values at 40 and 80 and the next label at 120, column 1 returns the
    // text at 80 and column 2 returns an empty string.
    if (t->label) break;
    if (column-- == 0) return t->text;
  }
  return {};
}

bool PanelPicture::HasLineAt(int y) const {
  for (const CRect& l : lines)
    if (l.top == y && l.bottom == y) return true;
  return false;
}

void AddPanelIcon(PanelPicture* pic, int image, int x, int y) {
  // Images of the 16 x 16 list: 11 short selling, 20 Stock Connect, 23 subscriptions, 24 listings.
  if (image != 11 && image != 20 && image != 23 && image != 24) return;
  pic->images.push_back({270, image, CPoint(x, y)});
}

void AddOrderButton(PanelPicture* pic, int image, int x, int y) {
  // The 60 x 18 list: 0 and 1 open and close a combination, 2 the flash order.
  if (image < 0 || image > 2) return;
  pic->images.push_back({272, image, CPoint(x, y)});
}

void DrawPanelPicture(CDC* dc, const PanelPicture& pic) {
  CDrawToolkit& tk = g_DrawToolkit;
  // Fills go first because they would otherwise paint over the lines and texts that lie on them.
  for (const PanelFill& f : pic.fills) {
    if (f.rect.IsRectEmpty()) continue;
    if (f.brush >= 0) tk.FillBar(dc, &f.rect, f.brush);
    else tk.FillSolid(dc, f.rect.left, f.rect.top, f.rect.right, f.rect.bottom, f.color);
  }
  for (const CRect& l : pic.lines) tk.DrawLine(dc, l.left, l.top, l.right, l.bottom);
  for (const CRect& b : pic.boxes) tk.DrawRectEx(dc, &b, tk.GetGrayLineColor(), 0, 1);
  for (const PanelText& t : pic.texts) {
    // A negative font keeps the one already selected; old is then null and nothing is restored
    // below.
    CFont* old = t.font >= 0 ? tk.SelectFont(dc, t.font) : nullptr;
    if (t.width > 0) tk.DrawStringRight(dc, t.x, t.y, t.color, t.width, t.text.c_str());
    else tk.DrawString(dc, t.x, t.y, t.color, t.text.c_str());
    if (old) tk.RestoreFont(dc, old);
  }
  for (const PanelImage& m : pic.images)
    DrawGlobalImage(m.bitmap, m.index, dc->GetSafeHdc(), m.at.x, m.at.y);
}

std::string NumberText(double value, int decimals, int mode) {
  char b[64];
  CDrawToolkit::FormatNumber(b, sizeof b, value, decimals, mode);
  return b;
}

COLORREF ColorVsRef(double value, double reference, int decimals) {
  return SlotColor(CDrawToolkit::CompareSlot(value, reference, decimals));
}

COLORREF SlotColor(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

int PanelTextWidth(CDC* dc, int font, const std::string& text) {
  // The estimate counts bytes, so "12.50" gives 35 and a two-byte character counts as 14.
  if (!dc) return static_cast<int>(text.size()) * 7;
  CFont* old = font >= 0 ? g_DrawToolkit.SelectFont(dc, font) : nullptr;
  const CSize size = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size()));
  if (old) g_DrawToolkit.RestoreFont(dc, old);
  return size.cx;
}
