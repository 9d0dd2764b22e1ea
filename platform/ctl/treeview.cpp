// The tree view ("SysTreeView32"): items in a tree with texts, images, data and states, lines
// and buttons, expanding and collapsing, selection by mouse and keys, check boxes, scrolling,
// custom draw and the TVN_* / NM_* notifications; and CTreeCtrl.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/scrollbar.h"

namespace qelcmn {
namespace {

// Pixels that one level of nesting shifts a row to the right. TVM_SETINDENT can change it per
// tree, but not below 4.
constexpr int kDefaultIndent = 19;
// Size in characters of the buffer lent to the parent when it supplies an item's text. TextOf
// reads back at most this many characters, wherever the handler leaves the text.
constexpr int kCallbackText = 260;

// One item. A node is reached in three ways: through its parent's children, which fixes its place
// among its siblings; through Tree::nodes, which maps its handle; and, while no ancestor is
// collapsed, through Tree::visible. InsertImpl allocates it and DeleteTree frees it.
struct Node {
  // Null only in the tree's built-in root, and FillItem relies on that to leave the root out of
  // notifications.
  HTREEITEM handle = nullptr;
  Node* parent = nullptr;
  std::vector<Node*> children;
  std::string text;
  // True when the item was given LPSTR_TEXTCALLBACK. The text field is then left empty and TextOf
  // asks the parent at each use.
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  LPARAM lParam = 0;
  // TVIS_* bits, with the state image index in bits 12 to 15: index 2 is stored as 0x2000.
  // TVIS_SELECTED repeats what Tree::selected says, so it must be changed only together with that
  // pointer.
  UINT state = 0;
  int cChildren = 0;        // TVIF_CHILDREN: 0, 1 or I_CHILDRENCALLBACK; -2 when not given
  // 0 for top-level items. The hidden root also has 0, which is why InsertImpl treats children of
  // the root as a special case instead of adding 1.
  int level = 0;
};

// State of one tree window. The root is a hidden node held by value, so each real item has a
// parent and top-level items need no separate list. The row list and the scroll bars are caches:
// changes set visibleDirty and scrollDirty, and Rebuild and UpdateScroll do the work later, so
// inserting many items doesn't recompute them each time.
struct Tree {
  Node root;
  std::unordered_map<uintptr_t, Node*> nodes;
  std::vector<Node*> visible;   // shown rows, in order
  bool visibleDirty = true;
  Node* selected = nullptr;
  Node* dropHilite = nullptr;
  // An index into visible, so vertical scrolling moves by whole rows, while scrollX counts pixels.
  // UpdateScroll clamps both after the rows or the window size change.
  int top = 0;                  // first visible row
  int scrollX = 0;
  int indent = kDefaultIndent;
  int itemHeight = 0;           // 0: the natural height
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, line = CLR_DEFAULT;
  HIMAGELIST imgNormal = nullptr, imgState = nullptr;
  // True while imgState is the check box list made in WM_CREATE. Only then does the tree destroy
  // it; lists set through TVM_SETIMAGELIST stay the caller's.
  bool ownState = false;
  // Set while UpdateScroll runs. Changing a scroll bar can resize the client area and send
  // WM_SIZE, whose handler calls UpdateScroll again; the flag makes that inner call return at
  // once.
  bool scrollBusy = false;
  bool scrollDirty = true;
};

// Shared by all trees and advanced by 4 before use, so the first item gets 0x3D000004. Handles are
// numbers looked up in Tree::nodes, not node addresses, so a handle from another tree or of a
// deleted item is not found instead of being followed as a pointer.
uintptr_t g_nextHandle = 0x3D000000u;

// Fetches the tree's state from its window. Notifications run the parent's code, which may destroy
// the control, so the methods here call this again after sending one and stop if it gives null.
// Keep that pattern when adding a notification.
Tree* T(HWND h) { return qelctl::StateOf<Tree>(h); }
DWORD Style(HWND h) { return qelctl::Style(h); }

// Turns a handle into its node: null for a null or unknown handle, and the hidden root for
// TVI_ROOT. Callers that need a real item must rule out the root themselves.
Node* NodeOf(Tree* t, HTREEITEM item) {
  if (!item) return nullptr;
  if (item == TVI_ROOT) return &t->root;
  auto it = t->nodes.find(reinterpret_cast<uintptr_t>(item));
  return it == t->nodes.end() ? nullptr : it->second;
}

// Decides whether an item can be expanded and gets a button. Real children settle it at once;
// otherwise the parent is asked if the item uses I_CHILDRENCALLBACK, or the given count is used.
// The default -2 is not above 0, so an item without a count and without children answers false.
bool HasChildren(HWND h, Tree* t, Node* n) {
  if (!n->children.empty()) return true;
  if (n->cChildren == I_CHILDRENCALLBACK) {
    NMTVDISPINFOA di{};
    di.item.mask = TVIF_CHILDREN;
    di.item.hItem = n->handle;
    di.item.lParam = n->lParam;
    SendNotify(h, &di.hdr, TVN_GETDISPINFOA);
    return di.item.cChildren > 0;
  }
  return n->cChildren > 0;
}

bool Expanded(const Node* n) { return (n->state & TVIS_EXPANDED) != 0; }

// Lists the shown rows by a depth-first walk that enters only expanded items. With A expanded over
// a1 and a2, and B after it, the result is A, a1, a2, B. The explicit stack holds a node and the
// index of its next child, so deep trees use no call recursion here.
void Rebuild(Tree* t) {
  if (!t->visibleDirty) return;
  t->visible.clear();
  std::vector<std::pair<Node*, size_t>> stack;
  stack.push_back({&t->root, 0});
  while (!stack.empty()) {
    auto& [n, i] = stack.back();
    if (i >= n->children.size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before the push below. That push may reallocate the stack and leave the
    // references n and i dangling, so neither may be used after it.
    Node* c = n->children[i++];
    t->visible.push_back(c);
    if (Expanded(c) && !c->children.empty()) stack.push_back({c, 0});
  }
  t->visibleDirty = false;
}

// Finds the row by a linear search after refreshing the list. It gives -1 for null, for the hidden
// root and for an item under a collapsed parent.
int RowOf(Tree* t, const Node* n) {
  Rebuild(t);
  auto it = std::find(t->visible.begin(), t->visible.end(), n);
  return it == t->visible.end() ? -1 : static_cast<int>(it - t->visible.begin());
}

// A height set by TVM_SETITEMHEIGHT wins. Otherwise it is the font's line height plus 2, or the
// image height if larger, rounded up to even unless TVS_NONEVENHEIGHT is set: 15 becomes 16.
int ItemHeight(HWND h, const Tree* t) {
  if (t->itemHeight > 0) return t->itemHeight;
  int hgt = qelctl::LineHeight(qelctl::FontOf(h)) + 2;
  int cx = 0, cy = 0;
  if (t->imgNormal) ImageList_GetIconSize(t->imgNormal, &cx, &cy);
  hgt = std::max(hgt, cy);
  if (!(Style(h) & TVS_NONEVENHEIGHT)) hgt += hgt & 1;
  return hgt;
}

// Counts rows that fit completely: a client height of 100 with rows of 16 gives 6. The result can
// be 0 in a very low window, so scrolling code raises it to at least 1.
int FullRows(HWND h, const Tree* t) {
  RECT rc = qelctl::ClientRect(h);
  return std::max(0, static_cast<int>(rc.bottom) / ItemHeight(h, t));
}

// Gives the item's own text or asks the parent through TVN_GETDISPINFO. It can therefore run the
// parent's code wherever it is called, including while rows are measured, sorted or painted.
std::string TextOf(HWND h, const Node* n) {
  if (!n->textCallback) return n->text;
  char buf[kCallbackText] = {};
  NMTVDISPINFOA di{};
  di.item.mask = TVIF_TEXT;
  di.item.hItem = n->handle;
  di.item.pszText = buf;
  di.item.cchTextMax = kCallbackText;
  di.item.lParam = n->lParam;
  SendNotify(h, &di.hdr, TVN_GETDISPINFOA);
  // The handler may fill the lent buffer or point pszText at its own string, so the pointer is
  // read back from the structure. The length is bounded because a filled buffer may have no
  // terminator.
  const char* s = di.item.pszText ? di.item.pszText : "";
  return std::string(s, strnlen(s, kCallbackText));
}

// ---- Geometry of a row: the indent, the button, the state image, the image, the label.
struct Parts {
  RECT row, button, state, icon, label;
};

// Top-level items get a button column only if TVS_LINESATROOT comes with lines or buttons. Layout,
// hit testing and painting all ask here, so they agree on where a row begins.
bool RootLines(HWND h) { return (Style(h) & TVS_LINESATROOT) && (Style(h) & (TVS_HASLINES | TVS_HASBUTTONS)); }

// Lays out one row from left to right in client coordinates, for both painting and hit testing.
// With indent 19, level 1, root lines and no scrolling, x is 38 and the button column runs from 19
// to 38. Without an image list its column has zero width. The row need not be on screen; rows
// above the top get negative y values.
Parts PartsOf(HWND h, Tree* t, const Node* n, int row) {
  Parts p{};
  RECT cl = qelctl::ClientRect(h);
  int ih = ItemHeight(h, t);
  int y = (row - t->top) * ih;
  p.row = RECT{0, y, cl.right, y + ih};
  int x = -t->scrollX + t->indent * (n->level + (RootLines(h) ? 1 : 0));
  p.button = RECT{x - t->indent, y, x, y + ih};
  int cx = 0, cy = 0;
  if (t->imgState) ImageList_GetIconSize(t->imgState, &cx, &cy);
  p.state = RECT{x, y, x + cx, y + ih};
  x += cx;
  cx = cy = 0;
  if (t->imgNormal) ImageList_GetIconSize(t->imgNormal, &cx, &cy);
  p.icon = RECT{x, y, x + cx, y + ih};
  // One pixel separates the image from the label, but only if there is an image.
  x += cx + (cx ? 1 : 0);
  int textW = qelctl::TextWidth(qelctl::FontOf(h), TextOf(h, n));
  // The extra 4 pixels give the text a margin of 2 on each side; Paint starts the text at left + 2
  // to match.
  p.label = RECT{x, y, x + textW + 4, y + ih};
  return p;
}

// ---- Notifications.
void FillItem(TVITEMA* out, const Node* n) {
  if (!n || n->handle == nullptr) return;
  out->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  out->hItem = n->handle;
  out->state = n->state;
  out->stateMask = 0xFFFF;
  out->lParam = n->lParam;
  out->iImage = n->image;
  out->iSelectedImage = n->selImage;
}

// Returns the parent's answer, which for the "-ING" codes means refusal when it is not zero. The
// cursor position goes along in client coordinates.
LRESULT NotifyTree(HWND h, UINT code, UINT action, const Node* oldNode, const Node* newNode) {
  NMTREEVIEWA nm{};
  nm.action = action;
  FillItem(&nm.itemOld, oldNode);
  FillItem(&nm.itemNew, newNode);
  GetCursorPos(&nm.ptDrag);
  ScreenToClient(h, &nm.ptDrag);
  return SendNotify(h, &nm.hdr, code);
}

void InvalidateNode(HWND h, Tree* t, const Node* n) {
  int row = RowOf(t, n);
  if (row < 0) return;
  RECT r = PartsOf(h, t, n, row).row;
  InvalidateRect(h, &r, TRUE);
}

// Clamps the scroll position and sets both scroll bars. With 20 rows of which 6 fit, top is held
// at 14 or less; the range 0 to 19 with page 6 gives the bar the same last position.
void UpdateScroll(HWND h) {
  Tree* t = T(h);
  if (!t || t->scrollBusy) return;
  t->scrollBusy = true;
  // Two rounds, because showing or hiding one bar changes the client area: a horizontal bar takes
  // height from the rows, a vertical one takes width from the labels. The second round computes
  // with the size the first one left.
  for (int round = 0; round < 2 && (t = T(h)); ++round) {
    Rebuild(t);
    int n = static_cast<int>(t->visible.size());
    int full = std::max(1, FullRows(h, t));
    t->top = std::clamp(t->top, 0, std::max(0, n - full));
    if (Style(h) & TVS_NOSCROLL) break;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, n - 1), static_cast<UINT>(full), t->top, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    if (!(Style(h) & TVS_NOHSCROLL)) {
      int widest = 0;
      for (Node* v : t->visible) {
        Parts p = PartsOf(h, t, v, 0);
        // PartsOf has already subtracted scrollX, so adding it back gives the width from the
        // unscrolled left edge. Without this the range would shrink as the user scrolls right.
        widest = std::max<int>(widest, p.label.right + t->scrollX);
      }
      RECT rc = qelctl::ClientRect(h);
      t->scrollX = std::clamp(t->scrollX, 0, std::max(0, widest - static_cast<int>(rc.right)));
      si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, widest - 1),
                      static_cast<UINT>(std::max<LONG>(rc.right, 1)), t->scrollX, 0};
      SetScrollInfo(h, SB_HORZ, &si, TRUE);
    }
  }
  // Both flags are cleared only at the end, after the last SetScrollInfo, so that resizes caused
  // by it are still ignored.
  if ((t = T(h))) {
    t->scrollBusy = false;
    t->scrollDirty = false;
  }
}

// The rows and the scroll bars are brought up to date when next painted or asked for.
void Changed(HWND h, Tree* t) {
  t->visibleDirty = true;
  t->scrollDirty = true;
  InvalidateRect(h, nullptr, TRUE);
}

// Brings a pending scroll update forward for code that needs a valid top before the next painting.
void Settle(HWND h, Tree* t) {
  if (t->scrollDirty) UpdateScroll(h);
}

// Takes a wanted position that may be too large: only the lower bound is applied here, and
// UpdateScroll cuts it to the real range. Callers can therefore pass a row past the last page.
void ScrollTo(HWND h, Tree* t, int top, int x) {
  if (top == t->top && x == t->scrollX) return;
  t->top = std::max(0, top);
  t->scrollX = std::max(0, x);
  UpdateScroll(h);
  InvalidateRect(h, nullptr, TRUE);
}

bool ExpandImpl(HWND h, Node* n, UINT code, bool user);

// Opens the parents of n and scrolls it into view.
bool EnsureVisibleImpl(HWND h, Node* n) {
  Tree* t = T(h);
  if (!t || !n || n == &t->root) return false;
  for (Node* p = n->parent; p && p != &t->root; p = p->parent)
    if (!Expanded(p)) ExpandImpl(h, p, TVE_EXPAND, false);
  if (!(t = T(h))) return false;
  // Opening the parents marks the scroll state dirty, so it is settled before top is compared with
  // the new row.
  Settle(h, t);
  int row = RowOf(t, n);
  if (row < 0) return false;
  int full = std::max(1, FullRows(h, t));
  int top = t->top;
  // Scrolls no further than needed. With top 0 and 6 full rows, row 8 gives top 3, which makes it
  // the last full row; a row above top becomes the first one.
  if (row < top) top = row;
  else if (row >= top + full) top = row - full + 1;
  ScrollTo(h, t, top, t->scrollX);
  return true;
}

// Moves the caret through TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED.
bool SelectImpl(HWND h, Node* n, UINT action) {
  Tree* t = T(h);
  if (!t) return false;
  if (n == &t->root) n = nullptr;
  Node* old = t->selected;
  // Selecting the current item again sends no notifications, but still brings it into view.
  if (old == n) {
    if (n) EnsureVisibleImpl(h, n);
    return true;
  }
  if (NotifyTree(h, TVN_SELCHANGINGA, action, old, n)) return false;
  if (!(t = T(h))) return false;
  if (old && NodeOf(t, old->handle) == old) {
    old->state &= ~TVIS_SELECTED;
    InvalidateNode(h, t, old);
  }
  t->selected = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    InvalidateNode(h, t, n);
  }
  NotifyTree(h, TVN_SELCHANGEDA, action, old && NodeOf(t, old->handle) == old ? old : nullptr, n);
  if ((t = T(h)) && n && NodeOf(t, n->handle) == n) EnsureVisibleImpl(h, n);
  return true;
}

// An item counts as being under itself, so callers that mean only descendants must compare for
// equality as well.
bool IsUnder(const Node* n, const Node* ancestor) {
  for (const Node* p = n; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// A user's expand always asks TVN_ITEMEXPANDING first; a program's only the first time.
bool ExpandImpl(HWND h, Node* n, UINT code, bool user) {
  Tree* t = T(h);
  if (!t || !n || n == &t->root) return false;
  // The low two bits hold the operation; TVE_COLLAPSERESET is a separate flag above them. A toggle
  // is resolved here, so handlers are told TVE_EXPAND or TVE_COLLAPSE and not TVE_TOGGLE.
  UINT op = code & 0x3;
  bool expanded = Expanded(n);
  if (op == TVE_TOGGLE) op = expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (op == TVE_EXPAND && expanded) return true;
  // An already collapsed item still goes on if TVE_COLLAPSERESET is given, because
  // TVIS_EXPANDEDONCE has to be cleared. After that a program's next expand asks the parent again.
  if (op == TVE_COLLAPSE && !expanded && !(code & TVE_COLLAPSERESET)) return true;
  bool ask = user || (op == TVE_EXPAND && !(n->state & TVIS_EXPANDEDONCE));
  // This comes before the notification, so a leaf is not announced as expanding. An item whose
  // children are to be inserted during TVN_ITEMEXPANDING must therefore be given a cChildren of 1
  // or I_CHILDRENCALLBACK beforehand.
  if (op == TVE_EXPAND && !HasChildren(h, t, n)) return false;
  if (ask && NotifyTree(h, TVN_ITEMEXPANDINGA, op, nullptr, n)) return false;
  if (!(t = T(h)) || NodeOf(t, n->handle) != n) return false;
  if (op == TVE_EXPAND) {
    n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    n->state &= ~TVIS_EXPANDED;
    if (code & TVE_COLLAPSERESET) n->state &= ~TVIS_EXPANDEDONCE;
    // The caret inside the collapsed part moves to the collapsed item.
    if (t->selected && t->selected != n && IsUnder(t->selected, n)) SelectImpl(h, n, TVC_UNKNOWN);
    if (!(t = T(h))) return false;
  }
  Changed(h, t);
  if (ask) NotifyTree(h, TVN_ITEMEXPANDEDA, op, nullptr, n);
  return true;
}

// Creates a node, places it among its siblings and returns its new handle, or null if the parent
// handle is unknown. A null hParent means top level, the same as TVI_ROOT.
HTREEITEM InsertImpl(HWND h, const TVINSERTSTRUCTA* ins) {
  Tree* t = T(h);
  if (!t || !ins) return nullptr;
  Node* parent = ins->hParent ? NodeOf(t, ins->hParent) : &t->root;
  if (!parent) return nullptr;
  auto* n = new Node;
  n->handle = reinterpret_cast<HTREEITEM>(g_nextHandle += 4);
  n->parent = parent;
  n->level = parent == &t->root ? 0 : parent->level + 1;
  n->cChildren = -2;
  const TVITEMA& it = ins->item;
  if (it.mask & TVIF_TEXT) {
    if (it.pszText == LPSTR_TEXTCALLBACK) n->textCallback = true;
    else n->text = it.pszText ? it.pszText : "";
  }
  if (it.mask & TVIF_IMAGE) n->image = it.iImage;
  if (it.mask & TVIF_SELECTEDIMAGE) n->selImage = it.iSelectedImage;
  if (it.mask & TVIF_PARAM) n->lParam = it.lParam;
  // TVIS_SELECTED is dropped, as the caret must go through SelectImpl to keep the state bit and
  // Tree::selected in step.
  if (it.mask & TVIF_STATE) n->state = it.state & it.stateMask & ~TVIS_SELECTED;
  if (it.mask & TVIF_CHILDREN) n->cChildren = it.cChildren;
  // With check boxes an item starts with state image 1, unchecked, unless the caller gave it a
  // state image of its own.
  if ((Style(h) & TVS_CHECKBOXES) && !(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1);
  auto& kids = parent->children;
  // The end is the default place. It also serves TVI_LAST, a null hInsertAfter, and a handle that
  // is not a child of this parent.
  size_t at = kids.size();
  HTREEITEM after = ins->hInsertAfter;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    // Steps past entries that compare lower or equal, so an equal text lands after those already
    // there: "b" goes to index 1 between "a" and "c". This assumes the siblings are already
    // sorted; the walk stops at the first greater one.
    at = 0;
    while (at < kids.size() && qelctl::CompareText(TextOf(h, kids[at]), n->text) <= 0) ++at;
  } else if (after && after != TVI_LAST) {
    Node* a = NodeOf(t, after);
    auto pos = std::find(kids.begin(), kids.end(), a);
    if (pos != kids.end()) at = static_cast<size_t>(pos - kids.begin()) + 1;
  }
  kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), n);
  t->nodes[reinterpret_cast<uintptr_t>(n->handle)] = n;
  // Under a collapsed parent the row list stays as it was, so no rebuild is asked for. Only the
  // first child matters there, since it can give the parent a button.
  if (Expanded(parent) || parent == &t->root) Changed(h, t);
  else if (parent->children.size() == 1) InvalidateNode(h, t, parent);  // its button appears
  return n->handle;
}

// Deletes a branch from the leaves up, so TVN_DELETEITEM reaches the parent for each child before
// its own parent item. The node is still in the tree and the map during its notification, and is
// unlinked and freed after it. The hidden root is emptied but not freed, being a member of Tree.
void DeleteTree(HWND h, Node* n) {
  Tree* t = T(h);
  while (!n->children.empty()) {
    // Taking the last child first keeps the erase in the vector cheap, because no later siblings
    // have to move.
    DeleteTree(h, n->children.back());
    if (!(t = T(h))) return;
  }
  if (n == &t->root) return;
  NotifyTree(h, TVN_DELETEITEMA, 0, n, nullptr);
  if (!(t = T(h))) return;
  auto& kids = n->parent->children;
  kids.erase(std::remove(kids.begin(), kids.end(), n), kids.end());
  t->nodes.erase(reinterpret_cast<uintptr_t>(n->handle));
  if (t->dropHilite == n) t->dropHilite = nullptr;
  delete n;
}

// Deletes one item with its branch; TVI_ROOT or null empties the whole tree. The caret is moved
// out of the branch first, so that Tree::selected doesn't point at a node being freed.
bool DeleteImpl(HWND h, HTREEITEM item) {
  Tree* t = T(h);
  if (!t) return false;
  Node* n = item == TVI_ROOT || item == nullptr ? &t->root : NodeOf(t, item);
  if (!n) return false;
  // A caret inside what goes moves to the next sibling, else the previous, else the parent.
  if (t->selected && IsUnder(t->selected, n)) {
    Node* next = nullptr;
    if (n != &t->root) {
      auto& kids = n->parent->children;
      auto pos = std::find(kids.begin(), kids.end(), n);
      if (pos + 1 != kids.end()) next = *(pos + 1);
      else if (pos != kids.begin()) next = *(pos - 1);
      else if (n->parent != &t->root) next = n->parent;
    }
    Node* gone = t->selected;
    // Cleared before anything is sent, so a handler that asks for the caret now gets none. When
    // the whole tree is emptied it stays that way and no selection notifications go out.
    t->selected = nullptr;
    gone->state &= ~TVIS_SELECTED;
    if (next) {
      // The answer is not looked at: unlike in SelectImpl the move can't be refused, since the old
      // caret item is going away. For the same reason the notification carries no old item.
      NotifyTree(h, TVN_SELCHANGINGA, TVC_UNKNOWN, nullptr, next);
      if (!(t = T(h))) return false;
      t->selected = next;
      next->state |= TVIS_SELECTED;
      NotifyTree(h, TVN_SELCHANGEDA, TVC_UNKNOWN, nullptr, next);
      if (!(t = T(h))) return false;
    }
  }
  DeleteTree(h, n);
  if ((t = T(h))) {
    if (n == &t->root) t->top = 0;
    // The row list was built with the removed nodes, so it has to be marked stale here.
    Changed(h, t);
  }
  return true;
}

// Fills only the fields named in the mask, and fails for an unknown handle or the root. Text is
// copied into the caller's buffer, so pszText must point to at least cchTextMax characters.
bool GetItemImpl(HWND h, Tree* t, TVITEMA* it) {
  Node* n = it ? NodeOf(t, it->hItem) : nullptr;
  if (!n || n == &t->root) return false;
  if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) CopyText(TextOf(h, n), it->pszText, it->cchTextMax);
  if (it->mask & TVIF_IMAGE) it->iImage = n->image;
  if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selImage;
  if (it->mask & TVIF_PARAM) it->lParam = n->lParam;
  if (it->mask & TVIF_STATE) it->state = n->state & it->stateMask;
  // Without a given count the answer comes from the real children, as 0 or 1. A stored
  // I_CHILDRENCALLBACK is returned as it is, without asking the parent.
  if (it->mask & TVIF_CHILDREN) it->cChildren = n->cChildren == -2 ? (n->children.empty() ? 0 : 1) : n->cChildren;
  return true;
}

// Changes only the fields in the mask. The selected and expanded bits are kept out of the plain
// state copy because each has a side effect: one moves the caret, the other changes the rows.
bool SetItemImpl(HWND h, Tree* t, const TVITEMA* it) {
  Node* n = it ? NodeOf(t, it->hItem) : nullptr;
  if (!n || n == &t->root) return false;
  if (it->mask & TVIF_TEXT) {
    n->textCallback = it->pszText == LPSTR_TEXTCALLBACK;
    n->text = n->textCallback || !it->pszText ? "" : it->pszText;
  }
  if (it->mask & TVIF_IMAGE) n->image = it->iImage;
  if (it->mask & TVIF_SELECTEDIMAGE) n->selImage = it->iSelectedImage;
  if (it->mask & TVIF_PARAM) n->lParam = it->lParam;
  if (it->mask & TVIF_CHILDREN) n->cChildren = it->cChildren;
  if (it->mask & TVIF_STATE) {
    UINT mask = it->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    n->state = (n->state & ~mask) | (it->state & mask);
    // Flips the bit only if it really differs from the wanted value. This path sends no
    // TVN_ITEMEXPANDING or TVN_ITEMEXPANDED.
    if ((it->stateMask & TVIS_EXPANDED) && ((it->state & TVIS_EXPANDED) != 0) != Expanded(n)) {
      n->state ^= TVIS_EXPANDED;
      t->visibleDirty = true;
    }
    if (it->stateMask & TVIS_SELECTED) {
      bool want = (it->state & TVIS_SELECTED) != 0;
      // Selecting through the state takes the normal caret path with its notifications, so the
      // parent can refuse it, and SetItemImpl still returns true.
      if (want && t->selected != n) SelectImpl(h, n, TVC_UNKNOWN);
      else if (!want && t->selected == n) SelectImpl(h, nullptr, TVC_UNKNOWN);
      if (!(t = T(h))) return false;
    }
  }
  Changed(h, t);
  return true;
}

// The neighbour after n for a positive dir, else the one before it; null at either end and for the
// root, which has no siblings.
Node* Sibling(Tree* t, Node* n, int dir) {
  if (!n || n == &t->root) return nullptr;
  auto& kids = n->parent->children;
  auto pos = std::find(kids.begin(), kids.end(), n);
  if (dir > 0) return pos + 1 < kids.end() ? *(pos + 1) : nullptr;
  return pos != kids.begin() ? *(pos - 1) : nullptr;
}

// Answers TVM_GETNEXTITEM. The "visible" codes follow the row list across levels and include rows
// scrolled out of view, while the sibling, parent and child codes follow the tree itself. The
// hidden root is not handed out: a top-level item has no parent here.
Node* NextOf(HWND h, Tree* t, Node* n, UINT code) {
  Rebuild(t);
  switch (code) {
    case TVGN_ROOT: return t->root.children.empty() ? nullptr : t->root.children.front();
    case TVGN_NEXT: return Sibling(t, n, 1);
    case TVGN_PREVIOUS: return Sibling(t, n, -1);
    case TVGN_PARENT: return n && n->parent && n->parent != &t->root ? n->parent : nullptr;
    case TVGN_CHILD: {
      // No item means the root, so asking for the child of TVI_ROOT gives the first top-level
      // item.
      Node* p = n ? n : &t->root;
      return p->children.empty() ? nullptr : p->children.front();
    }
    case TVGN_FIRSTVISIBLE:
      return t->top < static_cast<int>(t->visible.size()) ? t->visible[static_cast<size_t>(t->top)] : nullptr;
    case TVGN_NEXTVISIBLE: {
      int row = RowOf(t, n);
      return row >= 0 && row + 1 < static_cast<int>(t->visible.size()) ? t->visible[static_cast<size_t>(row + 1)] : nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      int row = RowOf(t, n);
      return row > 0 ? t->visible[static_cast<size_t>(row - 1)] : nullptr;
    }
    case TVGN_LASTVISIBLE: return t->visible.empty() ? nullptr : t->visible.back();
    case TVGN_CARET: return t->selected;
    case TVGN_DROPHILITE: return t->dropHilite;
    default: (void)h; return nullptr;
  }
}

// Finds the item at a client point and what part of it was hit. Points outside the client area get
// only direction flags, possibly two at once, such as above and to the left. Beside or below the
// items' rows the result differs: beside a label the row's item is still returned, below the last
// row null with TVHT_NOWHERE.
Node* HitTestImpl(HWND h, Tree* t, POINT p, UINT* flags) {
  RECT cl = qelctl::ClientRect(h);
  *flags = 0;
  if (p.y < 0) *flags |= TVHT_ABOVE;
  if (p.y >= cl.bottom) *flags |= TVHT_BELOW;
  if (p.x < 0) *flags |= TVHT_TOLEFT;
  if (p.x >= cl.right) *flags |= TVHT_TORIGHT;
  if (*flags) return nullptr;
  Rebuild(t);
  int row = t->top + p.y / ItemHeight(h, t);
  if (row < 0 || row >= static_cast<int>(t->visible.size())) {
    *flags = TVHT_NOWHERE;
    return nullptr;
  }
  Node* n = t->visible[static_cast<size_t>(row)];
  Parts parts = PartsOf(h, t, n, row);
  // The button is tested first and spans its whole indent column and row height, not just the
  // small box drawn in it. Top-level items have one only with root lines.
  if ((Style(h) & TVS_HASBUTTONS) && PtInRect(&parts.button, p) && (n->level > 0 || RootLines(h)))
    *flags = TVHT_ONITEMBUTTON;
  else if (t->imgState && PtInRect(&parts.state, p)) *flags = TVHT_ONITEMSTATEICON;
  else if (t->imgNormal && PtInRect(&parts.icon, p)) *flags = TVHT_ONITEMICON;
  else if (PtInRect(&parts.label, p)) *flags = TVHT_ONITEMLABEL;
  else if (p.x < parts.state.left) *flags = TVHT_ONITEMINDENT;
  else *flags = TVHT_ONITEMRIGHT;
  return n;
}

// Swaps state images 1 and 2; any other index, also 0, becomes 2, checked. It changes the node
// directly and sends no notification.
void ToggleCheck(HWND h, Tree* t, Node* n) {
  int img = static_cast<int>((n->state & TVIS_STATEIMAGEMASK) >> 12);
  n->state = (n->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(img == 2 ? 1 : 2);
  InvalidateNode(h, t, n);
}

// ---- Painting.
void DottedLine(CDC* dc, int x0, int y0, int x1, int y1, COLORREF c) {
  for (int x = x0, y = y0; x <= x1 && y <= y1; (x1 > x0 ? x += 2 : y += 2)) dc->SetPixelV(x, y, c);
}

// Draws the background and then the rows from the top one down, with the parent's custom draw
// answers deciding what is skipped, recoloured or followed by another call.
void Paint(HWND h) {
  Tree* t = T(h);
  // Done before the client rectangle is read, because setting the scroll bars can change its size.
  UpdateScroll(h);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  CDC* dc = CDC::FromHandle(hdc);
  RECT cl = qelctl::ClientRect(h);
  COLORREF bk = t->bk == CLR_DEFAULT ? qelctl::Sys(COLOR_WINDOW) : t->bk;
  COLORREF fgDefault = t->text == CLR_DEFAULT ? qelctl::Sys(COLOR_WINDOWTEXT) : t->text;
  COLORREF lineColor = t->line == CLR_DEFAULT ? qelctl::Sys(COLOR_GRAYTEXT) : t->line;
  dc->FillSolidRect(&cl, bk);
  HFONT font = qelctl::FontOf(h);
  HGDIOBJ oldFont = SelectObject(hdc, font);
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.hdc = hdc;
  cd.nmcd.rc = cl;
  LRESULT pre = CustomDraw(h, &cd.nmcd, CDDS_PREPAINT);
  if (!(t = T(h))) {
    EndPaint(h, &ps);
    return;
  }
  const bool focused = GetFocus() == h;
  const DWORD style = Style(h);
  const int ih = ItemHeight(h, t);
  Rebuild(t);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    for (int row = t->top; (t = T(h)) && row < static_cast<int>(t->visible.size()); ++row) {
      Node* n = t->visible[static_cast<size_t>(row)];
      Parts parts = PartsOf(h, t, n, row);
      // Stops at the first row that starts below the client area, so a row cut off by the bottom
      // edge is still drawn.
      if (parts.row.top >= cl.bottom) break;
      bool sel = n == t->selected || n == t->dropHilite;
      COLORREF fg = fgDefault, tbk = bk;
      LRESULT itemRes = 0;
      if (pre & CDRF_NOTIFYITEMDRAW) {
        cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(n->handle);
        cd.nmcd.rc = parts.row;
        // The item counts as selected for the drop target too, but gets the focus state only if it
        // is the caret in a focused tree.
        cd.nmcd.uItemState = (sel ? CDIS_SELECTED : 0) | (n == t->selected && focused ? CDIS_FOCUS : 0);
        cd.nmcd.lItemlParam = n->lParam;
        cd.clrText = fg;
        cd.clrTextBk = tbk;
        cd.iLevel = n->level;
        itemRes = CustomDraw(h, &cd.nmcd, CDDS_ITEMPREPAINT);
        if (!(t = T(h)) || NodeOf(t, n->handle) != n) break;
        if (itemRes & CDRF_SKIPDEFAULT) continue;
        // The handler may have changed the colours and the selected bit. Clearing CDIS_SELECTED
        // suppresses the highlight, which would otherwise replace the handler's text colour.
        fg = cd.clrText;
        tbk = cd.clrTextBk;
        sel = (cd.nmcd.uItemState & CDIS_SELECTED) != 0;
      }
      int midY = (parts.row.top + parts.row.bottom) / 2;
      int midX = (parts.button.left + parts.button.right) / 2;
      bool showButton = n->level > 0 || RootLines(h);
      if ((style & TVS_HASLINES) && showButton) {
        // Down from the parent's line, across to the item, on down to the next sibling.
        bool last = Sibling(t, n, 1) == nullptr;
        // Only the very first top-level item starts its line at mid height, since nothing is above
        // it. The last sibling ends its line there, which forms the corner.
        bool first = n->parent == &t->root && n->parent->children.front() == n;
        DottedLine(dc, midX, first ? midY : parts.row.top, midX, last ? midY : parts.row.bottom, lineColor);
        DottedLine(dc, midX, midY, parts.button.right - 1, midY, lineColor);
        int x = midX;
        // Walks up the ancestors, one indent to the left per level, and draws a line through this
        // row where an ancestor has a later sibling below. With indent 19 a level 1 item has midX
        // 28, and its parent's line is at 9.
        for (Node* p = n->parent; p && p != &t->root; p = p->parent) {
          x -= t->indent;
          if (Sibling(t, p, 1) && (p->level > 0 || RootLines(h)))
            DottedLine(dc, x, parts.row.top, x, parts.row.bottom, lineColor);
        }
      }
      if ((style & TVS_HASBUTTONS) && showButton && HasChildren(h, t, n)) {
        // A box of 9 by 9 pixels around the crossing of the lines, filled first so that they don't
        // show through. The bar inside is 5 wide; a second, upright one turns minus into plus for
        // a collapsed item.
        RECT b{midX - 4, midY - 4, midX + 5, midY + 5};
        dc->FillSolidRect(&b, bk);
        CBrush frame(qelctl::Sys(COLOR_BTNSHADOW));
        dc->FrameRect(&b, &frame);
        dc->FillSolidRect(midX - 2, midY, 5, 1, fgDefault);
        if (!Expanded(n)) dc->FillSolidRect(midX, midY - 2, 1, 5, fgDefault);
      }
      int st = static_cast<int>((n->state & TVIS_STATEIMAGEMASK) >> 12);
      // State index 0 means no state image. Other indexes are one-based, so 2 draws image 1 of the
      // list.
      if (t->imgState && st > 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(t->imgState, &cx, &cy);
        ImageList_Draw(t->imgState, st - 1, hdc, parts.state.left, midY - cy / 2, ILD_TRANSPARENT);
      }
      if (t->imgNormal) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(t->imgNormal, &cx, &cy);
        // Follows the caret alone: a drop target is highlighted but keeps its normal image.
        int img = n == t->selected ? n->selImage : n->image;
        ImageList_Draw(t->imgNormal, img, hdc, parts.icon.left, midY - cy / 2, ILD_TRANSPARENT);
      }
      // Without the focus the caret is shown only with TVS_SHOWSELALWAYS, and then in the button
      // face colour. A drop target is always highlighted in full colour, since the focus may be in
      // another window during a drag.
      bool highlight = sel && (focused || (style & TVS_SHOWSELALWAYS) || n == t->dropHilite);
      RECT area = (style & TVS_FULLROWSELECT) ? parts.row : parts.label;
      if (highlight) {
        dc->FillSolidRect(&area, qelctl::Sys(focused || n == t->dropHilite ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        fg = qelctl::Sys(focused || n == t->dropHilite ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
      } else if (tbk != bk && tbk != CLR_NONE) {
        dc->FillSolidRect(&area, tbk);
      }
      CFont bold;
      // The bold font is derived from the control's font for this row only. The normal font is
      // selected again before bold goes out of scope, because a font must not be deleted while it
      // is selected in a device context. PartsOf measured the label in the normal font, and
      // DT_NOCLIP lets the wider bold text run past it.
      if (n->state & TVIS_BOLD) {
        LOGFONT lf{};
        GetObjectA(font, sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
        SelectObject(hdc, bold);
      }
      std::string text = TextOf(h, n);
      dc->SetTextColor(fg);
      dc->SetBkMode(TRANSPARENT);
      RECT tr{parts.label.left + 2, parts.label.top, parts.label.right, parts.label.bottom};
      dc->DrawText(text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
      if (n->state & TVIS_BOLD) SelectObject(hdc, font);
      if (n == t->selected && focused) dc->DrawFocusRect(&area);
      if (itemRes & CDRF_NOTIFYPOSTPAINT) CustomDraw(h, &cd.nmcd, CDDS_ITEMPOSTPAINT);
      (void)ih;
    }
  }
  if ((t = T(h)) && (pre & CDRF_NOTIFYPOSTPAINT)) {
    cd.nmcd.rc = cl;
    CustomDraw(h, &cd.nmcd, CDDS_POSTPAINT);
  }
  SelectObject(hdc, oldFont);
  EndPaint(h, &ps);
}

// The parent hears of each key first through TVN_KEYDOWN, but its answer is not used, so it can't
// stop the key's normal effect.
void OnKeyDown(HWND h, UINT vk) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  SendNotify(h, &kd.hdr, TVN_KEYDOWN);
  Tree* t = T(h);
  if (!t) return;
  Rebuild(t);
  Node* cur = t->selected;
  // With no caret the row is -1, so Down goes to row 0 and the clamp in go brings Up and Page Up
  // there as well.
  int row = cur ? RowOf(t, cur) : -1;
  int n = static_cast<int>(t->visible.size());
  auto go = [&](int r) {
    if (n == 0) return;
    r = std::clamp(r, 0, n - 1);
    SelectImpl(h, t->visible[static_cast<size_t>(r)], TVC_BYKEYBOARD);
  };
  // One row less than fits, so a row of the old page stays in view: 6 full rows give steps of 5.
  int page = std::max(1, FullRows(h, t) - 1);
  switch (vk) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(n - 1); break;
    case VK_PRIOR: go(row - page); break;
    case VK_NEXT: go(row + page); break;
    case VK_LEFT:
      // Left first closes an open item and moves to the parent only when it is closed; a top-level
      // item stays, as its parent is the hidden root. Right mirrors this: it opens first, then
      // goes to the first child.
      if (cur && Expanded(cur)) ExpandImpl(h, cur, TVE_COLLAPSE, true);
      else if (cur && cur->parent != &t->root) SelectImpl(h, cur->parent, TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      if (cur && !Expanded(cur) && HasChildren(h, t, cur)) ExpandImpl(h, cur, TVE_EXPAND, true);
      else if (cur && !cur->children.empty()) SelectImpl(h, cur->children.front(), TVC_BYKEYBOARD);
      break;
    case VK_ADD:
      if (cur) ExpandImpl(h, cur, TVE_EXPAND, true);
      break;
    case VK_SUBTRACT:
      if (cur) ExpandImpl(h, cur, TVE_COLLAPSE, true);
      break;
    case VK_SPACE:
      if (cur && (Style(h) & TVS_CHECKBOXES)) ToggleCheck(h, t, cur);
      break;
    case VK_RETURN: {
      NMHDR nm{};
      SendNotify(h, &nm, NM_RETURN);
      break;
    }
    default:
      break;
  }
}

// The items go with their notifications, then the tree's own state image list.
void TreeDestroyed(HWND h, Tree* t) {
  DeleteTree(h, &t->root);
  if ((t = T(h)) && t->ownState) ImageList_Destroy(t->imgState);
}

// Window procedure. EnterControlProc supplies the tree's state; when it gives none, the message
// has been answered already and that answer is passed on.
LRESULT TreeViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  Tree* t = qelctl::EnterControlProc<Tree>(h, msg, w, l, &answer, nullptr, &TreeDestroyed);
  if (!t) return answer;
  switch (msg) {
    case WM_CREATE:
      if (Style(h) & TVS_CHECKBOXES) {
        // Made here only if the style is present at creation; setting TVS_CHECKBOXES later makes
        // no list.
        t->imgState = MakeCheckBoxList(16, 16);
        t->ownState = true;
      }
      UpdateScroll(h);
      return DefWindowProc(h, msg, w, l);
    case WM_SIZE:
      UpdateScroll(h);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(h);
      return 0;
    // Claims the background is erased, because Paint fills the whole client area itself; erasing
    // here as well would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      Changed(h, t);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR nm{};
      SendNotify(h, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE:
      // Inside a dialog the arrow keys would otherwise move the focus to the next control.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      bool vert = msg == WM_VSCROLL;
      SCROLLINFO si{sizeof si, SIF_ALL};
      GetScrollInfo(h, vert ? SB_VERT : SB_HORZ, &si);
      int pos = vert ? t->top : t->scrollX;
      int line = vert ? 1 : 10;
      int page = vert ? std::max(1, FullRows(h, t)) : std::max<int>(1, qelctl::ClientRect(h).right);
      switch (LOWORD(w)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_THUMBTRACK:
        // Uses the position from GetScrollInfo, as the one in the message has only 16 bits and
        // would wrap in a very long tree.
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        case SB_TOP: pos = 0; break;
        // This is past the last valid top row; ScrollTo has it clamped.
        case SB_BOTTOM: pos = si.nMax; break;
        default: return 0;
      }
      if (vert) ScrollTo(h, t, pos, t->scrollX);
      else ScrollTo(h, t, t->top, pos);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // A positive delta means the wheel turned away from the user and scrolls up. A delta of -240
      // gives -2 notches, which moves 6 rows down.
      int notches = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
      if (notches) ScrollTo(h, t, t->top - 3 * notches, t->scrollX);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Taking the focus notifies the parent, so the state is fetched again before the hit test.
      if (GetFocus() != h) SetFocus(h);
      if (!(t = T(h))) return 0;
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      UINT flags = 0;
      Node* n = HitTestImpl(h, t, p, &flags);
      if (!n) return 0;
      if (flags & TVHT_ONITEMBUTTON) {
        ExpandImpl(h, n, TVE_TOGGLE, true);
        return 0;
      }
      if ((flags & TVHT_ONITEMSTATEICON) && (Style(h) & TVS_CHECKBOXES)) {
        ToggleCheck(h, t, n);
        return 0;
      }
      // With TVS_FULLROWSELECT the indent and the space right of the label count as the item too.
      // Buttons and check boxes were handled above, so clicking them doesn't move the caret.
      bool onItem = (flags & TVHT_ONITEM) || (Style(h) & TVS_FULLROWSELECT);
      if (msg == WM_LBUTTONDBLCLK) {
        NMHDR nm{};
        // A non-zero answer from the parent keeps the double click from also expanding or
        // collapsing the item.
        if (!SendNotify(h, &nm, NM_DBLCLK) && onItem) ExpandImpl(h, n, TVE_TOGGLE, true);
        return 0;
      }
      if (onItem) SelectImpl(h, n, TVC_BYMOUSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      NMHDR nm{};
      SendNotify(h, &nm, NM_CLICK);
      return 0;
    }
    case WM_RBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      return 0;
    case WM_RBUTTONUP: {
      NMHDR nm{};
      if (SendNotify(h, &nm, NM_RCLICK)) return 0;
      return DefWindowProc(h, msg, w, l);  // WM_CONTEXTMENU
    }
    case WM_KEYDOWN:
      OnKeyDown(h, static_cast<UINT>(w));
      return 0;

    // ---- The tree's messages.
    case TVM_INSERTITEMA: return reinterpret_cast<LRESULT>(InsertImpl(h, reinterpret_cast<const TVINSERTSTRUCTA*>(l)));
    case TVM_DELETEITEM: return DeleteImpl(h, reinterpret_cast<HTREEITEM>(l));
    case TVM_EXPAND: return ExpandImpl(h, NodeOf(t, reinterpret_cast<HTREEITEM>(l)), static_cast<UINT>(w), false);
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!r) return FALSE;
      // By the message's convention the caller puts the item handle into the start of the
      // rectangle that receives the result, so it must be read before anything is written there.
      Node* n = NodeOf(t, *reinterpret_cast<HTREEITEM*>(r));
      int row = n ? RowOf(t, n) : -1;
      // Fails for items under a collapsed parent. An item merely scrolled out of view succeeds and
      // gets coordinates outside the client area.
      if (row < 0) return FALSE;
      Parts parts = PartsOf(h, t, n, row);
      *r = w ? parts.label : parts.row;
      return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(t->nodes.size());
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT:
      t->indent = std::max(static_cast<int>(w), 4);
      Changed(h, t);
      return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(w == TVSIL_STATE ? t->imgState : t->imgNormal);
    case TVM_SETIMAGELIST: {
      HIMAGELIST next = reinterpret_cast<HIMAGELIST>(l), old = nullptr;
      if (w == TVSIL_STATE) {
        // The tree's own check box list is destroyed and null is returned, so the caller never
        // gets a list that no longer exists. A list set by the caller is returned and remains the
        // caller's. Setting the same list again must not destroy it, hence the comparison.
        if (t->ownState && t->imgState != next) ImageList_Destroy(t->imgState);
        else old = t->imgState;
        t->imgState = next;
        t->ownState = false;
      } else {
        old = t->imgNormal;
        t->imgNormal = next;
      }
      Changed(h, t);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: {
      Node* n = NodeOf(t, reinterpret_cast<HTREEITEM>(l));
      Node* r = NextOf(h, t, n == &t->root ? nullptr : n, static_cast<UINT>(w));
      return reinterpret_cast<LRESULT>(r ? r->handle : nullptr);
    }
    case TVM_SELECTITEM: {
      Node* n = l ? NodeOf(t, reinterpret_cast<HTREEITEM>(l)) : nullptr;
      // A handle that isn't found fails, while a null one is valid and clears the caret or the
      // drop target.
      if (l && !n) return FALSE;
      switch (w) {
        case TVGN_CARET: return SelectImpl(h, n, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
          if (t->dropHilite) InvalidateNode(h, t, t->dropHilite);
          t->dropHilite = n;
          if (n) InvalidateNode(h, t, n);
          return TRUE;
        case TVGN_FIRSTVISIBLE: {
          if (!n) return FALSE;
          EnsureVisibleImpl(h, n);
          if (!(t = T(h))) return FALSE;
          // EnsureVisibleImpl opens the parents, without which the item would have no row. Near
          // the end of the tree the row can't reach the top, as UpdateScroll keeps the last page
          // full.
          ScrollTo(h, t, RowOf(t, n), t->scrollX);
          return TRUE;
        }
        default: return FALSE;
      }
    }
    case TVM_GETITEMA: return GetItemImpl(h, t, reinterpret_cast<TVITEMA*>(l));
    case TVM_SETITEMA: return SetItemImpl(h, t, reinterpret_cast<const TVITEMA*>(l));
    case TVM_GETVISIBLECOUNT: return FullRows(h, t);
    case TVM_HITTEST: {
      auto* hi = reinterpret_cast<TVHITTESTINFO*>(l);
      if (!hi) return 0;
      Node* n = HitTestImpl(h, t, hi->pt, &hi->flags);
      hi->hItem = n ? n->handle : nullptr;
      return reinterpret_cast<LRESULT>(hi->hItem);
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      Node* p = nullptr;
      PFNTVCOMPARE fn = nullptr;
      LPARAM data = 0;
      if (msg == TVM_SORTCHILDREN) {
        p = l ? NodeOf(t, reinterpret_cast<HTREEITEM>(l)) : &t->root;
      } else {
        auto* cb = reinterpret_cast<const TVSORTCB*>(l);
        if (!cb || !cb->lpfnCompare) return FALSE;
        p = cb->hParent ? NodeOf(t, cb->hParent) : &t->root;
        fn = cb->lpfnCompare;
        data = cb->lParam;
      }
      if (!p) return FALSE;
      // Sorts the direct children only, not deeper levels. The callback gets the items' lParam
      // values, not their handles. A stable sort keeps equal items in their old order.
      std::stable_sort(p->children.begin(), p->children.end(), [&](Node* a, Node* b) {
        if (fn) return fn(a->lParam, b->lParam, data) < 0;
        return qelctl::CompareText(TextOf(h, a), TextOf(h, b)) < 0;
      });
      Changed(h, t);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: return EnsureVisibleImpl(h, NodeOf(t, reinterpret_cast<HTREEITEM>(l)));
    case TVM_SETITEMHEIGHT: {
      int old = ItemHeight(h, t);
      // Read as a signed 16-bit value, so -1 arrives as -1 and restores the natural height. With
      // even heights required, 17 becomes 18. The returned old height is the effective one, even
      // if it was never set.
      int v = static_cast<short>(w);
      if (v > 0 && !(Style(h) & TVS_NONEVENHEIGHT)) v += v & 1;
      t->itemHeight = v > 0 ? v : 0;
      Changed(h, t);
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight(h, t);
    case TVM_SETBKCOLOR: {
      COLORREF old = t->bk == CLR_DEFAULT ? static_cast<COLORREF>(-1) : t->bk;
      // To callers -1 stands for the system colour, while inside the tree that is CLR_DEFAULT;
      // both directions are translated. Paint looks up the system colour each time, so a change of
      // scheme is followed.
      t->bk = static_cast<COLORREF>(l) == static_cast<COLORREF>(-1) ? CLR_DEFAULT : static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(t->bk == CLR_DEFAULT ? static_cast<COLORREF>(-1) : t->bk);
    case TVM_SETTEXTCOLOR: {
      COLORREF old = t->text == CLR_DEFAULT ? static_cast<COLORREF>(-1) : t->text;
      t->text = static_cast<COLORREF>(l) == static_cast<COLORREF>(-1) ? CLR_DEFAULT : static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(t->text == CLR_DEFAULT ? static_cast<COLORREF>(-1) : t->text);
    case TVM_SETLINECOLOR: {
      // Unlike the background and text colours, an unset line colour is reported as the actual
      // system colour and not as -1.
      COLORREF old = t->line == CLR_DEFAULT ? qelctl::Sys(COLOR_GRAYTEXT) : t->line;
      t->line = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETLINECOLOR: return static_cast<LRESULT>(t->line == CLR_DEFAULT ? qelctl::Sys(COLOR_GRAYTEXT) : t->line);
    case TVM_GETITEMSTATE: {
      Node* n = NodeOf(t, reinterpret_cast<HTREEITEM>(w));
      return n && n != &t->root ? static_cast<LRESULT>(n->state & static_cast<UINT>(l)) : 0;
    }
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

// CS_DBLCLKS is required, since without it Windows sends no WM_LBUTTONDBLCLK and double clicks
// would neither expand items nor send NM_DBLCLK.
void RegisterTreeViewClass() { qelctl::RegisterControlClass(WC_TREEVIEWA, &TreeViewProc, CS_DBLCLKS); }

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CTreeCtrl, CQelControl)

namespace {
// CTreeCtrl keeps no tree data of its own. Its methods turn their arguments into TVM_* messages
// for the window, so the results are the same as for a program that sends the messages itself.
LRESULT Send(const CTreeCtrl* c, UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(c->m_hWnd, m, w, l); }
HTREEITEM Item(LRESULT r) { return reinterpret_cast<HTREEITEM>(r); }
LPARAM P(HTREEITEM h) { return reinterpret_cast<LPARAM>(h); }
}  // namespace

CTreeCtrl::CTreeCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CTreeCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(WC_TREEVIEWA, nullptr, style, rc, parent, id);
}
BOOL CTreeCtrl::CreateEx(DWORD ex, DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::CreateEx(ex, WC_TREEVIEWA, nullptr, style, rc, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT ins) { return Item(Send(this, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(ins))); }
// The shorter overloads come here. Fields that are not in mask are filled in but ignored by the
// tree, so callers can pass 0 for them.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selImage, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = mask;
  ins.item.pszText = const_cast<LPSTR>(text);
  ins.item.iImage = image;
  ins.item.iSelectedImage = selImage;
  ins.item.state = state;
  ins.item.stateMask = stateMask;
  ins.item.lParam = lParam;
  return InsertItem(&ins);
}
HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}
HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selImage, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selImage, 0, 0, 0, parent, after);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM h) { return static_cast<BOOL>(Send(this, TVM_DELETEITEM, 0, P(h))); }
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(Send(this, TVM_GETCOUNT)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(Send(this, TVM_GETVISIBLECOUNT)); }

BOOL CTreeCtrl::GetItem(TVITEM* it) const { return static_cast<BOOL>(Send(this, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(it))); }
BOOL CTreeCtrl::SetItem(TVITEM* it) { return static_cast<BOOL>(Send(this, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(it))); }
BOOL CTreeCtrl::SetItem(HTREEITEM h, UINT mask, LPCSTR text, int image, int selImage, UINT state, UINT stateMask,
                        LPARAM lParam) {
  TVITEM it{};
  it.hItem = h;
  it.mask = mask;
  it.pszText = const_cast<LPSTR>(text);
  it.iImage = image;
  it.iSelectedImage = selImage;
  it.state = state;
  it.stateMask = stateMask;
  it.lParam = lParam;
  return SetItem(&it);
}
// TVM_GETITEM doesn't report a cut text, so a result that nearly fills the buffer is taken as
// possibly cut and read again with four times the size: under 254 characters is accepted from the
// first 256, otherwise 1024 is tried, and so on. The size limit ends the loop for any length. An
// unknown item gives an empty string.
CString CTreeCtrl::GetItemText(HTREEITEM h) const {
  for (int size = 256;; size *= 4) {
    std::string buf(static_cast<size_t>(size), '\0');
    TVITEM it{};
    it.hItem = h;
    it.mask = TVIF_TEXT;
    it.pszText = buf.data();
    it.cchTextMax = size;
    if (!GetItem(&it)) return CString();
    size_t n = std::strlen(buf.c_str());
    if (static_cast<int>(n) < size - 2 || size > (1 << 22)) return CString(buf.c_str(), static_cast<int>(n));
  }
}
BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCSTR text) { return SetItem(h, TVIF_TEXT, text, 0, 0, 0, 0, 0); }
// Leaves both output arguments untouched when the item isn't found.
BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selImage) const {
  TVITEM it{};
  it.hItem = h;
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  if (!GetItem(&it)) return FALSE;
  image = it.iImage;
  selImage = it.iSelectedImage;
  return TRUE;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selImage) {
  return SetItem(h, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selImage, 0, 0, 0);
}
// Gives 0 both for an unknown item and for one whose data is 0, so the result alone doesn't show
// whether the item exists.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const {
  TVITEM it{};
  it.hItem = h;
  it.mask = TVIF_PARAM;
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR data) { return SetItem(h, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data)); }
UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT mask) const {
  return static_cast<UINT>(Send(this, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), static_cast<LPARAM>(mask)));
}
BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT mask) { return SetItem(h, TVIF_STATE, nullptr, 0, 0, state, mask, 0); }
// True also for I_CHILDRENCALLBACK, which is not zero; the parent is not asked here.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const {
  TVITEM it{};
  it.hItem = h;
  it.mask = TVIF_CHILDREN;
  return GetItem(&it) && it.cChildren != 0;
}
// Checked is state image 2, unchecked 1. For an item with no state image the unsigned 0 - 1 wraps
// to a large value, which is not 1, so the result is FALSE.
BOOL CTreeCtrl::GetCheck(HTREEITEM h) const { return ((GetItemState(h, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
// The mask covers only the state image bits, so bold, expanded and selected stay as they are.
BOOL CTreeCtrl::SetCheck(HTREEITEM h, BOOL check) {
  return SetItemState(h, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const { return Item(Send(this, TVM_GETNEXTITEM, code, P(h))); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const { return GetNextItem(h, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const { return GetNextItem(h, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM h) const { return GetNextItem(h, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }

BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code) { return static_cast<BOOL>(Send(this, TVM_EXPAND, code, P(h))); }
BOOL CTreeCtrl::Select(HTREEITEM h, UINT code) { return static_cast<BOOL>(Send(this, TVM_SELECTITEM, code, P(h))); }
BOOL CTreeCtrl::SelectItem(HTREEITEM h) { return Select(h, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM h) { return Select(h, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM h) { return Select(h, TVGN_FIRSTVISIBLE); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM h) { return static_cast<BOOL>(Send(this, TVM_ENSUREVISIBLE, 0, P(h))); }
BOOL CTreeCtrl::SortChildren(HTREEITEM h) { return static_cast<BOOL>(Send(this, TVM_SORTCHILDREN, 0, P(h))); }
BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB s) { return static_cast<BOOL>(Send(this, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(s))); }

// The flags pointer may be null when only the item is wanted.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
  TVHITTESTINFO hi{};
  hi.pt = pt;
  HTREEITEM r = HitTest(&hi);
  if (flags) *flags = hi.flags;
  return r;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* hi) const { return Item(Send(this, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(hi))); }
// Writes the handle into the caller's rectangle, as TVM_GETITEMRECT expects. When the call fails,
// rc therefore holds the handle's bytes and not a usable rectangle.
BOOL CTreeCtrl::GetItemRect(HTREEITEM h, LPRECT rc, BOOL textOnly) const {
  if (!rc) return FALSE;
  *reinterpret_cast<HTREEITEM*>(rc) = h;
  return static_cast<BOOL>(Send(this, TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rc)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int type) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      Send(this, TVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}
CImageList* CTreeCtrl::GetImageList(int type) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(this, TVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(Send(this, TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT indent) { Send(this, TVM_SETINDENT, indent); }
// Narrowed to a WORD first, so a negative height travels in the low 16 bits, from which the window
// procedure restores the sign.
SHORT CTreeCtrl::SetItemHeight(SHORT cy) { return static_cast<SHORT>(Send(this, TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<WORD>(cy)))); }
SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(Send(this, TVM_GETITEMHEIGHT)); }
COLORREF CTreeCtrl::SetBkColor(COLORREF c) { return static_cast<COLORREF>(Send(this, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
COLORREF CTreeCtrl::GetBkColor() const { return static_cast<COLORREF>(Send(this, TVM_GETBKCOLOR)); }
COLORREF CTreeCtrl::SetTextColor(COLORREF c) { return static_cast<COLORREF>(Send(this, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c))); }
COLORREF CTreeCtrl::GetTextColor() const { return static_cast<COLORREF>(Send(this, TVM_GETTEXTCOLOR)); }
COLORREF CTreeCtrl::SetLineColor(COLORREF c) { return static_cast<COLORREF>(Send(this, TVM_SETLINECOLOR, 0, static_cast<LPARAM>(c))); }
COLORREF CTreeCtrl::GetLineColor() const { return static_cast<COLORREF>(Send(this, TVM_GETLINECOLOR)); }

// Ties the window class name to a function that makes a CTreeCtrl. It runs during static
// initialization, so no explicit call is needed; whoever calls the function receives an object
// made with new.
static QelControlRegistrar s_treeReg(WC_TREEVIEWA, []() -> CWnd* { return new CTreeCtrl; });
