// The formula file: the engine's store of formulas as text, one block per formula (header
// directives, then the formula body, then #END). docs/formulas.md describes it.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

namespace vandel {

struct ParamDef {
  std::string name;
  float min = 0;
  float max = 0;
  float step = 1;
  float def = 0;
};

struct FormulaDef {
  std::string name;
  int kind = 0;
  std::string desc;
  int type = 0;
  DWORD drawFlags = 0;
  DWORD optionFlags = 0;
  std::vector<ParamDef> params;
  std::vector<float> refLines;
  int precisionMode = 0;
  int decimals = 2;
  std::string note;
  std::string body;
  int line = 0;      // file line of #FORMULA
  int bodyLine = 0;  // file line of the body's first line
};

struct TypeDef {
  int id = 0;
  std::string name;
};

struct FileError {
  int line = 0;
  std::string message;
};

// Reads every well-formed block into out; a faulty block is skipped with an error naming its line.
void ReadFormulaFile(const std::string& text, std::vector<FormulaDef>& out,
                     std::vector<TypeDef>& types, std::vector<FileError>& errors);

}  // namespace vandel
