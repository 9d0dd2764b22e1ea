// Compiles one formula's text into a Program: resolves names (variables, parameters, bar data,
// functions), checks argument kinds, shares repeated sub-expressions and assigns work columns.
#pragma once

#include <string>
#include <vector>

#include "extlibs/vandel/program.h"
#include "extlibs/vandel/textpool.h"

namespace vandel {

// The longest formula text (bytes) the compiler takes; a longer one is refused.
constexpr size_t kMaxFormulaText = size_t{1} << 20;

struct CompileError {
  int line = 0;
  int col = 0;
  std::string message;  // GB text
};

// paramNames: the formula's parameter names as written (matched ASCII case-insensitively).
bool Compile(const std::string& text, const std::vector<std::string>& paramNames, TextPool& pool,
             Program& out, CompileError& err);

}  // namespace vandel
