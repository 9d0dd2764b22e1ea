// The broker simulator's quotes where a login test needs none: no option lists, no quotes.
#pragma once

#include <string>

#include "extlibs/jelk/sim/brokerservice.h"

class NoBrokerQuotes final : public IOptionSource {
 public:
  bool Quote(int, const std::string&, SimQuote*) override { return false; }
  File FetchFile(const std::string&, const std::string&, std::string*, std::string*) override {
    return File::Unreachable;
  }
};
