// The header control ("SysHeader32"): column buttons with text, image and alignment, divider
// tracking with HDN_BEGINTRACK / HDN_TRACK / HDN_ENDTRACK, clicks (HDN_ITEMCLICK), and CHeaderCtrl.
#include <algorithm>
#include <vector>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/imagelist.h"

namespace qelcmn {
namespace {

constexpr int kDividerGrip = 4;   // pixels either side of a divider that grab it

struct HdItem {
  std::string text;
  int cxy = 100;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  int image = -1;
};

struct Header {
  std::vector<HdItem> items;
  std::vector<int> order;     // display order: item indexes
  HIMAGELIST images = nullptr;
  int pressed = -1;           // item pressed with the mouse
  bool pressedIn = false;
  int tracking = -1;          // item whose divider is dragged
  int trackStart = 0;         // the item's left edge while tracking
  int hot = -1;
};

Header* H(HWND h) { return qelctl::StateOf<Header>(h); }

// Item rectangles in display order.
RECT ItemRect(HWND h, const Header* s, int item) {
  RECT cl = qelctl::ClientRect(h);
  int x = 0;
  for (int idx : s->order) {
    const HdItem& it = s->items[static_cast<size_t>(idx)];
    if (idx == item) return RECT{x, 0, x + it.cxy, cl.bottom};
    x += it.cxy;
  }
  return RECT{0, 0, 0, 0};
}

int HitTest(HWND h, const Header* s, POINT p, UINT* flags) {
  RECT cl = qelctl::ClientRect(h);
  *flags = 0;
  if (p.y < 0) *flags |= HHT_ABOVE;
  if (p.y >= cl.bottom) *flags |= HHT_BELOW;
  if (p.x < 0) *flags |= HHT_TOLEFT;
  if (*flags) return -1;
  int x = 0;
  // A divider is grabbed a few pixels either side of it; the last one to the left wins.
  int onDivider = -1;
  for (int idx : s->order) {
    x += s->items[static_cast<size_t>(idx)].cxy;
    if (p.x >= x - kDividerGrip && p.x < x + kDividerGrip) onDivider = idx;
  }
  if (onDivider >= 0) {
    *flags = HHT_ONDIVIDER;
    return onDivider;
  }
  x = 0;
  for (int idx : s->order) {
    int w = s->items[static_cast<size_t>(idx)].cxy;
    if (p.x >= x && p.x < x + w) {
      *flags = HHT_ONHEADER;
      return idx;
    }
    x += w;
  }
  *flags = HHT_NOWHERE;
  return -1;
}

LRESULT Notify(HWND h, UINT code, int item, HDITEMA* pitem, int button = 0) {
  NMHEADERA nm{};
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = pitem;
  return SendNotify(h, &nm.hdr, code);
}

void Fill(const HdItem& it, HDITEMA* out, int order) {
  UINT m = out->mask;
  if (m & HDI_WIDTH) out->cxy = it.cxy;
  if (m & HDI_FORMAT) out->fmt = it.fmt;
  if (m & HDI_LPARAM) out->lParam = it.lParam;
  if (m & HDI_IMAGE) out->iImage = it.image;
  if (m & HDI_ORDER) out->iOrder = order;
  if ((m & HDI_TEXT) && out->pszText && out->cchTextMax > 0) CopyText(it.text, out->pszText, out->cchTextMax);
}

void Apply(HdItem& it, const HDITEMA* in) {
  UINT m = in->mask;
  if (m & HDI_WIDTH) it.cxy = std::max(0, in->cxy);
  if (m & HDI_FORMAT) it.fmt = in->fmt;
  if (m & HDI_LPARAM) it.lParam = in->lParam;
  if (m & HDI_IMAGE) it.image = in->iImage;
  if ((m & HDI_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) it.text = in->pszText;
}

int OrderOf(const Header* s, int item) {
  auto it = std::find(s->order.begin(), s->order.end(), item);
  return it == s->order.end() ? -1 : static_cast<int>(it - s->order.begin());
}

// A change of an item's width through the parent's veto (HDN_ITEMCHANGING / HDN_ITEMCHANGED).
bool ChangeWidth(HWND h, Header* s, int item, int cxy) {
  HDITEMA hi{};
  hi.mask = HDI_WIDTH;
  hi.cxy = std::max(0, cxy);
  if (Notify(h, HDN_ITEMCHANGING, item, &hi)) return false;
  if (!(s = H(h)) || item >= static_cast<int>(s->items.size())) return false;
  s->items[static_cast<size_t>(item)].cxy = hi.cxy;
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, HDN_ITEMCHANGED, item, &hi);
  return true;
}

void Paint(HWND h, Header* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  CDC* dc = CDC::FromHandle(hdc);
  RECT cl = qelctl::ClientRect(h);
  dc->FillSolidRect(&cl, qelctl::Sys(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(hdc, qelctl::FontOf(h));
  dc->SetBkMode(TRANSPARENT);
  const bool buttons = (qelctl::Style(h) & HDS_BUTTONS) != 0;
  int x = 0;
  for (int idx : s->order) {
    const HdItem& it = s->items[static_cast<size_t>(idx)];
    RECT r{x, 0, x + it.cxy, cl.bottom};
    x += it.cxy;
    if (it.cxy <= 0) continue;
    bool down = buttons && idx == s->pressed && s->pressedIn;
    if (it.fmt & HDF_OWNERDRAW) {
      qelctl::SendDrawItem(h, ODT_HEADER, static_cast<UINT>(idx), ODA_DRAWENTIRE, down ? ODS_SELECTED : 0,
                           hdc, r, static_cast<ULONG_PTR>(it.lParam), h);
      continue;
    }
    RECT e = r;
    if (down) dc->DrawEdge(&e, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    else dc->DrawEdge(&e, EDGE_RAISED, BF_RECT);
    RECT tr{r.left + 6, r.top, r.right - 6, r.bottom};
    if (down) OffsetRect(&tr, 1, 1);
    if ((it.fmt & HDF_IMAGE) && s->images && it.image >= 0) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(s->images, &cx, &cy);
      int iy = (r.top + r.bottom - cy) / 2;
      if (it.fmt & HDF_BITMAP_ON_RIGHT) {
        ImageList_Draw(s->images, it.image, hdc, tr.right - cx, iy, ILD_TRANSPARENT);
        tr.right -= cx + 3;
      } else {
        ImageList_Draw(s->images, it.image, hdc, tr.left, iy, ILD_TRANSPARENT);
        tr.left += cx + 3;
      }
    }
    UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                 : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
    dc->SetTextColor(qelctl::Sys(COLOR_BTNTEXT));
    dc->DrawText(it.text.c_str(), static_cast<int>(it.text.size()), &tr,
                 align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  SelectObject(hdc, oldFont);
  EndPaint(h, &ps);
}

LRESULT CALLBACK_Header(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  Header* s = qelctl::EnterControlProc<Header>(h, msg, w, l, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_PAINT: Paint(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(s->items.size());
    case HDM_INSERTITEMA: {
      auto* in = reinterpret_cast<const HDITEMA*>(l);
      if (!in) return -1;
      int at = std::clamp(static_cast<int>(w), 0, static_cast<int>(s->items.size()));
      HdItem it;
      Apply(it, in);
      s->items.insert(s->items.begin() + at, it);
      for (int& o : s->order)
        if (o >= at) ++o;
      int pos = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, static_cast<int>(s->order.size()))
                                        : static_cast<int>(s->order.size());
      if (!(in->mask & HDI_ORDER)) {
        // Without an order the item stands where its index puts it among the others.
        pos = 0;
        while (pos < static_cast<int>(s->order.size()) && s->order[static_cast<size_t>(pos)] < at) ++pos;
      }
      s->order.insert(s->order.begin() + pos, at);
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case HDM_DELETEITEM: {
      int at = static_cast<int>(w);
      if (at < 0 || at >= static_cast<int>(s->items.size())) return FALSE;
      s->items.erase(s->items.begin() + at);
      s->order.erase(std::remove(s->order.begin(), s->order.end(), at), s->order.end());
      for (int& o : s->order)
        if (o > at) --o;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case HDM_GETITEMA: {
      int at = static_cast<int>(w);
      auto* out = reinterpret_cast<HDITEMA*>(l);
      if (!out || at < 0 || at >= static_cast<int>(s->items.size())) return FALSE;
      Fill(s->items[static_cast<size_t>(at)], out, OrderOf(s, at));
      return TRUE;
    }
    case HDM_SETITEMA: {
      int at = static_cast<int>(w);
      auto* in = reinterpret_cast<const HDITEMA*>(l);
      if (!in || at < 0 || at >= static_cast<int>(s->items.size())) return FALSE;
      HDITEMA copy = *in;
      if (Notify(h, HDN_ITEMCHANGING, at, &copy)) return FALSE;
      if (!(s = H(h))) return FALSE;
      Apply(s->items[static_cast<size_t>(at)], in);
      if (in->mask & HDI_ORDER) {
        s->order.erase(std::remove(s->order.begin(), s->order.end(), at), s->order.end());
        int pos = std::clamp(in->iOrder, 0, static_cast<int>(s->order.size()));
        s->order.insert(s->order.begin() + pos, at);
      }
      InvalidateRect(h, nullptr, TRUE);
      Notify(h, HDN_ITEMCHANGED, at, &copy);
      return TRUE;
    }
    case HDM_GETITEMRECT: {
      int at = static_cast<int>(w);
      auto* out = reinterpret_cast<RECT*>(l);
      if (!out || at < 0 || at >= static_cast<int>(s->items.size())) return FALSE;
      *out = ItemRect(h, s, at);
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* hi = reinterpret_cast<HDHITTESTINFO*>(l);
      if (!hi) return -1;
      hi->iItem = HitTest(h, s, hi->pt, &hi->flags);
      return hi->iItem;
    }
    case HDM_LAYOUT: {
      auto* lay = reinterpret_cast<HDLAYOUT*>(l);
      if (!lay || !lay->prc || !lay->pwpos) return FALSE;
      int height = qelctl::LineHeight(qelctl::FontOf(h)) + 7;
      if (qelctl::Style(h) & HDS_HIDDEN) height = 0;
      *lay->pwpos = WINDOWPOS{h, nullptr, lay->prc->left, lay->prc->top,
                              lay->prc->right - lay->prc->left, height, 0};
      lay->prc->top += height;
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(l);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case HDM_ORDERTOINDEX:
      return w < s->order.size() ? s->order[w] : static_cast<LRESULT>(w);
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(l);
      if (!out || w != s->order.size()) return FALSE;
      std::copy(s->order.begin(), s->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(l);
      if (!in || w != s->items.size()) return FALSE;
      std::vector<int> next(in, in + w), sorted = next;
      std::sort(sorted.begin(), sorted.end());
      for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i)) return FALSE;
      s->order = next;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      UINT flags = 0;
      int item = HitTest(h, s, p, &flags);
      if (item < 0) return 0;
      if (flags & HHT_ONDIVIDER) {
        if (msg == WM_LBUTTONDBLCLK) {
          Notify(h, HDN_DIVIDERDBLCLICK, item, nullptr);
          return 0;
        }
        HDITEMA hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = s->items[static_cast<size_t>(item)].cxy;
        if (Notify(h, HDN_BEGINTRACK, item, &hi)) return 0;
        if (!(s = H(h))) return 0;
        s->tracking = item;
        s->trackStart = ItemRect(h, s, item).left;
        SetCapture(h);
        return 0;
      }
      if (msg == WM_LBUTTONDBLCLK) {
        Notify(h, HDN_ITEMDBLCLICK, item, nullptr);
        return 0;
      }
      if (qelctl::Style(h) & HDS_BUTTONS) {
        s->pressed = item;
        s->pressedIn = true;
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (s->tracking >= 0) {
        HDITEMA hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = std::max(0, static_cast<int>(p.x - s->trackStart));
        if (Notify(h, HDN_TRACK, s->tracking, &hi)) return 0;
        if ((s = H(h)) && (qelctl::Style(h) & HDS_FULLDRAG)) ChangeWidth(h, s, s->tracking, hi.cxy);
        return 0;
      }
      if (s->pressed >= 0) {
        RECT r = ItemRect(h, s, s->pressed);
        bool in = PtInRect(&r, p) != FALSE;
        if (in != s->pressedIn) {
          s->pressedIn = in;
          InvalidateRect(h, nullptr, TRUE);
        }
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (s->tracking >= 0) {
        int item = s->tracking;
        s->tracking = -1;
        ReleaseCapture();
        HDITEMA hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = std::max(0, static_cast<int>(p.x - s->trackStart));
        if (!Notify(h, HDN_ENDTRACK, item, &hi) && (s = H(h))) ChangeWidth(h, s, item, hi.cxy);
        return 0;
      }
      if (s->pressed >= 0) {
        int item = s->pressed;
        bool in = s->pressedIn;
        s->pressed = -1;
        s->pressedIn = false;
        ReleaseCapture();
        InvalidateRect(h, nullptr, TRUE);
        if (in) Notify(h, HDN_ITEMCLICK, item, nullptr);
      }
      return 0;
    }
    case WM_SETCURSOR: {
      POINT p{};
      GetCursorPos(&p);
      ScreenToClient(h, &p);
      UINT flags = 0;
      if (s->tracking >= 0 || (HitTest(h, s, p, &flags) >= 0 && (flags & HHT_ONDIVIDER))) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return DefWindowProc(h, msg, w, l);
    }
    case WM_CAPTURECHANGED:
      if (s->tracking >= 0 || s->pressed >= 0) {
        s->tracking = -1;
        s->pressed = -1;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterHeaderClass() { qelctl::RegisterControlClass(WC_HEADERA, &CALLBACK_Header, CS_DBLCLKS); }

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CHeaderCtrl, CQelControl)

CHeaderCtrl::CHeaderCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(WC_HEADERA, nullptr, style, rc, parent, id);
}

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
int CHeaderCtrl::InsertItem(int pos, HDITEM* item) {
  return static_cast<int>(::SendMessage(m_hWnd, HDM_INSERTITEMA, static_cast<WPARAM>(pos), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::DeleteItem(int pos) { return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_DELETEITEM, static_cast<WPARAM>(pos), 0)); }
BOOL CHeaderCtrl::GetItem(int pos, HDITEM* item) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEMA, static_cast<WPARAM>(pos), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::SetItem(int pos, HDITEM* item) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_SETITEMA, static_cast<WPARAM>(pos), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CHeaderCtrl::HitTest(LPHDHITTESTINFO info) {
  return static_cast<int>(::SendMessage(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CHeaderCtrl::Layout(HDLAYOUT* layout) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
}
CImageList* CHeaderCtrl::SetImageList(CImageList* list) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessage(m_hWnd, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}
CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, HDM_GETIMAGELIST, 0, 0)));
}
int CHeaderCtrl::OrderToIndex(int order) const {
  return static_cast<int>(::SendMessage(m_hWnd, HDM_ORDERTOINDEX, static_cast<WPARAM>(order), 0));
}
BOOL CHeaderCtrl::GetOrderArray(LPINT array, int count) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(array)));
}
BOOL CHeaderCtrl::SetOrderArray(int count, LPINT array) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_SETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(array)));
}
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    if (QelReflectChildNotify(this, message, w, l, result)) return TRUE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    return TRUE;
  }
  return CQelControl::OnChildNotify(message, w, l, result);
}

static QelControlRegistrar s_headerReg(WC_HEADERA, []() -> CWnd* { return new CHeaderCtrl; });
