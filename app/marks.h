// The symbols and colours of the security marks, the colour rules of prices, number texts, grid
// and key tests, code-page helpers and the account-id encoding. The marks of the securities
// themselves are the store's (datastore/classify/stockmarks.h), their painter the toolkit's.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/wintypes.h"

// ---- Marks ------------------------------------------------------------------------------------------
constexpr int kMarkTypeMax = 16;
constexpr int kMarkTypeText = 7;
// The symbol drawn for a mark type ("" for a type outside 1..16).
const char* GetMarkSymbol(int type);
COLORREF GetMarkColor(int type);

// ---- Colours and numbers ------------------------------------------------------------------------
COLORREF GetPriceColor(float value, float reference, BOOL alternative, int decimals);
// Kind 1 appends "%", the text is trimmed, kind 2 with positive prefixes "+" (within size).
void AddNumberSuffix(int kind, BOOL positive, char* buffer, size_t size);
// "%20.Nf" by the decimals, cut at 20 characters, then AddNumberSuffix (static buffer).
const char* FormatNumberEx(float value, int decimals, int kind);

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
