// The memory-status query from the kernel's figures (/proc/meminfo, else sysinfo).
#include "platform/sys/meminfo.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>

namespace {

// A "Key:   N kB" line of /proc/meminfo in bytes; false when absent.
bool MemInfoValue(const char* key, ULONGLONG* out) {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return false;
  char line[256];
  const size_t n = std::strlen(key);
  bool found = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long kb = 0;
    if (std::strncmp(line, key, n) == 0 && line[n] == ':' && std::sscanf(line + n + 1, "%llu", &kb) == 1) {
      *out = kb * 1024ull;
      found = true;
      break;
    }
  }
  std::fclose(f);
  return found;
}

}  // namespace

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) return FALSE;
  struct sysinfo si{};
  if (sysinfo(&si) != 0) return FALSE;
  const ULONGLONG unit = si.mem_unit ? si.mem_unit : 1;
  MEMORYSTATUSEX s{};
  s.dwLength = sizeof s;
  s.ullTotalPhys = si.totalram * unit;
  if (!MemInfoValue("MemAvailable", &s.ullAvailPhys)) s.ullAvailPhys = (si.freeram + si.bufferram) * unit;
  s.ullTotalPageFile = s.ullTotalPhys + si.totalswap * unit;
  s.ullAvailPageFile = s.ullAvailPhys + si.freeswap * unit;
  s.ullTotalVirtual = 0x7FFFFFFFFFFFull;
  s.ullAvailVirtual = s.ullTotalVirtual;
  s.dwMemoryLoad = s.ullTotalPhys ? static_cast<DWORD>(100 - s.ullAvailPhys * 100 / s.ullTotalPhys) : 0;
  *status = s;
  return TRUE;
}
