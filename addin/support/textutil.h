// The support library's text helpers: bounded formatting, trimming, field splitting, wildcard
// matching, and simplified GBK / traditional Big5 conversion (also of XML text in place).
#pragma once

#include <cstddef>

// printf into at most size bytes, always terminated. Returns the characters written; size - 1
// when the output was cut or filled the buffer exactly; 0 (nothing written) for a size below 1.
int FormatBounded(char* buffer, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Removes leading and trailing blanks in place (tabs stay).
void TrimSpaces(char* text);
// The n-th field (from 1) of a text split at delimiter, cut to outSize - 1 and terminated; "" when
// the text has fewer fields.
void GetDelimitedField(const char* text, char* out, int outSize, int n, char delimiter);
long AtolOrZero(const char* text);
// 1 when text matches pattern ('?' one byte, '*' any run; case-sensitive; null or "*" match all).
int WildcardMatch(const char* text, const char* pattern);
// Script conversion between simplified GBK and traditional Big5. length -1: to the terminating
// zero, the output always terminated and cut to outSize - 1; an explicit length: terminated only
// when room is left. Return the bytes produced (without the terminator).
int GbkToBig5(const char* text, int length, char* out, int outSize);
int Big5ToGbk(const char* text, int length, char* out, int outSize);
// Converts XML text in place for loading (load true) or saving, by the text's and the display's
// code pages (936 and 950); other pairs stay. The result never grows beyond size bytes.
void ConvertScript(char* text, size_t size, unsigned textCodePage, unsigned displayCodePage,
                   bool load);
