// GetFundFlowValue: the categories of a Level-2 flow record as a table of (table, share, group).
#include "panels/fundflow.h"

#include <cstring>

namespace {

enum Table : int { kVolume, kCount, kAmount };

// One run of categories: its first number, its table, and whether it sums the groups (then two
// categories: the shares from `share`) or names them one by one (eight categories: the groups in
// pairs of `share`, `share` + 1).
struct CategoryRun {
  int first;
  Table table;
  bool summed;
  int share;
};
const CategoryRun kRuns[] = {
    {0, kCount, true, 0},   {2, kCount, true, 2},   {4, kCount, false, 2},  {12, kCount, false, 0},
    {20, kVolume, true, 2}, {22, kVolume, false, 2}, {30, kVolume, false, 0},
    {40, kAmount, true, 2}, {42, kAmount, false, 2}, {50, kAmount, false, 0},
};

}  // namespace

double GetFundFlowValue(const L2FlowStat* stat, int k) {
  if (!stat || k < 0 || k > 57 || k == 38 || k == 39) return 0;
  const CategoryRun* run = nullptr;
  for (const CategoryRun& r : kRuns)
    if (k >= r.first && k < r.first + (r.summed ? 2 : 8)) run = &r;
  if (!run) return 0;
  // Read the packed record by copy.
  WORD table[16];
  float total;
  switch (run->table) {
    case kVolume: std::memcpy(table, &stat->wCountA, sizeof table); std::memcpy(&total, &stat->fValue2, 4); break;
    case kCount: std::memcpy(table, &stat->wCountM, sizeof table); std::memcpy(&total, &stat->fValue6, 4); break;
    default: std::memcpy(table, &stat->wCountB, sizeof table); std::memcpy(&total, &stat->fValue10, 4); break;
  }
  const int d = k - run->first;
  long double shares = 0;
  if (run->summed) {
    for (int g = 0; g < 4; ++g) shares += table[g * 4 + run->share + d];
  } else {
    shares = table[(d / 2) * 4 + run->share + d % 2];
  }
  return (double)(shares * (long double)total * 0.00002L);
}
