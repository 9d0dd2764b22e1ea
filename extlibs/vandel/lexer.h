// Tokens of the formula language: names (GB characters allowed), numbers, texts, operators,
// comments skipped; positions are 1-based lines and character columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vandel {

enum class Tok : uint8_t {
  End, Ident, Number, String,
  Colon, Assign, Comma, Semi, LParen, RParen,
  Plus, Minus, Star, Slash, Eq, Ne, Lt, Gt, Le, Ge, AndAnd, OrOr, Bang,
  Error
};

struct Token {
  Tok kind = Tok::End;
  std::string text;   // as written (for Ident and String: the name or the text)
  std::string upper;  // Ident: ASCII letters upper-cased
  double num = 0;
  int line = 1;
  int col = 1;
};

// Reads text one token at a time, ending with End (again on every later call); on a lexical fault
// the token is Error with its message in text, and every later one too.
class Lexer {
 public:
  Lexer(const char* text, size_t len);
  Token Next();

 private:
  bool SkipSpaceAndComments(Token& error);
  void Advance(int n);
  Token Fail(Token t, const char* msg);

  const unsigned char* p_;
  const unsigned char* end_;
  int line_ = 1;
  int col_ = 1;
  bool failed_ = false;
  Token error_;
};

// Bytes of the GB character starting at s (1, 2 or 4), never beyond end.
int GbCharLen(const unsigned char* s, const unsigned char* end);

}  // namespace vandel
