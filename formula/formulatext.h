// The formula editor's text work, apart from its window: a formula block split into the fields the
// editor shows and joined again, and the words of formula text to colour.
#pragma once

#include <string>
#include <vector>

struct FormulaParamRow {
  std::string name;  // GB
  double min = 0, max = 0, def = 0, step = 1;
};

// One formula as the editor shows it (GB texts). Header lines the editor does not show (group,
// drawing and option flags, reference lines, precision) travel unchanged in `otherHeaders`.
struct FormulaFields {
  std::string name;
  std::string desc;
  int kind = 0;
  std::vector<FormulaParamRow> params;
  std::string note;  // the usage text, lines joined by '\n'
  std::string body;  // the formula text, lines joined by '\n'
  std::vector<std::string> otherHeaders;
};

// A block as GetFormulaText gives it ("#FORMULA name" ... "#END"); false when it is none.
bool SplitFormulaBlock(const std::string& block, FormulaFields& out);
// The block of the fields, as AddFormula and ModifyFormula take it.
std::string JoinFormulaBlock(const FormulaFields& f);

// A word of the language's names in formula text: its first character and length, counted in
// characters (a GB character is one), and its class (VANDEL_NAME_*).
struct FormulaWordSpan {
  int start;
  int length;
  int nameClass;
};
// The language's names in a GB text; comments ({...}, // to the line's end) and quoted texts are
// skipped. Line breaks count one character ("\r\n" too: the editor keeps "\n").
std::vector<FormulaWordSpan> FindFormulaWords(const std::string& gbText);

// True when the GB text holds the GB part, ASCII letters compared ignoring case, matched at
// character boundaries only (a trail byte is never taken for a letter).
bool FormulaTextContains(const std::string& gbText, const std::string& gbPart);
