// The user's security marks kept in mark.dat: the mark of a security (types 1 to kMarkTypeMax of
// app/marks.h) and the note of the text mark.
#pragma once

#include <cstddef>
#include <string>

#include "app/marks.h"
#include "platform/win/wintypes.h"

struct StockInfo;

// The mark file of the user folder.
void GetMarkFilePath(char* out, size_t size);
// The key of a security in mark.dat: "%02d%s" below kExtIndexBase, "%02d#%s" for an extended one.
void GetGpMarkKey(const StockInfo* info, char* out, size_t size);
void SetGpMark(StockInfo* info, int type);
void SetGpMarkText(StockInfo* info, const char* text);
// 0 unless the security carries the text mark; then the note (CR LF restored), with withName the
// name, the code and the hint before it. shortText caps the note at 1000 characters, else 50000.
int GetGpMarkText(std::string& out, const StockInfo* info, BOOL shortText, BOOL withName);

// Copies the user's mark.dat to `path`, replacing a file there; FALSE when the copy fails.
BOOL ExportMarkFile(const char* path);
// Merges a mark file into the user's mark.dat: for every security of the store whose key holds
// a mark 1 to 16 in the file's [MARK], that value, and for 7 the file's [TIP] note (at most 10000
// characters, empty when absent). The user's other keys stay. The number of marks taken, or -1
// when the file does not exist. The store's records are not touched (reload them after).
int MergeMarkFile(const char* path);
