// TGridLegs: the strategy table, the default legs, leg clicks and the strategy record.
#include "options/tquote/tgridlegs.h"

#include <cstdio>
#include <cstring>

namespace {

// Picks, moves and records the option legs of a ready-made strategy over rows of contracts that
// ascend by strike. A strategy's number is its index in this table, and its rule decides how
// AutoSelect and Toggle treat the two sides. Both work on flag arrays that the struct only points
// to: AutoSelect closes the rows the rule forbids, and later clicks through Toggle rely on those
// flags and adjust them. Record then turns the chosen rows into a strategy record using the
// direction and side characters of the code string. Since the number also goes into the record's
// kind, reordering the entries changes what a given kind means.
const TGridStrategy kTable[kTGridStrategies] = {
    {"保险", "期现", "00PP1", kLegOne},           {"备兑", "期现", "11CC1", kLegOne},
    {"领口", "期现", "01PC0", kLegSecondAbove},   {"大涨", "单式", "00CC1", kLegOne},
    {"大跌", "单式", "00PP1", kLegOne},           {"不跌", "单式", "11PP1", kLegOne},
    {"不涨", "单式", "11CC1", kLegOne},           {"突破", "复式", "00CP0", kLegFree},
    {"盘整", "复式", "11CP0", kLegFree},          {"温涨", "复式", "01CC0", kLegSecondAbove},
    {"温跌", "复式", "01PP0", kLegFirstAbove},    {"温涨坐庄", "复式", "01PP0", kLegSecondAbove},
    {"温跌坐庄", "复式", "01CC0", kLegFirstAbove}, {"先涨再盘", "复式", "01CC1", kLegSameStrike},
    {"先跌再盘", "复式", "01PP1", kLegSameStrike}, {"先盘再涨", "复式", "10CC1", kLegSameStrike},
    {"先盘再跌", "复式", "10PP1", kLegSameStrike}, {"逆转(多)", "复式", "01CP0", kLegSameStrike},
    {"转换(空)", "复式", "10CP0", kLegSameStrike},
};

}  // namespace

const TGridStrategy* GetTGridStrategy(int strategy) {
  return strategy >= 0 && strategy < kTGridStrategies ? &kTable[strategy] : nullptr;
}

// Gives the lowest strike that has a contract on the side, or -1 when the side has no array or no
// contract.
int TGridLegs::FirstRow(bool onLeft) const {
  const int* c = Contracts(onLeft);
  for (int i = 0; c && i < rowCount; ++i)
    if (c[i] >= 0) return i;
  return -1;
}

int TGridLegs::LastRow(bool onLeft) const {
  const int* c = Contracts(onLeft);
  for (int i = rowCount - 1; c && i >= 0; --i)
    if (c[i] >= 0) return i;
  return -1;
}

// Only a row with a contract gets flag 0, so reopening a range can't make an empty row clickable.
// The row isn't range-checked here; callers loop below rowCount.
void TGridLegs::Open(bool onLeft, int r) {
  const int* c = Contracts(onLeft);
  Flags(onLeft)[r] = c && c[r] >= 0 ? 0 : -1;
}

// A row that exists and holds a contract on the side, else -1.
int TGridLegs::Row(bool onLeft, int r) const {
  const int* c = Contracts(onLeft);
  return r >= 0 && r < rowCount && c && c[r] >= 0 ? r : -1;
}

// For a valid strategy this only ever closes rows, so the flags must already be 0 or -1 for the
// current contracts on entry. The legs are cleared first, even when there are no flag arrays.
void TGridLegs::AutoSelect(int strategy) {
  leftLeg = rightLeg = -1;
  const TGridStrategy* s = GetTGridStrategy(strategy);
  if (!leftFlags || !rightFlags) return;
  if (!s) {
    for (int i = 0; i < rowCount; ++i) leftFlags[i] = rightFlags[i] = -1;
    return;
  }
  switch (s->rule) {
    // The left side is preferred and the right is used only if the left is empty. The one-leg
    // codes have equal characters for both legs, so the record comes out the same from either
    // side.
    case kLegOne:
      leftLeg = FirstRow(true);
      if (leftLeg < 0) rightLeg = FirstRow(false);
      break;
    case kLegSecondAbove: case kLegFirstAbove: {
      const bool lowerLeft = s->rule == kLegSecondAbove;
      // The lower leg takes its side's first contract and the upper leg the very next row. With
      // the lower leg on row 2, its side closes from row 3 up, the other side closes rows 0 to 2,
      // and the upper leg goes to row 3, or to -1 if that row has no contract.
      const int c = FirstRow(lowerLeft);
      if (c < 0) break;
      Leg(lowerLeft) = c;
      for (int i = 0; i < rowCount; ++i) {
        if (i > c) Flags(lowerLeft)[i] = -1;
        else Flags(!lowerLeft)[i] = -1;
      }
      Leg(!lowerLeft) = Row(!lowerLeft, c + 1);
      break;
    }
    case kLegFree:
      leftLeg = FirstRow(true);
      rightLeg = FirstRow(false);
      break;
    case kLegSameStrike:
      // A row closed on one side is closed on both, which lets Toggle check one side's flag and
      // still set both legs.
      for (int i = 0; i < rowCount; ++i)
        if (leftFlags[i] == -1 || rightFlags[i] == -1) leftFlags[i] = rightFlags[i] = -1;
      for (int i = 0; i < rowCount; ++i)
        if (leftFlags[i] == 0 && rightFlags[i] == 0) {
          leftLeg = rightLeg = i;
          break;
        }
      break;
  }
}

// Both legs cleared; the lower side open below the upper side's last contract, the upper side
// above the lower side's first one.
void TGridLegs::ResetOrdered(bool lowerLeft) {
  // With contracts on rows 0 to 5 of both sides, the lower side opens rows 0 to 4 and the upper
  // side rows 1 to 5, so each open row leaves room for a partner. If either side has no contract,
  // both end up fully closed.
  leftLeg = rightLeg = -1;
  const int last = LastRow(!lowerLeft), first = FirstRow(lowerLeft);
  for (int i = 0; i < rowCount; ++i) {
    if (i < last) Open(lowerLeft, i);
    else Flags(lowerLeft)[i] = -1;
    if (first >= 0 && i > first) Open(!lowerLeft, i);
    else Flags(!lowerLeft)[i] = -1;
  }
}

void TGridLegs::ChooseLower(bool lowerLeft, int r) {
  // A click on the leg already chosen drops the pair.
  if (Leg(lowerLeft) == r) {
    ResetOrdered(lowerLeft);
    return;
  }
  const bool hadLower = Leg(lowerLeft) >= 0;
  Leg(lowerLeft) = r;
  for (int i = 0; i < rowCount; ++i) {
    if (i > r) Open(!lowerLeft, i);
    else Flags(!lowerLeft)[i] = -1;
  }
  // An upper leg still above r stays. With legs on 3 and 6, choosing lower row 5 keeps 6, while
  // choosing lower row 7 moves the upper leg to row 8.
  if (!hadLower || Leg(!lowerLeft) <= r) Leg(!lowerLeft) = Row(!lowerLeft, r + 1);
}

void TGridLegs::ChooseUpper(bool lowerLeft, int r) {
  if (Leg(!lowerLeft) == r) {
    ResetOrdered(lowerLeft);
    return;
  }
  const bool hadUpper = Leg(!lowerLeft) >= 0;
  Leg(!lowerLeft) = r;
  for (int i = 0; i < rowCount; ++i) {
    if (i < r) Open(lowerLeft, i);
    else Flags(lowerLeft)[i] = -1;
  }
  // The mirror of ChooseLower: a lower leg still below r stays, otherwise it moves to r - 1, or to
  // -1 when that row is out of range or empty.
  if (!hadUpper || Leg(lowerLeft) < 0 || Leg(lowerLeft) >= r) Leg(lowerLeft) = Row(lowerLeft, r - 1);
}

void TGridLegs::Toggle(int strategy, int r, bool onLeft) {
  const TGridStrategy* s = GetTGridStrategy(strategy);
  // A closed row ignores the click, which is what keeps the strike order and the paired rows
  // intact.
  if (!s || r < 0 || r >= rowCount || !leftFlags || !rightFlags || Flags(onLeft)[r] == -1) return;
  int& mine = Leg(onLeft);
  int& other = Leg(!onLeft);
  switch (s->rule) {
    case kLegOne:
      mine = mine == r ? -1 : r;
      other = -1;
      break;
    case kLegSecondAbove:
      if (onLeft) ChooseLower(true, r);
      else ChooseUpper(true, r);
      break;
    case kLegFirstAbove:
      if (onLeft) ChooseUpper(false, r);
      else ChooseLower(false, r);
      break;
    case kLegFree:
      if (mine < 0) {
        // The first click on a side places both legs, with the partner on the same row if it is
        // open there and otherwise on its side's first contract. Later clicks move only the
        // clicked side, and clicking a chosen row clears both.
        mine = r;
        other = Flags(!onLeft)[r] == 0 ? r : FirstRow(!onLeft);
      } else if (mine == r) {
        mine = other = -1;
      } else {
        mine = r;
      }
      break;
    case kLegSameStrike:
      if (mine == r) mine = other = -1;
      else mine = other = r;
      break;
  }
}

QQClRecord TGridLegs::Record(int strategy, int underlying) const {
  QQClRecord rec;
  // The record starts as zeros, and an unknown strategy returns it that way with no legs.
  std::memset(&rec, 0, sizeof rec);
  const TGridStrategy* s = GetTGridStrategy(strategy);
  if (!s) return rec;
  int n = 0;
  auto add = [&](int row, bool onLeft) {
    const int* c = Contracts(onLeft);
    if (row < 0 || row >= rowCount || !c) return;
    // Legs are packed from index 0, so a lone right-side leg becomes legs[0] while still reading
    // its own characters of the code.
    QQClLeg& l = rec.legs[n++];
    l.bs = static_cast<BYTE>(s->code[onLeft ? 0 : 1] - '0');
    l.cp = s->code[onLeft ? 2 : 3] == 'C' ? 0 : 1;
    l.index = c[row];
    l.volume = 1;
  };
  add(leftLeg, true);
  add(rightLeg, false);
  // Strategy 9, code "01CC0", gives kind 109, the name "复式-温涨", and two call legs with bs 0 on the
  // left and bs 1 on the right.
  rec.kind = 100 + strategy;
  std::snprintf(rec.name, sizeof rec.name, "%s-%s", s->group, s->name);
  rec.legNum = n;
  rec.index = underlying;
  return rec;
}
