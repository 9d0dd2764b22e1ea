// CFundFlowBlocks: the two sector lists computed from the day's fund-flow figures of the home
// markets, list type 24 (the securities that meet one fund-flow condition) and list type 26 (the
// securities among the 30 strongest of every chosen fund-flow ranking).
#pragma once

#include "records/stockrecs.h"

constexpr int kFundFlowConditions = 6;   // A..F
constexpr int kFundFlowRankings = 6;     // kinds 6..11
constexpr int kFundFlowTop = 30;
constexpr int kFundFlowSortItems = 19900;

// The ranking value of one security, kinds 6 to 11 (0 for any other kind).
using FundFlowRankSource = double (*)(int securityIndex, int kind, const CurrQuote* quote);

class CFundFlowBlocks {
 public:
  // Switches: condition A and ranking kind 6 on at start.
  int m_nCondition[kFundFlowConditions] = {1, 0, 0, 0, 0, 0};
  int m_nRanking[kFundFlowRankings] = {1, 0, 0, 0, 0, 0};

  // List type 24 / 26: the security indices written, never more than max.
  int GetConditionGp(int* out, int max) const;
  int GetRankGp(int* out, int max) const;

  // Which condition (0 A .. 5 F) a security meets by the first switch on, -1 none; c the change
  // in per cent, g, l the net and block-order net inflows.
  int MatchCondition(double change, double g, double l) const;
  // The top 30 of one kind (largest first, -1 where empty) over (value, index) items: ascending by
  // value at steps of 0.0001 and by ascending index within one step, the last 30 taken.
  static void TopOf(const double* values, const int* indices, int count, int* slots);
};

extern CFundFlowBlocks g_FundFlowBlocks;

// The grid column of a ranking kind with the multi-day columns by [DDESUP] Day_Choice.
int FundFlowRankColumn(int kind, int dayChoice);
// The ranking value through the installed source; 0 without one.
double GetFundFlowRankValue(int securityIndex, int kind, const CurrQuote* quote);
void SetFundFlowRankSource(FundFlowRankSource source);

// The reader behind list types 24 and 26 of the category lists.
void InstallFundFlowLists();
