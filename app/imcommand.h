// Account commands for the broker's embedded trading terminal: the command converted by the
// terminal's companion and sent to the terminal, and the program's copy of the terminal's account
// list kept in step with what the terminal accepted.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

// The entries of the terminal and its companion while they are loaded (null otherwise).
struct EmbWtEntries {
  // The companion's conversion of a command into the terminal's own format (mode 0).
  std::string (*encryptBuff)(int mode, const char* text, int len) = nullptr;
  // -1: the terminal accepted the request; 0: it failed.
  int (*sendQuery)(const char* text, int len) = nullptr;
};
extern EmbWtEntries g_EmbWt;

struct EmbWtAccount {
  std::string name;
  BOOL current = FALSE;
};
// The program's copy of the terminal's accounts: groups of entries, and where the current is.
struct EmbWtAccountList {
  std::vector<std::vector<EmbWtAccount>> groups;
  int curGroup = -1, curIndex = -1;
};
extern EmbWtAccountList g_EmbWtAccounts;

// What an accepted command does to the copy of the account list.
void ApplyAcceptedImCommand(const char* command, EmbWtAccountList* list);

// With the terminal absent a "COMM=" command goes to the trading host through this entry (set by
// the frame while it is linked): TRUE when the host carried it out.
extern BOOL (*g_pHostTerminalCommand)(const char* command, BOOL showError);

// Sends the command; TRUE when the terminal accepted it. A refused request shows "发送请求失败!"
// when showError is set. Without the terminal a "COMM=" command goes to the trading host. The current
// folder is the terminal's bin folder only while COMM=COMM_ADDUSER is sent.
BOOL ImCommand(const char* command, BOOL showError);
