// The information-provider list of the user folder's information file ([company]), read at
// start-up, and the information library's registered notices and behaviour log.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

constexpr int kMaxInfoProviders = 30;

struct InfoProvider {
  int id = 0;
  char name[64] = "***";
  int isMeta = 0;
};
struct InfoProviderList {
  int count = 0;
  InfoProvider entries[kMaxInfoProviders];
};
extern InfoProviderList g_InfoProviders;

// Reads [company] company_num (at most 30), companyid_NN, companystr_NN (default "***") and
// ismeta_NN, NN numbered from 01, of the file into *list. Returns the count.
int ReadInfoProviders(const char* file, InfoProviderList* list);
// The start-up reader: the file named by QelInfoIniName in the user folder into g_InfoProviders.
int LoadInfoProviders();

// [gn] statusbar_show of the information file: the address the status window's information icon
// opens (at most 197 characters; longer is cut at a whole character). Empty when not set.
constexpr int kMaxStatusBarShowUrl = 197;
std::string ReadStatusBarShowUrl(const char* file);

// The notices the information library sends to the frame, registered by name once.
extern UINT g_uInfoDisconnectMsg, g_uFirstStepFailMsg, g_uCleanCacheMineTitleMsg,
    g_uRollInfoTitleOKMsg, g_uTopInfoTitleOKMsg;
void RegisterInfoMessages();

// Command 611's information-behaviour log: today's data of the library into *text (its length);
// with none, "当日没有资讯行为数据!" is shown and 0 returned.
int InfoBehaviourLog(HWND owner, char* text, int size);
