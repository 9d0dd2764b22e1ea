// CStrategyStore: the strategy list of the user folder (266-byte entries) with each strategy's
// run state; CStrategyRunList, the strategies running in this session; the eight strategy slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kStrategyNameMax = 50;   // bytes of a strategy name
constexpr int kStrategySlots = 8;
#define STRATEGY_FOLDER "strategy"
#define STRATEGY_LIST_FILE "strategy.dat"

#pragma pack(push, 1)
// One strategy of the list: 266 bytes.
struct StrategyStoreEntry {
  char szName[kStrategyNameMax + 1];   // +0
  BYTE cRunning;                       // +51 running (at the last exit, when read at start-up)
  BYTE cRunMode;                       // +52 0 none, else the run mode it runs with
  BYTE reserved53;                     // +53
  int32_t nFigures[12];                // +54 the strategy's figures, as its run window sets them
  BYTE reserved[164];                  // +102
};
#pragma pack(pop)
static_assert(sizeof(StrategyStoreEntry) == 266);

// The strategies running in this session, by name.
class CStrategyRunList {
 public:
  bool Add(const char* name);
  bool Remove(const char* name);
  bool Contains(const char* name) const;
  const std::vector<std::string>& Names() const { return m_names; }
  void Clear() { m_names.clear(); }

 private:
  std::vector<std::string> m_names;
};

class CStrategyStore {
 public:
  // The folder of the list is <userDir>strategy\ (userDir "\" or "/" ended).
  void SetUserDir(const char* userDir);
  // Creates the strategy folder when missing; FALSE when it cannot be made.
  BOOL EnsureFolder() const;
  // Reads the list (a missing file is an empty list; a cut last entry is dropped). TRUE when
  // the list could be read; the store counts as loaded then.
  BOOL Load();
  BOOL IsLoaded() const { return m_bLoaded; }
  // Writes the list beside the file and renames it over, so a crash leaves the old one.
  BOOL Save() const;
  // Drops from the run list the strategies that are not in the list; returns how many.
  int CheckRunning();
  // The number of strategies marked running and their names joined by commas (as many whole
  // names as fit in size - 1 bytes; the count is of the names written).
  int GetRunningNames(char* out, int size) const;
  // Drop set: clears every running mark and saves. Otherwise opens each marked strategy in its
  // slot to run again (OpenStrategySlot with kStrategySlotResume); returns how many were.
  int ResumeRunning(BOOL drop);
  // Marks a listed strategy running (with its mode) or stopped, in the run list and the file.
  BOOL SetRunning(const char* name, BOOL running, int runMode);
  // The frame's strategy step: 1 reloads the list, 2 checks the running strategies.
  void Command(int value);

  const StrategyStoreEntry* Find(const char* name) const;
  const std::vector<StrategyStoreEntry>& Entries() const { return m_entries; }
  CStrategyRunList& RunList() { return m_runList; }
  // For the list's owners (the strategy dialogs): add or replace an entry by its name.
  BOOL Put(const StrategyStoreEntry& entry);

 private:
  std::string ListPath() const;
  std::string m_userDir;
  bool m_bLoaded = false;
  std::vector<StrategyStoreEntry> m_entries;
  CStrategyRunList m_runList;
};

extern CStrategyStore g_StrategyStore;

// The main window's opener of a strategy slot (installed by the frame): TRUE when the slot's
// strategy window was opened. flag 0 opens it hidden, 1 shown, kStrategySlotResume shown and
// running again with its run mode (the resume of the last run's strategies).
constexpr int kStrategySlotResume = 2;
using StrategySlotOpener = BOOL (*)(int slot, const char* name, int flag);
void SetStrategySlotOpener(StrategySlotOpener opener);
// Finds the name among the 8 slots, else takes the first empty one (none: FALSE), keeps the name
// and has the main window open it. FALSE for an empty name, one over 50 bytes, or no opener;
// a slot taken for the name is given back when the opener fails.
BOOL OpenStrategySlot(const char* name, int flag);
// The slot's strategy name ("" when empty or out of range) and the release of a slot.
const char* GetStrategySlotName(int slot);
void CloseStrategySlot(int slot);
