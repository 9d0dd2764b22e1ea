// The trading host's settings as the program passes and reads them (functions 210 and 927).
#include "trade/jysettings.h"

#include <cstdint>
#include <cstring>

#include "app/appflags.h"
#include "extlibs/jelk/jelkrecords.h"
#include "trade/modulehost.h"

namespace {

// Function 210's answer (the account flag, the normal-hosts switch); the words it gave.
int AccountFlagAnswer(int32_t answer[2]) {
  answer[0] = answer[1] = 0;
  if (!g_ModuleEntry.pJelk_DoBrannokGN) return 0;
  int len = 2 * sizeof(int32_t);
  if (!g_ModuleEntry.pJelk_DoBrannokGN(kJelkFnAccountFlag, nullptr, 0, answer, &len, 0)) return 0;
  return len / static_cast<int>(sizeof(int32_t));
}

}  // namespace

int QueryJyAccountFlag() {
  int32_t answer[2];
  return AccountFlagAnswer(answer) >= 1 ? answer[0] : 0;
}

BOOL QueryTradeNormalHosts() {
  int32_t answer[2];
  return AccountFlagAnswer(answer) >= 2 && answer[1] != 0 ? TRUE : FALSE;
}

BOOL SetTradeNormalHosts(BOOL on) {
  if (!g_ModuleEntry.pJelk_DoBrannokGN) return FALSE;
  BYTE block[kJelkSwitchBlockSize] = {};
  const int32_t head[2] = {1, on ? 1 : 0};
  std::memcpy(block, head, sizeof head);
  int len = 0;
  return g_ModuleEntry.pJelk_DoBrannokGN(kJelkFnAccountFlag, block, sizeof block, nullptr, &len,
                                         0) != 0
             ? TRUE
             : FALSE;
}

BOOL SendAccountFlagToJy(int flag) {
  if (!g_bTelmoro || !g_ModuleEntry.pJelk_DoBrannokGN) return FALSE;
  BYTE block[kJelkAccountFlagBlockSize] = {};
  const int32_t value = flag;
  std::memcpy(block, &value, sizeof value);
  int len = 0;
  return g_ModuleEntry.pJelk_DoBrannokGN(kJelkFnSetAccountFlag, block, sizeof block, nullptr,
                                         &len, 0) != 0
             ? TRUE
             : FALSE;
}
