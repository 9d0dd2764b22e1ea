// Recursive-descent parser of the formula language: one function per precedence level (chains of
// one level are loops, nesting is bounded); stops at the first error and reports its line and
// column.
#include "extlibs/vandel/parser.h"

#include <algorithm>
#include <utility>

namespace vandel {

// Returns the node's index, which stays good as the vector grows; a reference into nodes would not
// survive the next Add.
int Tree::Add(const Node& n) {
  nodes.push_back(n);
  return static_cast<int>(nodes.size()) - 1;
}

// Ids go by the spelling as written: Ma and MA get two ids whose uppers are equal. A repeated
// spelling leaves both vectors alone and returns its first id.
int Tree::Name(const std::string& text, const std::string& upper) {
  auto [it, fresh] = ids.emplace(text, static_cast<int>(texts.size()));
  if (fresh) {
    texts.push_back(text);
    uppers.push_back(upper);
  }
  return it->second;
}

// Not entered in ids, so a string never shares an id with a name of the same spelling. The empty
// upper keeps texts and uppers the same length, as one id indexes both.
int Tree::Text(const std::string& text) {
  texts.push_back(text);
  uppers.emplace_back();
  return static_cast<int>(texts.size()) - 1;
}

void Tree::Clear() {
  nodes.clear();
  args.clear();
  texts.clear();
  uppers.clear();
  ids.clear();
}

// k is 0 or 1, the size of look_. The reference points into look_, so Skip changes what it shows:
// callers copy the position or text they need first.
const Token& Parser::Peek(int k) {
  while (have_ <= k) look_[have_++] = lex_.Next();
  return look_[k];
}

// An End or Error token is never consumed, so every later Peek meets it again and loops over
// tokens stop there.
void Parser::Skip() {
  Peek();
  if (look_[0].kind == Tok::End || look_[0].kind == Tok::Error) return;  // stays there
  if (have_ == 2) look_[0] = std::move(look_[1]);
  --have_;
}

bool Parser::Fail(int line, int col, const char* msg) {
  err_.line = line;
  err_.col = col;
  err_.message = msg;
  return false;
}

Parser::Step Parser::Next(Tree& tree, Statement& s) {
  tree.Clear();
  tree_ = &tree;
  // A parse that failed inside nesting returns without counting depth_ back down.
  depth_ = 0;
  s = Statement{};
  while (Peek().kind == Tok::Semi) Skip();
  const Token& first = Peek();
  if (first.kind == Tok::Error) return Refuse(first, first.text.c_str());
  if (first.kind == Tok::End) return End;
  s.line = first.line;
  s.col = first.col;
  // The second token tells a named statement from an expression that merely starts with a name:
  // MA5: C against MA5 + C.
  if (first.kind == Tok::Ident && (Peek(1).kind == Tok::Colon || Peek(1).kind == Tok::Assign)) {
    s.kind = Peek(1).kind == Tok::Colon ? Statement::Output : Statement::Variable;
    s.name = Peek().text;
    s.upper = Peek().upper;
    Skip();
    Skip();
  } else if (first.kind == Tok::Colon || first.kind == Tok::Assign) {
    return Refuse(first, "冒号前缺少名称");
  }
  s.expr = ParseOr();
  if (s.expr < 0) return Fault;
  // Commas between call arguments were consumed by ParsePrimary, so one found here starts an
  // attribute.
  while (Peek().kind == Tok::Comma) {
    Skip();
    const Token& a = Peek();
    if (a.kind != Tok::Ident) return Refuse(a, "逗号后应为线型或颜色");
    s.attrs.push_back(Attr{a.upper, a.line, a.col});
    Skip();
  }
  // The last statement may lack its semicolon: End is accepted here and left in place, and the
  // following call returns End.
  const Token& end = Peek();
  if (end.kind == Tok::Semi) {
    Skip();
  } else if (end.kind == Tok::Error) {
    return Refuse(end, end.text.c_str());
  } else if (end.kind != Tok::End) {
    if (end.kind == Tok::RParen) return Refuse(end, "多余的右括号");
    return Refuse(end, "语句之间缺少分号");
  }
  return Done;
}

int Parser::MakeBinary(Tok op, int line, int col, int l, int r) {
  Node n;
  n.kind = Node::Binary;
  n.op = op;
  n.line = line;
  n.col = col;
  n.a = l;
  n.b = r;
  return tree_->Add(n);
}

// The result so far becomes the left operand of the next node: 10 - 4 - 3 gives (10 - 4), then
// that node minus 3. Operands are added before their operator, so a child's index is always lower
// than its parent's. A negative index means failure, already reported, and is passed up.
int Parser::Chain(int (Parser::*operand)(), Tok (*op)(const Token&)) {
  int l = (this->*operand)();
  for (Tok o; l >= 0 && (o = op(Peek())) != Tok::End;) {
    const int line = Peek().line, col = Peek().col;
    Skip();
    const int r = (this->*operand)();
    if (r < 0) return -1;
    l = MakeBinary(o, line, col, l, r);
  }
  return l;
}

int Parser::ParseOr() {
  return Chain(&Parser::ParseAnd, [](const Token& t) {
    return t.kind == Tok::OrOr || IsWord(t, "OR") ? Tok::OrOr : Tok::End;
  });
}

int Parser::ParseAnd() {
  return Chain(&Parser::ParseCmp, [](const Token& t) {
    return t.kind == Tok::AndAnd || IsWord(t, "AND") ? Tok::AndAnd : Tok::End;
  });
}

// Comparisons chain like the other levels: 1 < 2 < 3 is (1 < 2) < 3.
int Parser::ParseCmp() {
  return Chain(&Parser::ParseAdd, [](const Token& t) {
    const Tok k = t.kind;
    const bool cmp = k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Gt || k == Tok::Le ||
                     k == Tok::Ge;
    return cmp ? k : Tok::End;
  });
}

int Parser::ParseAdd() {
  return Chain(&Parser::ParseMul, [](const Token& t) {
    return t.kind == Tok::Plus || t.kind == Tok::Minus ? t.kind : Tok::End;
  });
}

int Parser::ParseMul() {
  return Chain(&Parser::ParseUnary, [](const Token& t) {
    return t.kind == Tok::Star || t.kind == Tok::Slash ? t.kind : Tok::End;
  });
}

// Prefix operators bind tighter than every binary one, the word NOT included: NOT A = B is (NOT A)
// = B.
int Parser::ParseUnary() {
  const Token& t = Peek();
  const bool notWord = IsWord(t, "NOT") && Peek(1).kind != Tok::Colon;
  if (t.kind == Tok::Minus || t.kind == Tok::Plus || t.kind == Tok::Bang || notWord) {
    Node n;
    n.kind = Node::Unary;
    n.op = notWord ? Tok::Bang : t.kind;
    n.line = t.line;
    n.col = t.col;
    Skip();
    // Each prefix operator recurses once, so it counts against the same limit as parentheses and
    // call arguments.
    if (++depth_ > kMaxDepth) {
      Fail(n.line, n.col, "表达式嵌套太深");
      return -1;
    }
    n.a = ParseUnary();
    --depth_;
    if (n.a < 0) return -1;
    return tree_->Add(n);
  }
  return ParsePrimary();
}

int Parser::ParsePrimary() {
  const Token& t = Peek();
  Node n;
  n.line = t.line;
  n.col = t.col;
  switch (t.kind) {
    case Tok::Number:
      n.kind = Node::Num;
      n.num = t.num;
      Skip();
      return tree_->Add(n);
    case Tok::String:
      n.kind = Node::Str;
      n.a = tree_->Text(t.text);
      Skip();
      return tree_->Add(n);
    case Tok::Ident: {
      if (t.upper == "AND" || t.upper == "OR") {
        Fail(t, "运算符前缺少操作数");
        return -1;
      }
      n.a = tree_->Name(t.text, t.upper);
      Skip();
      if (Peek().kind != Tok::LParen) {
        n.kind = Node::Name;
        return tree_->Add(n);
      }
      Skip();
      n.kind = Node::Call;
      // Collected locally because inner calls append to tree_->args meanwhile. In MAX(A, MIN(B,
      // C)) MIN writes its count and two arguments at 0..2, then MAX writes its own at 3..5 and
      // gets b = 3.
      std::vector<int> args;
      if (Peek().kind != Tok::RParen) {
        for (;;) {
          int a = Nested();
          if (a < 0) return -1;
          args.push_back(a);
          if (Peek().kind == Tok::Comma) {
            Skip();
            continue;
          }
          break;
        }
      }
      if (Peek().kind != Tok::RParen) {
        Fail(Peek(), Peek().kind == Tok::Error ? Peek().text.c_str() : "缺少右括号");
        return -1;
      }
      Skip();
      n.b = static_cast<int>(tree_->args.size());
      tree_->args.push_back(static_cast<int>(args.size()));
      tree_->args.insert(tree_->args.end(), args.begin(), args.end());
      return tree_->Add(n);
    }
    case Tok::LParen: {
      Skip();
      int e = Nested();
      if (e < 0) return -1;
      if (Peek().kind != Tok::RParen) {
        Fail(Peek(), Peek().kind == Tok::Error ? Peek().text.c_str() : "缺少右括号");
        return -1;
      }
      Skip();
      // Parentheses leave no node of their own; only the grouping shows in the tree.
      return e;
    }
    case Tok::End:
      Fail(t, "表达式不完整");
      return -1;
    case Tok::Error:
      Fail(t, t.text.c_str());
      return -1;
    default:
      Fail(t, "此处应为数值、名称或左括号");
      return -1;
  }
}

int Parser::Nested() {
  if (++depth_ > kMaxDepth) {
    Fail(Peek(), "表达式嵌套太深");
    return -1;
  }
  int e = ParseOr();
  --depth_;
  return e;
}

bool CheckSyntax(const char* text, size_t len, ParseError& err, size_t* maxNodes) {
  // The whole text is lexed first, so a bad token on the last line is reported before a missing
  // bracket on the first.
  Lexer lex(text, len);
  for (;;) {
    Token t = lex.Next();
    if (t.kind == Tok::End) break;
    if (t.kind == Tok::Error) {
      err.line = t.line;
      err.col = t.col;
      err.message = t.text;
      return false;
    }
  }
  Parser p(text, len, err);
  Tree tree;
  Statement s;
  size_t most = 0;
  for (;;) {
    Parser::Step step = p.Next(tree, s);
    if (step == Parser::End) break;
    if (step == Parser::Fault) return false;
    most = std::max(most, tree.nodes.size());
  }
  // Written only on success; a text without statements gives 0.
  if (maxNodes) *maxNodes = most;
  return true;
}

}  // namespace vandel
