// The strategy generator: every butterfly, condor, iron butterfly or iron condor of one kind that
// the chains of a product's months allow, at most 500.
#pragma once

#include <string>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "options/strategy/qqclrecord.h"

constexpr int kQQClGenKinds = 12;
constexpr int kQQClListMax = 500;

// The four direction texts, 0 call breakout, 1 put breakout, 2 call range, 3 put range.
std::vector<std::string> QQClDirectionTexts();

// The strategies of a kind (0 to 11) over the product's months in their order, rows i < j of
// one month's chain with d = j - i; legs are the chain's contracts, the underlying index as
// given, markets and codes empty. Empty for another kind or no product.
std::vector<QQClRecord> GenerateQQClStrategies(const FuturesProduct* product, int underlying,
                                               int kind, const std::vector<std::string>& texts);
