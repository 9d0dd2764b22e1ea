// The custom sectors, condition stocks and my-stocks: their names and stems, the member files
// blocknew\<stem>.blk (one security key a line, CR LF) and every reader and writer of them.
// With blockcache.*, one piece: the cache loads these sectors' files, which reload it on change.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

// Custom index: 0 my-stocks, 1 condition stocks, i + 2 entry i of blocknew.cfg.
constexpr int kZxgBlock = 0, kTjgBlock = 1;
constexpr int kMaxBlockGp = 9900;

// Raised by the writers; the main window consumes them on message 4054.
extern std::atomic<int> g_bZxgChanged;
extern std::atomic<int> g_bBlockChanged[4];
void RaiseBlockChanged();

// The login user whose my-stocks are kept apart ("ZXG_<user>.blk") while perUser is set. The
// name is taken only when it is a plain file-name part; otherwise the shared file is used.
void SetZxgUser(const char* userName, bool perUser);
std::string GetZxgUserName();
// "blocknew\ZXG.blk" or "blocknew\ZXG_<user>.blk", relative to the user folder.
std::string GetZxgFileName();

// My-stocks (15), condition stocks (16), custom sectors (type -1, a code below 400 but -1).
BOOL IsUserBlockType(int listType, int listCode);

// Name and stem of a custom index; empty for an index that names nothing.
std::string GetBlockName(int customIndex);
std::string GetBlockStem(int customIndex);
// 0 "自选股", 1 "条件股", i + 2 the entry named exactly so, else -1.
int GetCustomBlockIndex(const char* name);
// The entry i whose name equals the text ignoring case, else -1.
int FindCustomBlock(const char* name);
// A stem of more than one character, "." and an uppercase letter: members computed, not edited.
bool IsFeatureBlockStem(const char* stem);
// The member file of a custom index (GB path in the user folder); false when the index names
// nothing or its stem is not a plain file-name part.
bool GetBlockFilePath(int customIndex, char* out, size_t size);

// "%d%s" for markets 0 and 1, else "%d#%s": the key a member file and the key caches hold.
std::string BlockKey(int market, const char* code);

// Members of a custom sector as security indices, never more than maxCount.
int GetCustomBlockGp(int customIndex, int* out, int maxCount, BOOL runPlan);
// The automatic selection's run of the plan whose target is the named sector: -1 when no plan
// targets it, 0 when its run was refused or cancelled, 1 when done or not due. The selection
// installs it; with runPlan and in the per-sector mode GetCustomBlockGp asks it first and reads
// nothing on 0.
using SelectPlanRunner = int (*)(const char* sectorName);
void SetSelectPlanRunner(SelectPlanRunner runner);

// 1 when the key was written (an existing line of the security moves to the end, or to the top
// with BlockToHead); 0 when refused or failed.
int AddGpToBlock(int customIndex, const char* code, int market, BOOL interactive);
// listType 15 my-stocks, 16 condition stocks, else custom sector `sector`; 1 when a line went.
int DelGpFromBlock(int listType, int sector, int securityIndex, BOOL interactive);
// Asks, for each other custom sector holding the security, whether to remove it there.
void AskMoveDupGp(int customIndex, const char* code, int market);
// TRUE when the sector file was rewritten; FALSE (the file as it was) when a security is not in
// the sector or the file cannot be read or written.
BOOL SwapBlockGp(int customIndex, int securityA, int securityB);
BOOL MoveBlockGp(int customIndex, int security, int target, BOOL before);
// Shows a sector in the quote grid (the grid view found or opened, sent the sector code); the
// main frame installs it. FALSE when no grid view could be had.
using GridSectorShower = BOOL (*)(int sectorCode);
void SetGridSectorShower(GridSectorShower shower);
// Shows the sector of the code in the quote grid: 1 when shown, 0 when there is no grid.
int RefreshGridBlock(int sectorCode);
// sectorCode is the custom index - 2. Non-zero only when written and the grid was refreshed.
int SaveGpListToBlock(const int* list, int count, int sectorCode, BOOL refreshGrid,
                      BOOL overwrite);
// 1 when the sector's file has a non-empty line; then *clearOut tells whether to clear first.
int AskClearBlockBeforeAdd(int sectorCode, BOOL* clearOut, BOOL noAsk);
// Adds one security to my-stocks, interactively.
int AddToZxg(int securityIndex);

// Installs the custom-sector reader behind GetCategoryStocks (list types 15, 16, codes < 400).
void InstallCustomBlockLists();
