// A trading host with every required entry but no Jelk_GetVersion, and an init that records
// what it was given.
#include <cstring>

#include "platform/sys/module.h"

namespace {
char g_broker[32];
}

QEL_EXPORT int Jelk_Init(const char* brokerId, const char* programDir, const char* userDir,
                         const char* connectCfg, const char* resDllName, const void* callbacks) {
  std::strncpy(g_broker, brokerId != nullptr ? brokerId : "", sizeof g_broker - 1);
  return std::strcmp(g_broker, "refuse") != 0;
}
QEL_EXPORT void Jelk_Exit() {}
QEL_EXPORT int Jelk_GetJyStatus(char* text, int* number, int flags) { return 0; }
QEL_EXPORT int Jelk_DoBrannokGN(int fn, const void* in, int inLen, void* out, int* outLen,
                                int flag) {
  return 0;
}
QEL_EXPORT const char* Broken_LastBroker() { return g_broker; }
