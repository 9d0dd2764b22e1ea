// CString over std::string: GB bytes, character-aware searching and trimming, printf formatting.
#include "platform/sys/cstring.h"

#include <cstdio>
#include <cstring>

namespace {

// Length in bytes of the character starting at s[i] (2 for a lead byte with a following byte).
inline size_t CharLen(const std::string& s, size_t i) {
  // A lead byte that ends the string counts as one byte, so a loop stepping by this length never
  // runs past the end.
  return (QelIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

inline bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Whether the character at s[i] (len bytes) is one of the set's characters.
bool InSet(const std::string& s, size_t i, size_t len, const char* set) {
  size_t n = std::strlen(set);
  for (size_t j = 0; j < n;) {
    // The set is cut into characters by the same rule, so a trail byte in it cannot match a single
    // byte: with B0 5C in the set, a lone backslash (5C) is not found.
    size_t l = (QelIsLeadByte(static_cast<unsigned char>(set[j])) && j + 1 < n) ? 2 : 1;
    if (l == len && std::memcmp(set + j, s.data() + i, len) == 0) return true;
    j += l;
  }
  return false;
}

// Byte offset of the first occurrence of sub at a character boundary, from start; npos if none.
size_t FindAt(const std::string& s, const char* sub, size_t subLen, size_t start) {
  if (start > s.size()) return std::string::npos;
  if (subLen == 0) return start;
  // Steps by whole characters, so a match cannot begin at a trail byte. The walk takes start as a
  // boundary; begun on a trail byte, it may pair the bytes wrongly.
  for (size_t i = start; i + subLen <= s.size(); i += CharLen(s, i))
    if (std::memcmp(s.data() + i, sub, subLen) == 0) return i;
  return std::string::npos;
}

}  // namespace

CString::CString(LPCTSTR text) {
  if (text) m_str = text;
}

CString::CString(LPCTSTR text, int length) {
  // Copies exactly length bytes, zero bytes included, so text must hold at least that many.
  if (text && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(TCHAR ch, int repeat) {
  if (repeat > 0) m_str.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCTSTR text) {
  if (!text) m_str.clear();
  else m_str = text;   // safe for a pointer into our own buffer
  return *this;
}

CString& CString::operator=(TCHAR ch) {
  m_str.assign(1, ch);
  return *this;
}

TCHAR CString::GetAt(int index) const {
  // Indexes count bytes, not characters, so this can return half of a double-byte character. The
  // position just after the last byte is already outside.
  if (index < 0 || index >= GetLength()) return 0;
  return m_str[static_cast<size_t>(index)];
}

void CString::SetAt(int index, TCHAR ch) {
  if (index < 0 || index >= GetLength()) return;
  m_str[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(LPCTSTR text) {
  if (text) m_str += text;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, LPCTSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCTSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, TCHAR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(TCHAR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(LPCTSTR text) const {
  // The order is by unsigned byte value and ends at the first zero byte; null counts as an empty
  // text.
  int c = std::strcmp(m_str.c_str(), text ? text : "");
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCTSTR text) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
  // Walk both by characters: a trail byte is compared as it is, never folded.
  for (;;) {
    unsigned char x = *a, y = *b;
    // Pairs are compared only when both sides hold a full one: C4 41 and C4 61 differ, though 41
    // and 61 are 'A' and 'a'. A lead byte right before the terminator takes the single-byte path,
    // so the walk cannot jump over the end.
    if (QelIsLeadByte(x) && a[1] && QelIsLeadByte(y) && b[1]) {
      if (x != y) return x < y ? -1 : 1;
      if (a[1] != b[1]) return a[1] < b[1] ? -1 : 1;
      a += 2;
      b += 2;
      continue;
    }
    // Folding goes to lower case, which settles the order against signs between the two cases: '_'
    // (5F) comes before 'B', read as 62, while Compare puts it after.
    unsigned char fx = static_cast<unsigned char>(AsciiLower(static_cast<char>(x)));
    unsigned char fy = static_cast<unsigned char>(AsciiLower(static_cast<char>(y)));
    if (fx != fy) return fx < fy ? -1 : 1;
    if (x == 0) return 0;
    ++a;
    ++b;
  }
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  // The count is in bytes and may cut a double-byte character in half. substr shortens a count
  // that reaches past the end.
  return CString(std::string_view(m_str).substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  // Clamped first, because the subtraction below is unsigned and would wrap for a count above the
  // size.
  size_t n = static_cast<size_t>(count) >= m_str.size() ? m_str.size() : static_cast<size_t>(count);
  return CString(std::string_view(m_str).substr(m_str.size() - n));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  // substr throws when the start lies past the end, so that case must leave here; an overlong
  // count it merely shortens, which Mid(first) relies on.
  if (count <= 0 || first >= GetLength()) return CString();
  return CString(std::string_view(m_str).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(TCHAR ch, int start) const {
  // A negative start means the beginning here, while the search for a text answers -1 to it.
  if (start < 0) start = 0;
  char s[2] = {ch, 0};
  // The length is given as 1 rather than measured, so a ch of zero looks for a zero byte and not
  // for an empty text.
  size_t at = FindAt(m_str, s, 1, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR sub, int start) const {
  // An empty sub is found at start itself, even when start equals GetLength().
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t at = FindAt(m_str, sub, std::strlen(sub), static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(TCHAR ch) const {
  int found = -1;
  // Walks from the front and keeps the last hit: seen from the back, a byte could be a trail byte
  // or a character of its own.
  for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i))
    if (m_str[i] == ch && CharLen(m_str, i) == 1) found = static_cast<int>(i);
  return found;
}

int CString::FindOneOf(LPCTSTR chars) const {
  if (!chars) return -1;
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    if (InSet(m_str, i, l, chars)) return static_cast<int>(i);
    i += l;
  }
  return -1;
}

int CString::Replace(TCHAR oldCh, TCHAR newCh) {
  int n = 0;
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    if (l == 1 && m_str[i] == oldCh) {
      m_str[i] = newCh;
      ++n;
    }
    i += l;
  }
  return n;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
  if (!oldText || !*oldText) return 0;
  size_t oldLen = std::strlen(oldText);
  std::string with = newText ? newText : "";
  std::string out;
  int n = 0;
  size_t from = 0;
  // The search goes on behind the match in the old text, so inserted text is never searched again:
  // "a" to "aa" turns "aba" into "aabaa" with a count of 2. m_str stays unchanged until the end,
  // so oldText may point into it.
  for (size_t at; (at = FindAt(m_str, oldText, oldLen, from)) != std::string::npos;) {
    out.append(m_str, from, at - from);
    out += with;
    from = at + oldLen;
    ++n;
  }
  if (n == 0) return 0;
  out.append(m_str, from, std::string::npos);
  m_str = std::move(out);
  return n;
}

int CString::Remove(TCHAR ch) {
  std::string out;
  out.reserve(m_str.size());
  int n = 0;
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    if (l == 1 && m_str[i] == ch) ++n;
    else out.append(m_str, i, l);
    i += l;
  }
  m_str = std::move(out);
  return n;
}

int CString::Insert(int index, TCHAR ch) {
  if (index < 0) index = 0;
  // std::string::insert throws for a position past the end, so a large index means appending.
  if (index > GetLength()) index = GetLength();
  m_str.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (text) m_str.insert(static_cast<size_t>(index), std::string(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  // Raising a negative index leaves count alone: Delete(-2, 3) removes the first three bytes.
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::MakeUpper() {
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    // Trail bytes can have the values of ASCII letters; changing one would make a different
    // character, so double-byte characters are passed over.
    if (l == 1) m_str[i] = AsciiUpper(m_str[i]);
    i += l;
  }
  return *this;
}

CString& CString::MakeLower() {
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    if (l == 1) m_str[i] = AsciiLower(m_str[i]);
    i += l;
  }
  return *this;
}

CString& CString::MakeReverse() {
  std::string out(m_str.size(), '\0');
  size_t end = m_str.size();
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    // The output fills from its end while the input is read from its start, each character moved
    // whole: 'a', 'b', C4 E3 becomes C4 E3, 'b', 'a'.
    end -= l;
    out.replace(end, l, m_str, i, l);
    i += l;
  }
  m_str = std::move(out);
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && IsBlank(static_cast<unsigned char>(m_str[i]))) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(TCHAR target) {
  // A target of zero makes an empty set, and nothing is trimmed.
  char set[2] = {target, 0};
  return TrimLeft(set);
}

CString& CString::TrimLeft(LPCTSTR targets) {
  if (!targets || !*targets) return *this;
  size_t i = 0;
  while (i < m_str.size()) {
    size_t l = CharLen(m_str, i);
    if (!InSet(m_str, i, l, targets)) break;
    i += l;
  }
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  // The end of the last character that is not blank; a blank byte inside a double-byte character
  // cannot occur (trail bytes are 0x40 and above), so a byte scan from the end is exact here.
  size_t keep = 0;
  // The walk runs forward, so each step lands on a character boundary, and keep ends up behind the
  // last character that stays: 4 for "a  b  ". A string of blanks alone leaves keep at 0 and
  // becomes empty.
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    if (l == 2 || !IsBlank(static_cast<unsigned char>(m_str[i]))) keep = i + l;
    i += l;
  }
  m_str.resize(keep);
  return *this;
}

CString& CString::TrimRight(TCHAR target) {
  char set[2] = {target, 0};
  return TrimRight(set);
}

CString& CString::TrimRight(LPCTSTR targets) {
  if (!targets || !*targets) return *this;
  size_t keep = 0;
  for (size_t i = 0; i < m_str.size();) {
    size_t l = CharLen(m_str, i);
    // A trail byte equal to a target does not count: trimming backslashes leaves a final B0 5C
    // whole.
    if (!InSet(m_str, i, l, targets)) keep = i + l;
    i += l;
  }
  m_str.resize(keep);
  return *this;
}

CString CString::SpanIncluding(LPCTSTR chars) const {
  if (!chars) return CString();
  size_t i = 0;
  while (i < m_str.size()) {
    size_t l = CharLen(m_str, i);
    if (!InSet(m_str, i, l, chars)) break;
    i += l;
  }
  return Left(static_cast<int>(i));
}

CString CString::SpanExcluding(LPCTSTR chars) const {
  // No set means nothing to stop at, hence the whole string; SpanIncluding gives an empty one for
  // null.
  if (!chars) return *this;
  size_t i = 0;
  while (i < m_str.size()) {
    size_t l = CharLen(m_str, i);
    if (InSet(m_str, i, l, chars)) break;
    i += l;
  }
  return Left(static_cast<int>(i));
}

void CString::FormatV(LPCTSTR format, va_list args) {
  std::string out;
  if (format) {
    char small[512];
    va_list copy;
    // vsnprintf uses up the list it is given, and a long text needs a second pass, so each pass
    // works on its own copy.
    va_copy(copy, args);
    int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // n leaves out the terminator, so up to 511 bytes fit in small; from 512 on, the text is
    // formatted again at its exact size. An error or an empty result leaves out empty.
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
      out.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
      out.resize(static_cast<size_t>(n));
      va_copy(copy, args);
      vsnprintf(out.data(), out.size() + 1, format, copy);
      va_end(copy);
    }
  }
  m_str = std::move(out);   // the arguments may point into m_str: replace only now
}

void CString::AppendFormatV(LPCTSTR format, va_list args) {
  // Formatted apart and appended afterwards, so arguments pointing into m_str are still intact
  // while they are read.
  CString part;
  part.FormatV(format, args);
  m_str += part.m_str;
}

void CString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

LPTSTR CString::GetBuffer(int minLength) {
  // Only ever grows, and the zero bytes added count as part of the string until ReleaseBuffer cuts
  // it back. The pointer holds until the string is next changed in a way that may move its buffer.
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength), '\0');
  return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int length) {
  m_str.resize(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means up to the first zero byte: after GetBuffer(260) and writing "abc", the
  // string shrinks to 3. strnlen stops at the size if no zero was left.
  if (newLength < 0) newLength = static_cast<int>(strnlen(m_str.data(), m_str.size()));
  if (static_cast<size_t>(newLength) > m_str.size()) newLength = GetLength();
  m_str.resize(static_cast<size_t>(newLength));
}

bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }
bool operator!=(LPCTSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
// With the text on the left the test is turned round: "a" < b holds when b.Compare("a") is
// positive. The other operators of this form do the same.
bool operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCTSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCTSTR a, const CString& b) { return b.Compare(a) <= 0; }
