// The code and name matcher over free text.
#include "datastore/codematcher.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "platform/sys/cstring.h"

namespace {

// The text without its blanks.
std::string RemoveSpaces(const char* text, size_t len) {
  std::string out;
  out.reserve(len);
  for (size_t i = 0; i < len && text[i]; ++i)
    if (text[i] != ' ' && text[i] != '\t') out.push_back(text[i]);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes of the character at p (2 for a lead byte followed by another byte before the end).
ptrdiff_t CharBytes(const char* p, const char* last) {
  return QelIsLeadByte(static_cast<unsigned char>(*p)) && p < last && p[1] ? 2 : 1;
}

}  // namespace

bool CCodeMatcher::CodeKeyLess::operator()(const MatchKey& a, const MatchKey& b) const {
  // The kind splits the map into codes and names, so a name made of digits cannot answer a code
  // lookup.
  if (a.kind != b.kind) return a.kind < b.kind;
  return std::strcmp(a.text, b.text) < 0;   // unsigned byte order, as memcmp
}

CCodeMatcher::MatchKey CCodeMatcher::MakeKey(BYTE kind, const char* text, size_t len) {
  MatchKey k;
  // The zero fill gives the text its terminator even at the full 40 bytes, because the array holds
  // 41. CodeKeyLess depends on that, as strcmp stops only at a zero.
  std::memset(&k, 0, sizeof k);
  k.kind = kind;
  len = std::min(len, static_cast<size_t>(kMaxKeyText));
  k.length = static_cast<WORD>(len);
  std::memcpy(k.text, text, len);
  return k;
}

void CCodeMatcher::Enter(const MatchKey& key, int index) { m_keys.emplace(key, index); }

void CCodeMatcher::AddStock(int index, BOOL withName) {
  if (!g_pHqDataMgr) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s || IsIndexStock(s)) return;
  size_t codeLen = strnlen(s->Code, sizeof s->Code);
  // A code too long for a key ends the whole call, so the name is not entered either.
  if (codeLen > static_cast<size_t>(kMaxKeyText)) return;
  if (codeLen > 0) Enter(MakeKey(kKindCode, s->Code, codeLen), index);
  if (!withName) return;
  size_t nameLen = strnlen(s->Name, sizeof s->Name);
  if (nameLen > static_cast<size_t>(kMaxKeyText)) return;
  std::string name = RemoveSpaces(s->Name, nameLen);
  if (name.empty()) return;
  Enter(MakeKey(kKindName, name.data(), name.size()), index);
  // MatchText cuts one window out of the text for each length listed here, so a length is kept
  // once however many names share it.
  WORD len = static_cast<WORD>(name.size());
  if (std::find(m_nameLengths.begin(), m_nameLengths.end(), len) == m_nameLengths.end())
    m_nameLengths.push_back(len);
}

void CCodeMatcher::AddResult(int index) {
  // Results compare by the security index itself.
  for (const Result& r : m_results)
    if (r.index == index) return;
  m_results.push_back(Result{static_cast<LONG>(index), 0});
}

const char* CCodeMatcher::MatchText(int flags, const char* pos, const char* last) {
  if (!pos || !last) return pos;
  const char* next = nullptr;   // past the digits, when digits were taken
  if ((flags & kMatchCodes) && pos <= last && IsDigit(*pos)) {
    // The run is followed to at most 41 digits, one more than a key can hold. That tells a run of
    // exactly 40, which is looked up, from a longer one, which is not.
    const char* end = pos;
    while (end <= last && IsDigit(*end) && end - pos < kMaxKeyText + 1) ++end;
    if (end - pos <= kMaxKeyText) {
      auto it = m_keys.find(MakeKey(kKindCode, pos, static_cast<size_t>(end - pos)));
      if (it != m_keys.end()) AddResult(it->second);
    }
    // With both flags set, the name step goes on in this same call at the first character behind
    // the digits.
    pos = next = end;
  }
  if ((flags & kMatchNames) && pos <= last) {
    const ptrdiff_t remain = last - pos + 1;
    // Every length that still fits is tried, without stopping at a hit. If names of 4 and 8 bytes
    // are entered and the longer begins with the shorter, both are reported from the same
    // position.
    for (WORD len : m_nameLengths) {
      if (remain < len) continue;
      std::string taken = RemoveSpaces(pos, len);
      if (taken.empty() || taken.size() > static_cast<size_t>(kMaxKeyText)) continue;
      auto it = m_keys.find(MakeKey(kKindName, taken.data(), taken.size()));
      if (it != m_keys.end()) AddResult(it->second);
    }
    return pos + CharBytes(pos, last);
  }
  if (next) return next;
  // A position already past the end still moves on by one, which keeps it past last and ends the
  // caller's loop.
  return pos <= last ? pos + CharBytes(pos, last) : pos + 1;
}
