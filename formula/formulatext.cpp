// Formula blocks split into the editor's fields and joined again; the language's names found in
// formula text for the editor's colours.
#include "formula/formulatext.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "extlibs/vandel/vandel.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

bool StartsWith(const std::string& s, const char* head, std::string* rest) {
  size_t n = std::char_traits<char>::length(head);
  if (s.compare(0, n, head) != 0 || (s.size() > n && s[n] != ' ' && s[n] != '\t')) return false;
  if (rest) {
    size_t i = n;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    *rest = s.substr(i);
  }
  return true;
}

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

bool IsWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Bytes of the GB character at i (1, 2 or 4).
size_t GbLen(const std::string& s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x81 || c == 0xFF || i + 1 >= s.size()) return 1;
  auto d = static_cast<unsigned char>(s[i + 1]);
  if (d >= 0x30 && d <= 0x39) return i + 3 < s.size() ? 4 : 1;
  return 2;
}

}  // namespace

bool SplitFormulaBlock(const std::string& block, FormulaFields& out) {
  out = FormulaFields{};
  std::vector<std::string> lines = Lines(block);
  size_t i = 0;
  while (i < lines.size() && lines[i].empty()) ++i;
  std::string rest;
  if (i >= lines.size() || !StartsWith(lines[i], "#FORMULA", &out.name)) return false;
  ++i;
  std::vector<std::string> notes;
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (StartsWith(l, "#KIND", &rest)) out.kind = std::atoi(rest.c_str());
    else if (StartsWith(l, "#DESC", &rest)) out.desc = rest;
    else if (StartsWith(l, "#NOTE", &rest) || l == "#NOTE") notes.push_back(l == "#NOTE" ? "" : rest);
    else if (StartsWith(l, "#PARAM", &rest)) {
      FormulaParamRow p;
      std::istringstream in(rest);
      if (!(in >> p.name >> p.min >> p.max >> p.def)) return false;
      if (!(in >> p.step)) p.step = 1;
      out.params.push_back(p);
    } else if (!l.empty() && l[0] == '#' && l != "#END") out.otherHeaders.push_back(l);
    else break;
  }
  std::string body;
  bool ended = false;
  for (; i < lines.size(); ++i) {
    if (lines[i] == "#END") {
      ended = true;
      break;
    }
    body += lines[i] + "\n";
  }
  if (!ended) return false;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  out.body = body;
  for (size_t k = 0; k < notes.size(); ++k) out.note += (k ? "\n" : "") + notes[k];
  return true;
}

std::string JoinFormulaBlock(const FormulaFields& f) {
  std::string b = "#FORMULA " + f.name + "\n#KIND " + std::to_string(f.kind) + "\n";
  if (!f.desc.empty()) b += "#DESC " + f.desc + "\n";
  for (const std::string& h : f.otherHeaders) b += h + "\n";
  for (const FormulaParamRow& p : f.params)
    b += "#PARAM " + p.name + " " + Num(p.min) + " " + Num(p.max) + " " + Num(p.def) + " " +
         Num(p.step) + "\n";
  for (const std::string& n : Lines(f.note)) b += "#NOTE " + n + "\n";
  for (const std::string& l : Lines(f.body)) b += l + "\n";
  return b + "#END\n";
}

std::vector<FormulaWordSpan> FindFormulaWords(const std::string& s) {
  std::vector<FormulaWordSpan> out;
  int ch = 0;  // characters before i
  size_t i = 0;
  auto step = [&]() {
    size_t n = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : GbLen(s, i);
    i += n;
    ++ch;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '{') {
      while (i < s.size() && s[i] != '}') step();
      if (i < s.size()) step();
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') step();
    } else if (c == '\'' || c == '"') {
      step();
      while (i < s.size() && s[i] != c && s[i] != '\n') step();
      if (i < s.size() && s[i] == c) step();
    } else if (IsWordByte(static_cast<unsigned char>(c)) && !(c >= '0' && c <= '9')) {
      size_t b = i;
      int start = ch;
      while (i < s.size() && IsWordByte(static_cast<unsigned char>(s[i]))) ++i, ++ch;
      int cls = VandelNameClass(s.substr(b, i - b).c_str());
      if (cls) out.push_back({start, ch - start, cls});
    } else if (c >= '0' && c <= '9') {
      while (i < s.size() && (IsWordByte(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i, ++ch;
    } else {
      step();
    }
  }
  return out;
}

bool FormulaTextContains(const std::string& s, const std::string& part) {
  if (part.empty()) return true;
  auto up = [](char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  };
  for (size_t i = 0; i + part.size() <= s.size(); i += GbLen(s, i)) {
    size_t k = 0;
    // Compare character by character so that both sides stay on boundaries.
    while (k < part.size()) {
      size_t n = GbLen(part, k);
      if (n == 1 ? up(s[i + k]) != up(part[k]) : s.compare(i + k, n, part, k, n) != 0) break;
      if (n == 1 && GbLen(s, i + k) != 1) break;
      k += n;
    }
    if (k >= part.size()) return true;
  }
  return false;
}
