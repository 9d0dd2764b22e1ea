// CMainFrame's caption strip: the status text of the caption and the strip it paints into the
// free space of the menu bar, with the [VitalBtn] caption buttons and its own window buttons.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/rightsrecord.h"
#include "comm/hostconnect.h"
#include "app/util/tradstr.h"
#include "frame/captionstrip.h"
#include "frame/mainframe.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "app/appdirs.h"
#include "platform/gdi/dc.h"
#include "login/accountkinds.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "extlibs/jelk/jelk.h"

namespace {

constexpr UINT kCmdMinimise = 33063, kCmdMaxRestore = 33166;

// Gives an empty string both without an active child and for a child without a title;
// GetCaptionStatusText turns either into a null view title.
std::string ActiveViewTitle(CMDIFrameWnd* frame) {
  CMDIChildWnd* child = frame->MDIGetActive();
  if (!child) return {};
  CString title;
  child->GetWindowText(title);
  return title.IsEmpty() ? std::string() : std::string(ToSimpStr(title));
}

// One window button: an edge and its glyph (minimise, maximise or restore, close).
void DrawWindowButton(CDC* dc, const RECT& r, int kind, bool maximised, bool pressed) {
  RECT e = r;
  dc->FillSolidRect(&e, ::GetSysColor(COLOR_BTNFACE));
  dc->DrawEdge(&e, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const int off = pressed ? 1 : 0;
  // The glyph is inset from the edge and moves one pixel right and down while pressed. For a
  // button from 0 to 16 it spans 4 to 11, or 5 to 12 when pressed. The + 1 and - 1 in the calls
  // below make up for LineTo and Rectangle leaving out their end pixel.
  const int l = r.left + 4 + off, t = r.top + 4 + off, rr = r.right - 5 + off, b = r.bottom - 5 + off;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&pen);
  if (kind == 0) {
    dc->MoveTo(l, b);
    dc->LineTo(rr + 1, b);
  } else if (kind == 1) {
    if (maximised) {
      // The rear window of the restore glyph is drawn first; the second rectangle is filled and
      // covers the part of it that lies behind.
      dc->Rectangle(l + 2, t, rr + 1, b - 1);
      dc->Rectangle(l, t + 2, rr - 1, b + 1);
    } else {
      dc->Rectangle(l, t, rr + 1, b + 1);
    }
  } else {
    dc->MoveTo(l, t);
    dc->LineTo(rr + 1, b + 1);
    dc->MoveTo(rr, t);
    dc->LineTo(l - 1, b + 1);
  }
  // The pen must leave the DC before its destructor runs at the end of the function.
  dc->SelectObject(old);
}

// The strip's Ming face at a pixel height.
void MakeStripFont(CFont* font, int height) {
  LOGFONT lf{};
  // A positive height asks for the cell height, not the character height. The remaining zero
  // fields leave weight, width and the rest to the font mapper.
  lf.lfHeight = height;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", ToTradStr("细明体"));
  font->CreateFontIndirect(&lf);
}

void DrawCaptionButton(CDC* dc, const RECT& r, const char* label, bool pressed) {
  RECT e = r;
  dc->FillSolidRect(&e, ::GetSysColor(COLOR_BTNFACE));
  dc->DrawEdge(&e, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  CFont font;
  MakeStripFont(&font, 12);
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  RECT t = r;
  if (pressed) ::OffsetRect(&t, 1, 1);
  const char* shown = ToTradStr(label);
  // DT_NOPREFIX prints an ampersand in a label as it stands instead of underlining the next
  // letter.
  dc->DrawText(shown, static_cast<int>(std::strlen(shown)), &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  dc->SelectObject(old);
}

}  // namespace

std::string CMainFrame::GetCaptionStatusText() const {
  CaptionStatusInputs in;
  in.tradeBuiltIn = g_ModuleEntry.pJelk_GetJyStatus != nullptr;
  in.specInfo = g_Version_SpecInfo;
  // The broker's own trade edition shows no trade state.
  if (in.tradeBuiltIn && g_bCtpTradePageCurrent && g_CTPWTVersion &&
      OptModuleEntry(kOptFutures, "CTP_GetJyStatus")) {
    // Futures state is shown only while the futures page is current and its module offers the
    // status entry. Otherwise the ordinary trade state is asked for, unless g_QSWTVersion is set;
    // then neither status is filled in.
    in.futuresStatus = GetCtpJyStatus();
    in.futuresLabel = g_QHShortName;
  } else if (in.tradeBuiltIn && !g_QSWTVersion) {
    in.tradeStatus = g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0);
  }
  in.tradeLabel = g_CTPWTVersion && !g_QHVersion ? "证券交易" : "交易";
  in.hkEdition = g_HKVersion != 0;
  in.extHostOnline = g_bHostOnline[kExtHost].load();
  in.hkRealRight = g_UserRight.bHKRight != 0;
  in.hkHostRealTime = g_HasFreeHK10 != 0;
  in.brokerName = g_szBrokerName;
  in.playing = m_bPadPlaying != FALSE;
  const std::string title = ActiveViewTitle(const_cast<CMainFrame*>(this));
  // The inputs only point into the local title, so it has to live until CaptionStatusText has
  // returned.
  in.viewTitle = title.empty() ? nullptr : title.c_str();
  return CaptionStatusText(in);
}

LRESULT CMainFrame::OnMenuBarPaint(WPARAM, LPARAM lParam) {
  if (const auto* bar = reinterpret_cast<const QEL_MENUBARPAINT*>(lParam)) PaintMenuStrip(*bar);
  return 0;
}

void CMainFrame::PaintMenuStrip(const QEL_MENUBARPAINT& bar) {
  m_hStripBar = bar.hwndBar;
  // The edition that draws its own caption shows the text there.
  MenuStrip s{};
  if (m_pCaptionBar || ::IsRectEmpty(&bar.rcLastItem) || !CalcMenuStrip(bar.rcLastItem, bar.rcBar, g_nVitalBtnNum, &s)) {
    // With this flag off the mouse handlers and RefreshCaptionStatus ignore the strip, so
    // positions from an earlier paint are not used.
    m_bStripShown = FALSE;
    return;
  }
  m_bStripShown = TRUE;
  // The mouse handlers test against this copy, so a click is judged by the layout last painted.
  m_strip = s;
  CDC* dc = CDC::FromHandle(bar.hdc);
  const int saved = dc->SaveDC();
  RECT area = s.rc;
  // The background is filled to the right end of the bar, under the buttons too, before anything
  // is drawn on it.
  area.right = bar.rcBar.right;
  dc->FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
  dc->SetBkMode(TRANSPARENT);
  for (int i = 0; i < s.buttons; ++i)
    DrawCaptionButton(dc, StripButtonRect(s, kStripHitCaption + i), g_VitalBtns[i].label,
                      m_nStripPressed == kStripHitCaption + i);
  // The program title in red and the status text after it, centred left of the buttons.
  CFont font;
  MakeStripFont(&font, 14);
  CFont* oldFont = dc->SelectObject(&font);
  const std::string title = ToTradStr(g_PreName);
  // Stored before conversion and even if the text turns out too wide. RefreshCaptionStatus
  // compares with it, so text that does not fit causes no repeated repaints.
  m_strStripStatus = GetCaptionStatusText();
  const std::string status = ToTradStr(m_strStripStatus.c_str());
  const CSize tw = dc->GetTextExtent(title.c_str(), static_cast<int>(title.size()));
  const CSize sw = dc->GetTextExtent(status.c_str(), static_cast<int>(status.size()));
  const int room = s.firstButtonX - s.rc.left;
  // Title and status are drawn together or not at all. With room 400, title 80 and status 120, the
  // free 200 is halved: the title starts 100 pixels in and the status at 180.
  if (tw.cx + sw.cx <= room) {
    const int x = s.rc.left + (room - tw.cx - sw.cx) / 2;
    dc->SetTextColor(RGB(255, 0, 0));
    dc->TextOut(x, s.rc.top + 2, title.c_str(), static_cast<int>(title.size()));
    dc->SetTextColor(::GetSysColor(COLOR_MENUTEXT));
    dc->TextOut(x + tw.cx, s.rc.top + 2, status.c_str(), static_cast<int>(status.size()));
  }
  dc->SelectObject(oldFont);
  // RefreshCaptionStatus invalidates m_strip.rc, so a changed status repaints the text part
  // without the caption buttons.
  if (s.buttons > 0) m_strip.rc.right = s.firstButtonX;
  const bool maximised = (GetStyle() & WS_MAXIMIZE) != 0;
  for (int k = 0; k < 3; ++k) DrawWindowButton(dc, StripButtonRect(s, k), k, maximised, m_nStripPressed == k);
  // Gives the bar's DC back with the colours, background mode and objects it came with.
  dc->RestoreDC(saved);
}

void CMainFrame::RefreshCaptionStatus() {
  // The bar handle dates from the last paint and the bar may have been destroyed since, hence the
  // IsWindow test.
  if (!m_bStripShown || !m_hStripBar || !::IsWindow(m_hStripBar)) return;
  if (GetCaptionStatusText() != m_strStripStatus) ::InvalidateRect(m_hStripBar, &m_strip.rc, FALSE);
}

// Right and bottom edges lie outside the button. On a miss it returns FALSE and leaves the pressed
// state alone; on a hit it sets or clears that state and repaints just this button.
BOOL CMainFrame::HitStripButton(int button, int x, int y, BOOL pressed) {
  if (!m_bStripShown) return FALSE;
  const RECT r = StripButtonRect(m_strip, button);
  if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom)) return FALSE;
  m_nStripPressed = pressed ? button : -1;
  if (m_hStripBar) ::InvalidateRect(m_hStripBar, &r, FALSE);
  return TRUE;
}

namespace {

// The non-client mouse messages carry screen coordinates, while the strip is laid out in those of
// the bar.
POINT BarPoint(HWND bar, CPoint screen) {
  POINT p = screen;
  if (bar) ::ScreenToClient(bar, &p);
  return p;
}

}  // namespace

void CMainFrame::OnNcLButtonDown(UINT hit, CPoint point) {
  CMDIFrameWnd::OnNcLButtonDown(hit, point);
  if (m_pCaptionBar || !m_bStripShown || hit != HTMENU) return;
  const POINT p = BarPoint(m_hStripBar, point);
  const int button = StripHitTest(m_strip, p);
  if (button >= 0) HitStripButton(button, p.x, p.y, TRUE);
}

void CMainFrame::OnNcMouseMove(UINT hit, CPoint point) {
  CMDIFrameWnd::OnNcMouseMove(hit, point);
  if (m_pCaptionBar || !m_bStripShown || m_nStripPressed < 0) return;
  const POINT p = BarPoint(m_hStripBar, point);
  // Sliding off the button cancels the press for good: moving back does not press it again, and
  // releasing there does nothing.
  if (StripHitTest(m_strip, p) != m_nStripPressed) {
    const RECT r = StripButtonRect(m_strip, m_nStripPressed);
    m_nStripPressed = -1;
    if (m_hStripBar) ::InvalidateRect(m_hStripBar, &r, FALSE);
  }
}

void CMainFrame::OnNcLButtonUp(UINT hit, CPoint point) {
  CMDIFrameWnd::OnNcLButtonUp(hit, point);
  if (m_pCaptionBar || !m_bStripShown || m_nStripPressed < 0) return;
  // Kept in a local because HitStripButton resets the member before the action is chosen.
  const int pressed = m_nStripPressed;
  const POINT p = BarPoint(m_hStripBar, point);
  HitStripButton(pressed, p.x, p.y, FALSE);
  // Needed for a release outside the button, where HitStripButton returns without clearing the
  // state.
  m_nStripPressed = -1;
  if (StripHitTest(m_strip, p) != pressed) return;
  // Actions on the frame are posted, so this handler finishes first. Closing goes through OnClose
  // and its questions, as any other close does.
  if (pressed == 0) PostMessage(WM_COMMAND, kCmdMinimise, 0);
  else if (pressed == 1) PostMessage(WM_COMMAND, kCmdMaxRestore, 0);
  else if (pressed == 2) PostMessage(WM_CLOSE, 0, 0);
  else {
    // Hit numbers from kStripHitCaption up are caption buttons: kStripHitCaption + 2 is
    // g_VitalBtns[2]. A command for the type comes first, then a web address, then a program under
    // the program directory; with none of these the click has no effect.
    const VitalBtn& b = g_VitalBtns[pressed - kStripHitCaption];
    if (const UINT command = VitalBtnCommand(b.type)) {
      PostMessage(WM_COMMAND, command, 0);
    } else if (IsVitalBtnWebAddress(b.execFile)) {
      OpenURL(m_hWnd, b.execFile);
    } else if (b.execFile[0]) {
      const std::string path = std::string(g_ProgramDir) + b.execFile;
      RunExternProgram(path.c_str(), nullptr, nullptr, 0);
    }
  }
}
