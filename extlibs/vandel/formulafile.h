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
  int group = 0;     // tree group id (#TREEGROUP), 0: none
  std::string note;
  std::string body;
  int line = 0;      // file line of #FORMULA
  int bodyLine = 0;  // file line of the body's first line
};

struct TypeDef {
  int id = 0;
  std::string name;
};

// A formula group of one kind (#TREE kind id parent name).
struct TreeDef {
  int kind = 0;
  int id = 0;
  int parent = 0;
  std::string name;
};

struct FileError {
  int line = 0;
  std::string message;
};

// Reads every well-formed block into out; a faulty block is skipped with an error naming its line.
void ReadFormulaFile(const std::string& text, std::vector<FormulaDef>& out,
                     std::vector<TypeDef>& types, std::vector<TreeDef>& trees,
                     std::vector<FileError>& errors);

// One formula's block; ReadFormulaFile gives the same definition back.
std::string WriteFormulaBlock(const FormulaDef& def);

// Exactly one well-formed block and nothing else; false with the first fault.
bool ReadOneBlock(const std::string& text, FormulaDef& out, std::string& why);

// The checks the file reader makes on a definition from elsewhere (a stored or imported formula):
// name, kind, texts, parameters, reference lines, a body free of directive lines. Cuts the
// description to 49 bytes. False with the first fault.
bool CheckFormulaDef(FormulaDef& def, std::string& why);

}  // namespace vandel
