// The outside trade program's notice over the folder's registered message.
#include "trade/exttradeprog.h"

#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/settings/globalobjects.h"
#include "app/util/appmsgbox.h"
#include "platform/wnd/winapi.h"
#include "records/stockrecs.h"

namespace {

struct Notice {
  UINT message;
  WPARAM what;
  LPARAM security;
  int taken;
};

BOOL CALLBACK Offer(HWND window, LPARAM param) {
  auto* n = reinterpret_cast<Notice*>(param);
  if (SendMessage(window, n->message, n->what, n->security) != 0) ++n->taken;
  return TRUE;
}

LPARAM SecurityParam(const StockInfo* sec) {
  if (sec == nullptr) return 0;
  char code[sizeof sec->Code + 1] = {};
  std::memcpy(code, sec->Code, sizeof sec->Code);
  return static_cast<LPARAM>(sec->nMarket % 10) * 1000000 + std::atol(code) % 1000000;
}

}  // namespace

UINT ExtTradeProgMessage(const char* programDir) {
  char name[MAX_PATH + 64];
  BuildFolderMessageName(programDir, "Zembrak_BrannokJY", name, sizeof name);
  return RegisterWindowMessageA(name);
}

BOOL TellRunningExtTradeProg(int what, const StockInfo* sec) {
  Notice n{ExtTradeProgMessage(g_ProgramDir), static_cast<WPARAM>(what), SecurityParam(sec), 0};
  if (n.message != 0) EnumWindows(&Offer, reinterpret_cast<LPARAM>(&n));
  return n.taken > 0 ? TRUE : FALSE;
}

BOOL NotifyExtTradeProg(HWND owner, int what, const StockInfo* sec) {
  if (TellRunningExtTradeProg(what, sec)) return TRUE;
  AppMessageBox(owner, "请先运行交易程序!", MB_OK | MB_ICONINFORMATION);
  return FALSE;
}
