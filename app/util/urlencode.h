// UrlEncode: percent-encoding of the values the web views' address macros insert; UrlDecode.
#pragma once

#include <string>

// Each byte of the reserved set (the double quote, the backtick and <>%\^[]+$,@:;/!#?=&), below
// 33 or above 122 becomes "%XX" (upper-case hexadecimal); every other byte is copied.
std::string UrlEncode(const char* text);
// "%XX" sequences back into bytes ("+" stays); a malformed sequence is copied as it stands.
std::string UrlDecode(const std::string& text);
