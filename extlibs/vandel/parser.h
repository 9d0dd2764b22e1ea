// The formula language's syntax tree and parser: statements `NAME: expr, attr...;`,
// `NAME := expr;` and `expr, attr...;`, with operators OR, AND, comparisons, + -, * /, unary - NOT.
// The parser reads the text a token at a time and gives one statement at a time, so what a
// compile holds of the syntax is one statement's tree.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "extlibs/vandel/lexer.h"

namespace vandel {

// One node of a statement's tree, its children by index into the tree (a long chain of operators
// is a deep tree: nothing walks it by recursion).
struct Node {
  enum Kind : uint8_t { Num, Str, Name, Call, Unary, Binary };
  Kind kind = Num;
  Tok op = Tok::End;  // Unary: Minus, Plus, Bang; Binary: the operator (AndAnd/OrOr for AND/OR)
  int line = 1;
  int col = 1;
  union {
    double num = 0;  // Num
    struct {
      int a;  // Unary, Binary: the (first) operand; Name, Call: the name; Str: the text
      int b;  // Binary: the second operand; Call: its argument count in Tree::args, the
              // arguments after it
    };
  };
};
static_assert(sizeof(Node) == 24);

struct Tree {
  std::vector<Node> nodes;
  std::vector<int> args;            // per call its argument count, then its arguments
  std::vector<std::string> texts;   // names as written and texts, by id
  std::vector<std::string> uppers;  // names upper-cased, by id
  std::unordered_map<std::string, int> ids;  // names as written to their id

  const Node& operator[](int i) const { return nodes[i]; }
  // Operand k of a unary or binary node, argument k of a call.
  const Node& Arg(const Node& n, int k) const {
    return nodes[n.kind == Node::Call ? args[n.b + 1 + k] : (k == 0 ? n.a : n.b)];
  }
  int Args(const Node& n) const {
    return n.kind == Node::Call ? args[n.b] : (n.kind == Node::Unary ? 1 : (n.kind == Node::Binary ? 2 : 0));
  }
  const std::string& Text(const Node& n) const { return texts[n.a]; }
  const std::string& Upper(const Node& n) const { return uppers[n.a]; }
  int Add(const Node& n);
  int Name(const std::string& text, const std::string& upper);
  int Text(const std::string& text);
  void Clear();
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
  int expr = -1;  // the root in its tree
  std::vector<Attr> attrs;
};

struct ParseError {
  int line = 0;
  int col = 0;
  std::string message;
};

class Parser {
 public:
  enum Step { Done, End, Fault };
  Parser(const char* text, size_t len, ParseError& err) : lex_(text, len), err_(err) {}
  // The next statement, its tree in tree (cleared first): Done, End after the last one, or Fault
  // with the first error's position and message in err.
  Step Next(Tree& tree, Statement& s);

 private:
  const Token& Peek(int k = 0);
  void Skip();
  bool Fail(int line, int col, const char* msg);
  bool Fail(const Token& at, const char* msg) { return Fail(at.line, at.col, msg); }
  Step Refuse(const Token& at, const char* msg) {
    Fail(at, msg);
    return Fault;
  }
  static bool IsWord(const Token& t, const char* w) { return t.kind == Tok::Ident && t.upper == w; }
  int MakeBinary(Tok op, int line, int col, int l, int r);
  // One level of left-associative operators: operands from `operand`, joined while `op` gives a
  // token's operator (Tok::End: none).
  int Chain(int (Parser::*operand)(), Tok (*op)(const Token&));
  int ParseOr();
  int ParseAnd();
  int ParseCmp();
  int ParseAdd();
  int ParseMul();
  int ParseUnary();
  int ParsePrimary();
  int Nested();

  static constexpr int kMaxDepth = 200;
  Lexer lex_;
  Token look_[2];
  int have_ = 0;  // tokens read ahead into look_
  Tree* tree_ = nullptr;
  int depth_ = 0;
  ParseError& err_;
};

// The first lexical fault anywhere in the text, else the first syntax fault: false with its
// position and message (what a compile reports before any fault of meaning). maxNodes (may be
// null) gets the node count of the largest statement's tree.
bool CheckSyntax(const char* text, size_t len, ParseError& err, size_t* maxNodes = nullptr);

}  // namespace vandel
