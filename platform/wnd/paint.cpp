// Painting: each window's backing image, its update region, WM_PAINT delivery (BeginPaint /
// EndPaint), window DCs that draw into the backing at once, system colours and window pictures.
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>

#include "platform/gdi/gdiobj.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {

// Collects what each window must repaint and turns it into paint messages. Invalidation adds to
// the window's update region and queues its handle in g_dirty; QelFlushPaints works through the
// queue, while UpdateWindow and RedrawWindow can paint at once, both by way of DeliverPaint. A
// handler's BeginPaint or CPaintDC takes the region and binds a DC to the backing image; releasing
// that DC passes the drawn part to the Qt widget. The queue and the window states have no lock
// here, so this is UI-thread work. A sent message may destroy the window, so a state must be
// looked up again before further use.
WndState* g_inQtPaint = nullptr;

namespace {

// Holds handles, not state pointers, so a window that is gone shows up as a failed lookup. The
// state's inDirtyList flag mirrors membership and keeps a window from being queued twice.
std::vector<HWND> g_dirty;  // windows with something to paint, in the order they got it

// Screen DCs draw into this single pixel, so what is drawn on them does not reach the screen.
QImage& ScreenScratch() {
  static QImage img(1, 1, QImage::Format_RGB32);
  return img;
}
// DCs that GetDC made for the null or desktop handle. ReleaseDC deletes a screen DC only when it
// finds it here.
std::vector<CDC*> g_screenDCs;

QRect ClientRectOf(const WndState* st) { return QRect(QPoint(0, 0), st->ClientSize()); }

// Counts the child links up to the top-level window: 0 for a top-level one, 1 for its child, 2 for
// a child of that. A null state gives 0.
int Depth(const WndState* st) {
  int d = 0;
  while (st && st->IsChild()) {
    ++d;
    st = LookupUi(st->parent);
  }
  return d;
}

// The DC is bound to st->backing itself, so it must be listed in st->dcs: ResizeBacking rebinds
// from that list and DetachWindowDCs empties it. With layerOwned set, Release deletes the DC;
// otherwise the caller keeps it.
void AttachToBacking(WndState* st, CDC* dc, QRect clip, bool layerOwned) {
  QImage& img = Backing(st);
  clip &= ClientRectOf(st);
  if (LockedWithin(st) && !st->inPaint) clip = QRect();   // a locked window's DCs draw nothing
  dc->QelAttachImage(&img, clip.isEmpty() ? kNothing : clip);
  st->dcs.push_back(WindowDC{dc, clip, layerOwned});
}

// Unbinds the DC and shows what it drew; deletes it when the layer made it.
bool Release(WndState* st, CDC* dc) {
  auto it = std::find_if(st->dcs.begin(), st->dcs.end(), [&](const WindowDC& d) { return d.dc == dc; });
  // False tells the caller that this window does not hold the DC: ReleaseDC then returns 0 and
  // QelDetachWindowDC just unbinds it.
  if (it == st->dcs.end()) return false;
  if (it->surface != Surface::Client) return ReleaseSpecialDC(st, dc->m_hDC);
  // Copied because the erase ends the iterator's life and layerOwned is still needed below.
  WindowDC d = *it;
  st->dcs.erase(it);
  // Only the few rectangles drawn go to the screen (a cross-hair is two thin strips).
  QRegion dirty = dc->QelTakeDirtyRegion();
  // The drawn region has to be taken before this, while the image is still bound.
  dc->QelDetachImage();
  if (!dirty.isEmpty()) ShowBackingRegion(st, dirty);
  if (d.layerOwned) delete dc;
  return true;
}

}  // namespace

// Maps client to widget coordinates. A decorated window's client starts at the widget's origin;
// otherwise the non-client margins lie inside the widget. With margins of 4 left and 20 top,
// client point (5, 5) is widget point (9, 25).
QPoint ClientOffsetInWidget(const WndState* st) {
  return st->Decorated() ? QPoint() : QPoint(st->nc.left(), st->nc.top());
}

// Makes the image on first use, at least 1 x 1 so that a window with an empty client area still
// has something to bind. An existing image is returned at its old size; ResizeBacking is what
// changes it.
QImage& Backing(WndState* st) {
  QSize cs = st->ClientSize().expandedTo(QSize(1, 1));
  if (st->backing.isNull()) {
    st->backing = QImage(cs, QImage::Format_RGB32);
    st->backing.fill(Qt::white);
  }
  return st->backing;
}

// The backing follows the client size; what was there stays, new parts start white. DCs bound
// to the old image are bound again to the new one.
void ResizeBacking(WndState* st) {
  // Without an image there is nothing to carry over; Backing will make one at the size of that
  // moment.
  if (st->backing.isNull()) return;
  QSize cs = st->ClientSize().expandedTo(QSize(1, 1));
  if (st->backing.size() == cs) return;
  // Client DCs let go before the pixels under them are replaced. Other surfaces do not use this
  // image and stay bound.
  for (WindowDC& d : st->dcs)
    if (d.surface == Surface::Client) d.dc->QelDetachImage();
  QImage next(cs, QImage::Format_RGB32);
  next.fill(Qt::white);
  {
    // The block ends the painter before the image is handed over to st->backing.
    QPainter p(&next);
    p.drawImage(0, 0, st->backing);
  }
  st->backing = next;
  for (WindowDC& d : st->dcs) {
    if (d.surface != Surface::Client) continue;
    // The stored clip can only shrink: a DC clipped to 100 pixels of width keeps 60 after the
    // client narrows to 60, even if the client widens again.
    d.clip &= ClientRectOf(st);
    d.dc->QelAttachImage(&st->backing, d.clip.isEmpty() ? kNothing : d.clip);
  }
}

// A colour-keyed window's shape follows its picture: it is taken again whenever the picture
// changed (a paint, or drawing outside one), not only when the key is set.
void ReshapeIfKeyed(WndState* st) {
  // Only a top-level window with a colour key and no layered image of its own takes its shape from
  // the backing.
  if (st->IsChild() || !(st->layeredFlags & LWA_COLORKEY) || !st->layeredImage.isNull()) return;
  ApplyShape(st);
}

// The client region each window DC sent to the screen, kept for one window a test names.
HWND g_shownLogWindow = nullptr;
QRegion g_shownLog;

void LogShown(WndState* st, const QRegion& r) {
  if (st->hwnd == g_shownLogWindow) g_shownLog += r;
}

void ShowBackingRect(WndState* st, const QRect& r) {
  // Logged before the checks below, so the log also holds regions that led to no widget update.
  LogShown(st, r);
  // During Qt's own paint of this window the picture is already on its way; an update() from there
  // would ask Qt for yet another paint.
  if (!st->widget || g_inQtPaint == st) return;
  st->widget->update(r.translated(ClientOffsetInWidget(st)));
  ReshapeIfKeyed(st);
}

void ShowBackingRegion(WndState* st, const QRegion& r) {
  LogShown(st, r);
  if (!st->widget || g_inQtPaint == st) return;
  st->widget->update(r.translated(ClientOffsetInWidget(st)));
  ReshapeIfKeyed(st);
}

// The region is cut to the client first; if nothing is left, neither the erase flag nor the queue
// changes. An erase request sticks: a later call with erase false does not take it back.
void InvalidateImpl(WndState* st, const QRegion& rgn, bool erase) {
  QRegion r = rgn & ClientRectOf(st);
  if (r.isEmpty()) return;
  st->invalid += r;
  if (erase) st->erase = true;
  if (!st->inDirtyList) {
    st->inDirtyList = true;
    g_dirty.push_back(st->hwnd);
  }
  // Qt gets the bounding rectangle, which may be larger than the region; st->invalid keeps the
  // exact shape.
  if (st->widget && g_inQtPaint != st)
    st->widget->update(r.boundingRect().translated(ClientOffsetInWidget(st)));
}

void InvalidateAll(WndState* st, bool erase) { InvalidateImpl(st, QRegion(ClientRectOf(st)), erase); }

// Takes a part out of the update region. The erase flag falls only when nothing is left:
// validating the top 50 rows of 100 due leaves the lower 50 still to be erased. A pending internal
// paint or frame keeps the window queued.
void ValidateImpl(WndState* st, const QRegion& rgn) {
  st->invalid -= rgn;
  if (st->invalid.isEmpty()) {
    st->erase = false;
    if (!st->internalPaint && !st->ncInvalid) DropDirty(st);
  }
}

// Leaves inDirtyList alone, so the caller must set it; DropDirty does nothing for a window whose
// flag is clear.
void AddDirty(HWND h) { g_dirty.push_back(h); }

void DropDirty(WndState* st) {
  if (!st->inDirtyList) return;
  st->inDirtyList = false;
  g_dirty.erase(std::remove(g_dirty.begin(), g_dirty.end(), st->hwnd), g_dirty.end());
}

// A sibling with a shape (a group box shows only its frame and caption) or a transparent one
// lets what lies beneath show, so it covers nothing.
bool Opaque(const WndState* sib) {
  if (sib->exStyle & WS_EX_TRANSPARENT) return false;
  // Qt gives an empty mask for a widget that has none set, so an empty mask means the full
  // rectangle.
  return !(sib->widget && !sib->widget->mask().isEmpty());
}

// A window wholly under a visible opaque sibling higher in the z-order (a maximised MDI child
// under the active one, say) is not painted: its update region waits until it comes up.
bool Covered(const WndState* st) {
  // Repeats the test for each ancestor, since a covered parent hides its children too. One sibling
  // must contain the whole rectangle; two that cover half each do not count. Children lists the
  // top window first, so the siblings met before the window itself lie above it.
  while (st && st->IsChild()) {
    WndState* parent = LookupUi(st->parent);
    if (!parent) return false;
    for (HWND s : Children(parent)) {
      if (s == st->hwnd) break;  // the rest lie below
      WndState* sib = LookupUi(s);
      if (sib && (sib->style & WS_VISIBLE) && !sib->destroying && Opaque(sib) &&
          sib->rcWindow.contains(st->rcWindow))
        return true;
    }
    st = parent;
  }
  return false;
}

// Sends what is due for one window, frame before client. A window already in a paint, being
// destroyed or not fully created is left as it is.
void DeliverPaint(WndState* st) {
  if (st->inPaint || st->destroying || !st->created) return;
  if (st->invalid.isEmpty() && !st->internalPaint && !st->ncInvalid) {
    DropDirty(st);
    return;
  }
  // These windows keep their region and their place in the queue, so a later flush paints them
  // once they can be seen.
  if (!IsVisibleImpl(st) || st->redrawOff || LockedWithin(st) || Covered(st)) return;
  HWND h = st->hwnd;
  // The flag is cleared before sending, so a frame invalidated by the handler stays due.
  if (st->ncInvalid) {
    // The frame first, as the platform sends WM_NCPAINT before WM_ERASEBKGND and WM_PAINT.
    st->ncInvalid = false;
    SendMessage(h, WM_NCPAINT, 1, 0);
    // The handler may have destroyed the window, or validated what was left of the client.
    if (!(st = LookupUi(h))) return;
    if (st->invalid.isEmpty() && !st->internalPaint) {
      DropDirty(st);
      return;
    }
  }
  // Cleared before sending, so a handler that never calls BeginPaint is not asked again for the
  // same request.
  st->internalPaint = false;
  SendMessage(h, WM_PAINT, 0, 0);
  // A handler that did not validate would be asked again and again; it gets one paint.
  if ((st = LookupUi(h)) && !st->invalid.isEmpty()) ValidateImpl(st, st->invalid);
  if (st && (st = LookupUi(h))) ReshapeIfKeyed(st);
}

// The loop ends because Release takes an entry off the list each time. DCs made by the layer are
// deleted here, so their handles are dead afterwards. The images go last, once nothing is bound to
// them.
void DetachWindowDCs(WndState* st) {
  while (!st->dcs.empty()) Release(st, st->dcs.back().dc);
  st->backing = QImage();
  st->ncImage = QImage();
}

// Pending paints are flushed first so that the picture is up to date. The grab goes through Qt and
// so includes child widgets, but it is cut to the client area. Without a widget the result is a
// null image.
QImage RenderWindow(WndState* st) {
  QelFlushPaints();
  if (!st->widget) return QImage();
  QRect area(ClientOffsetInWidget(st), st->ClientSize());
  QImage img = st->widget->grab(area).toImage();
  return img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace qelwnd

using namespace qelwnd;

// Paints what is queued, and does nothing off the UI thread. Handlers may invalidate more windows,
// hence several rounds; the limit of four keeps windows that invalidate each other from holding
// the loop, and what remains waits for the next flush.
void QelFlushPaints() {
  if (!OnUiThread()) return;
  // Parents first, then children, as the platform hands out WM_PAINT.
  for (int round = 0; round < 4 && !g_dirty.empty(); ++round) {
    // A copy, because delivering a paint takes entries out of g_dirty and handlers may add some.
    // The stable sort keeps the queue's order among windows of equal depth.
    std::vector<HWND> todo = g_dirty;
    std::stable_sort(todo.begin(), todo.end(), [](HWND a, HWND b) {
      return Depth(LookupUi(a)) < Depth(LookupUi(b));
    });
    bool any = false;
    for (HWND h : todo) {
      WndState* st = LookupUi(h);
      if (!st) {
        // There is no state left for DropDirty to work on, so the handle is removed by value.
        g_dirty.erase(std::remove(g_dirty.begin(), g_dirty.end(), h), g_dirty.end());
        continue;
      }
      // DeliverPaint tests this as well; testing here keeps waiting windows from counting as
      // progress, which would use up the remaining rounds for nothing.
      if (!IsVisibleImpl(st) || st->redrawOff || LockedWithin(st) || Covered(st)) continue;
      DeliverPaint(st);
      any = true;
    }
    if (!any) break;
  }
}

BOOL InvalidateRect(HWND h, const RECT* rc, BOOL erase) {
  QEL_ASSERT_UI("InvalidateRect");
  // A null handle marks the whole client of every top-level window; rc is ignored.
  if (!h) {
    for (HWND t : TopLevels())
      if (WndState* st = LookupUi(t)) InvalidateAll(st, erase);
    return TRUE;
  }
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  if (rc)
    InvalidateImpl(st, QRegion(QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top)), erase);
  else
    InvalidateAll(st, erase);
  return TRUE;
}

namespace {
bool RegionOf(HRGN rgn, QRegion* out) { return QelRegionOf(rgn, out); }
}  // namespace

BOOL InvalidateRgn(HWND h, HRGN rgn, BOOL erase) {
  // A null region stands for the whole client, as in ValidateRgn. A handle that yields no region
  // gives FALSE and marks nothing.
  if (!rgn) return InvalidateRect(h, nullptr, erase);
  WndState* st = LookupUi(h);
  QRegion q;
  if (!st || !RegionOf(rgn, &q)) return FALSE;
  InvalidateImpl(st, q, erase);
  return TRUE;
}

BOOL ValidateRect(HWND h, const RECT* rc) {
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  if (rc)
    ValidateImpl(st, QRegion(QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top)));
  else
    ValidateImpl(st, st->invalid);
  // TRUE means the window exists, even when nothing was due. Frame and internal paint requests are
  // not touched.
  return TRUE;
}

BOOL ValidateRgn(HWND h, HRGN rgn) {
  if (!rgn) return ValidateRect(h, nullptr);
  WndState* st = LookupUi(h);
  QRegion q;
  if (!st || !RegionOf(rgn, &q)) return FALSE;
  ValidateImpl(st, q);
  return TRUE;
}

// Paints this one window at once, without its children. TRUE does not mean a paint took place: a
// hidden, locked or covered window keeps its region for later.
BOOL UpdateWindow(HWND h) {
  QEL_ASSERT_UI("UpdateWindow");
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  DeliverPaint(st);
  return TRUE;
}

BOOL GetUpdateRect(HWND h, LPRECT rc, BOOL erase) {
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  QRect b = st->invalid.boundingRect();
  // Built from left plus width because QRect::right() is the last pixel inside while RECT's right
  // is one past it: x 10 with width 20 gives 30, where right() would give 29. An empty region
  // gives all zeros.
  if (rc) *rc = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  // The region stays due, unlike in BeginPaint. Erasing here clears the flag when the handler
  // reports it erased, so the coming BeginPaint does not erase again.
  if (erase && st->erase && !b.isEmpty()) {
    HDC dc = GetDC(h);
    st->erase = !SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(h, dc);
  }
  return !b.isEmpty();
}

namespace {
// Applies the flags in a fixed order: invalidate, internal paint, validate, paint now, then the
// children. The caller's region is in the top window's coordinates, so children are passed null
// and taken whole.
void RedrawTree(WndState* st, const QRegion* rgn, UINT flags, bool top) {
  HWND h = st->hwnd;
  if (flags & RDW_INVALIDATE) {
    if (rgn && top) InvalidateImpl(st, *rgn, flags & RDW_ERASE);
    else InvalidateAll(st, flags & RDW_ERASE);
    if (flags & RDW_FRAME) InvalidateNonClient(st);
  }
  if (flags & RDW_INTERNALPAINT) {
    // An internal paint asks for WM_PAINT even with an empty update region, so the window is
    // queued here without going through InvalidateImpl.
    st->internalPaint = true;
    if (!st->inDirtyList) {
      st->inDirtyList = true;
      g_dirty.push_back(h);
    }
  }
  if (flags & RDW_VALIDATE) {
    if (rgn && top) ValidateImpl(st, *rgn);
    else ValidateImpl(st, st->invalid);
    if (flags & RDW_NOINTERNALPAINT) st->internalPaint = false;
  }
  if (flags & RDW_UPDATENOW) DeliverPaint(st);
  bool kids = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(st->style & WS_CLIPCHILDREN) && false);
  // The paint just delivered may have destroyed the window. Children returns a copy, so the loop
  // below survives handlers that remove windows, and each handle is looked up anew.
  if (!kids || !(st = LookupUi(h))) return;
  for (HWND c : Children(st))
    if (WndState* cs = LookupUi(c)) RedrawTree(cs, nullptr, flags, false);
}
}  // namespace

BOOL RedrawWindow(HWND h, const RECT* rc, HRGN rgn, UINT flags) {
  QEL_ASSERT_UI("RedrawWindow");
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  QRegion q;
  bool have = false;
  // The rectangle wins when both are given. With neither, or with a handle that yields no region,
  // the whole client is meant.
  if (rc) {
    q = QRegion(QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top));
    have = true;
  } else if (rgn) {
    have = RegionOf(rgn, &q);
  }
  RedrawTree(st, have ? &q : nullptr, flags, true);
  return TRUE;
}

// A locked window and its children are not painted and their DCs draw nothing (a drag DC still
// shows over them); unlocking paints what fell due meanwhile.
BOOL LockWindowUpdate(HWND h) {
  static HWND locked = nullptr;
  if (h) {
    // One window can be locked at a time, and locking the same one twice is refused too. A lock
    // whose window is gone does not count.
    if (locked && LookupUi(locked)) return FALSE;
    WndState* st = LookupUi(h);
    if (!st) return FALSE;
    st->locked = true;
    locked = h;
    return TRUE;
  }
  if (WndState* st = LookupUi(locked)) {
    st->locked = false;
    // DCs bound during the lock had an empty clip, so their drawing is missing from the backing;
    // the whole client is therefore marked.
    InvalidateAll(st, true);
  }
  locked = nullptr;
  return TRUE;
}

// Follows child links only: a locked owner does not lock the top-level windows it owns.
bool qelwnd::LockedWithin(const WndState* st) {
  for (; st; st = st->IsChild() ? LookupUi(st->parent) : nullptr)
    if (st->locked) return true;
  return false;
}

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
  QEL_ASSERT_UI("BeginPaint");
  WndState* st = LookupUi(h);
  if (!st || !ps) return nullptr;
  QRegion upd = st->invalid & ClientRectOf(st);
  bool erase = st->erase;
  // Taken over before any message is sent, so what the handlers invalidate from here on is
  // collected afresh.
  st->invalid = QRegion();
  st->erase = false;
  st->internalPaint = false;
  DropDirty(st);
  QRect bound = upd.boundingRect();
  auto* dc = new CDC;
  // The clip is the bounding rectangle, not the exact region: two small areas in opposite corners
  // open up everything between them. The DC is layer-owned, so EndPaint deletes it.
  AttachToBacking(st, dc, bound, true);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc->m_hDC;
  ps->rcPaint = RECT{bound.left(), bound.top(), bound.left() + bound.width(), bound.top() + bound.height()};
  ps->fErase = FALSE;
  if (erase) {
    // fErase ends up TRUE when the handler returned 0, which leaves the background to the painting
    // code.
    ps->fErase = !SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->m_hDC), 0);
    if (!(st = LookupUi(h))) return nullptr;
  }
  // From here DeliverPaint refuses this window, so a BeginPaint without its EndPaint would stop
  // further paints.
  st->inPaint = true;
  return ps->hdc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
  WndState* st = LookupUi(h);
  if (!st || !ps) return FALSE;
  st->inPaint = false;
  CDC* dc = CDC::FromHandle(ps->hdc);
  QRect paint(ps->rcPaint.left, ps->rcPaint.top, ps->rcPaint.right - ps->rcPaint.left,
              ps->rcPaint.bottom - ps->rcPaint.top);
  if (dc) Release(st, dc);
  // Release has shown what the DC drew; this shows the whole paint rectangle as well. The DC is
  // already deleted, so ps->hdc must not be used after this call.
  ShowBackingRect(st, paint);
  return TRUE;
}

HDC GetDC(HWND h) {
  QEL_ASSERT_UI("GetDC");
  if (!h || IsDesktop(h)) {
    auto* dc = new CDC;
    dc->QelAttachImage(&ScreenScratch(), QRect(0, 0, 1, 1));
    g_screenDCs.push_back(dc);
    return dc->m_hDC;
  }
  WndState* st = LookupUi(h);
  if (!st) return nullptr;
  // A new DC for each call, which stays listed with the window until ReleaseDC is called with the
  // same window handle.
  auto* dc = new CDC;
  AttachToBacking(st, dc, ClientRectOf(st), true);
  return dc->m_hDC;
}


int ReleaseDC(HWND h, HDC hdc) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return 0;
  if (!h || IsDesktop(h)) {
    if (ReleaseSpecialDC(nullptr, hdc)) return 1;
    auto it = std::find(g_screenDCs.begin(), g_screenDCs.end(), dc);
    if (it == g_screenDCs.end()) return 0;
    g_screenDCs.erase(it);
    dc->QelDetachImage();
    delete dc;
    return 1;
  }
  WndState* st = LookupUi(h);
  return st && Release(st, dc) ? 1 : 0;
}

// The caller keeps ownership of dc and ends the binding with QelDetachWindowDC. A null or desktop
// handle binds it to the scratch pixel without entering it in g_screenDCs.
BOOL QelAttachWindowDC(CDC* dc, HWND h, const RECT* clip) {
  QEL_ASSERT_UI("QelAttachWindowDC");
  if (!dc) return FALSE;
  if (!h || IsDesktop(h)) return dc->QelAttachImage(&ScreenScratch(), QRect(0, 0, 1, 1));
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  QRect c = clip ? QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top)
                 : ClientRectOf(st);
  AttachToBacking(st, dc, c, false);
  return TRUE;
}

void QelDetachWindowDC(CDC* dc, HWND h) {
  if (!dc) return;
  WndState* st = h && !IsDesktop(h) ? LookupUi(h) : nullptr;
  // If the window is gone or does not list this DC, it is still unbound from its image.
  if (!st || !Release(st, dc)) dc->QelDetachImage();
}

BOOL QelSaveWindowPicture(HWND h, LPCSTR path) {
  WndState* st = LookupUi(h);
  if (!st || !path) return FALSE;
  QImage img = RenderWindow(st);
  if (img.isNull()) return FALSE;
  img = img.convertToFormat(QImage::Format_RGB32);
  // Rows top-down, 4 bytes a pixel (B, G, R, unused): the layout of a 32-bit bitmap's bits.
  std::vector<unsigned char> bits(static_cast<size_t>(img.width()) * img.height() * 4);
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(bits.data() + static_cast<size_t>(y) * img.width() * 4, img.constScanLine(y),
                static_cast<size_t>(img.width()) * 4);
  // The bitmap is this function's own and is deleted below whether or not the save succeeds.
  HBITMAP bmp = CreateBitmap(img.width(), img.height(), 1, 32, bits.data());
  if (!bmp) return FALSE;
  BOOL ok = QelSaveBitmapFile(bmp, path);
  DeleteObject(bmp);
  return ok;
}

// ---- DC classes.
CPaintDC::CPaintDC(CWnd* w) : m_hWnd(w ? w->GetSafeHwnd() : nullptr) {
  WndState* st = m_hWnd ? LookupUi(m_hWnd) : nullptr;
  if (!st) return;
  QRegion upd = st->invalid & ClientRectOf(st);
  bool erase = st->erase;
  st->invalid = QRegion();
  st->erase = false;
  st->internalPaint = false;
  DropDirty(st);
  QRect bound = upd.boundingRect();
  // Same steps as BeginPaint, but the DC is this object itself, so it is not layer-owned and
  // Release will not delete it.
  AttachToBacking(st, this, bound, false);
  m_ps.hdc = m_hDC;
  m_ps.rcPaint = RECT{bound.left(), bound.top(), bound.left() + bound.width(), bound.top() + bound.height()};
  if (erase) {
    HWND h = m_hWnd;
    m_ps.fErase = !SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC), 0);
    st = LookupUi(h);
  }
  // If the erase handler destroyed the window, st is null here and the destructor finds nothing to
  // release.
  if (st) st->inPaint = true;
}

CPaintDC::~CPaintDC() {
  WndState* st = m_hWnd ? LookupUi(m_hWnd) : nullptr;
  if (!st) return;
  st->inPaint = false;
  QRect paint(m_ps.rcPaint.left, m_ps.rcPaint.top, m_ps.rcPaint.right - m_ps.rcPaint.left,
              m_ps.rcPaint.bottom - m_ps.rcPaint.top);
  Release(st, this);
  ShowBackingRect(st, paint);
}

CClientDC::CClientDC(CWnd* w) : m_hWnd(w ? w->GetSafeHwnd() : nullptr) {
  // A null CWnd gives a null handle, and the DC then draws into the scratch pixel.
  QelAttachWindowDC(this, m_hWnd, nullptr);
}
CClientDC::~CClientDC() { QelDetachWindowDC(this, m_hWnd); }

CWindowDC::CWindowDC(CWnd* w) : m_hWnd(w ? w->GetSafeHwnd() : nullptr) {
  QelAttachWholeWindowDC(this, m_hWnd);
}
// Release recognises the surface as not the client's and passes it to ReleaseSpecialDC.
CWindowDC::~CWindowDC() { QelDetachWindowDC(this, m_hWnd); }

// ---- CWnd painting members.
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rc, BOOL erase) { ::InvalidateRect(m_hWnd, rc, erase); }
void CWnd::InvalidateRgn(CRgn* r, BOOL erase) {
  ::InvalidateRgn(m_hWnd, r ? (HRGN)r->GetSafeHandle() : nullptr, erase);
}
void CWnd::ValidateRect(LPCRECT rc) { ::ValidateRect(m_hWnd, rc); }
void CWnd::ValidateRgn(CRgn* r) { ::ValidateRgn(m_hWnd, r ? (HRGN)r->GetSafeHandle() : nullptr); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rc, CRgn* r, UINT flags) {
  return ::RedrawWindow(m_hWnd, rc, r ? (HRGN)r->GetSafeHandle() : nullptr, flags);
}
BOOL CWnd::GetUpdateRect(LPRECT rc, BOOL erase) { return ::GetUpdateRect(m_hWnd, rc, erase); }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw, 0); }
BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
// Unlocks whichever window holds the lock, not necessarily this one.
void CWnd::UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
// The DC belongs to the layer: give it back with ReleaseDC and do not delete it.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }

// ---- System colours: the classic scheme of the platform.
DWORD GetSysColor(int index) {
  static const COLORREF colors[31] = {
      RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106),   RGB(128, 128, 128),
      RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
      RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
      RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
      RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
      RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240),
      RGB(192, 192, 192), RGB(10, 36, 106),   RGB(212, 208, 200)};
  // Valid indexes are 0 to 30; others give 0, which is black.
  return index >= 0 && index < 31 ? colors[index] : 0;
}

// Callers share one brush per index and must not delete it, since the cached handle would be
// handed out again.
HBRUSH GetSysColorBrush(int index) {
  static std::map<int, HBRUSH> brushes;  // kept for the program's life, as the platform's
  if (index < 0 || index > 30) return nullptr;
  auto it = brushes.find(index);
  if (it != brushes.end()) return it->second;
  HBRUSH b = CreateSolidBrush(GetSysColor(index));
  brushes[index] = b;
  return b;
}

// ---- Scrolling the client area: the picture moves, what it uncovers is to be painted.
int ScrollWindowEx(HWND h, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags) {
  QEL_ASSERT_UI("ScrollWindowEx");
  WndState* st = LookupUi(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ERROR;
  }
  auto toQ = [](const RECT* r) { return QRect(r->left, r->top, r->right - r->left, r->bottom - r->top); };
  const QRect client = ClientRectOf(st);
  const QRect scroll = prcScroll ? toQ(prcScroll) & client : client;
  const QRect clip = prcClip ? toQ(prcClip) & client : client;
  // For a client of 100 x 80 scrolled by dy = -10, area is rows 0 to 79, dest is rows 0 to 69, and
  // the uncovered update is rows 70 to 79.
  const QRect area = scroll & clip;
  const QRect dest = scroll.translated(dx, dy) & clip;
  QRegion update = QRegion(area) - QRegion(dest);
  if (!st->backing.isNull() && !dest.isEmpty() && (dx || dy)) {
    // Copied out first because source and destination overlap in the same image. In the example
    // above rows 10 to 79 are copied and drawn at row 0.
    QImage piece = st->backing.copy(dest.translated(-dx, -dy));
    PaintPlain(st->backing, QPainter::CompositionMode_Source,
               [&](QPainter& p) { p.drawImage(dest.topLeft(), piece); });
    ShowBackingRect(st, dest);
  }
  // What was already due to be painted inside the scrolled part moves with it.
  QRegion due = st->invalid & scroll;
  if (!due.isEmpty()) {
    st->invalid -= due;
    // With dy = -10, rows 20 to 29 that were due become rows 10 to 19; what moves outside the clip
    // is dropped.
    st->invalid += due.translated(dx, dy) & clip;
  }
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND c : Children(st)) {
      WndState* cs = LookupUi(c);
      // With a scroll rectangle, only children that touch it move.
      if (!cs || (prcScroll && !cs->rcWindow.intersects(scroll))) continue;
      SetWindowPosImpl(cs, nullptr, cs->rcWindow.x() + dx, cs->rcWindow.y() + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!(st = LookupUi(h))) return ERROR;
  }
  // Without SW_INVALIDATE the uncovered part is only reported through hrgnUpdate and prcUpdate,
  // and the caller has to paint it.
  if (flags & SW_INVALIDATE) InvalidateImpl(st, update, (flags & SW_ERASE) != 0);
  if (hrgnUpdate) QelSetRegion(hrgnUpdate, update);
  QRect b = update.boundingRect();
  if (prcUpdate) *prcUpdate = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  int n = update.rectCount();
  // A scroll along one axis uncovers one strip, a simple region; a diagonal one leaves an L of two
  // rectangles, a complex one; no movement leaves none.
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND h, int dx, int dy, const RECT* lpRect, const RECT* lpClipRect) {
  // Children move along only when the whole client is scrolled.
  UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0u : static_cast<UINT>(SW_SCROLLCHILDREN));
  return ScrollWindowEx(h, dx, dy, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          prgnUpdate ? static_cast<HRGN>(prgnUpdate->GetSafeHandle()) : nullptr,
                          lpRectUpdate, flags);
}
