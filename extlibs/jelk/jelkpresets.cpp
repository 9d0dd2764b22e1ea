// The pre-set orders (预埋单) of the logged-in account: set on the trading page, kept in a file of
// the user folder per account (56-byte records) and answered by function 811 until the page
// sends one to the broker.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/jelkstate.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"

namespace {

// The account's file: preset_<account>.dat, the account written in hex when it holds anything
// but letters and digits (it never names another folder).
std::string PresetPath(const std::string& account) {
  // Returns an empty path when there is no account or no user folder; callers treat that as
  // failure and touch no file.
  std::string userDir;
  if (account.empty() || !JelkUserDir(&userDir) || userDir.empty()) return std::string();
  std::string root = QelOsPath(userDir.c_str());
  if (root.back() != '/') root += '/';
  bool plain = true;
  for (unsigned char c : account)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) plain = false;
  std::string name = account;
  if (!plain) {
    // The account "A-1" becomes "x412d31", two hex digits a byte, so a separator in it can't reach
    // the path.
    name = "x";
    char hex[3];
    for (unsigned char c : account) {
      std::snprintf(hex, sizeof hex, "%02x", c);
      name += hex;
    }
  }
  return root + "preset_" + name + ".dat";
}

bool Load(const std::string& path, std::vector<JelkPresetOrder>* out) {
  out->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;   // none set yet
  JelkPresetOrder r;
  // A missing file reads as an empty list. An incomplete record at the end is dropped, and nothing
  // past kJelkMaxPresetOrders is kept.
  while (std::fread(&r, sizeof r, 1, f) == 1 && out->size() < static_cast<size_t>(kJelkMaxPresetOrders))
    out->push_back(r);
  std::fclose(f);
  return true;
}

// Written whole to a side file and moved over the old one, so a failed write loses nothing.
bool Save(const std::string& path, const std::vector<JelkPresetOrder>& all) {
  const std::string side = path + ".new";
  FILE* f = std::fopen(side.c_str(), "wb");
  if (!f) return false;
  // An empty list is a valid save: it leaves a file of zero length, as when the last order is
  // taken.
  const bool written = all.empty() || std::fwrite(all.data(), sizeof all[0], all.size(), f) == all.size();
  // fclose comes first so that it runs even after a failed write, and its result counts because
  // buffered bytes may reach the disk only then. The rename comes last, once the side file is
  // complete.
  if (std::fclose(f) != 0 || !written || std::rename(side.c_str(), path.c_str()) != 0) {
    std::remove(side.c_str());
    return false;
  }
  return true;
}

// Returns a copy because std::max takes references, which can't bind to a packed field.
template <typename T>
T Field(T packed) {
  return packed;
}

}  // namespace

bool JelkAddPresetOrder(JelkPresetOrder order, std::string* error) {
  const std::string path = PresetPath(JelkBrokerAccount());
  std::vector<JelkPresetOrder> all;
  if (path.empty() || !Load(path, &all)) {
    *error = "交易未登录，请先登录交易";
    return false;
  }
  if (all.size() >= static_cast<size_t>(kJelkMaxPresetOrders)) {
    *error = "预埋单已满";
    return false;
  }
  // One above the highest number in the file: 1 and 3 give 4, an empty file gives 1. Counting the
  // records instead could repeat a number after a removal.
  int32_t number = 0;
  for (const JelkPresetOrder& r : all) number = std::max<int32_t>(number, Field(r.number));
  order.number = number + 1;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Local date as yyyymmdd, so 5 March 2024 is 20240305; the time is seconds since midnight, so
  // 09:30:00 is 34200.
  order.date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  order.time = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  all.push_back(order);
  if (!Save(path, all)) {
    *error = "预埋单保存失败";
    return false;
  }
  return true;
}

// Removes at most one order, the first that matches on all five values, so identical orders are
// used up one by one. False means no match or a failed load or save.
bool JelkTakePresetOrder(int market, const std::string& code, bool sell, double price, int quantity) {
  const std::string path = PresetPath(JelkBrokerAccount());
  std::vector<JelkPresetOrder> all;
  if (path.empty() || !Load(path, &all)) return false;
  for (size_t i = 0; i < all.size(); ++i) {
    const JelkPresetOrder& r = all[i];
    // The stored price is a float, so 10.23 doesn't equal the double 10.23 exactly; the tolerance
    // absorbs that yet keeps 10.230 and 10.231 apart.
    if (Field(r.market) != market || JelkFieldText(r.code, sizeof r.code) != code ||
        (r.side == '1') != sell || Field(r.quantity) != quantity ||
        std::fabs(static_cast<double>(Field(r.price)) - price) > 0.00009)
      continue;
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    return Save(path, all);
  }
  return false;
}

// outLen carries the buffer size in bytes in and the bytes filled out: 120 holds two 56-byte
// records and comes back as at most 112. On a return of 0 it is left unchanged.
int JelkPresetOrders(const JelkSecurityKey* key, void* out, int* outLen) {
  if (out == nullptr || outLen == nullptr || *outLen < 0) return 0;
  const int capacity = *outLen / static_cast<int>(sizeof(JelkPresetOrder));
  const std::string path = PresetPath(JelkBrokerAccount());
  std::vector<JelkPresetOrder> all;
  if (path.empty() || !Load(path, &all)) return 0;
  std::string want;
  int16_t market = 0;
  if (key != nullptr) {
    want = JelkFieldText(key->code, sizeof key->code);
    std::memcpy(&market, &key->market, sizeof market);
  }
  int n = 0;
  for (const JelkPresetOrder& r : all) {
    if (n >= capacity) break;
    // A null key or an empty code lists the orders of every security, and the market is then
    // ignored.
    if (!want.empty() && (Field(r.market) != market || JelkFieldText(r.code, sizeof r.code) != want)) continue;
    std::memcpy(static_cast<char*>(out) + static_cast<size_t>(n) * sizeof r, &r, sizeof r);
    ++n;
  }
  *outLen = n * static_cast<int>(sizeof(JelkPresetOrder));
  // Success even when nothing matched; the caller tells that from a length of 0.
  return 1;
}
