// Shared pieces of the toolkit's controls: the default bar looks by style, class registration,
// look fonts and text cuts that keep double-byte characters whole.
#include "toolkit/ctlcommon.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/cstring.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"

// Gives the toolkit's controls their common groundwork: bar colours, window classes, fonts, mouse
// and colour messages, and text cuts. DefaultBarLook fills the whole array with plain colour
// values, so a bar must call it again to follow a changed scheme. The text helpers share one rule:
// a lead byte counts as half of a pair only if another byte follows it before the closing zero.
void DefaultBarLook(int style, COLORREF out[kBarColorNum]) {
  // Styles 10 to 14 share the looks of 0 to 4, so 12 is handled as 2. The fixed look is reached by
  // 5 alone, and a number without a branch of its own gets the plain look at the end.
  const int base = style >= 10 && style <= 14 ? style - 10 : style;
  if (base == 5) {
    // The dark broker look, whatever the scheme.
    const COLORREF broker[kBarColorNum] = {RGB(50, 50, 50),    RGB(32, 32, 34),
                                           RGB(50, 50, 50),    RGB(60, 60, 60),
                                           RGB(60, 60, 60),    RGB(187, 187, 187),
                                           RGB(54, 144, 222),  RGB(230, 230, 230),
                                           RGB(54, 144, 222)};
    std::memcpy(out, broker, sizeof broker);
    return;
  }
  const COLORREF back = GetSchemeColor(kSlotBack);
  const BOOL dark = IsDarkColor(back);
  // The background moved 18 towards its contrast, as toolkit brush 10.
  const COLORREF shifted =
      dark ? CDrawModule::LightenColor(18, back) : CDrawModule::DarkenColor(18, back);
  const COLORREF raised =
      dark ? CDrawModule::LightenColor(40, back) : CDrawModule::DarkenColor(40, back);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  const COLORREF accent = g_DrawToolkit.GetAccentColorA();
  out[kBarFrame] = GetSchemeColor(kSlotAxis);
  out[kBarText] = text;
  out[kBarHotText] = text;
  out[kBarSelMark] = accent;
  if (base == 2) {
    // The shaded strip: the bar a step off the background, the selected item on it.
    out[kBarBack] = shifted;
    out[kBarItemBack] = shifted;
    out[kBarSelBack] = back;
    out[kBarHotBack] = raised;
    out[kBarSelText] = accent;
    return;
  }
  out[kBarBack] = back;
  out[kBarItemBack] = base == 1 ? shifted : back;
  out[kBarSelBack] = base == 1 ? raised : shifted;
  out[kBarHotBack] = base == 1 ? raised : shifted;
  out[kBarSelText] = GetSchemeColor(kSlotBigTitle);
}

LPCSTR RegisterToolkitClass(LPCSTR name, UINT classStyle) {
  WNDCLASS wc{};
  wc.style = classStyle;
  wc.lpfnWndProc = &DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  // AfxRegisterClass also succeeds for a class that is already registered, so this can be called
  // before each window creation.
  AfxRegisterClass(&wc);
  return name;
}

BOOL MakeLookFont(CFont* font, LPCSTR face, int height, int weight) {
  if (!font) return FALSE;
  // The font held so far is gone from here on, even if creation then fails. A caller that wants to
  // keep it builds into a temporary, as CColorStatic::SetTextFont does.
  font->DeleteObject();
  LOGFONT lf{};
  lf.lfHeight = height ? height : -12;
  // 0 gives 400, 1 gives 700 and 600 stays 600, so a BOOL and a real weight fit the same
  // parameter.
  lf.lfWeight = weight > 1 ? weight : (weight ? FW_BOLD : FW_NORMAL);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face && *face ? face : "Arial");
  return font->CreateFontIndirect(&lf);
}

int CharByteLength(const char* p) {
  if (!p || !*p) return 0;
  return QelIsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
}

BOOL TrackMouseLeave(HWND window) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = window;
  return TrackMouseEvent(&tme);
}

HBRUSH ParentColorBrush(CWnd* control, CDC* dc, UINT ctlColorMessage) {
  CWnd* parent = control ? control->GetParent() : nullptr;
  if (!parent || !dc) return nullptr;
  // SendMessage returns only after the parent has answered, so colours it sets on dc are in force
  // before the caller draws.
  return reinterpret_cast<HBRUSH>(parent->SendMessage(
      ctlColorMessage, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
      reinterpret_cast<LPARAM>(control->GetSafeHwnd())));
}

size_t WholeCharLength(const char* text, size_t max) {
  if (!text) return 0;
  size_t i = 0;
  while (i < max && text[i]) {
    if (QelIsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1]) {
      // A pair that would cross max is left out whole: two double-byte characters with max 3 give
      // 2.
      if (i + 2 > max) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

void CopyTextCut(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  // One byte is reserved for the zero, so size 1 gives an empty string. A NULL text measures 0,
  // which keeps it away from memcpy.
  const size_t n = WholeCharLength(text, size - 1);
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}
