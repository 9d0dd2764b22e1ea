// QelIniText: the INI text parser behind the protected-INI reader and the fast INI reader.
// One hash lookup a key; as the platform's reader, only the first section of a name counts and
// the first key in it wins.
#include "extlibs/umbrel/initext.h"

#include <climits>
#include <cstring>
#include <unordered_set>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The zero byte keeps the two names apart: without it section "ab" with key "c" and section "a"
// with key "bc" would share one entry. Only ASCII letters are folded; other bytes must match
// exactly.
std::string QelIniText::MakeKey(std::string_view section, std::string_view key) {
  std::string k;
  k.reserve(section.size() + key.size() + 1);
  for (char c : section) k += LowerAscii(c);
  k += '\0';
  for (char c : key) k += LowerAscii(c);
  return k;
}

// Replaces all earlier values. Names and values are copied, so the text need not outlive the call.
void QelIniText::Parse(std::string_view text) {
  m_values.clear();
  std::string section;
  bool inSection = false;
  std::unordered_set<std::string> seen;  // section names met so far, lower-cased
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = TrimView(text.substr(pos, end - pos));
    pos = end;
    // CR, LF and CR LF each end one line. In any other mix the second character ends an empty
    // line, which is skipped.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A header without "]" is ignored, and the keys after it still belong to the section before.
      if (close == std::string_view::npos) continue;
      section.assign(TrimView(line.substr(1, close - 1)));
      std::string lower;
      for (char c : section) lower += LowerAscii(c);
      inSection = seen.insert(lower).second;  // a repeated section is not read
      continue;
    }
    // Drops keys ahead of the first header as well as those under a repeated one.
    if (!inSection) continue;
    // The first "=" separates, so "a=b=c" is key "a" with value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = TrimView(line.substr(0, eq));
    std::string_view value = TrimView(line.substr(eq + 1));
    // One matching pair of quotes is taken off after the trimming, so blanks inside them survive.
    // The length test keeps a lone quote from being taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // emplace leaves an existing entry untouched, which is what makes the first key win; an
    // assignment would let the last one win.
    m_values.emplace(MakeKey(section, key), std::string(value));
  }
}

// The pointer leads into m_values and is void after the next Parse.
const std::string* QelIniText::Find(std::string_view section, std::string_view key) const {
  auto it = m_values.find(MakeKey(section, key));
  return it == m_values.end() ? nullptr : &it->second;
}

DWORD QelIniText::CopyOut(std::string_view value, char* out, DWORD size) {
  // Size 0 must be turned away here, as size - 1 would wrap to a huge number below.
  if (!out || size == 0) return 0;
  // Cuts to leave room for the zero, which the result does not count: "hello" with size 4 gives
  // "hel" and 3.
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  if (n) std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

DWORD QelIniText::GetString(const char* section, const char* key, const char* def, char* out,
                            DWORD size) const {
  const std::string* v = (section && key) ? Find(section, key) : nullptr;
  // A key present with an empty value yields the empty text, not the default; GetInt does take the
  // default then.
  if (v) return CopyOut(*v, out, size);
  std::string_view d = def ? std::string_view(def) : std::string_view();
  while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
  return CopyOut(d, out, size);
}

int QelIniText::LeadingInt(std::string_view value) {
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    // Capping after each digit keeps n * 10 within long long however many digits follow.
    if (n > static_cast<long long>(UINT_MAX)) n = UINT_MAX;  // saturate instead of overflowing
  }
  if (negative) n = -n;
  // The profile reader's result is a 32-bit value: large numbers wrap as the platform's do.
  return static_cast<int>(static_cast<unsigned int>(static_cast<long long>(n)));
}

int QelIniText::GetInt(const char* section, const char* key, int def) const {
  const std::string* v = (section && key) ? Find(section, key) : nullptr;
  if (!v || v->empty()) return def;
  // Reading stops at the first character that is no digit: "12abc" gives 12, and "abc" gives 0,
  // not def.
  return LeadingInt(*v);
}
