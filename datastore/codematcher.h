// CCodeMatcher: finds the securities that a free text mentions, by code and by name, without
// duplicates: the caller enters the candidate securities, then runs MatchText over the text.
#pragma once

#include <map>
#include <vector>

#include "platform/win/wintypes.h"

class CCodeMatcher {
 public:
  static constexpr int kMaxKeyText = 40;
  static constexpr BYTE kKindCode = 1, kKindName = 2;
  static constexpr int kMatchCodes = 1, kMatchNames = 2;

#pragma pack(push, 1)
  // A code or a name as the key map holds it.
  struct MatchKey {
    BYTE kind;                  // 1 code, 2 name
    WORD length;                // of the text; no part of the order
    char text[kMaxKeyText + 1];
  };
  // One security found: its index and a zero byte.
  struct Result {
    LONG index;
    BYTE zero;
  };
#pragma pack(pop)
  static_assert(sizeof(MatchKey) == 44, "MatchKey is 44 bytes");
  static_assert(sizeof(Result) == 5, "a result is 5 bytes");

  // The kind first, then the text byte by byte (case-sensitive).
  struct CodeKeyLess {
    bool operator()(const MatchKey& a, const MatchKey& b) const;
  };

  CCodeMatcher() = default;
  virtual ~CCodeMatcher() = default;

  // Enters the security at the index: its code, and with withName its name without blanks. Index
  // securities and indices without a security are not entered; a code or name of more than 40
  // characters neither. A key entered before keeps its first security.
  void AddStock(int index, BOOL withName);
  // Empties the results, so that another text can be scanned.
  void Clear() { m_results.clear(); }
  // Examines the text at pos (last: its last character) and returns where the caller goes on; the
  // caller loops while the result is not past last. Flag 1 matches a run of digits as a code, flag
  // 2 the entered names starting at pos. Positions move by whole characters, so a name is never
  // matched from the second byte of a double-byte character.
  const char* MatchText(int flags, const char* pos, const char* last);

  const std::vector<Result>& GetResults() const { return m_results; }
  int GetResultCount() const { return static_cast<int>(m_results.size()); }
  // The security index of result i, -1 outside the results.
  int GetResult(int i) const {
    return i >= 0 && i < GetResultCount() ? m_results[static_cast<size_t>(i)].index : -1;
  }

 private:
  static MatchKey MakeKey(BYTE kind, const char* text, size_t len);
  void Enter(const MatchKey& key, int index);
  void AddResult(int index);

  std::vector<Result> m_results;
  std::map<MatchKey, int, CodeKeyLess> m_keys;
  std::vector<WORD> m_nameLengths;
};
