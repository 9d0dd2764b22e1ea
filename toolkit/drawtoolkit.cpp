// CDrawToolkit's objects: the tables that say which scheme slot or fixed colour each pen and
// brush takes and which font role each font, their build and release, selection and the
// background-dependent colours.
#include "toolkit/drawtoolkit.h"

#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "toolkit/drawmodule.h"
#include "toolkit/fontfacemap.h"

CDrawToolkit g_DrawToolkit;

namespace {

// The fixed palette of pens 21..37 and brushes 17..33.
const COLORREF kPalette[17] = {0x0000A8, 0xA80000, 0x00A800, 0xA8A800, 0x808080, 0xA800A8,
                               0x969696, 0x0040A8, 0x549600, 0xC0C000, 0x969696, 0x0040A8,
                               0x5454FC, 0xFC54FC, 0x54FCFC, 0xC0C0C0, 0xFFFF00};

// Width rule of a scheme pen.
enum PenWidth : BYTE { kThin, kBoldKLine, kThickLine };
struct PenEntry {
  int slot;
  PenWidth width;
};
const PenEntry kSchemePens[kSchemePenNum] = {
    {kSlotAxis, kThin},            // 0 axis, frames
    {kSlotAxisText, kThin},        // 1
    {kSlotChartText, kThin},       // 2 chart text
    {kSlotUp, kBoldKLine},         // 3 rising
    {kSlotDownCandle, kBoldKLine}, // 4 falling candle
    {kSlotOtherLine, kBoldKLine},  // 5 other lines
    {kSlotDown, kBoldKLine},       // 6 falling text colour
    {kSlotLevel, kBoldKLine},      // 7 flat
    {kSlotVolume, kThin},          // 8 volume, highlight
    {kSlotChartText, kThin},       // 9
    {12, kThickLine},              // 10 indicator line 1, the intraday price line
    {13, kThin}, {14, kThin}, {15, kThin}, {16, kThin},   // 11..14 indicator lines 2..5
    {kSlotUp, kThin},              // 15
    {kSlotDown, kThin},            // 16
    {kSlotLevel, kThin},           // 17
    {kSlotGridLine, kThin},        // 18 grid lines
    {17, kThin},                   // 19 indicator line 6
    {kSlotDrawTool, kThin},        // 20 drawing tools
};

// Colour source of a scheme brush.
enum BrushKind : BYTE { kFromSlot, kFixed, kShiftedBack, kGray };
struct BrushEntry {
  BrushKind kind;
  COLORREF value;   // the slot, or the fixed colour
};
const BrushEntry kSchemeBrushes[kSchemeBrushNum] = {
    {kFromSlot, kSlotUp},          // 0 rising
    {kFromSlot, kSlotDownCandle},  // 1 falling candle
    {kFromSlot, kSlotUp},          // 2 rising
    {kFromSlot, kSlotLevel},       // 3 flat, selection handles
    {kFromSlot, kSlotDown},        // 4 falling
    {kFromSlot, kSlotHighlightBack},   // 5 changed value
    {kFromSlot, kSlotBack},        // 6 background
    {kFixed, 0x808080},            // 7
    {kFixed, 0x0000FF},            // 8
    {kFixed, 0x008000},            // 9
    {kShiftedBack, 18},            // 10 header bars
    {kFromSlot, kSlotGridBack},    // 11
    {kFromSlot, kSlotGridCursor},  // 12
    {kFromSlot, kSlotVolume},      // 13
    {kFromSlot, kSlotGridUp},      // 14 bid side of the ratio strip
    {kFromSlot, kSlotGridDown},    // 15 ask side of the ratio strip
    {kGray, 0},                    // 16
};

// Fonts 0..15 from the nine roles (1-based) and a weight that replaces the role's (0 keeps it).
struct FontEntry {
  int role;
  int weight;
};
const FontEntry kFonts[kToolkitFontNum] = {
    {1, 0},            // 0 quote grids, numbers
    {2, 0},            // 1 chart text
    {3, 0},            // 2 information content
    {4, 0},            // 3 quote information, panels
    {6, 0},            // 4 titles, names
    {5, 0},            // 5 small and medium
    {5, 0},            // 6 small texts, hints
    {6, FW_BOLD},      // 7 panel titles
    {9, 0},            // 8 comments
    {7, 0},            // 9 big figures
    {3, 0},            // 10 messages
    {8, 0},            // 11 switch tabs
    {2, FW_BOLD},      // 12
    {5, 0},            // 13 notices, small panels
    {7, FW_BOLD},      // 14 large fixed figures
    {2, 0},            // 15 arrows
};

template <class T>
BOOL Valid(const std::unique_ptr<T>* table, int count, int n) {
  return n >= 0 && n < count && table[n] && table[n]->m_hObject;
}

}  // namespace

BOOL IsDarkColor(COLORREF color) {
  return GetRValue(color) < 100 && GetGValue(color) < 100 && GetBValue(color) < 100;
}

void GetUserFontRoles(ToolkitFontRole* roles) {
  for (int k = 0; k < kFontNum; ++k) {
    std::snprintf(roles[k].face, sizeof roles[k].face, "%s", UserSettings.FONTNAME[k]);
    roles[k].size = UserSettings.FONTSIZE[k];
    roles[k].weight = UserSettings.FontWeigth[k];
  }
}

CDrawToolkit::CDrawToolkit() = default;
CDrawToolkit::~CDrawToolkit() = default;

void CDrawToolkit::CreatePalette() {
  if (m_paletteBuilt) return;
  for (int i = 0; i < 17; ++i) {
    m_penColor[kSchemePenNum + i] = kPalette[i];
    m_pen[kSchemePenNum + i] = std::make_unique<CPen>(PS_SOLID, 1, kPalette[i]);
    m_brushColor[kSchemeBrushNum + i] = kPalette[i];
    m_brush[kSchemeBrushNum + i] = std::make_unique<CBrush>(kPalette[i]);
  }
  m_paletteBuilt = TRUE;
}

void CDrawToolkit::CreateFonts(const ToolkitFontRole* roles) {
  for (int n = 0; n < kToolkitFontNum; ++n) {
    const ToolkitFontRole& role = roles[kFonts[n].role - 1];
    LOGFONT lf{};
    lf.lfHeight = role.size;
    lf.lfWeight = kFonts[n].weight ? kFonts[n].weight : role.weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::string face = MapFontFace(role.face);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.c_str());
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    m_font[n] = std::move(font);
  }
}

void CDrawToolkit::CreateSchemeObjects() {
  ToolkitFontRole roles[kFontNum];
  GetUserFontRoles(roles);
  CreateSchemeObjects(roles);
}

void CDrawToolkit::CreateSchemeObjects(const ToolkitFontRole* roles) {
  CreatePalette();
  // Objects replaced while a DC still holds them are deleted by the layer once it lets go.
  const int bold = UserSettings.BoldFXTLine ? 2 : 1;
  const int thick = UserSettings.BoldZSTLine ? 2 : 1;
  for (int n = 0; n < kSchemePenNum; ++n) {
    const PenEntry& e = kSchemePens[n];
    int width = e.width == kBoldKLine ? bold : (e.width == kThickLine ? thick : 1);
    m_penColor[n] = ::GetSchemeColor(e.slot);
    m_pen[n] = std::make_unique<CPen>(PS_SOLID, width, m_penColor[n]);
  }
  const COLORREF back = ::GetSchemeColor(kSlotBack);
  for (int n = 0; n < kSchemeBrushNum; ++n) {
    const BrushEntry& e = kSchemeBrushes[n];
    COLORREF c = 0;
    switch (e.kind) {
      case kFromSlot: c = ::GetSchemeColor(int(e.value)); break;
      case kFixed: c = e.value; break;
      case kShiftedBack:
        c = IsDarkColor(back) ? CDrawModule::LightenColor(int(e.value), back)
                              : CDrawModule::DarkenColor(int(e.value), back);
        break;
      case kGray: c = GetGrayLineColor(); break;
    }
    m_brushColor[n] = c;
    m_brush[n] = std::make_unique<CBrush>(c);
  }
  CreateFonts(roles);
  m_built = TRUE;
}

void CDrawToolkit::RebuildFonts() {
  ToolkitFontRole roles[kFontNum];
  GetUserFontRoles(roles);
  CreateFonts(roles);
}

void CDrawToolkit::DeleteSchemeObjects() {
  for (int n = 0; n < kSchemePenNum; ++n) m_pen[n].reset();
  for (int n = 0; n < kSchemeBrushNum; ++n) m_brush[n].reset();
  for (auto& f : m_font) f.reset();
  m_built = FALSE;
}

CPen* CDrawToolkit::GetPen(int n) const {
  return Valid(m_pen, kToolkitPenNum, n) ? m_pen[n].get() : nullptr;
}
CBrush* CDrawToolkit::GetBrush(int n) const {
  return Valid(m_brush, kToolkitBrushNum, n) ? m_brush[n].get() : nullptr;
}
CFont* CDrawToolkit::GetFont(int n) const {
  return Valid(m_font, kToolkitFontNum, n) ? m_font[n].get() : nullptr;
}
COLORREF CDrawToolkit::GetPenColor(int n) const {
  return n >= 0 && n < kToolkitPenNum ? m_penColor[n] : 0;
}
COLORREF CDrawToolkit::GetBrushColor(int n) const {
  return n >= 0 && n < kToolkitBrushNum ? m_brushColor[n] : 0;
}

int CDrawToolkit::GetFontHeight(int n) const {
  CFont* font = GetFont(n);
  if (!font) return 0;
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return 0;
  CFont* old = dc.SelectObject(font);
  TEXTMETRIC tm{};
  BOOL ok = dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  return ok ? int(tm.tmHeight) : 0;
}

COLORREF CDrawToolkit::GetXorPenColor() const {
  return (::GetSchemeColor(kSlotChartText) ^ ::GetSchemeColor(kSlotBack)) & 0xFFFFFF;
}

BOOL CDrawToolkit::IsDarkBack() const { return IsDarkColor(::GetSchemeColor(kSlotBack)); }

COLORREF CDrawToolkit::GetGrayLineColor() const {
  return IsDarkBack() ? RGB(48, 48, 48) : RGB(208, 208, 208);
}
COLORREF CDrawToolkit::GetAccentColorA() const {
  return IsDarkBack() ? RGB(192, 0, 192) : RGB(0, 121, 213);
}
COLORREF CDrawToolkit::GetAccentColorC() const {
  return IsDarkBack() ? RGB(61, 147, 219) : RGB(50, 150, 55);
}
COLORREF CDrawToolkit::GetUpDownTintColor(BOOL up) const {
  if (IsDarkBack()) return up ? RGB(35, 5, 5) : RGB(5, 35, 5);
  return up ? RGB(255, 220, 220) : RGB(190, 220, 190);
}

CFont* CDrawToolkit::SelectFont(CDC* dc, int n) {
  CFont* font = GetFont(n);
  return dc && font ? dc->SelectObject(font) : nullptr;
}
void CDrawToolkit::RestoreFont(CDC* dc, CFont* previous) {
  if (dc && previous) dc->SelectObject(previous);
}
CPen* CDrawToolkit::SelectPen(CDC* dc, int n) {
  CPen* pen = GetPen(n);
  return dc && pen ? dc->SelectObject(pen) : nullptr;
}
void CDrawToolkit::RestorePen(CDC* dc, CPen* previous) {
  if (dc && previous) dc->SelectObject(previous);
}
CBrush* CDrawToolkit::SelectBrush(CDC* dc, int n) {
  CBrush* brush = GetBrush(n);
  return dc && brush ? dc->SelectObject(brush) : nullptr;
}
void CDrawToolkit::RestoreBrush(CDC* dc, CBrush* previous) {
  if (dc && previous) dc->SelectObject(previous);
}
