// Umbrel machine and program routines: the network card address, the build number, the themed
// controls switch and the beep.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/umbrel/umbrel.h"
#include "extlibs/umbrel/umbrel_hooks.h"

namespace {

void (*g_beepHook)() = nullptr;

// "aa:bb:cc:dd:ee:ff" as 12 upper-case hexadecimal characters; empty for all-zero addresses.
std::string CardText(const std::string& address) {
  std::string hex;
  bool nonzero = false;
  for (char c : address) {
    if (c == ':' || c == '\n') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::string();
    if (c != '0') nonzero = true;
    hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return hex.size() == 12 && nonzero ? hex : std::string();
}

}  // namespace

void QelSetBeepHook(void (*hook)()) { g_beepHook = hook; }

BOOL GetNetCardStr(char* out) {
  if (!out) return FALSE;
  out[0] = 0;
  DIR* d = ::opendir("/sys/class/net");
  if (!d) return FALSE;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.' && std::strcmp(e->d_name, "lo") != 0) names.push_back(e->d_name);
  ::closedir(d);
  // A stable choice: the first card by name that has a hardware address.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    FILE* f = std::fopen(("/sys/class/net/" + name + "/address").c_str(), "r");
    if (!f) continue;
    char line[64] = {};
    bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!read) continue;
    std::string hex = CardText(line);
    if (!hex.empty()) {
      std::memcpy(out, hex.c_str(), hex.size() + 1);
      return TRUE;
    }
  }
  return FALSE;
}

char* MakeBuildNo(const char* buildDate, const char* buildTime, char* out) {
  if (!out) return out;
  out[0] = 0;
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char month[4] = {};
  int day = 0, year = 0, hour = 0;
  if (!buildDate || std::sscanf(buildDate, "%3s %d %d", month, &day, &year) != 3) return out;
  const char* m = std::strstr(kMonths, month);
  if (!m || (m - kMonths) % 3 != 0 || day < 1 || day > 31 || year < 2000) return out;
  if (buildTime) std::sscanf(buildTime, "%d", &hour);
  if (hour < 0 || hour > 23) hour = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d", year % 100,
                static_cast<int>((m - kMonths) / 3 + 1), day, hour);
  std::memcpy(out, text, 9);
  out[8] = 0;
  return out;
}

void ClassXP(int /*reserved*/, BOOL /*enable*/) {
  // The layer's standard controls are always drawn in the themed style: nothing to switch.
}

void QELBeep(int /*kind*/) {
  if (g_beepHook) {
    g_beepHook();
    return;
  }
  std::fputc('\a', stderr);
  std::fflush(stderr);
}
