// The formula language's lexer: GB-aware so that trail bytes inside names, texts and comments are
// never taken for operators or braces.
#include "extlibs/vandel/lexer.h"

#include <cstdlib>

namespace vandel {

// Reads *s unchecked, so s must lie before end. A digit as second byte marks the four-byte form:
// 0x81 0x30 needs four bytes left, and with only three it counts as one byte, which keeps every
// step inside the text.
int GbCharLen(const unsigned char* s, const unsigned char* end) {
  if (*s < 0x81 || *s == 0xFF || s + 1 >= end) return 1;
  if (s[1] >= 0x30 && s[1] <= 0x39) return s + 3 < end ? 4 : 1;
  return 2;
}

namespace {

bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x81;
}
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

Lexer::Lexer(const char* text, size_t len)
    : p_(reinterpret_cast<const unsigned char*>(text)), end_(p_ + len) {}

Token Lexer::Next() {
  // A fault is final: nothing more is scanned, and the stored token comes back on each later call.
  if (failed_) return error_;
  Token t;
  if (!SkipSpaceAndComments(t)) return t;
  t.line = line_;
  t.col = col_;
  if (p_ >= end_) {
    t.kind = Tok::End;
    return t;
  }
  unsigned char c = *p_;
  if (IsIdentStart(c)) {
    // Only the first byte of each character is tested. A trail byte such as 0x7C, which alone
    // would be '|', is taken along with its lead byte and is not upper-cased either.
    while (p_ < end_ && IsIdentChar(*p_)) {
      int n = GbCharLen(p_, end_);
      for (int i = 0; i < n; ++i) {
        char ch = static_cast<char>(p_[i]);
        t.text += ch;
        t.upper += (n == 1 && ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
      }
      Advance(n);
    }
    t.kind = Tok::Ident;
  } else if (IsDigit(c) || (c == '.' && p_ + 1 < end_ && IsDigit(p_[1]))) {
    const unsigned char* s = p_;
    while (p_ < end_ && IsDigit(*p_)) Advance(1);
    if (p_ < end_ && *p_ == '.') {
      Advance(1);
      while (p_ < end_ && IsDigit(*p_)) Advance(1);
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      const unsigned char* q = p_ + 1;
      if (q < end_ && (*q == '+' || *q == '-')) ++q;
      // The exponent is taken only when a digit follows it. In "2e+" the number stops at "2", and
      // the 'e' then fails the test below.
      if (q < end_ && IsDigit(*q)) {
        Advance(static_cast<int>(q - p_));
        while (p_ < end_ && IsDigit(*p_)) Advance(1);
      }
    }
    t.text.assign(reinterpret_cast<const char*>(s), p_ - s);
    if (p_ < end_ && IsIdentStart(*p_)) return Fail(t, "数字后面不能紧跟名称");
    // Converted from the copy because strtod needs a terminating zero, which the input range need
    // not have.
    t.num = std::strtod(t.text.c_str(), nullptr);
    t.kind = Tok::Number;
  } else if (c == '\'' || c == '"') {
    Advance(1);
    // There are no escapes: the text runs to the same quote that opened it, so the other kind may
    // stand inside. A line end before that is a fault.
    while (p_ < end_ && *p_ != c && *p_ != '\n') {
      int n = GbCharLen(p_, end_);
      t.text.append(reinterpret_cast<const char*>(p_), n);
      Advance(n);
    }
    if (p_ >= end_ || *p_ != c) return Fail(t, "字符串缺少结束引号");
    Advance(1);
    t.kind = Tok::String;
  } else {
    int n = 1;
    // Stays Error unless a case matches, so a single '&' or '|' is refused like an unknown
    // character.
    Tok k = Tok::Error;
    unsigned char d = p_ + 1 < end_ ? p_[1] : 0;
    switch (c) {
      case ':': if (d == '=') { k = Tok::Assign; n = 2; } else k = Tok::Colon; break;
      case ',': k = Tok::Comma; break;
      case ';': k = Tok::Semi; break;
      case '(': k = Tok::LParen; break;
      case ')': k = Tok::RParen; break;
      case '+': k = Tok::Plus; break;
      case '-': k = Tok::Minus; break;
      case '*': k = Tok::Star; break;
      case '/': k = Tok::Slash; break;
      case '=': k = Tok::Eq; if (d == '=') n = 2; break;
      case '<':
        if (d == '>') { k = Tok::Ne; n = 2; }
        else if (d == '=') { k = Tok::Le; n = 2; }
        else k = Tok::Lt;
        break;
      case '>': if (d == '=') { k = Tok::Ge; n = 2; } else k = Tok::Gt; break;
      case '!': if (d == '=') { k = Tok::Ne; n = 2; } else k = Tok::Bang; break;
      case '&': if (d == '&') { k = Tok::AndAnd; n = 2; } break;
      case '|': if (d == '|') { k = Tok::OrOr; n = 2; } break;
      default: break;
    }
    if (k == Tok::Error) return Fail(t, "无法识别的字符");
    t.text = std::string(reinterpret_cast<const char*>(p_), static_cast<size_t>(n));
    t.kind = k;
    Advance(n);
  }
  return t;
}

// Steps over n bytes that form one character (or n ASCII characters).
void Lexer::Advance(int n) {
  // Columns count characters: two bytes of ":=" add 2, one two-byte GB character adds 1. The tests
  // read *p_, so the pointer moves last.
  if (n == 1 && *p_ == '\n') {
    ++line_;
    col_ = 1;
  } else {
    col_ += (n == 1 || *p_ < 0x81) ? n : 1;
  }
  p_ += n;
}

bool Lexer::SkipSpaceAndComments(Token& error) {
  while (p_ < end_) {
    unsigned char c = *p_;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      Advance(1);
    } else if (c == '{') {
      // Keeps the position of the opening brace, so that an unclosed comment is reported where it
      // starts. Comments do not nest; the first '}' ends one.
      Token t;
      t.line = line_;
      t.col = col_;
      Advance(1);
      while (p_ < end_ && *p_ != '}') Advance(GbCharLen(p_, end_));
      if (p_ >= end_) {
        error = Fail(t, "注释缺少结束的 }");
        return false;
      }
      Advance(1);
    } else if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
      while (p_ < end_ && *p_ != '\n') Advance(GbCharLen(p_, end_));
    } else {
      break;
    }
  }
  return true;
}

// Keeps the line and column already set in t and puts the message in place of the text.
Token Lexer::Fail(Token t, const char* msg) {
  t.kind = Tok::Error;
  t.text = msg;
  t.upper.clear();
  failed_ = true;
  error_ = t;
  return t;
}

}  // namespace vandel
