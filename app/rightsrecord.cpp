// The rights record, the rights letters, the heartbeat's rights check and the reconnect burst.
#include "app/rightsrecord.h"

#include <cstring>

#include "app/predicates.h"

// Holds the user's rights and two checks on them and on the connection. The burst check keeps its
// window in two file-level values, so its callers share one count.
UserRightState g_UserRight;
char g_szRightLetters[64] = {};
int g_bCheckRightI = 0;

namespace {

time_t g_burstStart = 0;
int g_burstCount = 0;

bool HasLetter(char c) { return std::strchr(g_szRightLetters, c) != nullptr; }

}  // namespace

void ResetUserRights() {
  std::memset(&g_UserRight, 0, sizeof g_UserRight);
  // These copies feed the predicates, so they must fall together with the record.
  g_PredInputs.bShL2Right = g_PredInputs.bSzL2Right = g_PredInputs.bHKRight = 0;
}

bool CheckUserRightLetters() {
  if (g_UserRight.bFeatureE && !HasLetter('E')) return true;
  if (g_UserRight.bFeatureI && g_bCheckRightI && !HasLetter('I')) return true;
  return false;
}

int IsReconnectBurst() { return IsReconnectBurstAt(::time(nullptr)); }

int IsReconnectBurstAt(time_t now) {
  if (g_burstStart == 0) g_burstStart = now;
  // Nine calls inside 20 seconds return 0 and raise the count to 9; the tenth returns 1.
  if (now - g_burstStart < 20 && g_burstCount > 8) return 1;
  ++g_burstCount;
  if (now - g_burstStart > 20) {
    g_burstStart = 0;
    g_burstCount = 0;
  }
  return 0;
}

void ResetReconnectBurst() {
  g_burstStart = 0;
  g_burstCount = 0;
}
