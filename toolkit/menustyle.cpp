// The menu draw styles: their registry and current style, measuring, the flat and classic looks
// of an owner-drawn entry, and the colour helpers.
#include "toolkit/menustyle.h"

#include <map>
#include <memory>
#include <string>

#include "platform/wnd/winapi.h"
#include "toolkit/drawmodule.h"
#include "toolkit/newmenu.h"

namespace {

// Measures and paints owner-drawn menu entries in a flat or a classic look, picked through a
// registry of numbered styles. Each style pairs a measuring routine with a drawing routine; both
// looks share one measuring helper and one text helper, and find the entry's CNewMenuItemData
// through itemData. The registry is a single object made on first use, which also holds the
// current style and the muted flag that the flat look reads when it picks an image form. Painting
// goes from background to image to text, because each fill covers what lies under it. Painting a
// highlighted bar entry also stores its box in the menu's m_rcBarItem.
constexpr COLORREF kImageColumn = RGB(204, 204, 204);
constexpr COLORREF kTextArea = RGB(239, 239, 239);
constexpr COLORREF kSelectFill = RGB(172, 172, 221);   // 0xDDACAC
constexpr COLORREF kSeparator = RGB(157, 157, 157);
constexpr COLORREF kGreyText = RGB(178, 171, 157);     // 0x9DABB2

// Owns the styles by number. The current pointer only borrows from the map, so an entry must not
// be erased or replaced while it is current.
struct Registry {
  std::map<int, std::unique_ptr<CNewMenuStyle>> styles;
  CNewMenuStyle* current = nullptr;
  BOOL muted = TRUE;
  // Styles 2 and 3 share the flat routines and differ only in the decorate bit, which gives style
  // 2 the popup border. Style 2 is current until SetMenuDrawMode picks another.
  Registry() {
    auto add = [&](int n, int decorate, MenuMeasureRoutine m, MenuDrawRoutine d) {
      styles[n] = std::make_unique<CNewMenuStyle>(n, decorate, m, d);
    };
    add(1, 0, MeasureItemClassic, DrawItemClassic);
    add(2, 1, MeasureItemFlat, DrawItemFlat);
    add(3, 0, MeasureItemFlat, DrawItemFlat);
    current = styles[2].get();
  }
};

Registry& Styles() {
  static Registry r;
  return r;
}

CNewMenuItemData* DataOf(ULONG_PTR data) { return reinterpret_cast<CNewMenuItemData*>(data); }

// The low four bits are dropped before the range test, so 0xF012 counts as 0xF010, and 0xF15F is
// still inside while 0xF160 is not.
bool IsSysCommand(UINT_PTR id) {
  const UINT_PTR low = id & ~static_cast<UINT_PTR>(0xF);
  return low >= 0xF000 && low <= 0xF150;
}

void MenuFont(CFont* font, bool bold) {
  LOGFONT lf{};
  CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf);
  if (bold) lf.lfWeight = FW_BOLD;
  font->CreateFontIndirect(&lf);
}

// Shared by both looks. Without item data the structure is left as it came; a separator sets only
// the height, so itemWidth keeps its incoming value.
void Measure(CNewMenu* menu, MEASUREITEMSTRUCT* mis, BOOL bar, bool flat) {
  CNewMenuItemData* d = DataOf(mis->itemData);
  if (!d) return;
  if (d->menuFlags & MF_SEPARATOR) {
    mis->itemHeight = 3;
    return;
  }
  CFont font;
  MenuFont(&font, (d->menuFlags & 0x20) != 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&font);
  const CSize ext = dc.GetTextExtent(d->text.c_str(), static_cast<int>(d->text.size()));
  // The old font goes back before the local CFont is destroyed, since a GDI font must not be
  // deleted while it is selected in a device context.
  dc.SelectObject(old);
  int width = ext.cx;
  const bool widen = flat ? (menu->Parent() || menu->IsPopup()) && !bar : !bar;
  // Room for the image column and margins: an icon width of 16 adds 34 pixels. Entries on the bar
  // have no such column.
  if (widen) width += 2 * menu->IconWidth() + 2;
  if (d->text.find('\t') != std::string::npos) width += 15;
  int height = GetSystemMetrics(SM_CYMENU);
  const int cell = menu->IconHeight() + (flat ? 5 : 4);
  // The taller of the system menu height and the icon cell wins: with icons 16 high the flat cell
  // is 21, so a system height of 19 gives 21.
  if (cell > height) height = cell;
  // System commands drop back to the system height, whatever the icon size.
  if (IsSysCommand(d->command)) height = GetSystemMetrics(SM_CYMENU);
  mis->itemWidth = static_cast<UINT>(width);
  mis->itemHeight = static_cast<UINT>(height);
}

void DrawTexts(CDC* dc, const CNewMenuItemData& d, CRect text, bool flat, bool barEntry,
               COLORREF colour, bool bold) {
  CFont font;
  MenuFont(&font, bold);
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(colour);
  // With several tabs the looks differ: for "a\tb\tc" the flat label is "a\tb" and the classic one
  // "a", while the right-hand part is "c" in both. Bar entries draw the label alone.
  const size_t cut = flat ? d.text.rfind('\t') : d.text.find('\t');
  const std::string label = cut == std::string::npos ? d.text : d.text.substr(0, cut);
  const size_t last = d.text.rfind('\t');
  const std::string accel = last == std::string::npos ? std::string() : d.text.substr(last + 1);
  if (barEntry) {
    dc->DrawText(label.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    dc->DrawText(label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!accel.empty()) dc->DrawText(accel.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  dc->SelectObject(old);
}

// The text colour of a normal entry with the highlighted entries and custom-sector colours.
COLORREF EntryColour(CDC* dc, const CNewMenuItemData& d, COLORREF base, bool flat, const CRect& box) {
  bool opaque = false;
  COLORREF back = 0;
  const COLORREF c = MenuEntryTextColor(static_cast<UINT>(d.command), d.text, flat, base, &opaque, &back);
  if (opaque) dc->FillSolidRect(&box, back);
  return c;
}

}  // namespace

// Judged by the drawing routine, not the number, so a registered style with its own routine is not
// flat even if that routine calls DrawItemFlat.
BOOL CNewMenuStyle::IsFlat() const { return m_pDraw == DrawItemFlat; }

BOOL SetMenuDrawMode(int number) {
  Registry& r = Styles();
  const BOOL previous = r.muted;
  if (CNewMenuStyle* s = FindMenuStyle(number)) r.current = s;
  // Any call ends the muted state, even when the number is unknown and the current style stays.
  r.muted = FALSE;
  return previous;
}

// On 1 the registry owns the style and the caller must not delete it; on 0 (null or a number
// already taken) ownership stays with the caller. Refusing duplicates also keeps the current
// pointer valid.
int RegisterMenuStyle(CNewMenuStyle* style) {
  if (!style) return 0;
  Registry& r = Styles();
  if (r.styles.count(style->Number())) return 0;
  r.styles[style->Number()].reset(style);
  return 1;
}

CNewMenuStyle* FindMenuStyle(int number) {
  Registry& r = Styles();
  auto it = r.styles.find(number);
  return it == r.styles.end() ? nullptr : it->second.get();
}

CNewMenuStyle* CurrentMenuStyle() { return Styles().current; }
BOOL MenuMutedImages() { return Styles().muted; }

COLORREF GetMenuBackColor() {
  // The flat menu bar colour belongs to one old system; every other takes the menu colour.
  return GetSysColor(COLOR_MENU);
}

COLORREF MenuMixColor(COLORREF a, COLORREF b) { return CDrawModule::BlendColor(a, 86, b); }

// The 55 added to blue tints the result: white becomes (178, 178, 217) and black (0, 0, 38).
COLORREF MenuShadowColor(COLORREF c) {
  const int r = GetRValue(c) * 70 / 100, g = GetGValue(c) * 70 / 100,
            b = (GetBValue(c) + 55) * 70 / 100;
  return RGB(r, g, b > 255 ? 255 : b);
}

BOOL IsKnownOsVersion() { return CDrawModule::GetOsVersion() > 1; }

// The font height is the rectangle's height after the 2-pixel inset. The glyph takes the text
// colour already set in the device context, so callers set it first.
void DrawMarlettGlyph(CDC* dc, CRect rc, char ch, BOOL bold) {
  rc.DeflateRect(2, 2);
  CFont font;
  font.CreateFont(rc.Height(), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                  0, 0, "Marlett");
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  const char text[2] = {ch, 0};
  dc->DrawText(text, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(old);
}

void MeasureItemClassic(CNewMenu* menu, MEASUREITEMSTRUCT* mis, BOOL bar) {
  Measure(menu, mis, bar, false);
}
void MeasureItemFlat(CNewMenu* menu, MEASUREITEMSTRUCT* mis, BOOL bar) {
  Measure(menu, mis, bar, true);
}

void DrawItemFlat(CNewMenu* menu, DRAWITEMSTRUCT* dis, BOOL bar) {
  CNewMenuItemData* d = DataOf(dis->itemData);
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!d || !dc) return;
  const CRect r(dis->rcItem);
  const UINT st = dis->itemState;
  const bool inactive = (st & ODS_INACTIVE) != 0, grey = (st & ODS_GRAYED) != 0;
  // An inactive entry counts as selected for its image and check box, but the selection fill
  // further down leaves it out.
  bool selected = (st & (ODS_SELECTED | ODS_HOTLIGHT)) != 0 || inactive;
  const COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);
  if (bar) {
    dc->FillSolidRect(&r, GetMenuBackColor());
    CRect box(r.left, r.top, r.right - 4, r.bottom);
    // Selected with no menu open is treated like hovering and gets the selection colours; once a
    // menu is open the box takes the image column's grey and a darker frame.
    const bool hot = (st & ODS_HOTLIGHT) != 0 || ((st & ODS_SELECTED) && menu->OpenCount() == 0);
    if ((st & (ODS_SELECTED | ODS_HOTLIGHT)) && !inactive) {
      dc->FillSolidRect(&box, hot ? kSelectFill : kImageColumn);
      CBrush pen(hot ? frame : CDrawModule::DarkenColor(128, GetMenuBackColor()));
      dc->FrameRect(&box, &pen);
      menu->m_rcBarItem = box;
    }
    const COLORREF c = grey || inactive ? kGreyText : EntryColour(dc, *d, GetSysColor(COLOR_MENUTEXT), true, box);
    DrawTexts(dc, *d, box, true, true, c, (d->menuFlags & MF_DEFAULT) != 0);
    return;
  }
  // With an icon width of 16 the column is 24 wide and the text starts at 28; 15 pixels stay free
  // at the right edge.
  CRect column(r.left, r.top, r.left + menu->IconWidth() + 8, r.bottom);
  dc->FillSolidRect(&column, kImageColumn);
  dc->FillSolidRect(column.right, r.top, r.right - column.right, r.Height(), kTextArea);
  CRect text(column.right + 4, r.top, r.right - 15, r.bottom);
  if (d->menuFlags & MF_SEPARATOR) {
    // The line starts at the text, so the image column runs on unbroken beside it.
    dc->FillSolidRect(text.left, r.top + r.Height() / 2, r.right - text.left, 1, kSeparator);
    return;
  }
  if (selected && !inactive) {
    dc->FillSolidRect(&r, kSelectFill);
    CBrush pen(frame);
    dc->FrameRect(&r, &pen);
  }
  const bool hasImage = d->images && d->imageIndex >= 0;
  if (hasImage) {
    const CSize cell = d->images->GetIconSize();
    // Narrower images are centred in the icon width: 12 in 16 starts 2 pixels further right. Wider
    // ones start at the margin, without a negative shift.
    const int x = column.left + 3 + (cell.cx < menu->IconWidth() ? (menu->IconWidth() - cell.cx) / 2 : 0);
    const int y = r.top + (r.Height() - cell.cy) / 2;
    CImageList& list = d->images->List();
    const bool disabled = grey || (st & ODS_DISABLED);
    if (st & ODS_CHECKED) {
      CRect box = column;
      box.DeflateRect(1, 1);
      dc->FillSolidRect(&box, MenuMixColor(selected ? kSelectFill : kImageColumn, frame));
      CBrush pen(frame);
      dc->FrameRect(&box, &pen);
    }
    // The shadow form stands for the one-colour silhouettes of the disabled and selected forms.
    if (disabled) {
      // imageIndex names the normal form, so + 1 is the shadow and + 2 the greyed one.
      list.Draw(dc, d->imageIndex + (MenuMutedImages() ? 2 : 1), CPoint(x, y), ILD_TRANSPARENT);
    } else if (selected && !(st & ODS_CHECKED)) {
      // The shadow goes down first, one pixel right and down, then the normal image one pixel left
      // and up, which makes the picture look raised.
      list.Draw(dc, d->imageIndex + 1, CPoint(x + 1, y + 1), ILD_TRANSPARENT);
      list.Draw(dc, d->imageIndex, CPoint(x - 1, y - 1), ILD_TRANSPARENT);
    } else {
      // While images are muted an idle entry shows its shadow form; a checked one keeps the normal
      // form.
      list.Draw(dc, d->imageIndex + (MenuMutedImages() && !(st & ODS_CHECKED) ? 1 : 0), CPoint(x, y),
                ILD_TRANSPARENT);
    }
  } else if (st & ODS_CHECKED) {
    CRect box = column;
    box.DeflateRect(1, 1);
    // On a selected entry the plain fill would vanish into the selection, so the frame colour is
    // mixed in.
    dc->FillSolidRect(&box, selected ? MenuMixColor(kSelectFill, frame) : kSelectFill);
    CBrush pen(frame);
    dc->FrameRect(&box, &pen);
    dc->SetTextColor(grey || inactive ? kGreyText : GetSysColor(COLOR_MENUTEXT));
    DrawMarlettGlyph(dc, box, 'b', (d->menuFlags & MF_DEFAULT) != 0);
  }
  if (d->text.empty()) return;
  // Greyed entries skip EntryColour, and with it any background it would fill.
  const COLORREF c = grey ? kGreyText : EntryColour(dc, *d, GetSysColor(COLOR_MENUTEXT), true, text);
  DrawTexts(dc, *d, text, true, false, c, (d->menuFlags & MF_DEFAULT) != 0);
}

void DrawItemClassic(CNewMenu* menu, DRAWITEMSTRUCT* dis, BOOL bar) {
  CNewMenuItemData* d = DataOf(dis->itemData);
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!d || !dc) return;
  const CRect r(dis->rcItem);
  const UINT st = dis->itemState;
  const bool inactive = (st & ODS_INACTIVE) != 0, grey = (st & ODS_GRAYED) != 0;
  const bool selected = (st & ODS_SELECTED) != 0;
  const COLORREF back = bar ? GetMenuBackColor() : GetSysColor(COLOR_MENU);
  if (bar) {
    CRect box(r.left, r.top, r.right - 5, r.bottom);
    dc->FillSolidRect(&box, back);
    const bool hot = (st & ODS_HOTLIGHT) != 0 || (selected && menu->OpenCount() == 0);
    if (selected || hot) {
      CRect stored = box;
      // The stored box is shifted by the same (1, -1) as the label, not the box that is painted.
      stored.OffsetRect(1, -1);
      menu->m_rcBarItem = stored;
    }
    // Dark edges at top and left look pressed in, for an entry whose menu is open; the swapped
    // colours below look raised, for a hot one.
    if (selected && !hot)
      dc->Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else if (hot && !inactive)
      dc->Draw3dRect(&box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    CRect text = box;
    text.OffsetRect(1, -1);
    if (selected) text.OffsetRect(1, 1);
    const COLORREF c = inactive || grey ? GetSysColor(COLOR_GRAYTEXT)
                                        : EntryColour(dc, *d, GetSysColor(COLOR_MENUTEXT), false, box);
    DrawTexts(dc, *d, text, false, true, c, (d->menuFlags & MF_DEFAULT) != 0);
    return;
  }
  dc->FillSolidRect(&r, back);
  if (d->menuFlags & MF_SEPARATOR) {
    // A dark line directly above a light one gives an engraved groove; in a 3-pixel separator they
    // take the first two rows.
    const int y = r.top + r.Height() / 2 - 1;
    dc->FillSolidRect(r.left + 1, y, r.Width() - 1, 1, GetSysColor(COLOR_BTNSHADOW));
    dc->FillSolidRect(r.left + 1, y + 1, r.Width() - 1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    return;
  }
  const bool checked = (st & ODS_CHECKED) != 0;
  if (selected) {
    // Beside an image or check mark the highlight starts after the picture frame, which keeps the
    // menu background: with 16-pixel icons the frame ends at 21 and the fill starts at 22.
    const int from = checked || (d->images && d->imageIndex >= 0) ? r.left + menu->IconWidth() + 6 : r.left;
    dc->FillSolidRect(from, r.top, r.right - from, r.Height(), GetSysColor(COLOR_HIGHLIGHT));
  }
  CRect frame(r.left + 3, r.top + (r.Height() - menu->IconHeight()) / 2, r.left + 3 + menu->IconWidth(),
              r.top + (r.Height() - menu->IconHeight()) / 2 + menu->IconHeight());
  frame.InflateRect(2, 2);
  if (d->images && d->imageIndex >= 0) {
    const CSize cell = d->images->GetIconSize();
    if (IsKnownOsVersion() && checked)
      dc->Draw3dRect(&frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else if (IsKnownOsVersion() && selected && !grey)
      dc->Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    const CPoint at(frame.left + (frame.Width() - cell.cx) / 2, frame.top + (frame.Height() - cell.cy) / 2);
    // This look uses the normal and greyed forms and ignores the muted flag.
    d->images->List().Draw(dc, d->imageIndex + (grey || (st & ODS_DISABLED) ? 2 : 0), at, ILD_TRANSPARENT);
  } else if (checked) {
    CRect in = frame;
    in.DeflateRect(1, 1);
    if (IsKnownOsVersion()) dc->Draw3dRect(&in, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->SetTextColor(grey || inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_MENUTEXT));
    in.OffsetRect(1, 2);
    DrawMarlettGlyph(dc, in, 'b', (d->menuFlags & MF_DEFAULT) != 0);
  }
  CRect text(r.left + menu->IconWidth() + 12, r.top, r.right - menu->IconWidth(), r.bottom);
  const bool bold = (d->menuFlags & MF_DEFAULT) != 0;
  if (grey) {
    if (selected) {
      // A selected grey entry is written in the menu colour over the highlight, without embossing.
      DrawTexts(dc, *d, text, false, false, back, bold);
    } else {
      CRect emboss = text;
      emboss.OffsetRect(1, 1);
      // The light copy, one pixel right and down, must come first so that the grey text lies on
      // top and looks engraved.
      DrawTexts(dc, *d, emboss, false, false, GetSysColor(COLOR_BTNHIGHLIGHT), bold);
      DrawTexts(dc, *d, text, false, false, GetSysColor(COLOR_GRAYTEXT), bold);
    }
    return;
  }
  // A selected entry skips EntryColour, so a custom background cannot paint over the highlight.
  const COLORREF c = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                              : EntryColour(dc, *d, GetSysColor(COLOR_MENUTEXT), false, text);
  DrawTexts(dc, *d, text, false, false, c, bold);
}
