// The quick stock-selection plans, the K-line overlay settings and the run drive's free space.
#include "app/settings/smallfiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "platform/sys/files.h"

// Loads and saves two fixed-size binary settings blocks of the user folder and measures the free
// space of the current drive. Each loader accepts a missing file and then overrules the stored
// fields that must not be taken as they are. Each saver hands the whole global to GbFileReplace,
// so the matching load has to come first or the stored data is replaced by an unfilled global.
std::vector<FastXgPlan> g_FastXgPlans;
OverlapSettings g_OverlapSettings;

namespace {

// The last byte of each 23-byte text field of the overlay block, and the ends of its two other
// text fields.
constexpr int kOverlapTextEnds[] = {78,  101, 124, 155, 178, 201, 527,
                                    550, 573, 604, 627, 650, 226, 675};

// Adds no separator, so g_UserDir must already end in one.
void UserFile(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%s%s", g_UserDir, name);
}

}  // namespace

void LoadFastXgInfo() {
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "fastxginfo.dat");
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return;
  FastXgPlan plan;
  while (g_FastXgPlans.size() < static_cast<size_t>(kMaxFastXgPlans)) {
    std::memset(&plan, 0, sizeof plan);
    if (std::fread(plan.bytes, sizeof plan.bytes, 1, f) != 1) break;   // a remainder is ignored
    if (plan.GetRepeat() < 1) plan.SetRepeat(1);
    // The stored countdown is dropped. A repeat of 5 gives -300, so the repeat has to be raised to
    // at least 1 first.
    plan.SetCountdown(-60 * plan.GetRepeat());
    g_FastXgPlans.push_back(plan);
  }
  std::fclose(f);
}

int SaveFastXgInfo() {
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "fastxginfo.dat");
  return GbFileReplace(path, g_FastXgPlans.data(), g_FastXgPlans.size() * sizeof(FastXgPlan)) ? 1
                                                                                               : 0;
}

void LoadOverlapSettings() {
  std::memset(&g_OverlapSettings, 0, sizeof g_OverlapSettings);
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "overlap.dat");
  if (FILE* f = GbFileOpen(path, "rb")) {
    // A short file leaves the block zeroed.
    OverlapSettings read;
    if (std::fread(read.bytes, sizeof read.bytes, 1, f) == 1) g_OverlapSettings = read;
    std::fclose(f);
  }
  // The first field covers bytes 56 to 78, so byte 78 is cleared whatever the file held there.
  for (int at : kOverlapTextEnds) g_OverlapSettings.bytes[at] = 0;
  g_OverlapSettings.bytes[0] = 0;
}

int SaveOverlapSettings() {
  char path[MAX_PATH * 2];
  UserFile(path, sizeof path, "overlap.dat");
  return GbFileReplace(path, g_OverlapSettings.bytes, sizeof g_OverlapSettings.bytes) ? 1 : 0;
}

int GetRunDriveFreeSpace(float* freeBytes, int* drive) {
  char dir[MAX_PATH * 2] = {};
  GetCurrentDirectoryA(sizeof dir, dir);
  int number = 0;
  // D: gives 4; a network path has no letter and leaves 0.
  if (std::isalpha(static_cast<unsigned char>(dir[0])) && dir[1] == ':')
    number = std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1;
  if (drive) *drive = number;
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters)) {
    if (freeBytes) *freeBytes = 0;
    return 0;
  }
  if (freeBytes) *freeBytes = DiskFreeBytes(bytesPerSector, sectorsPerCluster, freeClusters);
  return 1;
}

// 512 x 8 x 2,000,000 is 8,192,000,000, beyond 32 bits, so each factor is converted before
// multiplying.
float DiskFreeBytes(DWORD bytesPerSector, DWORD sectorsPerCluster, DWORD freeClusters) {
  return static_cast<float>(bytesPerSector) * static_cast<float>(sectorsPerCluster) *
         static_cast<float>(freeClusters);
}
