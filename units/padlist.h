// The screen-layout list: one fixed-size PadInfo per layout file, system layouts first, then the
// cloud layouts, then the user region (user, trading-plugin and cloud-calculation layouts), with
// the look-ups and the small writers of the layout header.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

struct PadInfo {
  char stem[50];
  char name[50];
  char showName[50];
  short kind;                 // 1 system, 2 cloud, 0 the user region
  int showShortCut;
  int keyGuyToExtern, unsizeMode, autoFitMode, relType;
  int fixMode;
  char nameCopy[50];
  char shortcutText[12];      // "." and three digits (kind 0)
  int listId;                 // 2000 + position in the user region
  int cmdNum;
  short reserved;
  BYTE group;                 // UserPadFlag; 0 for cloud layouts
  BYTE folder;                // the folder it was read from (PadFolder)
};

// The folders a layout is read from: the system and cloud folders, and the user region's three.
enum PadFolder : BYTE { kPadFolderUser = 0, kPadFolderJelk = 1, kPadFolderCalc = 2, kPadFolderSystem = 3, kPadFolderCloud = 4 };

constexpr int kPadKindLimit = 100;
constexpr int kTempPadIndex = 10000;

extern std::vector<PadInfo> PadList;
extern int PadSysCount;
extern int PadCloudCount;

void LoadPadList();
void ScanPadFolder(const char* folder, int kind, BYTE folderKind = kPadFolderUser);
// The file of a layout in the folder it was read from.
std::string PadFilePath(const PadInfo& pad);
// Mode 1 the system layouts, 2 the cloud layouts, any other the user region; -1 when none.
int LayoutFindByName(const char* name, int mode);
int LayoutFindByFile(const char* stem, int mode);
int LayoutFindByGroup(int group, int mode);
int FindFreePadCmdNum();
int ReadPadCmdNum(const char* file, BOOL* changed);
void WritePadCmdNum(const char* file, int n);
void WritePadNames(const char* file, const char* name, const char* showName);
void FormatPadNumber(char out[4], int n);
