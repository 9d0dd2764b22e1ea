// Recursive-descent parser of the formula language: one function per precedence level; stops at
// the first error and reports its line and column.
#include "extlibs/vandel/parser.h"

namespace vandel {

Node::~Node() {
  std::vector<std::unique_ptr<Node>> pending;
  for (auto& a : args)
    if (a) pending.push_back(std::move(a));
  while (!pending.empty()) {
    std::unique_ptr<Node> n = std::move(pending.back());
    pending.pop_back();
    for (auto& a : n->args)
      if (a) pending.push_back(std::move(a));
  }  // each node is destroyed with its children already moved out
}

namespace {

class Parser {
 public:
  Parser(std::vector<Token> toks, ParseError& err) : t_(std::move(toks)), err_(err) {}

  bool Run(std::vector<Statement>& out) {
    if (!t_.empty() && t_.back().kind == Tok::Error) {
      const Token& e = t_.back();
      return Fail(e, e.text.c_str());
    }
    while (Peek().kind != Tok::End) {
      if (Peek().kind == Tok::Semi) {
        ++i_;
        continue;
      }
      Statement s;
      if (!ParseStatement(s)) return false;
      out.push_back(std::move(s));
    }
    return true;
  }

 private:
  const Token& Peek(int k = 0) const {
    size_t j = i_ + k;
    return j < t_.size() ? t_[j] : t_.back();
  }
  const Token& Next() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
  bool Fail(const Token& at, const char* msg) {
    err_.line = at.line;
    err_.col = at.col;
    err_.message = msg;
    return false;
  }
  bool IsWord(const Token& t, const char* w) const { return t.kind == Tok::Ident && t.upper == w; }

  bool ParseStatement(Statement& s) {
    const Token& first = Peek();
    s.line = first.line;
    s.col = first.col;
    if (first.kind == Tok::Ident && (Peek(1).kind == Tok::Colon || Peek(1).kind == Tok::Assign)) {
      s.kind = Peek(1).kind == Tok::Colon ? Statement::Output : Statement::Variable;
      s.name = first.text;
      s.upper = first.upper;
      i_ += 2;
    } else if (first.kind == Tok::Colon || first.kind == Tok::Assign) {
      return Fail(first, "冒号前缺少名称");
    }
    s.expr = ParseOr();
    if (!s.expr) return false;
    while (Peek().kind == Tok::Comma) {
      ++i_;
      const Token& a = Peek();
      if (a.kind != Tok::Ident) return Fail(a, "逗号后应为线型或颜色");
      s.attrs.push_back(Attr{a.upper, a.line, a.col});
      ++i_;
    }
    const Token& end = Peek();
    if (end.kind == Tok::Semi) {
      ++i_;
    } else if (end.kind != Tok::End) {
      if (end.kind == Tok::RParen) return Fail(end, "多余的右括号");
      return Fail(end, "语句之间缺少分号");
    }
    return true;
  }

  std::unique_ptr<Node> MakeBinary(Tok op, const Token& at, std::unique_ptr<Node> l,
                                   std::unique_ptr<Node> r) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Binary;
    n->op = op;
    n->line = at.line;
    n->col = at.col;
    n->args.push_back(std::move(l));
    n->args.push_back(std::move(r));
    return n;
  }

  std::unique_ptr<Node> ParseOr() {
    auto l = ParseAnd();
    while (l && (Peek().kind == Tok::OrOr || IsWord(Peek(), "OR"))) {
      const Token& op = Next();
      auto r = ParseAnd();
      if (!r) return nullptr;
      l = MakeBinary(Tok::OrOr, op, std::move(l), std::move(r));
    }
    return l;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto l = ParseCmp();
    while (l && (Peek().kind == Tok::AndAnd || IsWord(Peek(), "AND"))) {
      const Token& op = Next();
      auto r = ParseCmp();
      if (!r) return nullptr;
      l = MakeBinary(Tok::AndAnd, op, std::move(l), std::move(r));
    }
    return l;
  }

  static bool IsCmp(Tok k) {
    return k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Gt || k == Tok::Le ||
           k == Tok::Ge;
  }

  std::unique_ptr<Node> ParseCmp() {
    auto l = ParseAdd();
    while (l && IsCmp(Peek().kind)) {
      const Token& op = Next();
      auto r = ParseAdd();
      if (!r) return nullptr;
      l = MakeBinary(op.kind, op, std::move(l), std::move(r));
    }
    return l;
  }

  std::unique_ptr<Node> ParseAdd() {
    auto l = ParseMul();
    while (l && (Peek().kind == Tok::Plus || Peek().kind == Tok::Minus)) {
      const Token& op = Next();
      auto r = ParseMul();
      if (!r) return nullptr;
      l = MakeBinary(op.kind, op, std::move(l), std::move(r));
    }
    return l;
  }

  std::unique_ptr<Node> ParseMul() {
    auto l = ParseUnary();
    while (l && (Peek().kind == Tok::Star || Peek().kind == Tok::Slash)) {
      const Token& op = Next();
      auto r = ParseUnary();
      if (!r) return nullptr;
      l = MakeBinary(op.kind, op, std::move(l), std::move(r));
    }
    return l;
  }

  std::unique_ptr<Node> ParseUnary() {
    const Token& t = Peek();
    bool notWord = IsWord(t, "NOT") && Peek(1).kind != Tok::Colon;
    if (t.kind == Tok::Minus || t.kind == Tok::Plus || t.kind == Tok::Bang || notWord) {
      Next();
      if (++depth_ > kMaxDepth) {
        Fail(t, "表达式嵌套太深");
        return nullptr;
      }
      auto operand = ParseUnary();
      --depth_;
      if (!operand) return nullptr;
      auto n = std::make_unique<Node>();
      n->kind = Node::Unary;
      n->op = notWord ? Tok::Bang : t.kind;
      n->line = t.line;
      n->col = t.col;
      n->args.push_back(std::move(operand));
      return n;
    }
    return ParsePrimary();
  }

  std::unique_ptr<Node> ParsePrimary() {
    const Token& t = Peek();
    auto n = std::make_unique<Node>();
    n->line = t.line;
    n->col = t.col;
    switch (t.kind) {
      case Tok::Number:
        Next();
        n->kind = Node::Num;
        n->num = t.num;
        return n;
      case Tok::String:
        Next();
        n->kind = Node::Str;
        n->text = t.text;
        return n;
      case Tok::Ident:
        if (t.upper == "AND" || t.upper == "OR") {
          Fail(t, "运算符前缺少操作数");
          return nullptr;
        }
        Next();
        n->text = t.text;
        n->upper = t.upper;
        if (Peek().kind != Tok::LParen) {
          n->kind = Node::Name;
          return n;
        }
        Next();
        n->kind = Node::Call;
        if (Peek().kind != Tok::RParen) {
          for (;;) {
            auto a = Nested();
            if (!a) return nullptr;
            n->args.push_back(std::move(a));
            if (Peek().kind == Tok::Comma) {
              Next();
              continue;
            }
            break;
          }
        }
        if (Peek().kind != Tok::RParen) {
          Fail(Peek(), "缺少右括号");
          return nullptr;
        }
        Next();
        return n;
      case Tok::LParen: {
        Next();
        auto e = Nested();
        if (!e) return nullptr;
        if (Peek().kind != Tok::RParen) {
          Fail(Peek(), "缺少右括号");
          return nullptr;
        }
        Next();
        return e;
      }
      case Tok::End:
        Fail(t, "表达式不完整");
        return nullptr;
      default:
        Fail(t, "此处应为数值、名称或左括号");
        return nullptr;
    }
  }

  std::unique_ptr<Node> Nested() {
    if (++depth_ > kMaxDepth) {
      Fail(Peek(), "表达式嵌套太深");
      return nullptr;
    }
    auto e = ParseOr();
    --depth_;
    return e;
  }

  static constexpr int kMaxDepth = 200;
  std::vector<Token> t_;
  size_t i_ = 0;
  int depth_ = 0;
  ParseError& err_;
};

}  // namespace

bool Parse(const char* text, size_t len, std::vector<Statement>& out, ParseError& err) {
  return Parser(Tokenize(text, len), err).Run(out);
}

}  // namespace vandel
