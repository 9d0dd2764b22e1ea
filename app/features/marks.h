// Security marks kept in mark.dat, the colour rules of prices and marks, number texts, grid and
// key tests, code-page helpers, the account-id encoding and the help launcher.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"

struct StockInfo;
class CDC;
class CWnd;

// ---- Marks ------------------------------------------------------------------------------------------
constexpr int kMarkTypeMax = 16;
constexpr int kMarkTypeText = 7;
// The mark file of the user folder.
void GetMarkFilePath(char* out, size_t size);
// The key of a security in mark.dat: "%02d%s" below kExtIndexBase, "%02d#%s" for an extended one.
void GetGpMarkKey(const StockInfo* info, char* out, size_t size);
void SetGpMark(StockInfo* info, int type);
void SetGpMarkText(StockInfo* info, const char* text);
// 0 unless the security carries the text mark; then the note (CR LF restored), with withName the
// name, the code and the hint before it. shortText caps the note at 1000 characters, else 50000.
int GetGpMarkText(std::string& out, const StockInfo* info, BOOL shortText, BOOL withName);
// The symbol drawn for a mark type ("" for a type outside 1..16).
const char* GetMarkSymbol(int type);
COLORREF GetMarkColor(int type);
// Draws the mark at (x, y); the size drawn (0 by 0 for no mark), at least 12 wide otherwise.
CSize DrawGpMark(CDC* dc, const StockInfo* info, int x, int y, int dx, int dy, CWnd* owner);

// ---- Colours and numbers ------------------------------------------------------------------------
COLORREF GetPriceColor(float value, float reference, BOOL alternative, int decimals);
// Kind 1 appends "%", the text is trimmed, kind 2 with positive prefixes "+" (within size).
void AddNumberSuffix(int kind, BOOL positive, char* buffer, size_t size);
// "%20.Nf" by the decimals, cut at 20 characters, then AddNumberSuffix (static buffer).
const char* FormatNumberEx(float value, int decimals, int kind);
// 100, 1000 or 10000: the factor between a price and the integer of the local day files.
int GetPriceUnit(const StockInfo* info);

// ---- Grid and key tests ---------------------------------------------------------------------------
int IsServerSortColumn(int column);
int IsSpecialGridCol(int column, int kind);
// The grid engine's state that ShouldKeyGuyTakeKey reads.
struct GridSortState {
  BOOL bHostSort;   // the grid's host-sorting switch
  int nSortColumn;
  int nListType;
};
int ShouldKeyGuyTakeKey(const GridSortState& grid);
// Asks "您确认自动换页吗?(换页间隔:%d秒)"; TRUE for OK.
BOOL ConfirmAutoPage(HWND window);

// ---- Loops and text ---------------------------------------------------------------------------------
// Handles the queued messages of the thread; 0 when the views are closing or the thread ends,
// 1 when the queue is empty. A queued `message` (non-zero) runs the thread's own pump once.
int PumpMessages(UINT message);
// The open-view registry's closing flag, read by PumpMessages.
extern int g_bViewsClosing;
std::string AnsiToUtf8(const char* text);
std::string Utf8ToAnsi(const char* text);
// Base64 of "-F" and the current account name; empty when the encoding fails.
std::string MakeBase64AccountArg();
// The obfuscated account id handed to the messaging program; out holds at least the input length
// rounded up to even, plus the terminating zero. Returns the length written.
int EncodeImAccountId(const char* account, char* out, size_t size);

// ---- Bridges ----------------------------------------------------------------------------------------
// The data engine's synchronous query; empty without the engine.
std::string SynCallTQL(const char* request, const char* parameter);
