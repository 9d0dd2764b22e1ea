// The Hong Kong and US sectors of hkblock.dat and mgblock.dat and the industries of the extended
// securities: the members of a section, and the sector codes 3500 to 4099.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

struct ExtStockInfo;

// Members of the section of hkblock.dat (Hong Kong) or mgblock.dat (US) of that name; a section
// may continue further down the file.
int GetBlockFileGp(const char* name, int* out, int maxCount);
int GetMgBlockFileGp(const char* name, int* out, int maxCount);

// Sector n (industry FALSE: the n-th section name the store read) or industry n (list kind 5 for
// Hong Kong, 6 for US: the extended securities of that industry code).
int GetHkBlockGp(BOOL industry, int n, int* out, int maxCount);
int GetMgBlockGp(BOOL industry, int n, int* out, int maxCount);

// The industry code text of an extended information record (10 characters at 43).
std::string GetExtIndustryCode(const ExtStockInfo& x);

// The wait for the extended markets' sector data before an industry list; the program installs
// it (the connections own the wait). Without it the lists read what the store holds now.
using SectorDataWait = int (*)(HWND);
void SetHkUsSectorWait(SectorDataWait wait);
