// The strategy board's legs: the 19 ready-made strategies of board mode 2, the default legs of a
// strategy over the board's rows, a click on a leg box under the strategy's rule, and the
// strategy record the chosen legs make.
#pragma once

#include "options/strategy/qqclrecord.h"

constexpr int kTGridStrategies = 19;

enum TGridLegRule : int {
  kLegOne,           // one leg
  kLegSecondAbove,   // leg 2 at a higher strike than leg 1
  kLegFirstAbove,    // leg 1 at a higher strike than leg 2
  kLegFree,          // two free legs
  kLegSameStrike,    // both legs at one strike
};

struct TGridStrategy {
  const char* name;
  const char* group;
  const char* code;   // leg-1 and leg-2 direction, leg-1 and leg-2 side, calendar
  TGridLegRule rule;
};

// The strategy of a number, or null.
const TGridStrategy* GetTGridStrategy(int strategy);

// The rows' legs: the contracts of each side (-1 none), the flags (0 a leg may be chosen there,
// -1 not) and the chosen rows (-1 none). Rows ascend by strike: a row above another is later.
struct TGridLegs {
  int rowCount = 0;
  const int* left = nullptr;
  const int* right = nullptr;
  short* leftFlags = nullptr;
  short* rightFlags = nullptr;
  int leftLeg = -1, rightLeg = -1;

  int FirstRow(bool onLeft) const;
  int LastRow(bool onLeft) const;
  // The default legs of a strategy (-1 none: every flag -1).
  void AutoSelect(int strategy);
  // A click on a leg box of row r.
  void Toggle(int strategy, int r, bool onLeft);
  // The record of the chosen legs: kind 100 + strategy, legs of volume 1.
  QQClRecord Record(int strategy, int underlying) const;

 private:
  void ChooseLower(bool lowerLeft, int r);
  void ChooseUpper(bool lowerLeft, int r);
  void ResetOrdered(bool lowerLeft);
  int& Leg(bool onLeft) { return onLeft ? leftLeg : rightLeg; }
  short* Flags(bool onLeft) { return onLeft ? leftFlags : rightFlags; }
  const int* Contracts(bool onLeft) const { return onLeft ? left : right; }
  // Opens a row for a side where it holds a contract.
  void Open(bool onLeft, int r);
  int Row(bool onLeft, int r) const;
};
