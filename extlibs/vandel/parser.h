// The formula language's syntax tree and parser: statements `NAME: expr, attr...;`,
// `NAME := expr;` and `expr, attr...;`, with operators OR, AND, comparisons, + -, * /, unary - NOT.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extlibs/vandel/lexer.h"

namespace vandel {

// A long chain of operators is a deep tree: the destructor releases it without a stack frame per
// level.
struct Node {
  enum Kind { Num, Str, Name, Call, Unary, Binary } kind = Num;
  Tok op = Tok::End;       // Unary: Minus, Plus, Bang; Binary: the operator (AndAnd/OrOr for AND/OR)
  double num = 0;
  std::string text;        // Name/Call: as written; Str: the text
  std::string upper;       // Name/Call: upper-cased
  std::vector<std::unique_ptr<Node>> args;
  int line = 1;
  int col = 1;

  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();
};

struct Attr {
  std::string upper;
  int line = 1;
  int col = 1;
};

struct Statement {
  enum Kind { Output, Variable, Unnamed } kind = Unnamed;
  std::string name;
  std::string upper;
  int line = 1;
  int col = 1;
  std::unique_ptr<Node> expr;
  std::vector<Attr> attrs;
};

struct ParseError {
  int line = 0;
  int col = 0;
  std::string message;
};

// Parses the whole text; false with the first error's position and message.
bool Parse(const char* text, size_t len, std::vector<Statement>& out, ParseError& err);

}  // namespace vandel
