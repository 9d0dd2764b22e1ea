// CBulletRing (see bulletring.h).
#include "panels/bulletring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/gdi/dc.h"
#include "platform/win/winuser.h"
#include "toolkit/drawtoolkit.h"

// Keeps up to 50 comments for a chart and moves them across it in rows. Pull copies records with
// new ids from the shared list, Add fills in missing style values and seeks a row, Step moves the
// items on timer ticks and Draw paints them. Step depends on the text width measured by the last
// Draw to tell when an item has left the chart. The tick is shared by all rings.
BOOL g_bBulletsPaused = FALSE;
unsigned g_nBulletTick = 0;

BOOL BulletCommentsOn() { return g_SupportPopScreen && UserSettings.PopScreen_Show ? TRUE : FALSE; }

COLORREF GetBulletColor(int style) {
  return g_DrawToolkit.GetSchemeColor(style == 1 ? 4 : style == 2 ? 18 : 5);
}

namespace {
int32_t CommentId(const char* c) {
  int32_t id;
  // Copied bytewise because a record in a char buffer need not be aligned for an int32_t.
  std::memcpy(&id, c, sizeof id);
  return id;
}
}  // namespace

void CBulletRing::Add(const char* record, int unitHeight) {
  if (!record) return;
  BulletCommentItem* slot = nullptr;
  if (count >= kBulletRingSize) {
    for (BulletCommentItem& b : items)
      if (b.finished) {
        slot = &b;
        break;
      }
    if (!slot) {
      std::memmove(&items[0], &items[1], sizeof(BulletCommentItem) * (kBulletRingSize - 1));
      slot = &items[kBulletRingSize - 1];
    }
  } else {
    slot = &items[count++];
  }
  std::memset(slot, 0, sizeof *slot);
  std::memcpy(slot->comment, record, sizeof slot->comment);
  slot->comment[227] = 0;
  const BYTE step = (BYTE)slot->comment[228], colour = (BYTE)slot->comment[229];
  slot->colour = colour >= 1 && colour <= 3 ? colour : (BYTE)(1 + std::rand() % 3);
  // Without a valid step, a text over 14 bytes gets a random class from 1 to 6 and a shorter one
  // gets 9. Class 1 moves 8 pixels at a time, class 9 moves 32.
  if (step >= 1 && step <= 9) slot->stepClass = step;
  else slot->stepClass = std::strlen(slot->comment + 87) > 14 ? (BYTE)(1 + std::rand() % 6) : 9;
  slot->phase = (BYTE)(1 + std::rand() % 3);
  PlaceRows(unitHeight);
}

int CBulletRing::Pull(BulletCommentList& list, int security, int unitHeight) {
  std::lock_guard<std::mutex> hold(list.lock);
  if (list.security < 0 || list.security != security) return 0;
  const int n = std::min(list.count, (int)(list.comments.size() / kBulletCommentSize));
  int added = 0;
  for (int i = n - 1; i >= 0; --i) {
    const char* c = list.comments.data() + (size_t)i * kBulletCommentSize;
    bool held = false;
    // Finished items are compared too, so a comment that has crossed the chart does not start
    // again while its slot remains.
    for (int j = 0; j < count && !held; ++j) held = CommentId(items[j].comment) == CommentId(c);
    if (held) continue;
    Add(c, unitHeight);
    ++added;
  }
  return added;
}

int CBulletRing::FindFreeRow(int rowCount) const {
  for (int row = 1; row < rowCount; ++row) {
    bool used = false;
    for (int j = 0; j < count && !used; ++j) used = !items[j].finished && items[j].row == row;
    if (!used) return row;
  }
  return 0;
}

void CBulletRing::PlaceRows(int unitHeight) {
  // A height of 185 gives (185 - 45) / 28 = 5, and FindFreeRow then hands out rows 1 to 4. An item
  // that finds none stays at row 0, neither drawn nor moved, until a later call places it.
  const int rows = RowCount(unitHeight);
  for (int j = 0; j < count; ++j) {
    BulletCommentItem& b = items[j];
    if (b.finished || (b.row != 0 && b.row <= rows)) continue;
    b.row = 0;
    b.row = (BYTE)FindFreeRow(rows);
  }
}

BOOL CBulletRing::Step(int plotRight, int unitHeight) {
  // The limit is a multiple of 3, so the order of the phases continues unbroken when the tick
  // wraps.
  g_nBulletTick = (g_nBulletTick + 1) % 300000000u;
  BOOL moved = FALSE, freed = FALSE;
  for (int j = 0; j < count; ++j) {
    BulletCommentItem& b = items[j];
    if (!b.row || b.phase != (int)(g_nBulletTick % 3) + 1) continue;
    b.offset += b.stepClass * 3 + 5;
    moved = TRUE;
    // This is the text's right edge: with plotRight 400 and width 100 the item finishes once its
    // offset exceeds 500.
    if (b.width + plotRight - b.offset < 0) {
      b.row = 0;
      b.finished = 1;
      freed = TRUE;
    }
  }
  // Hands the freed rows to waiting items in the same tick.
  if (freed) PlaceRows(unitHeight);
  return moved;
}

void CBulletRing::Draw(CDC* dc, int top, int plotRight) {
  if (!dc || count <= 0) return;
  CFont* old = g_DrawToolkit.SelectFont(dc, 8);
  const int mode = dc->SetBkMode(TRANSPARENT);
  for (int j = 0; j < count; ++j) {
    BulletCommentItem& b = items[j];
    if (b.row <= 0) continue;
    // The right side stays at plotRight, so DrawText clips the part of the text that has not yet
    // entered.
    RECT rc{plotRight - b.offset, top + kBulletRowHeight * b.row + 5, plotRight,
            top + kBulletRowHeight * b.row + 33};
    dc->SetTextColor(GetBulletColor(b.colour));
    const std::string text = ToTradStr(b.comment + 87);
    // DT_CALCRECT alters the rectangle it is given and draws nothing, so the measuring uses a
    // copy.
    RECT measure = rc;
    dc->DrawText(text.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    b.width = measure.right - measure.left;
    dc->DrawText(text.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  dc->SetBkMode(mode);
  g_DrawToolkit.RestoreFont(dc, old);
}
