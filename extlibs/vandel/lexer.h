// Tokens of the formula language: names (GB characters allowed), numbers, texts, operators,
// comments skipped; positions are 1-based lines and character columns.
#pragma once

#include <string>
#include <vector>

namespace vandel {

enum class Tok {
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

// Splits text into tokens ending with End; on a lexical fault the last token is Error with its
// message in text.
std::vector<Token> Tokenize(const char* text, size_t len);

// Bytes of the GB character starting at s (1, 2 or 4), never beyond end.
int GbCharLen(const unsigned char* s, const unsigned char* end);

}  // namespace vandel
