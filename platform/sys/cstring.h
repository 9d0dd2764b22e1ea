// CString: the class library's byte string, holding GB-coded text. Searches and trimming step over
// double-byte characters as a whole, so a trail byte is never taken for an ASCII character.
#pragma once

#include <concepts>
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

// Through "..." (Format, printf) a CString must be passed as (LPCTSTR)s or s.GetString(): the
// object itself is not a character pointer. Format carries the printf attribute, so GCC warns.
class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(LPCTSTR text);                       // NULL gives an empty string
  CString(LPCTSTR text, int length);           // the first length bytes (embedded zeros kept)
  CString(TCHAR ch, int repeat = 1);
  CString(const unsigned char* text) : CString(reinterpret_cast<LPCTSTR>(text)) {}
  CString(std::string_view text) : m_str(text) {}
  explicit CString(const std::string& text) : m_str(text) {}

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCTSTR text);
  CString& operator=(TCHAR ch);
  CString& operator=(const unsigned char* text) { return *this = reinterpret_cast<LPCTSTR>(text); }

  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  operator LPCTSTR() const { return m_str.c_str(); }
  LPCTSTR GetString() const { return m_str.c_str(); }
  const std::string& Str() const { return m_str; }

  // Out-of-range indexes read as 0 and are ignored by SetAt.
  TCHAR GetAt(int index) const;
  void SetAt(int index, TCHAR ch);
  template <std::integral I>
  TCHAR operator[](I index) const { return GetAt(static_cast<int>(index)); }

  CString& operator+=(const CString& text) { m_str += text.m_str; return *this; }
  CString& operator+=(LPCTSTR text);
  CString& operator+=(TCHAR ch) { m_str += ch; return *this; }
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCTSTR b);
  friend CString operator+(LPCTSTR a, const CString& b);
  friend CString operator+(const CString& a, TCHAR b);
  friend CString operator+(TCHAR a, const CString& b);

  // Byte comparison (unsigned): <0, 0, >0.
  int Compare(LPCTSTR text) const;
  // ASCII letters compared without case; other bytes as they are.
  int CompareNoCase(LPCTSTR text) const;
  int Collate(LPCTSTR text) const { return Compare(text); }
  int CollateNoCase(LPCTSTR text) const { return CompareNoCase(text); }

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // -1 when not found. Matches start on character boundaries only.
  int Find(TCHAR ch) const { return Find(ch, 0); }
  int Find(TCHAR ch, int start) const;
  int Find(LPCTSTR sub) const { return Find(sub, 0); }
  int Find(LPCTSTR sub, int start) const;
  int ReverseFind(TCHAR ch) const;
  int FindOneOf(LPCTSTR chars) const;

  // Return the number of replacements / removals.
  int Replace(TCHAR oldCh, TCHAR newCh);
  int Replace(LPCTSTR oldText, LPCTSTR newText);
  int Remove(TCHAR ch);
  // Return the new length.
  int Insert(int index, TCHAR ch);
  int Insert(int index, LPCTSTR text);
  int Delete(int index, int count = 1);

  // ASCII letters only; double-byte characters stay as they are.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Without a set: blanks (space, tab, CR, LF, VT, FF).
  CString& TrimLeft();
  CString& TrimLeft(TCHAR target);
  CString& TrimLeft(LPCTSTR targets);
  CString& TrimRight();
  CString& TrimRight(TCHAR target);
  CString& TrimRight(LPCTSTR targets);
  CString& Trim() { TrimRight(); return TrimLeft(); }
  CString& Trim(TCHAR target) { TrimRight(target); return TrimLeft(target); }
  CString& Trim(LPCTSTR targets) { TrimRight(targets); return TrimLeft(targets); }

  // The leading run of characters that are (are not) in the set.
  CString SpanIncluding(LPCTSTR chars) const;
  CString SpanExcluding(LPCTSTR chars) const;

  void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCTSTR format, va_list args);
  void AppendFormatV(LPCTSTR format, va_list args);

  // A writable buffer of at least minLength bytes (plus the terminating zero). The content is the
  // string's; ReleaseBuffer(-1) takes the length up to the first zero, ReleaseBuffer(n) n bytes.
  LPTSTR GetBuffer(int minLength);
  LPTSTR GetBuffer() { return GetBuffer(0); }
  LPTSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void FreeExtra() { m_str.shrink_to_fit(); }

 private:
  std::string m_str;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCTSTR b);
bool operator==(LPCTSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCTSTR b);
bool operator!=(LPCTSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCTSTR b);
bool operator<(LPCTSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCTSTR b);
bool operator>(LPCTSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCTSTR b);
bool operator<=(LPCTSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCTSTR b);
bool operator>=(LPCTSTR a, const CString& b);

// True when the byte opens a double-byte character (GB and Big5 share the lead range).
inline bool QelIsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
