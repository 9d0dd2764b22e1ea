// Umbrel pinyin initials of GB text. GB2312 level 1 is ordered by pinyin, so its initials follow
// from the first code of each letter; the other GB characters take theirs from pinyin_table.cpp.
#include <cstring>
#include <string>

#include "extlibs/umbrel/umbrel.h"

namespace umbrel_detail {
extern const char* const kPyLevel2[32];
extern const char* const kPyGbk3[32];
extern const char* const kPyGbk4[85];
}  // namespace umbrel_detail

namespace {

// First code of each initial in GB2312 level 1 (B0A1..D7F9); I, U and V begin no syllable.
struct Boundary {
  unsigned code;
  char letter;
};
constexpr Boundary kLevel1[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
constexpr unsigned kLevel1End = 0xD7F9;

// Words of security and sector names whose characters are read other than by their first reading.
struct Word {
  const char* text;
  const char* letters;
};
constexpr Word kWords[] = {
    {"银行", "YH"}, {"行业", "HY"}, {"行情", "HQ"}, {"重庆", "CQ"},
    {"西藏", "XZ"}, {"空调", "KT"}, {"调味", "TW"},
};

// The word of kWords that the text starts with, or null.
const Word* WordAt(const unsigned char* p) {
  for (const Word& w : kWords)
    if (std::strncmp(reinterpret_cast<const char*>(p), w.text, std::strlen(w.text)) == 0) return &w;
  return nullptr;
}

// Pinyin initial of a double-byte GB character; 0 for a symbol or an unknown character.
char Initial(unsigned char lead, unsigned char trail) {
  using namespace umbrel_detail;
  unsigned code = lead * 256u + trail;
  if (trail >= 0xA1 && trail <= 0xFE) {
    if (code >= kLevel1[0].code && code <= kLevel1End) {
      char letter = 0;
      for (const Boundary& b : kLevel1)
        if (code >= b.code) letter = b.letter;
      return letter;
    }
    if (lead >= 0xD8 && lead <= 0xF7) {
      char c = kPyLevel2[lead - 0xD8][trail - 0xA1];
      return c == '.' ? 0 : c;
    }
    // Full-width letters and digits read as ASCII.
    if (lead == 0xA3) {
      unsigned char a = static_cast<unsigned char>(trail - 0x80);
      if (a >= 'a' && a <= 'z') return static_cast<char>(a - 'a' + 'A');
      if ((a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9')) return static_cast<char>(a);
    }
  }
  if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return 0;
  int column = trail - 0x40 - (trail > 0x7F ? 1 : 0);
  char c = 0;
  if (lead >= 0x81 && lead <= 0xA0)
    c = kPyGbk3[lead - 0x81][column];
  else if (lead >= 0xAA && lead <= 0xFE && trail <= 0xA0)
    c = kPyGbk4[lead - 0xAA][column];
  return c == '.' ? 0 : c;
}

}  // namespace

const char* GetQelPYStr(const char* text, int maxLetters) {
  thread_local std::string result;
  result.clear();
  if (!text) return result.c_str();
  auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p && static_cast<int>(result.size()) < maxLetters) {
    if (*p < 0x80) {
      unsigned char c = *p++;
      if (c >= 'a' && c <= 'z')
        result += static_cast<char>(c - 'a' + 'A');
      else if (c > 0x20 && c < 0x7F)
        result += static_cast<char>(c);
      continue;
    }
    if (*p == 0x80 || *p == 0xFF || p[1] == 0) {  // not a lead byte, or cut text
      ++p;
      continue;
    }
    if (p[1] >= 0x30 && p[1] <= 0x39) {  // a four-byte GB18030 character
      size_t n = 1;
      while (n < 4 && p[n]) ++n;
      p += n;
      continue;
    }
    if (const Word* w = WordAt(p)) {
      for (const char* l = w->letters; *l && static_cast<int>(result.size()) < maxLetters; ++l)
        result += *l;
      p += std::strlen(w->text);
      continue;
    }
    if (char c = Initial(p[0], p[1])) result += c;
    p += 2;
  }
  return result.c_str();
}
