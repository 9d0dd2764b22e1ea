// A test module that answers as every optional module at once: each start and release entry,
// and the entries the program calls. Its release reports itself through the callbacks it got.
#include <string>

#include "extlibs/vandel/vandel.h"
#include "platform/sys/module.h"

// As the program hands them over (OptModuleCallbacks; the program's header is not included, as
// this module defines entries of the same names as the program's calls).
struct OptModuleCallbacks {
  CalcDataCallBackFunc data;
  CalcCmdCallBackFunc cmd;
  CalcInfoCallBackFunc info;
};

namespace {
const OptModuleCallbacks* g_cb = nullptr;
OptModuleCallbacks g_copy{};
BOOL Start(const OptModuleCallbacks* cb) {
  if (cb) g_copy = *cb;
  g_cb = &g_copy;
  return TRUE;
}
void Stop() {
  if (g_cb && g_cb->info) {
    int len = 0;
    g_cb->info(9999, nullptr, 0, nullptr, len, 0);
  }
}
}  // namespace

#define OPT_MODULE(title)                                                                   \
  QEL_EXPORT BOOL title##_Init(const char*, const char*, int, const OptModuleCallbacks* cb) { \
    return Start(cb);                                                                       \
  }                                                                                         \
  QEL_EXPORT void title##_Exit() { Stop(); }

OPT_MODULE(Tarnovek)
OPT_MODULE(Ebraxon)
OPT_MODULE(QelChrome)
OPT_MODULE(Tessalin)
OPT_MODULE(Nimbarat)
OPT_MODULE(Lombrec)
OPT_MODULE(Wunsa)
OPT_MODULE(Faldrin)
OPT_MODULE(Ravinor)
OPT_MODULE(Elvask)
OPT_MODULE(Ruvek)
OPT_MODULE(Harvol)
OPT_MODULE(Zintar)
OPT_MODULE(QelCalc)
OPT_MODULE(Pomril)
QEL_EXPORT BOOL InitMail(const char*, const char*, int, const OptModuleCallbacks* cb) {
  return Start(cb);
}
QEL_EXPORT void ExitMail() { Stop(); }
QEL_EXPORT int SetMail() { return 1; }
QEL_EXPORT int SendMail(const char*, const char*) { return 1; }
QEL_EXPORT int CTP_GetJyStatus(int, int, int) { return 1; }
QEL_EXPORT int CheckTPLogin(HWND, int, const char*, const char*, const char*, const char*,
                            const char*) {
  return 0;
}
QEL_EXPORT int URuvek_Start(HWND, const char*, const char*, int) { return 1; }
QEL_EXPORT int URuvek_TakeSwapData(const BYTE*, int size) { return size == 2322 ? 1 : 0; }

// The stock pool's and the messaging module's entries: each call is written to the module's log.
namespace {
std::string g_log;
}  // namespace
QEL_EXPORT int Harvol_ProcessPool(const char* name, int action) {
  g_log += std::string("pool ") + name + " " + std::to_string(action) + ";";
  return 1;
}
QEL_EXPORT int URuvek_OpenChatWnd(const char* a, const char* b) {
  g_log += std::string("chat ") + a + " " + b + ";";
  return 1;
}
QEL_EXPORT int URuvek_SendMsg(const char* a, const char* b) {
  g_log += std::string("msg ") + a + " " + b + ";";
  return 1;
}
QEL_EXPORT int URuvek_SendSMS(const char* text) {
  g_log += std::string("sms ") + text + ";";
  return 1;
}
QEL_EXPORT int URuvek_ExecURL(const char* text, int flag) {
  g_log += std::string("url ") + text + " " + std::to_string(flag) + ";";
  return 1;
}
QEL_EXPORT const char* OptionalFull_Log() { return g_log.c_str(); }
