// Reader of the formula file. Lines starting with '#' are directives; a block's body is every line
// after its header up to #END, kept as written so that compile positions match the text.
#include "extlibs/vandel/formulafile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "extlibs/vandel/lexer.h"
#include "extlibs/vandel/vandel.h"
#include "platform/sys/cstring.h"

namespace vandel {

namespace {

// Names in these tables must be upper case, since Flags compares them with the upper-cased word.
struct FlagName {
  const char* name;
  DWORD bit;
};

const FlagName kDrawFlags[] = {
    {"MAIN", IDF_MAIN},         {"KFIRST", IDF_KFIRST},   {"KFIRST2", IDF_KFIRST2},
    {"KFIRST3", IDF_KFIRST3},   {"TRACK", IDF_TRACK},     {"PRICEDOT", IDF_PRICEDOT},
    {"SPECIAL", IDF_SPECIAL},   {"WAVE", IDF_WAVE},       {"MAIN2", IDF_MAIN2},
    {"TRADABLE", IDF_TRADABLE},
};

const FlagName kOptionFlags[] = {
    {"SLOW", IOF_SLOW},
    {"STAT", IOF_STATDATA},
    {"BARBYBAR", IOF_BARBYBAR},
    {"SWITCH2", IOF_SWITCH2},
};

// A line with '#' in its first column gives at least one word, so the reader may take w[0] of a
// directive unchecked.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

// Works byte by byte and would also alter a GB trail byte in a..z, so the reader applies it to
// directive keys and flag words and takes names from the original text.
std::string Upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Inner blanks stay, so names and descriptions of several words come from here and not from Words.
std::string Rest(const std::string& line, size_t skip) {
  size_t i = skip;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  size_t j = line.size();
  while (j > i && (line[j - 1] == ' ' || line[j - 1] == '\t')) --j;
  return line.substr(i, j - i);
}

// A finite number written out whole ("nan" and "inf" are none).
bool Number(const std::string& s, double& v) {
  // Without this, strtod would stop at once on the terminator and an empty string would pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(v);
}

// Starts at 1 because w[0] is the directive. Bits are added to out, so repeated lines accumulate;
// on false the bits of the words before the bad one stay set.
bool Flags(const std::vector<std::string>& w, const FlagName* table, size_t count, DWORD& out) {
  for (size_t i = 1; i < w.size(); ++i) {
    std::string u = Upper(w[i]);
    bool found = false;
    for (size_t k = 0; k < count; ++k)
      if (u == table[k].name) {
        out |= table[k].bit;
        found = true;
      }
    if (!found) {
      char* end = nullptr;
      // Base 0 also takes hex, so the 0x form that WriteFormulaBlock emits reads back, as do bits
      // without a name in the table.
      unsigned long v = std::strtoul(w[i].c_str(), &end, 0);
      if (!end || *end) return false;
      out |= static_cast<DWORD>(v);
    }
  }
  return true;
}

// Cuts s to at most n bytes without splitting a GB character.
std::string Cut(const std::string& s, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  size_t i = 0;
  while (i < s.size()) {
    size_t k = GbCharLen(p + i, end);
    // With n = 49 and two-byte characters, 24 of them fill 48 bytes; the 25th would reach 50, so
    // the result has 48 bytes.
    if (i + k > n) break;
    i += k;
  }
  return s.substr(0, i);
}

}  // namespace

// Results are appended and the vectors are not cleared, so groups already in trees count as known
// parents and as taken ids.
void ReadFormulaFile(const std::string& text, std::vector<FormulaDef>& out,
                     std::vector<TypeDef>& types, std::vector<TreeDef>& trees,
                     std::vector<FileError>& errors) {
  std::vector<std::string> lines;
  size_t s = 0;
  // The <= lets text that ends in a newline, or is empty, yield a final empty line. After the last
  // piece s is size + 1, which ends the loop.
  while (s <= text.size()) {
    size_t e = text.find('\n', s);
    if (e == std::string::npos) e = text.size();
    std::string l = text.substr(s, e - s);
    // Dropping the CR here means bodies hold plain '\n' line ends whichever kind the file uses.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(std::move(l));
    s = e + 1;
  }

  // #FORMULA leads from Outside to Header, the first non-blank text line to Body, and #END back to
  // Outside. A fault inside a block leads to Skip, which drops the block.
  enum { Outside, Header, Body, Skip } state = Outside;
  FormulaDef cur;
  auto fail = [&](int line, const std::string& msg) {
    errors.push_back({line, msg});
    // Outside a block only the one line is lost and reading goes on; inside, Skip keeps the rest
    // of the faulty block from raising further errors.
    state = state == Outside ? Outside : Skip;
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const int ln = static_cast<int>(i) + 1;
    // Only the first column counts: an indented '#' is ordinary text.
    const bool directive = !l.empty() && l[0] == '#';
    std::vector<std::string> w = directive ? Words(l) : std::vector<std::string>{};
    const std::string key = directive ? Upper(w[0]) : std::string();

    if (state == Skip) {
      if (key == "#END") state = Outside;
      continue;
    }
    if (state == Outside) {
      if (!directive) {
        std::string r = Rest(l, 0);
        // Blank lines and // comments are accepted between blocks; inside a body they are part of
        // the formula.
        if (!r.empty() && r.compare(0, 2, "//") != 0) fail(ln, "formula text outside a block");
        continue;
      }
      double v;
      if (key == "#TYPE") {
        if (w.size() < 3 || !Number(w[1], v) || v < 0 || v > 255) {
          fail(ln, "#TYPE needs a number 0..255 and a name");
          continue;
        }
        types.push_back({static_cast<int>(v), Rest(l, l.find(w[1]) + w[1].size())});
      } else if (key == "#TREE") {
        double k = 0, id = 0, parent = 0;
        // The size test comes first and guards w[1] to w[3]. A group id may not equal the kind,
        // because a parent equal to the kind means the top level.
        bool ok = w.size() >= 5 && Number(w[1], k) && k >= 0 && k < VANDEL_KINDS && k == std::trunc(k) &&
                  Number(w[2], id) && id >= 1 && id <= 255 && id == std::trunc(id) && id != k &&
                  Number(w[3], parent) && parent == std::trunc(parent);
        bool parentKnown = ok && parent == k;
        // Ids are unique within a kind only. A parent must stand on an earlier line, so the groups
        // cannot form a cycle: for kind 1, "1 5 1 A" is a top group and "1 6 5 B" may follow below
        // it.
        for (const TreeDef& t : trees) {
          if (!ok) break;
          if (t.kind == k && t.id == id) ok = false;
          if (t.kind == k && t.id == parent) parentKnown = true;
        }
        if (!ok || !parentKnown) {
          fail(ln, "#TREE needs a kind, a new group id (1..255, not the kind) and a known parent");
          continue;
        }
        // Each search starts after the previous number, so equal digits do not mislead it: in
        // "#TREE 1 11 1 X" the parent is found at offset 11, not inside the 11.
        size_t at = l.find(w[3], l.find(w[2], l.find(w[1]) + w[1].size()) + w[2].size());
        trees.push_back({static_cast<int>(k), static_cast<int>(id), static_cast<int>(parent),
                         Cut(Rest(l, at + w[3].size()), 35)});
      } else if (key == "#FORMULA") {
        cur = FormulaDef{};
        cur.line = ln;
        if (w.size() != 2 || w[1].size() > 13) {
          // Pushed directly, since fail would leave the state Outside and each body line would
          // then be reported as stray text.
          errors.push_back({ln, "#FORMULA needs one name of at most 13 bytes"});
          state = Skip;
          continue;
        }
        cur.name = w[1];
        state = Header;
      } else {
        fail(ln, "unknown directive outside a block");
      }
      continue;
    }
    // Header directives may come in any order. A repeated single value replaces the earlier one,
    // while flags, parameters, reference lines and notes accumulate.
    if (state == Header && directive && key != "#END") {
      double v = 0, a = 0, b = 0, c = 0;
      if (key == "#KIND") {
        if (w.size() != 2 || !Number(w[1], v) || v < 0 || v >= VANDEL_KINDS || v != static_cast<int>(v))
          fail(ln, "#KIND needs 0..3");
        else cur.kind = static_cast<int>(v);
      } else if (key == "#DESC") {
        cur.desc = Cut(Rest(l, w[0].size()), 49);
      } else if (key == "#GROUP") {
        // Mind the names: #GROUP sets type, and #TREEGROUP sets group. WriteFormulaBlock uses the
        // same pairing.
        if (w.size() != 2 || !Number(w[1], v) || v < 0 || v > 255) fail(ln, "#GROUP needs 0..255");
        else cur.type = static_cast<int>(v);
      } else if (key == "#TREEGROUP") {
        if (w.size() != 2 || !Number(w[1], v) || v < 0 || v > 255) fail(ln, "#TREEGROUP needs 0..255");
        else cur.group = static_cast<int>(v);
      } else if (key == "#DRAW") {
        if (!Flags(w, kDrawFlags, std::size(kDrawFlags), cur.drawFlags)) fail(ln, "unknown #DRAW flag");
      } else if (key == "#OPTION") {
        if (!Flags(w, kOptionFlags, std::size(kOptionFlags), cur.optionFlags))
          fail(ln, "unknown #OPTION flag");
      } else if (key == "#PARAM") {
        // The file gives min, max, default and then an optional step, but ParamDef holds step
        // before def. "#PARAM N 1 100 12" gives min 1, max 100, default 12, step 1.
        double step = 1;
        bool ok = (w.size() == 5 || w.size() == 6) && w[1].size() <= 15 && Number(w[2], a) &&
                  Number(w[3], b) && Number(w[4], c) && (w.size() == 5 || Number(w[5], step)) &&
                  a <= c && c <= b;
        if (!ok) fail(ln, "#PARAM needs a name (<= 15 bytes), min, max, default (min <= default <= max)");
        else if (cur.params.size() >= static_cast<size_t>(VANDEL_MAX_PARAMS)) fail(ln, "more than 16 parameters");
        else cur.params.push_back({w[1], static_cast<float>(a), static_cast<float>(b),
                                   static_cast<float>(step), static_cast<float>(c)});
      } else if (key == "#REFLINE") {
        for (size_t k = 1; k < w.size() && state != Skip; ++k) {
          if (!Number(w[k], v)) fail(ln, "#REFLINE needs numbers");
          else cur.refLines.push_back(static_cast<float>(v));
        }
        // Counted over all #REFLINE lines of the block so far; the state test avoids a second
        // error after a bad number.
        if (state != Skip && cur.refLines.size() > static_cast<size_t>(VANDEL_MAX_REFLINES))
          fail(ln, "more than 6 reference lines");
      } else if (key == "#PRECISION") {
        if (w.size() < 2 || w.size() > 3 || !Number(w[1], a) || a < 0 || a > 255 ||
            (w.size() == 3 && (!Number(w[2], b) || b < 0 || b > 255)))
          fail(ln, "#PRECISION needs a mode and optional decimals (0..255)");
        else {
          cur.precisionMode = static_cast<int>(a);
          // When left out, decimals keeps its initial 2.
          if (w.size() == 3) cur.decimals = static_cast<int>(b);
        }
      } else if (key == "#NOTE") {
        if (!cur.note.empty()) cur.note += '\n';
        cur.note += Rest(l, w[0].size());
      } else {
        fail(ln, "unknown directive in a block header");
      }
      continue;
    }
    if (key == "#END") {
      // An empty body gets the line of #END, so bodyLine is set in every finished block.
      if (cur.bodyLine == 0) cur.bodyLine = ln;
      out.push_back(std::move(cur));
      cur = FormulaDef{};
      state = Outside;
      continue;
    }
    if (directive) {
      fail(ln, "directive inside a formula body");
      continue;
    }
    if (state == Header) {
      if (Rest(l, 0).empty()) continue;  // blank lines before the body
      state = Body;
      cur.bodyLine = ln;
    } else {
      cur.body += '\n';
    }
    cur.body += l;
  }
  // A faulty block still in Skip counts too; the error names its #FORMULA line, as cur.line is set
  // before any check.
  if (state == Header || state == Body || state == Skip)
    errors.push_back({cur.line, "block without #END"});
}

namespace {

std::string Num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.9g", v);  // enough digits to give the same float back
  return b;
}

// Unsigned bytes keep GB characters, all above 0x7F in the lead, from comparing as negative;
// control bytes count as blanks.
bool HasBlank(const std::string& s) {
  for (unsigned char c : s)
    if (c <= ' ') return true;
  return false;
}

// A byte of a file-name separator or wildcard outside a GB character (a trail byte may be 0x5C).
bool HasPathChar(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (QelIsLeadByte(c)) {
      // A digit as second byte marks a four-byte GB18030 character. The loop's own ++i adds one to
      // the 3 or 1 skipped below.
      bool four = i + 1 < s.size() && s[i + 1] >= 0x30 && s[i + 1] <= 0x39;
      i += four ? 3 : 1;
      continue;
    }
    // The test of c is needed because strchr would match a zero byte with the list's terminator.
    if ((c && std::strchr("\\/:*?\"<>|", c)) || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

// Checks nothing itself: a name with a blank or a body line starting with '#' would give a block
// the reader refuses, so d should meet the rules of CheckFormulaDef. Fields left out are those
// whose empty or zero value the reader starts from.
std::string WriteFormulaBlock(const FormulaDef& d) {
  std::string b = "#FORMULA " + d.name + "\n#KIND " + std::to_string(d.kind) + "\n";
  if (!d.desc.empty()) b += "#DESC " + d.desc + "\n";
  b += "#GROUP " + std::to_string(d.type) + "\n";
  if (d.group) b += "#TREEGROUP " + std::to_string(d.group) + "\n";
  char flags[24];
  if (d.drawFlags) {
    std::snprintf(flags, sizeof flags, "0x%X", static_cast<unsigned>(d.drawFlags));
    b += std::string("#DRAW ") + flags + "\n";
  }
  if (d.optionFlags) {
    std::snprintf(flags, sizeof flags, "0x%X", static_cast<unsigned>(d.optionFlags));
    b += std::string("#OPTION ") + flags + "\n";
  }
  for (const ParamDef& p : d.params)
    b += "#PARAM " + p.name + " " + Num(p.min) + " " + Num(p.max) + " " + Num(p.def) + " " +
         Num(p.step) + "\n";
  if (!d.refLines.empty()) {
    b += "#REFLINE";
    for (float r : d.refLines) b += " " + Num(r);
    b += "\n";
  }
  b += "#PRECISION " + std::to_string(d.precisionMode) + " " + std::to_string(d.decimals) + "\n";
  if (!d.note.empty()) {
    size_t s = 0;
    // One #NOTE per line of the note, which the reader joins again with '\n'.
    for (;;) {
      size_t e = d.note.find('\n', s);
      b += "#NOTE " + d.note.substr(s, e == std::string::npos ? std::string::npos : e - s) + "\n";
      if (e == std::string::npos) break;
      s = e + 1;
    }
  }
  // The newline before #END ends the last body line and is not read back as part of it. An empty
  // body leaves a blank line, which the reader passes over.
  b += d.body + "\n#END\n";
  return b;
}

bool ReadOneBlock(const std::string& text, FormulaDef& out, std::string& why) {
  std::vector<FormulaDef> defs;
  std::vector<TypeDef> types;
  std::vector<TreeDef> trees;
  std::vector<FileError> errors;
  ReadFormulaFile(text, defs, types, trees, errors);
  if (!errors.empty()) {
    why = "line " + std::to_string(errors[0].line) + ": " + errors[0].message;
    return false;
  }
  // Text with only comments has no errors but no block either, and is refused here. On any failure
  // out stays untouched.
  if (defs.size() != 1 || !types.empty() || !trees.empty()) {
    why = "one formula block expected";
    return false;
  }
  out = std::move(defs[0]);
  return true;
}

// The description is cut midway, so d may be changed even when a later check returns false.
bool CheckFormulaDef(FormulaDef& d, std::string& why) {
  if (d.name.empty() || d.name.size() > 13 || HasBlank(d.name)) {
    why = "a name of 1 to 13 bytes without blanks";
    return false;
  }
  if (HasPathChar(d.name)) {  // names become file names (exports, chart files)
    why = "公式名称不能含有路径字符";
    return false;
  }
  for (unsigned char c : d.body)
    if ((c < ' ' && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
      why = "公式内容含有非文本字符";
      return false;
    }
  if (d.kind < 0 || d.kind >= VANDEL_KINDS) {
    why = "kind 0..3";
    return false;
  }
  if (d.type < 0 || d.type > 255 || d.group < 0 || d.group > 255) {
    why = "type and group 0..255";
    return false;
  }
  d.desc = Cut(d.desc, 49);
  if (d.params.size() > static_cast<size_t>(VANDEL_MAX_PARAMS)) {
    why = "more than 16 parameters";
    return false;
  }
  for (const ParamDef& p : d.params)
    if (p.name.empty() || p.name.size() > 15 || HasBlank(p.name) || !std::isfinite(p.min) ||
        !std::isfinite(p.max) || !std::isfinite(p.def) || !std::isfinite(p.step) ||
        !(p.min <= p.def && p.def <= p.max)) {
      why = "a parameter needs a name (<= 15 bytes), min <= default <= max";
      return false;
    }
  if (d.refLines.size() > static_cast<size_t>(VANDEL_MAX_REFLINES)) {
    why = "more than 6 reference lines";
    return false;
  }
  for (float r : d.refLines)
    if (!std::isfinite(r)) {
      why = "reference lines must be numbers";
      return false;
    }
  if (d.precisionMode < 0 || d.precisionMode > 255 || d.decimals < 0 || d.decimals > 255) {
    why = "precision 0..255";
    return false;
  }
  // Looks at the start of each line; the s < size test covers an empty body and one that ends in a
  // newline.
  for (size_t s = 0; s <= d.body.size();) {
    size_t e = d.body.find('\n', s);
    if (s < d.body.size() && d.body[s] == '#') {
      why = "a body line may not begin with #";
      return false;
    }
    if (e == std::string::npos) break;
    s = e + 1;
  }
  // '\n' is fine, as the writer splits the note there, but the reader strips a '\r' at a line's
  // end, so such a note would not come back the same.
  for (size_t s = 0; s < d.note.size(); ++s)
    if (d.note[s] == '\r') {
      why = "bad note text";
      return false;
    }
  return true;
}

}  // namespace vandel
