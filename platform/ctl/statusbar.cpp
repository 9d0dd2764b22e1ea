// The status bar control (msctls_statusbar32) and its wrapper CStatusBarCtrl: parts with texts,
// borders and owner drawing, the simple mode, the size grip; and CStatusBar, the control bar with
// panes per indicator that shows the frame's prompts in its first separator pane.
#include <algorithm>
#include <cstring>

#include "platform/ctl/bars.h"
#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/docview/stdids.h"

namespace qelsb {
namespace {

// Implements the status bar window and the two classes that drive it. StatusProc keeps a Bar per
// window with the part edges, texts and simple mode, and Paint draws from it. CStatusBarCtrl turns
// calls into messages to that window. CStatusBar is a control bar on the same window class with
// its own list of panes: its setters change m_panes, and UpdateAllPanes pushes edges and texts
// down to the control. Panes therefore need a created window before they show, and CalcFixedLayout
// asks the control how high the bar should be.
constexpr int kHorzBorder = 0, kVertBorder = 2, kGap = 2;   // SB_GETBORDERS
constexpr int kGrip = 14;

// One cell of the bar. An owner-drawn part uses data and has its text cleared; other parts use
// text. The icon is set separately and survives a change of text.
struct Part {
  std::string text;
  int type = 0;            // SBT_* of the text
  LPARAM data = 0;         // owner-drawn parts
  HICON icon = nullptr;
};

// rights and parts must stay equally long, since PartRect and Paint use one index for both;
// SB_SETPARTS sets the two together. A new bar has one part, and its edge of -1 means "up to the
// client's right edge".
struct Bar {
  std::vector<int> rights{-1};
  std::vector<Part> parts{Part{}};
  bool simple = false;
  Part simplePart;
  int minHeight = 0;
  // CLR_DEFAULT stands for the system's button face colour, looked up at each paint.
  COLORREF bk = CLR_DEFAULT;
};

Bar* S(HWND h) { return qelctl::StateOf<Bar>(h); }
DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

// The grip needs the style bit and a top-level window that can be sized now: one with a thick
// frame that is not maximized. Painting, part widths and hit testing all ask here, so they agree.
bool ShowsGrip(HWND h) {
  if (!(Style(h) & SBARS_SIZEGRIP)) return false;
  HWND top = GetAncestor(h, GA_ROOT);
  return top && (GetWindowLong(top, GWL_STYLE) & WS_THICKFRAME) && !IsZoomed(top);
}

// The larger of two needs: the text line with borders and two spare pixels, or the set minimum
// with borders. A 16-pixel line gives 22; a minimum of 30 raises that to 34.
int Height(HWND h, Bar* s) {
  int line = qelctl::LineHeight(qelctl::FontOf(h));
  return std::max(line + 2 * kVertBorder + 2, s->minHeight + 2 * kVertBorder);
}

// The caller must pass a valid index. With a client 300 wide and edges {100, 200, -1}, the parts
// span 0-100, 102-200 and 202-300, or 202-286 when the grip shows.
RECT PartRect(HWND h, Bar* s, int i) {
  RECT cl = qelctl::ClientRect(h);
  int left = i == 0 ? kHorzBorder : s->rights[static_cast<size_t>(i - 1)] + kGap;
  int right = s->rights[static_cast<size_t>(i)];
  if (right < 0 || right > cl.right) right = cl.right;
  if (i + 1 == static_cast<int>(s->rights.size()) && ShowsGrip(h)) right = std::min<int>(right, cl.right - kGrip);
  // A part squeezed out by a narrow window gets zero width, never a negative one.
  return RECT{left, cl.top + kVertBorder, std::max(left, right), cl.bottom};
}

// A text's three parts at the tabs: left, centred, right.
void DrawPartText(CDC* dc, const Part& p, RECT r, bool tabs) {
  std::string t = p.text;
  std::string part[3];
  int k = 0;
  for (char c : t) {
    // Only the first two tabs split. "a\tb\tc\td" puts a at the left, b in the centre and "c\td"
    // at the right; with tabs off the whole text stays in the left piece.
    if (c == '\t' && tabs && k < 2) {
      ++k;
      continue;
    }
    part[k] += c;
  }
  r.left += 2;
  r.right -= 2;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  const UINT base = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (!part[0].empty()) dc->DrawText(part[0].c_str(), static_cast<int>(part[0].size()), &r, base | DT_LEFT);
  if (!part[1].empty()) dc->DrawText(part[1].c_str(), static_cast<int>(part[1].size()), &r, base | DT_CENTER);
  if (!part[2].empty()) dc->DrawText(part[2].c_str(), static_cast<int>(part[2].size()), &r, base | DT_RIGHT);
}

// Draws the edge first, then either hands the inside to the parent or draws icon and text there.
// index reaches the parent as itemID and is SB_SIMPLEID for the simple part.
void DrawPart(HWND h, CDC* dc, const Part& p, RECT r, int index) {
  if (!(p.type & SBT_NOBORDERS)) dc->DrawEdge(&r, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  RECT in = r;
  InflateRect(&in, -1, -1);
  if (p.type & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT di{};
    di.CtlType = 0;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    di.itemID = static_cast<UINT>(index);
    di.hwndItem = h;
    di.hDC = dc->m_hDC;
    di.rcItem = in;
    // The value that came with SB_SETTEXT, so the parent can tell what to draw.
    di.itemData = static_cast<ULONG_PTR>(p.data);
    QelSendToParent(h, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  if (p.icon) {
    DrawIconEx(dc->m_hDC, in.left + 1, in.top + (in.bottom - in.top - 16) / 2, p.icon, 16, 16, 0, nullptr, 0);
    // Moves the text past the icon: one pixel before it, 16 for the icon and one after.
    in.left += 18;
  }
  DrawPartText(dc, p, in, !(p.type & SBT_NOTABPARSING));
}

void Paint(HWND h, Bar* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  CDC* dc = CDC::FromHandle(hdc);
  RECT cl = qelctl::ClientRect(h);
  dc->FillSolidRect(&cl, s->bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : s->bk);
  HGDIOBJ oldFont = SelectObject(hdc, qelctl::FontOf(h));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  int id = GetDlgCtrlID(h);
  if (s->simple) {
    // The simple part replaces all others and spans the bar, short of the grip.
    RECT r{kHorzBorder, cl.top + kVertBorder, cl.right - (ShowsGrip(h) ? kGrip : 0), cl.bottom};
    DrawPart(h, dc, s->simplePart, r, SB_SIMPLEID);
  } else {
    // An owner-drawn part runs the parent's code in the middle of this loop. That code may destroy
    // the window or change the parts, so the window and the count are checked again on each pass.
    for (size_t i = 0; i < s->parts.size() && IsWindow(h); ++i) {
      RECT r = PartRect(h, s, static_cast<int>(i));
      RECT x;
      // Parts outside the area to repaint are skipped, which also spares the parent needless
      // WM_DRAWITEM messages.
      if (IntersectRect(&x, &r, &ps.rcPaint)) DrawPart(h, dc, s->parts[i], r, static_cast<int>(i));
      // Fetches the state again after the parent's code has run; if it is gone, the grip below is
      // skipped too.
      if (!(s = S(h))) break;
    }
  }
  (void)id;
  if (s && ShowsGrip(h)) {
    // Three diagonal pairs of lines in the corner.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    for (int k = 0; k < 3; ++k) {
      // The diagonals start 3, 7 and 11 pixels above the bottom at the right edge and run down to
      // the left, so they fit in the 14 pixels of kGrip. Each is a light line with two dark ones
      // below it.
      int off = 3 + 4 * k;
      for (int d = 0; d < off; ++d) {
        dc->SetPixel(cl.right - 1 - d, cl.bottom - off + d, light);
        dc->SetPixel(cl.right - 1 - d, cl.bottom - off + d + 1, dark);
        dc->SetPixel(cl.right - 1 - d, cl.bottom - off + d + 2, dark);
      }
    }
  }
  // The bar's font must be out of the DC before EndPaint gives the DC back.
  SelectObject(hdc, oldFont);
  EndPaint(h, &ps);
}

// The low byte of w is the part and the next byte its SBT_ type: 0x0102 means part 2 with type
// 0x0100. The text is copied, so the caller may free it; for an owner-drawn part l is kept as a
// plain value. Returns FALSE if there is no such part.
LRESULT SetPartText(HWND h, Bar* s, WPARAM w, LPARAM l) {
  int index = static_cast<int>(w & 0xFF);
  int type = static_cast<int>(w & 0xFF00);
  Part* p = nullptr;
  if (index == SB_SIMPLEID) p = &s->simplePart;
  else if (index < static_cast<int>(s->parts.size())) p = &s->parts[static_cast<size_t>(index)];
  if (!p) return FALSE;
  p->type = type;
  if (type & SBT_OWNERDRAW) {
    p->data = l;
    p->text.clear();
  } else {
    p->text = l ? reinterpret_cast<LPCSTR>(l) : "";
  }
  // While the simple text covers the bar, a change to a normal part is stored without a repaint
  // and shows when simple mode ends.
  if (index == SB_SIMPLEID || !s->simple) {
    RECT r = index == SB_SIMPLEID ? qelctl::ClientRect(h) : PartRect(h, s, index);
    InvalidateRect(h, &r, TRUE);
  }
  return TRUE;
}

// The simple part can be read in simple mode only, though SetPartText can fill it beforehand. An
// index outside the parts gives null.
const Part* PartAt(Bar* s, int index) {
  if (s->simple && index == SB_SIMPLEID) return &s->simplePart;
  if (index < 0 || index >= static_cast<int>(s->parts.size())) return nullptr;
  return &s->parts[static_cast<size_t>(index)];
}

LRESULT CALLBACK StatusProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  Bar* s = qelctl::EnterControlProc<Bar>(h, msg, w, l, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_PAINT: Paint(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      DefWindowProc(h, msg, w, l);
      // Plain window text goes to whichever part stands for the whole bar. The type bits are zero
      // here, so the part returns to a normal sunken border.
      return SetPartText(h, s, s->simple ? SB_SIMPLEID : 0, l);
    case WM_NCHITTEST: {
      // The size grip sizes the top-level window.
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      ScreenToClient(h, &p);
      RECT cl = qelctl::ClientRect(h);
      // Calling the corner HTBOTTOMRIGHT gives it the sizing cursor and makes a press there arrive
      // as WM_NCLBUTTONDOWN below.
      if (ShowsGrip(h) && p.x >= cl.right - kGrip && p.y >= cl.bottom - kGrip && PtInRect(&cl, p)) return HTBOTTOMRIGHT;
      return DefWindowProc(h, msg, w, l);
    }
    case WM_NCLBUTTONDOWN:
      if (w == HTBOTTOMRIGHT) {
        // The hit was on this child window, but the one to size is the top-level window, so the
        // sizing command is sent there.
        if (HWND top = GetAncestor(h, GA_ROOT)) SendMessage(top, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, l);
        return 0;
      }
      return DefWindowProc(h, msg, w, l);
    case SB_SETTEXTA:
      return SetPartText(h, s, w, l);
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
      const Part* p = PartAt(s, static_cast<int>(w));
      if (!p) return 0;
      // An owner-drawn part has no text: a text request returns its stored value, a length request
      // gives length 0 with the type.
      if (p->type & SBT_OWNERDRAW) return msg == SB_GETTEXTA ? p->data : MAKELONG(0, p->type);
      if (msg == SB_GETTEXTA && l) std::memcpy(reinterpret_cast<char*>(l), p->text.c_str(), p->text.size() + 1);
      // Length in the low word, type in the high word; CStatusBarCtrl takes them apart again with
      // LOWORD and HIWORD.
      return MAKELONG(p->text.size(), p->type);
    }
    case SB_SETPARTS: {
      int n = static_cast<int>(w);
      const int* r = reinterpret_cast<const int*>(l);
      // At least one part is required, so the bar never ends up without any.
      if (n < 1 || n > 256 || !r) return FALSE;
      s->rights.assign(r, r + n);
      // Parts that remain keep their text and icon, new ones start blank. CStatusBar relies on
      // this when a resize sends new edges without texts.
      s->parts.resize(static_cast<size_t>(n));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      int n = static_cast<int>(w);
      auto* out = reinterpret_cast<int*>(l);
      // Fills at most n edges but returns the full count, so a caller can pass null first to learn
      // how many there are.
      if (out)
        for (int i = 0; i < std::min<int>(n, static_cast<int>(s->rights.size())); ++i) out[i] = s->rights[static_cast<size_t>(i)];
      return static_cast<LRESULT>(s->rights.size());
    }
    case SB_GETBORDERS: {
      auto* b = reinterpret_cast<int*>(l);
      if (!b) return FALSE;
      b[0] = kHorzBorder;
      b[1] = kVertBorder;
      b[2] = kGap;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // Stored only; the window changes size when its owner asks for the height and lays it out
      // again.
      s->minHeight = static_cast<int>(w);
      return 0;
    case SB_SIMPLE:
      s->simple = w != 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case SB_ISSIMPLE:
      return s->simple;
    case SB_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      int i = static_cast<int>(w);
      if (!r || i < 0 || i >= static_cast<int>(s->parts.size())) return FALSE;
      *r = PartRect(h, s, i);
      return TRUE;
    }
    case SB_SETICON: {
      int i = static_cast<int>(w);
      // The simple part is -1 for icons, unlike texts, where it is SB_SIMPLEID.
      Part* p = i == -1 ? &s->simplePart : (i >= 0 && i < static_cast<int>(s->parts.size()) ? &s->parts[static_cast<size_t>(i)] : nullptr);
      if (!p) return FALSE;
      p->icon = reinterpret_cast<HICON>(l);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETICON: {
      const Part* p = PartAt(s, static_cast<int>(w));
      return p ? reinterpret_cast<LRESULT>(p->icon) : 0;
    }
    case SB_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    // The same value as kGetHeight, which is declared further down; the two must change together.
    case WM_USER + 0x0100:   // the height the bar wants (for CStatusBar)
      return Height(h, s);
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

constexpr UINT kGetHeight = WM_USER + 0x0100;

// Both class constructors call this, so the flag keeps the registration to one.
void RegisterStatusClass() {
  static bool done = false;
  if (done) return;
  done = true;
  qelctl::RegisterControlClass(STATUSCLASSNAMEA, &StatusProc, 0);
}

}  // namespace qelsb

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CQelControl)

CStatusBarCtrl::CStatusBarCtrl() { qelsb::RegisterStatusClass(); }

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT nID) {
  return CWnd::Create(STATUSCLASSNAMEA, nullptr, style | WS_CHILD, rc, parent, nID);
}
// Packs pane and type into one word, as SetPartText unpacks them; the pane number must fit in the
// low byte.
BOOL CStatusBarCtrl::SetText(LPCSTR text, int pane, int type) {
  return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(pane | type), reinterpret_cast<LPARAM>(text)));
}
// Asks for the length first to size the buffer with room for the terminator. An owner-drawn pane
// has length 0 and gives an empty string.
CString CStatusBarCtrl::GetText(int pane, int* type) const {
  DWORD r = static_cast<DWORD>(::SendMessage(m_hWnd, SB_GETTEXTLENGTH, static_cast<WPARAM>(pane), 0));
  std::string buf(LOWORD(r) + 1, '\0');
  ::SendMessage(m_hWnd, SB_GETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(buf.data()));
  if (type) *type = HIWORD(r);
  return CString(buf.c_str());
}
int CStatusBarCtrl::GetTextLength(int pane, int* type) const {
  DWORD r = static_cast<DWORD>(::SendMessage(m_hWnd, SB_GETTEXTLENGTH, static_cast<WPARAM>(pane), 0));
  if (type) *type = HIWORD(r);
  return LOWORD(r);
}
BOOL CStatusBarCtrl::SetParts(int n, int* widths) { return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(widths))); }
int CStatusBarCtrl::GetParts(int n, int* parts) const { return static_cast<int>(::SendMessage(m_hWnd, SB_GETPARTS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(parts))); }
BOOL CStatusBarCtrl::GetBorders(int* b) const { return static_cast<BOOL>(::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(b))); }
void CStatusBarCtrl::SetMinHeight(int n) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(n), 0); }
BOOL CStatusBarCtrl::SetSimple(BOOL on) { return static_cast<BOOL>(SendMessage(SB_SIMPLE, static_cast<WPARAM>(on), 0)); }
BOOL CStatusBarCtrl::IsSimple() const { return static_cast<BOOL>(::SendMessage(m_hWnd, SB_ISSIMPLE, 0, 0)); }
BOOL CStatusBarCtrl::GetRect(int pane, LPRECT r) const { return static_cast<BOOL>(::SendMessage(m_hWnd, SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(r))); }
COLORREF CStatusBarCtrl::SetBkColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(SB_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }

static QelControlRegistrar s_statusReg(STATUSCLASSNAMEA, []() -> CWnd* { return new CStatusBarCtrl; });

// ---------------------------------------------------------------------------------------------
// CStatusBar.
namespace {

// Lets a command handler set a pane as it would a menu item. bar and m_nIndex must be set before
// DoUpdate, as OnUpdateCmdUI does.
class CStatusCmdUI : public CCmdUI {
public:
  CStatusBar* bar = nullptr;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    // Changes one bit and keeps the others. SetPaneStyle ignores an equal style, so repeated
    // updates with the same state cause no repaint.
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
    if (!on) style |= SBPS_DISABLED;
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
    // A checked command appears as a raised pane.
    if (check) style |= SBPS_POPOUT;
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  void SetText(LPCSTR text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};

}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
  ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeight)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  m_cxLeftBorder = m_cxRightBorder = 0;
  m_cyTopBorder = m_cyBottomBorder = 0;
  qelsb::RegisterStatusClass();
}

// m_ctrl only borrows the bar's handle. Clearing it first leaves its destructor no window to act
// on.
CStatusBar::~CStatusBar() { m_ctrl.m_hWnd = nullptr; }

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT nID) { return CreateEx(parent, 0, style, nID); }

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT nID) {
  m_dwStyle = style & CBRS_ALL;
  // CBRS_ bits describe the bar and go to m_dwStyle, not into the window style. The CCS_ bits tell
  // the control not to place or size itself, since the frame's layout does that.
  DWORD wstyle = (style & ~CBRS_ALL) | ctrlStyle | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                 CCS_NODIVIDER | CCS_NORESIZE;
  return CWnd::Create(STATUSCLASSNAMEA, nullptr, wstyle, CRect(0, 0, 0, 0), parent, nID);
}

int CStatusBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  // Set once the base class has succeeded; from here m_ctrl speaks to the same window as the bar.
  m_ctrl.m_hWnd = m_hWnd;
  return 0;
}

void CStatusBar::OnDestroy() {
  CControlBar::OnDestroy();
  m_ctrl.m_hWnd = nullptr;
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const {
  // Refreshed on each call, so the returned wrapper matches the bar's current handle.
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

// Builds the panes anew from the ids. Call it after the window exists: UpdateAllPanes sends
// nothing without one. A missing string makes the result FALSE, but the pane is still added, so
// indexes match ids.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  m_panes.clear();
  bool ok = true;
  HFONT font = qelctl::FontOf(m_hWnd);
  bool stretched = false;
  for (int i = 0; i < count; ++i) {
    // A null ids array gives count separators.
    AFX_STATUSPANE p{ids ? ids[i] : ID_SEPARATOR, SBPS_NORMAL, 0, CString()};
    if (p.nID != ID_SEPARATOR) {
      char text[256];
      if (LoadStringA(AfxGetResourceHandle(), p.nID, text, sizeof text) > 0) {
        p.strText = text;
        // The width is fixed now, from the indicator's own string and the current font; later
        // texts do not widen the pane.
        p.cxText = qelctl::TextWidth(font, text);
      } else {
        ok = false;   // the indicator's string is missing: the pane stays empty
      }
    } else if (!stretched) {
      // The first separator pane takes what is left and the frame's prompts.
      p.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
      stretched = true;
    }
    m_panes.push_back(p);
  }
  UpdateAllPanes(TRUE, TRUE);
  return ok;
}

// Gives the first match or -1. Several separators share one id, so ID_SEPARATOR finds the first of
// them, the one SetIndicators makes stretch.
int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].nID == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int i) const {
  return i >= 0 && i < GetCount() ? m_panes[static_cast<size_t>(i)].nID : 0;
}

void CStatusBar::GetItemRect(int i, LPRECT r) const {
  if (!r) return;
  // The control rejects a bad index and leaves the rectangle alone, so it is zeroed here.
  if (!::SendMessage(m_hWnd, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r))) *r = RECT{0, 0, 0, 0};
}

void CStatusBar::GetPaneText(int i, CString& out) const {
  out = i >= 0 && i < GetCount() ? m_panes[static_cast<size_t>(i)].strText : CString();
}

CString CStatusBar::GetPaneText(int i) const {
  CString s;
  GetPaneText(i, s);
  return s;
}

BOOL CStatusBar::SetPaneText(int i, LPCSTR text, BOOL update) {
  if (i < 0 || i >= GetCount()) return FALSE;
  AFX_STATUSPANE& p = m_panes[static_cast<size_t>(i)];
  CString t(text ? text : "");
  // Same text, nothing to send; this keeps frequent updates from flickering.
  if (p.strText == t) return TRUE;
  p.strText = t;
  // Texts only, because a pane's width does not follow its text. With update off, the new text
  // waits for the next refresh.
  if (update && m_hWnd) UpdateAllPanes(FALSE, TRUE);
  return TRUE;
}

void CStatusBar::GetPaneInfo(int i, UINT& id, UINT& style, int& width) const {
  if (i < 0 || i >= GetCount()) {
    id = style = 0;
    width = 0;
    return;
  }
  const AFX_STATUSPANE& p = m_panes[static_cast<size_t>(i)];
  id = p.nID;
  style = p.nStyle;
  width = p.cxText;
}

void CStatusBar::SetPaneInfo(int i, UINT id, UINT style, int width) {
  if (i < 0 || i >= GetCount()) return;
  AFX_STATUSPANE& p = m_panes[static_cast<size_t>(i)];
  p.nID = id;
  p.nStyle = style;
  p.cxText = width;
  UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int i) const {
  return i >= 0 && i < GetCount() ? m_panes[static_cast<size_t>(i)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int i, UINT style) {
  if (i < 0 || i >= GetCount() || m_panes[static_cast<size_t>(i)].nStyle == style) return;
  // Edges are worked out again only if the stretch bit changes; the other style bits do not affect
  // widths.
  bool rects = ((m_panes[static_cast<size_t>(i)].nStyle ^ style) & SBPS_STRETCH) != 0;
  m_panes[static_cast<size_t>(i)].nStyle = style;
  UpdateAllPanes(rects, TRUE);
}

// Part edges from the panes' widths (a stretching pane takes what the others leave) and texts.
void CStatusBar::UpdateAllPanes(BOOL rects, BOOL texts) {
  // Without a window the panes are just stored. The empty check also protects rights.back() below.
  if (!m_hWnd || m_panes.empty()) return;
  if (rects) {
    RECT cl;
    GetClientRect(&cl);
    const int pad = 6;   // the pane's edges and margins
    int fixed = 0, stretch = 0;
    for (const AFX_STATUSPANE& p : m_panes) {
      // A fixed pane takes its text width, 6 for padding and 2 for the gap: widths 30 and 40 need
      // 38 + 48 = 86.
      if (p.nStyle & SBPS_STRETCH) ++stretch;
      else fixed += p.cxText + pad + 2;
    }
    // In a client 400 wide that leaves 314 for one stretching pane in front, and the edges come
    // out as 314, 352 and -1. In a narrow window the stretching panes shrink to zero.
    int avail = std::max(0, static_cast<int>(cl.right) - fixed);
    std::vector<int> rights;
    int x = 0;
    for (const AFX_STATUSPANE& p : m_panes) {
      int w = (p.nStyle & SBPS_STRETCH) ? (stretch ? avail / stretch : 0) : p.cxText + pad;
      x += w;
      rights.push_back(x);
      // The same gap that PartRect leaves between parts.
      x += 2;
    }
    // The last pane runs to the bar's edge, which also takes up any remainder of the division.
    rights.back() = -1;
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
  }
  if (texts) {
    for (size_t i = 0; i < m_panes.size(); ++i) {
      const AFX_STATUSPANE& p = m_panes[i];
      // Passes on just the bits the control draws by; stretch and disabled are settled here.
      UINT type = p.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
      // A disabled pane is sent empty while strText keeps the text, so enabling it brings the text
      // back.
      const char* text = (p.nStyle & SBPS_DISABLED) ? "" : p.strText.GetString();
      SendMessage(SB_SETTEXT, i | type, (type & SBPS_OWNERDRAW) ? 0 : reinterpret_cast<LPARAM>(text));
    }
  }
}

void CStatusBar::OnSize(UINT, int, int) {
  // The control handles WM_SIZE first; then the stretching panes get their new width. Texts are
  // unaffected by a resize.
  Default();
  UpdateAllPanes(TRUE, FALSE);
}

// The window's text is the first separator pane's (the frame's prompts go there).
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM l) {
  int i = CommandToIndex(ID_SEPARATOR);
  // A bar without a separator pane has nowhere to show the text and refuses it.
  if (i < 0) return FALSE;
  SetPaneText(i, reinterpret_cast<LPCSTR>(l));
  return TRUE;
}

LRESULT CStatusBar::OnGetText(WPARAM w, LPARAM l) {
  int i = CommandToIndex(ID_SEPARATOR);
  CString t = i >= 0 ? m_panes[static_cast<size_t>(i)].strText : CString();
  if (!w || !l) return 0;
  // w counts the terminator: with w = 5, "Ready" is cut to "Read" and 4 is returned.
  size_t n = std::min(static_cast<size_t>(t.GetLength()), static_cast<size_t>(w - 1));
  std::memcpy(reinterpret_cast<char*>(l), t.GetString(), n);
  reinterpret_cast<char*>(l)[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int i = CommandToIndex(ID_SEPARATOR);
  return i >= 0 ? m_panes[static_cast<size_t>(i)].strText.GetLength() : 0;
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM w, LPARAM l) {
  m_nMinHeight = static_cast<int>(w);
  // Passes the minimum on to the control before a new layout is requested, so the height asked for
  // in CalcFixedLayout already includes it.
  LRESULT r = Default();
  if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
  (void)l;
  return r;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // Before the window exists there is no font to measure, so a height of 20 is assumed.
  int h = m_hWnd ? static_cast<int>(SendMessage(qelsb::kGetHeight, 0, 0)) : 20;
  CRect inset(0, 0, 0, 0);
  CalcInsideRect(inset, bHorz);
  // CalcInsideRect shrinks an empty rectangle, which leaves top positive and bottom negative, so
  // the difference is the total border: insets of 2 and 1 turn 22 into 25. When stretching, the
  // very large width lets the layout cut it to the room there is.
  return CSize(bStretch ? 32767 : 0, h + inset.top - inset.bottom);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CStatusCmdUI ui;
  ui.bar = this;
  ui.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    UINT id = m_panes[static_cast<size_t>(i)].nID;
    // Separators are no commands; asking for them would let a handler overwrite the frame's
    // prompt.
    if (id == ID_SEPARATOR) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = id;
    ui.m_bContinueRouting = FALSE;
    // FALSE leaves a pane without a handler as it is instead of disabling it, which would blank
    // its text.
    ui.DoUpdate(target, FALSE);
  }
  (void)disableIfNoHandler;
}

void CStatusBar::DrawItem(LPDRAWITEMSTRUCT) {}

void CStatusBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* p) { NcCalcInsets(p); }
void CStatusBar::OnNcPaint() { EraseNonClient(); }

// Takes the WM_DRAWITEM for owner-drawn panes that comes back to the bar and reports it as
// handled, although DrawItem here draws nothing.
BOOL CStatusBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CControlBar::OnChildNotify(message, wParam, lParam, result);
}
