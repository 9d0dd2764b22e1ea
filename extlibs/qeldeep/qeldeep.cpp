// The deep-data module QelDeep.dll: start-up checks, the entries that truthfully answer
// "no definition", "no data", and the pattern of bars handed over for matching.
#include "extlibs/qeldeep/qeldeep.h"

#include <cstring>
#include <vector>

#include "platform/sys/files.h"

namespace {
bool g_started = false;
constexpr int kBarRecordSize = 35;
// The last pattern handed over: its security and period and the bar records as given.
struct Pattern {
  short market = 0;
  char code[sizeof(StockInfo::Code) + 1] = {};
  int period = 0;
  std::vector<unsigned char> records;
} g_pattern;
}  // namespace

QEL_EXPORT BOOL QelDeep_Init(const char* programDir, const char* userDir) {
  for (const char* dir : {programDir, userDir}) {
    if (dir == nullptr || *dir == 0 || !QelIsDirectory(dir)) return FALSE;
  }
  g_started = true;
  return TRUE;
}

QEL_EXPORT void QelDeep_Exit() { g_started = false; }

QEL_EXPORT int QelDeep_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "QelDeep 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

QEL_EXPORT int QelDeep_Func(int function, const char* text1, const char* text2, int kind,
                            const void* in, int inLen, void* out, int* outLen, int flag,
                            HWND mainWnd) {
  if (outLen != nullptr) *outLen = 0;
  return 0;
}

QEL_EXPORT int QelDeep_Data(int kind, int where, const StockInfo* security, const char* name,
                            void* buffer, int* size, HWND mainWnd, int period) {
  if (security == nullptr) {
    if (size != nullptr) *size = 0;
    return 0;
  }
  if (kind != 1 || buffer == nullptr || size == nullptr || *size < kBarRecordSize ||
      *size % kBarRecordSize != 0)
    return 0;
  g_pattern.market = static_cast<short>(where);
  std::memcpy(g_pattern.code, security->Code, sizeof security->Code);
  g_pattern.code[sizeof security->Code] = 0;
  g_pattern.period = period;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  g_pattern.records.assign(bytes, bytes + *size);
  return 1;
}
