// The store's reading of the period numbers of the analysis-period table.
#include "datastore/hisperiod.h"

#include "app/settings/periodtable.h"

namespace hisperiod {

int Base(int period) {
  switch (period) {
    case kDay: case kWeek: case kMonth: case kDayN: case kSeason: case kYear:
      return 1;
    case kMin5: case kMin15: case kMin30: case kMin60: case kMin1: case kMinN:
      return 2;
    case kSec5: case kSecN:
      return 3;
    default:
      // A user period takes the base of its table entry; a type the table lacks has none.
      for (int b : {kPeriodBaseDay, kPeriodBaseMinute, kPeriodBaseSecond})
        if (period >= kFirstDiyPeriodType && IsPeriodOfBase(period, b)) return b;
      return 0;
  }
}

int Multiple(int period) { return GetPeriodMultiple(period); }

}  // namespace hisperiod
