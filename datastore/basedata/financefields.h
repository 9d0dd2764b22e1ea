// Positions of the base-data figures in StockInfo::fFinance, named by the base.dbf columns.
#pragma once

enum FinanceField {
  kFinZGB = 0, kFinGJG, kFinFQRFRG, kFinFRG, kFinBG, kFinHG, kFinZGG, kFinZZC, kFinLDZC,
  kFinGDZC, kFinWXZC, kFinCQTZ, kFinLDFZ, kFinCQFZ, kFinZBGJJ, kFinJZC, kFinZYSY, kFinZYLY,
  kFinQTLY, kFinYYLY, kFinTZSY, kFinBTSY, kFinYYWSZ, kFinSNSYTZ, kFinLYZE, kFinSHLY, kFinJLY,
  kFinWFPLY, kFinTZMGJZ, kFinanceFieldCount
};
static_assert(kFinanceFieldCount == 29, "the 29 figures of StockInfo");
