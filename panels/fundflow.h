// The fund-flow figures of a Level-2 flow record: the amount of one category, valued from the
// record's shares of its volume, trade-count and amount totals.
#pragma once

#include "records/stockrecs.h"

// Category 0..57 of the record: a share (or a sum of shares over the four order-size groups) of
// its table times the table's total times 0.00002; 0 for categories 38, 39, above 57 or below 0,
// and for a null record.
double GetFundFlowValue(const L2FlowStat* stat, int category);
