// The store's reading of the period numbers of the analysis-period table.
#include "datastore/barrecord.h"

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
      // Waits for the K-line chart: the period table gives the base of the user periods 14 to
      // 24; until it exists they have none, and the readers give no bars for them.
      return 0;
  }
}

int Multiple(int period) {
  // Waits for the K-line chart: the multiples of periods 8, 9, 13 and the user periods come from
  // its period table; until then every period counts as a multiple of 1, and callers that know
  // the multiple pass it.
  (void)period;
  return 1;
}

}  // namespace hisperiod
