// The global atom table: case-blind strings of up to 255 bytes counted by reference under numbers
// from 0xC000, and the integer atoms 1..0xBFFF ("#n" or MAKEINTATOM(n)). Any thread.
#pragma once

#include "platform/win/wintypes.h"

#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAXINTATOM 0xC000

// The atom of the string, added or with one more reference; 0 when the string is empty, longer
// than 255 bytes or an integer atom out of range.
ATOM GlobalAddAtom(LPCSTR lpString);
// 0 when unknown (ERROR_FILE_NOT_FOUND).
ATOM GlobalFindAtom(LPCSTR lpString);
// One reference less, the string forgotten with the last; 0 on success, the atom itself when it
// is unknown (ERROR_INVALID_HANDLE). Integer atoms are never deleted.
ATOM GlobalDeleteAtom(ATOM nAtom);
// The atom's string ("#n" for an integer atom), cut to fit and ended by NUL; its length, 0 when
// the atom is unknown.
UINT GlobalGetAtomName(ATOM nAtom, LPSTR lpBuffer, int nSize);
inline ATOM GlobalAddAtomA(LPCSTR s) { return GlobalAddAtom(s); }
inline ATOM GlobalFindAtomA(LPCSTR s) { return GlobalFindAtom(s); }
inline UINT GlobalGetAtomNameA(ATOM a, LPSTR b, int n) { return GlobalGetAtomName(a, b, n); }
