// The contract codes of futures and option contracts as the futures trade plug-in writes them:
// each exchange's case, year digits and option separators, keyed by the program's market.
#pragma once

#include <cstddef>

// (out, size, market, code): the trading code of the contract; its length, 0 when out cannot
// hold it or the code is empty. A market without an exchange rule keeps the code as it is.
int FormatContractCodeByMarket(char* out, size_t size, int market, const char* code);
// (out, size, exchange or market, code or the option's name): the same, keyed by exchange (the
// program numbers exchanges by their markets).
int FormatContractCodeByExch(char* out, size_t size, int exchange, const char* codeOrName);
