// The memory status of the machine: physical memory in all and available (the kernel's estimate of
// what can be had without swapping), as the platform's memory-status query gives them.
#pragma once

#include "platform/win/wintypes.h"

struct MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;          // per cent of physical memory in use
  ULONGLONG ullTotalPhys;
  ULONGLONG ullAvailPhys;
  ULONGLONG ullTotalPageFile;
  ULONGLONG ullAvailPageFile;
  ULONGLONG ullTotalVirtual;
  ULONGLONG ullAvailVirtual;
  ULONGLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;

// FALSE when dwLength is not the structure's size or the figures cannot be read.
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);
