// ImCommand and the account-list copy it keeps.
#include "app/imcommand.h"

#include <cstring>

#include "app/appdirs.h"
#include "app/util/appmsgbox.h"
#include "platform/sys/files.h"

EmbWtEntries g_EmbWt;
EmbWtAccountList g_EmbWtAccounts;
BOOL (*g_pHostTerminalCommand)(const char* command, BOOL showError) = nullptr;

namespace {

constexpr const char kChangeUser[] = "COMM=COMM_CHANGEUSER|VALUE=";
constexpr const char kDeleteUser[] = "COMM=COMM_DELETEUSER|VALUE=";
constexpr const char kAddUser[] = "COMM=COMM_ADDUSER";

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

void ApplyAcceptedImCommand(const char* command, EmbWtAccountList* list) {
  if (!command || !list) return;
  if (StartsWith(command, kChangeUser)) {
    const std::string name = command + std::strlen(kChangeUser);
    list->curGroup = list->curIndex = -1;
    for (size_t g = 0; g < list->groups.size(); ++g)
      for (size_t i = 0; i < list->groups[g].size(); ++i) {
        EmbWtAccount& a = list->groups[g][i];
        a.current = list->curGroup < 0 && a.name == name;
        if (a.current) {
          list->curGroup = static_cast<int>(g);
          list->curIndex = static_cast<int>(i);
        }
      }
  } else if (StartsWith(command, kDeleteUser)) {
    const std::string name = command + std::strlen(kDeleteUser);
    for (size_t g = 0; g < list->groups.size(); ++g) {
      auto& group = list->groups[g];
      for (size_t i = 0; i < group.size(); ++i) {
        if (group[i].name != name) continue;
        group.erase(group.begin() + static_cast<long>(i));
        // The current account's place follows the entries that moved up.
        if (list->curGroup == static_cast<int>(g)) {
          if (list->curIndex == static_cast<int>(i)) list->curGroup = list->curIndex = -1;
          else if (list->curIndex > static_cast<int>(i)) --list->curIndex;
        }
        return;
      }
    }
  }
}

BOOL ImCommand(const char* command, BOOL showError) {
  if (!command) return FALSE;
  // Waits for the information trees: the function-tree bar's page 4 (ShowFuncTreePage) is shown first.
  if (!g_EmbWt.sendQuery || !g_EmbWt.encryptBuff)
    return StartsWith(command, "COMM=") && g_pHostTerminalCommand ? g_pHostTerminalCommand(command, showError) : FALSE;
  const std::string text = g_EmbWt.encryptBuff(0, command, static_cast<int>(std::strlen(command)));
  if (text.empty()) return FALSE;
  char before[MAX_PATH * 2] = {};
  const bool moved = StartsWith(command, kAddUser) && GetCurrentDirectoryA(sizeof before, before) > 0;
  if (moved) SetCurrentDirectoryA((std::string(g_ProgramDir) + "Dregol\\bin\\").c_str());
  const int answer = g_EmbWt.sendQuery(text.c_str(), static_cast<int>(text.size()));
  // The program's relative paths keep meaning what they meant.
  if (moved) SetCurrentDirectoryA(before);
  if (answer == -1) {
    ApplyAcceptedImCommand(command, &g_EmbWtAccounts);
    return TRUE;
  }
  if (answer == 0 && showError) AppMessageBox(nullptr, "发送请求失败!", MB_ICONERROR);
  return FALSE;
}
