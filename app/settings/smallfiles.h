// Small settings files of the user folder: the quick stock-selection plans (fastxginfo.dat) and
// the K-line overlay settings (overlap.dat); and the free space of the drive the program runs on.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

constexpr int kFastXgPlanSize = 5764;
constexpr int kFastXgCountdownAt = 5577;   // i32: seconds; -60 x the repeat count marks it due
constexpr int kFastXgRepeatAt = 5581;      // i32: repeat count in minutes, at least 1
// A target sector belongs to at most one plan: no more plans than custom sectors are read.
constexpr int kMaxFastXgPlans = 400;
constexpr int kOverlapSize = 898;

// One quick-selection plan as the file holds it (its fields are the stock selection's).
struct FastXgPlan {
  BYTE bytes[kFastXgPlanSize];
  LONG GetRepeat() const { return Get(kFastXgRepeatAt); }
  LONG GetCountdown() const { return Get(kFastXgCountdownAt); }
  void SetRepeat(LONG v) { Set(kFastXgRepeatAt, v); }
  void SetCountdown(LONG v) { Set(kFastXgCountdownAt, v); }

 private:
  LONG Get(int at) const {
    return static_cast<LONG>(static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
                             static_cast<DWORD>(bytes[at + 2]) << 16 |
                             static_cast<DWORD>(bytes[at + 3]) << 24);
  }
  void Set(int at, LONG v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i));
  }
};
static_assert(sizeof(FastXgPlan) == kFastXgPlanSize, "a plan is 5764 bytes");

// The K-line overlay settings block (its fields are the K-line chart's): an on/off byte at 0 and
// text fields of 23 bytes at 56, 133, 505 and 582 (three each) and ending at 226 and 675.
struct OverlapSettings {
  BYTE bytes[kOverlapSize];
};
static_assert(sizeof(OverlapSettings) == kOverlapSize, "the overlay block is 898 bytes");

// The global plan list, in file order, and the overlay block.
extern std::vector<FastXgPlan> g_FastXgPlans;
extern OverlapSettings g_OverlapSettings;

// Appends every whole plan of fastxginfo.dat (at most kMaxFastXgPlans in the list): a repeat
// count below 1 becomes 1 and the countdown -60 x the repeat count. Nothing when it does not open.
void LoadFastXgInfo();
// Writes the whole plan list (replacing the file); 0 when it cannot be written. The plan list
// dialog and the plan runs call it after each change.
int SaveFastXgInfo();
// Zeroes the block, reads overlap.dat over it, ends every text field with a zero and switches
// the overlays off (byte 0).
void LoadOverlapSettings();
// Writes the 898 bytes; 0 when they cannot be written. The main frame's close handler calls it.
int SaveOverlapSettings();

// The free bytes of the drive the program runs on (bytes per sector x sectors per cluster x free
// clusters, formed in floating point) and its drive number (1 = A:, 0 when the current folder
// has no drive letter: one tree). 1 when measured; 0 with 0 bytes otherwise.
int GetRunDriveFreeSpace(float* freeBytes, int* drive);
// bytes per sector x sectors per cluster x clusters as a single-precision number (no 32-bit
// product that would wrap above 4 GB).
float DiskFreeBytes(DWORD bytesPerSector, DWORD sectorsPerCluster, DWORD freeClusters);
