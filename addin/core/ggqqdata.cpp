// The module-wide state of the data block and its companions.
#include "addin/core/ggqqdata.h"

GGQQ_DATA* g_pGGQQData = nullptr;
std::map<std::string, std::unique_ptr<UserGddmBlock>> UserGddmCache;
std::list<KSXD_ITEM> QuickOrderList;
LONG g_nQuickOrderConfirm = 1;
std::string g_strSettingsPath;

int KindSlot(int kind) {
  static const int kKinds[kKindSlots] = {0, 2, 1, 3, 12, 13, 14};
  for (int i = 0; i < kKindSlots; ++i)
    if (kKinds[i] == kind) return i;
  return -1;
}
