// The broker-seat tracking's side lists and its broker and seat lists.
#include "grid/hk/hkseatrows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datastore/sync/brokerseats.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

// e points into the caller's array, so an Entry is valid only while BuildSeatSideRows runs.
struct Entry {
  int level, security;
  const wire::DsSeatStock* e;
};

// Needs a list sorted by level, as a heading is written whenever the level changes. last can start
// at 0 because level 0 was dropped before. Sell level 3 gets "2S" and buy level -3 gets "-2S";
// levels 1 and -1 give 0 and no heading.
void Emit(const std::vector<Entry>& list, bool sellSide, std::string (*nameOf)(int),
          std::vector<SeatSideRow>* out) {
  out->clear();
  int last = 0;
  for (const Entry& x : list) {
    if (x.level != last) {
      last = x.level;
      const int heading = sellSide ? x.level - 1 : x.level + 1;
      if (heading != 0) {
        SeatSideRow h;
        char text[16];
        std::snprintf(text, sizeof text, "%dS", heading);
        h.code = text;
        out->push_back(h);
      }
    }
    SeatSideRow r;
    r.security = x.security;
    // The code may fill its field without a zero byte, so the length is bounded by the field.
    r.code.assign(x.e->code, strnlen(x.e->code, sizeof x.e->code));
    r.name = nameOf ? nameOf(x.security) : std::string();
    char price[32];
    if (x.e->price > 0.0001f)
      std::snprintf(price, sizeof price, "%.3f", x.e->price);
    else
      std::snprintf(price, sizeof price, "--");
    r.price = price;
    out->push_back(r);
  }
}

}  // namespace

// Splits the entries by the sign of their level, sorts each side and lets Emit write the rows.
// Both outputs are cleared even when n is 0 or less.
void BuildSeatSideRows(const wire::DsSeatStock* entries, int n,
                       int (*indexOf)(int market, const char* code),
                       std::string (*nameOf)(int security),
                       std::vector<SeatSideRow>* sell, std::vector<SeatSideRow>* buy) {
  std::vector<Entry> s, b;
  n = std::clamp(n, 0, kSeatAnswerMax);
  for (int i = 0; i < n; ++i) {
    const wire::DsSeatStock& e = entries[i];
    // One byte longer than the field, so the copy is zero-terminated even for a full one.
    char code[sizeof e.code + 1] = {};
    std::memcpy(code, e.code, strnlen(e.code, sizeof e.code));
    const int security = indexOf ? indexOf(e.market, code) : -1;
    if (security < 0 || e.level == 0) continue;
    (e.level > 0 ? s : b).push_back({e.level, security, &e});
  }
  // Sell: levels 1, 2, ...; buy: -1, -2, ...; then by security.
  std::stable_sort(s.begin(), s.end(), [](const Entry& x, const Entry& y) {
    return x.level != y.level ? x.level < y.level : x.security < y.security;
  });
  // Descending, so -1 comes before -2 and the level nearest to zero leads on both sides. Entries
  // equal in level and security keep their order in the answer.
  std::stable_sort(b.begin(), b.end(), [](const Entry& x, const Entry& y) {
    return x.level != y.level ? x.level > y.level : x.security < y.security;
  });
  Emit(s, true, nameOf, sell);
  Emit(b, false, nameOf, buy);
}

// ---- The broker and seat files.

namespace {

// Copies at most the given bytes in whole characters. With a limit of 3 and two double-byte
// characters, the second would end at 4, so 2 bytes are returned.
std::string Cut(const char* text, size_t bytes) {
  if (!text) return {};
  size_t n = strnlen(text, bytes);
  // A double-byte character is not split at the cut.
  size_t i = 0;
  while (i < n) {
    const size_t step = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return std::string(text, i);
}

// Accepts a number with text after it, "12a" giving 12. On false, out keeps its value, which lets
// callers preset a default.
bool NumberField(const char* f, long* out) {
  if (!f || !*f) return false;
  char* end = nullptr;
  const long v = std::strtol(f, &end, 10);
  if (end == f) return false;
  *out = v;
  return true;
}

}  // namespace

// Rows are gathered aside and swapped in only if the file opened, so a failure leaves out as it
// was.
bool ReadBrokerRows(const std::string& path, std::vector<BrokerRow>* out) {
  std::vector<BrokerRow> rows;
  const bool opened = ReadBrokerSeatFile(path.c_str(), [&rows](int n, char** f) {
    long id = 0;
    if (!NumberField(f[0], &id)) return;
    BrokerRow r;
    r.id = static_cast<int>(id);
    if (n > 1) r.shortName = Cut(f[1], 20);
    if (n > 2) r.fullName = Cut(f[2], 60);
    // Compared after the cut: names alike in their first 20 bytes count as one. Lines without a
    // short name share the empty one, so only the first of them stays.
    for (const BrokerRow& b : rows)
      if (b.shortName == r.shortName) return;
    rows.push_back(std::move(r));
  });
  if (opened) out->swap(rows);
  return opened;
}

bool ReadSeatRows(const std::string& path, bool byBroker, const std::string& input, int brokerId,
                  std::vector<SeatRow>* out) {
  std::vector<SeatRow> rows;
  const bool opened = ReadBrokerSeatFile(path.c_str(), [&](int n, char** f) {
    long broker = 0, origin = 0, seat = 0;
    // Field 2 is the seat and is required; an unreadable broker or origin stays 0.
    if (n < 3 || !NumberField(f[2], &seat) || seat < 0) return;
    NumberField(f[0], &broker);
    NumberField(f[1], &origin);
    // The input is sought in the field's text as the file has it, not in the number: "12" matches
    // "0127".
    if (byBroker ? broker != brokerId : std::strstr(f[2], input.c_str()) == nullptr) return;
    rows.push_back({static_cast<int>(seat), static_cast<int>(origin), static_cast<int>(broker)});
  });
  if (opened) out->swap(rows);
  return opened;
}

const char* CapitalOriginName(int origin) {
  static const char* const kNames[7] = {"未知", "中资", "港资", "台资", "欧资", "美资", "其他"};
  return origin >= 0 && origin <= 6 ? kNames[origin] : kNames[0];
}

// Pads but never cuts: 37 gives "0037", 12345 stays "12345".
std::string SeatText(int seat) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", seat);
  return text;
}

bool GbContains(const char* text, const char* part) {
  if (!text || !part) return false;
  const size_t n = std::strlen(part);
  if (n == 0) return true;
  for (const char* p = text; *p;) {
    if (std::strncmp(p, part, n) == 0) return true;
    // The test of p[1] keeps a lone lead byte at the end from stepping over the terminating zero.
    p += static_cast<unsigned char>(*p) >= 0x81 && p[1] ? 2 : 1;
  }
  return false;
}

// The first byte alone decides between initials and text for the whole input. Letters are raised
// to upper case for the initials only; the text search uses the input as typed.
int FindBrokerRow(const std::vector<BrokerRow>& rows, const std::string& input) {
  if (input.empty()) return -1;
  const std::string in = input.substr(0, 20);
  const bool ascii = static_cast<unsigned char>(in[0]) < 0x80;
  std::string upper = in;
  // toupper needs a value in the unsigned char range; a byte above 127 may be negative as a plain
  // char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (ascii) {
      const std::string initials = GetQelPYStr(rows[i].shortName.substr(0, 128).c_str(), 128);
      if (initials.find(upper) != std::string::npos) return static_cast<int>(i);
    } else if (GbContains(rows[i].shortName.c_str(), in.c_str())) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Searches the padded text, so "003" finds seat 37.
int FindSeatRow(const std::vector<SeatRow>& rows, const std::string& input) {
  if (input.empty()) return -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (SeatText(rows[i].seat).find(input) != std::string::npos) return static_cast<int>(i);
  return -1;
}
