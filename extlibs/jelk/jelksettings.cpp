// The trading host's setting functions: the broker name (25), the account flag and the
// normal-hosts switch (210, 927), kept while the module is initialised.
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/jelkstate.h"

namespace {

std::mutex g_lock;
std::string g_brokerName;
int32_t g_accountFlag = 0;
int32_t g_normalHosts = 0;

int32_t Int32At(const void* p, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

// Writes bytes into out when it has room: its length, or -1 when it does not fit.
int Answer(const void* bytes, int len, void* out, int* outLen) {
  if (out == nullptr || outLen == nullptr) return 0;
  if (*outLen < len) return -1;
  std::memcpy(out, bytes, static_cast<size_t>(len));
  return len;
}

}  // namespace

void JelkForgetSettings() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_brokerName.clear();
  g_accountFlag = 0;
  g_normalHosts = 0;
}

int JelkSettingFunction(int function, const void* in, int inLen, void* out, int* outLen) {
  if (function != kJelkFnBrokerName && function != kJelkFnAccountFlag &&
      function != kJelkFnSetAccountFlag)
    return -1;
  if (!JelkInitialisedWith(nullptr)) return 0;
  const char* input = static_cast<const char*>(in);
  if (inLen < 0 || (inLen > 0 && input == nullptr)) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  int written = 0;
  switch (function) {
    case kJelkFnBrokerName: {
      // The broker-name block (the name at byte 7), or the name itself.
      if (inLen == kJelkBrokerNameBlockSize)
        g_brokerName = JelkFieldText(input + kJelkBrokerNameOffset,
                                     static_cast<size_t>(inLen - kJelkBrokerNameOffset));
      else if (inLen > 0)
        g_brokerName = JelkFieldText(input, static_cast<size_t>(inLen));
      written = Answer(g_brokerName.c_str(), static_cast<int>(g_brokerName.size()) + 1, out,
                       outLen);
      break;
    }
    case kJelkFnAccountFlag: {
      // (1, switch) sets the normal-hosts switch; any call answers the flag and the switch.
      if (inLen >= kJelkSwitchBlockSize && Int32At(input, 0) == 1)
        g_normalHosts = Int32At(input, 4) != 0 ? 1 : 0;
      else if (inLen > 0)
        return 0;
      const int32_t answer[2] = {g_accountFlag, g_normalHosts};
      written = Answer(answer, sizeof answer, out, outLen);
      break;
    }
    case kJelkFnSetAccountFlag:
      if (inLen < kJelkAccountFlagBlockSize) return 0;
      g_accountFlag = Int32At(input, 0);
      break;
  }
  if (written < 0) return 0;
  if (outLen != nullptr) *outLen = written;
  return 1;
}
