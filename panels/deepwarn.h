// The main-force events of the day: the one program-wide list, the day files it is loaded from,
// the filters that cut it into the monitor's and the big-order panels' views, their time order,
// labels, colours and value texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "records/quoterecs.h"

struct StockInfo;
class CWnd;

// The list; five next serials, one per group: Shenzhen, Shanghai (quote host answer kinds 45,
// 46), then the extended host's groups A, B, C (kinds 52, 53, 54).
struct MainForceEvents {
  std::vector<DeepWarnEvent> events;
  LONG nextSerial[5] = {-1, -1, -1, -1, -1};
  BYTE loaded = 0;                       // 1 after a load from the day files
};
extern MainForceEvents g_MainForceEvents;
// The main-force monitor window while it is open, and the number of big-volume units that exist:
// the frame polls for new events only for them.
extern CWnd* g_pMainForceWizard;
extern int g_nBigVolUnits;

constexpr int kDaySwnRecord = 32;
constexpr int kDeepWarnRecord = 48;
constexpr int kDeepWarnFiles = 5;        // Shenzhen, Shanghai, Hong Kong, futures and options, US

// Frees and resets the list (start-up, code table or category reload).
void ResetDeepWarnList();
// A home-market day file's 32-byte records as events; a short tail is ignored.
std::vector<DeepWarnEvent> DecodeDaySwnFile(const BYTE* data, size_t length);
// An extended-market day file's 48-byte records.
std::vector<DeepWarnEvent> DecodeDeepWarnFile(const BYTE* data, size_t length);
// "yxhj/sz%06d.swn" (or sh) of the code table's date, and the five local copies
// ("tmp\\szwarn.~swn", ...) under the user folder.
std::string DeepWarnRemoteName(int file, LONG tradeDate);
std::string DeepWarnLocalPath(int file);
// Fetches one day file to its local path: (remote, local, fetch mode 3 quote host / 5 extended
// host). The frame installs its one-file fetch; without it the local copies are read as they are.
using DeepWarnFetcher = std::function<void(const char* remote, const char* local, int mode)>;
void SetDeepWarnFetcher(DeepWarnFetcher fetch);
// Fetches and reads the day files and rebuilds the list; TRUE only when both the Shenzhen and the
// Shanghai file gave a record (else the list is left as it was).
BOOL LoadDeepWarnFiles();
// Rebuilds the list from decoded files (in file order), as the load does after reading.
void RebuildDeepWarnList(const std::vector<DeepWarnEvent> (&files)[kDeepWarnFiles]);

// Kinds 1..15 as the user chose them (user.ini [BigVol] WarnCheck<kind + 1>).
BOOL IsDeepWarnKindShown(int kind);
// (hour + 6) mod 24, then minute x 100 + second: the day runs from 18:00 to 17:59.
int CompareDeepWarnTime(const DeepWarnEvent& a, const DeepWarnEvent& b);
// The records that pass the kind choice and the filter (0 all home, 1 second tab, 2 my stocks,
// 3 the active view's security, 4 extended markets), in list order; the active view's security
// into *current.
int FilterDeepWarnEvents(std::vector<DeepWarnEvent>* out, int filter, int* current);
// The event's list label (GB, "" none) and its scheme colour slot.
const char* DeepWarnLabel(const DeepWarnEvent& e);
int DeepWarnColorSlot(const DeepWarnEvent& e);
// The event's security in the store, or null.
const StockInfo* FindDeepWarnStock(const DeepWarnEvent& e);
// The value text, converted for display; empty without a security or an event.
std::string FormatDeepWarnEvent(const StockInfo* stock, int decimals, const DeepWarnEvent* event);
