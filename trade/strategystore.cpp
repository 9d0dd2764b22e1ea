// The strategy list file, the run list and the strategy slots.
#include "trade/strategystore.h"

#include <cstdio>
#include <cstring>

#include "app/util/gbfile.h"
#include "platform/sys/files.h"

CStrategyStore g_StrategyStore;

namespace {

char g_slots[kStrategySlots][kStrategyNameMax + 1];
StrategySlotOpener g_opener = nullptr;

bool ValidName(const char* name) {
  return name != nullptr && name[0] != 0 && std::strlen(name) <= kStrategyNameMax;
}

std::string NameOf(const StrategyStoreEntry& e) {
  return std::string(e.szName, strnlen(e.szName, sizeof e.szName));
}

}  // namespace

bool CStrategyRunList::Add(const char* name) {
  if (!ValidName(name) || Contains(name)) return false;
  m_names.emplace_back(name);
  return true;
}

bool CStrategyRunList::Remove(const char* name) {
  for (auto it = m_names.begin(); it != m_names.end(); ++it) {
    if (name != nullptr && *it == name) {
      m_names.erase(it);
      return true;
    }
  }
  return false;
}

bool CStrategyRunList::Contains(const char* name) const {
  for (const std::string& n : m_names)
    if (name != nullptr && n == name) return true;
  return false;
}

void CStrategyStore::SetUserDir(const char* userDir) {
  m_userDir = userDir != nullptr ? userDir : "";
  if (!m_userDir.empty() && m_userDir.back() != '\\' && m_userDir.back() != '/') m_userDir += '\\';
}

std::string CStrategyStore::ListPath() const {
  return m_userDir + STRATEGY_FOLDER "\\" STRATEGY_LIST_FILE;
}

BOOL CStrategyStore::EnsureFolder() const {
  if (m_userDir.empty()) return FALSE;
  const std::string folder = m_userDir + STRATEGY_FOLDER;
  if (QelIsDirectory(folder.c_str())) return TRUE;
  return CreateDirectoryA(folder.c_str(), nullptr) || QelIsDirectory(folder.c_str());
}

BOOL CStrategyStore::Load() {
  if (m_userDir.empty()) return FALSE;
  std::vector<StrategyStoreEntry> entries;
  if (FILE* f = GbFileOpen(ListPath().c_str(), "rb")) {
    StrategyStoreEntry e;
    while (std::fread(&e, sizeof e, 1, f) == 1) {
      e.szName[kStrategyNameMax] = 0;
      if (e.szName[0] != 0) entries.push_back(e);
    }
    std::fclose(f);
  } else if (QelFileExists(ListPath().c_str())) {
    return FALSE;
  }
  m_entries = std::move(entries);
  m_bLoaded = true;
  return TRUE;
}

BOOL CStrategyStore::Save() const {
  if (!EnsureFolder()) return FALSE;
  return GbFileReplace(ListPath().c_str(), m_entries.data(),
                       m_entries.size() * sizeof(StrategyStoreEntry))
             ? TRUE
             : FALSE;
}

const StrategyStoreEntry* CStrategyStore::Find(const char* name) const {
  if (!ValidName(name)) return nullptr;
  for (const StrategyStoreEntry& e : m_entries)
    if (NameOf(e) == name) return &e;
  return nullptr;
}

BOOL CStrategyStore::Put(const StrategyStoreEntry& entry) {
  StrategyStoreEntry e = entry;
  e.szName[kStrategyNameMax] = 0;
  if (!ValidName(e.szName)) return FALSE;
  for (StrategyStoreEntry& x : m_entries) {
    if (NameOf(x) == e.szName) {
      x = e;
      return TRUE;
    }
  }
  m_entries.push_back(e);
  return TRUE;
}

int CStrategyStore::CheckRunning() {
  std::vector<std::string> gone;
  for (const std::string& n : m_runList.Names())
    if (Find(n.c_str()) == nullptr) gone.push_back(n);
  for (const std::string& n : gone) m_runList.Remove(n.c_str());
  return static_cast<int>(gone.size());
}

int CStrategyStore::GetRunningNames(char* out, int size) const {
  if (out != nullptr && size > 0) out[0] = 0;
  int count = 0;
  std::string joined;
  for (const StrategyStoreEntry& e : m_entries) {
    if (!e.cRunning) continue;
    std::string next = joined.empty() ? NameOf(e) : joined + "," + NameOf(e);
    if (out != nullptr && static_cast<int>(next.size()) >= size) break;
    joined = std::move(next);
    ++count;
  }
  if (out != nullptr && size > 0) std::memcpy(out, joined.c_str(), joined.size() + 1);
  return count;
}

int CStrategyStore::ResumeRunning(BOOL drop) {
  if (drop) {
    bool changed = false;
    for (StrategyStoreEntry& e : m_entries) {
      changed = changed || e.cRunning != 0;
      e.cRunning = 0;
    }
    if (changed) Save();
    return 0;
  }
  int resumed = 0;
  for (const StrategyStoreEntry& e : m_entries) {
    if (!e.cRunning) continue;
    const std::string name = NameOf(e);
    if (OpenStrategySlot(name.c_str(), kStrategySlotResume)) {
      m_runList.Add(name.c_str());
      ++resumed;
    }
  }
  return resumed;
}

BOOL CStrategyStore::SetRunning(const char* name, BOOL running, int runMode) {
  for (StrategyStoreEntry& e : m_entries) {
    if (!ValidName(name) || NameOf(e) != name) continue;
    e.cRunning = running ? 1 : 0;
    e.cRunMode = running ? static_cast<BYTE>(runMode) : 0;
    if (running)
      m_runList.Add(name);
    else
      m_runList.Remove(name);
    return Save();
  }
  return FALSE;
}

void CStrategyStore::Command(int value) {
  if (value == 1)
    Load();
  else if (value == 2)
    CheckRunning();
}

void SetStrategySlotOpener(StrategySlotOpener opener) { g_opener = opener; }

BOOL OpenStrategySlot(const char* name, int flag) {
  if (!ValidName(name) || g_opener == nullptr) return FALSE;
  int slot = -1;
  for (int i = 0; i < kStrategySlots && slot < 0; ++i)
    if (std::strcmp(g_slots[i], name) == 0) slot = i;
  const bool taken = slot < 0;
  for (int i = 0; i < kStrategySlots && slot < 0; ++i)
    if (g_slots[i][0] == 0) slot = i;
  if (slot < 0) return FALSE;
  std::snprintf(g_slots[slot], sizeof g_slots[slot], "%s", name);
  if (g_opener(slot, name, flag)) return TRUE;
  if (taken) g_slots[slot][0] = 0;
  return FALSE;
}

const char* GetStrategySlotName(int slot) {
  return slot >= 0 && slot < kStrategySlots ? g_slots[slot] : "";
}

void CloseStrategySlot(int slot) {
  if (slot >= 0 && slot < kStrategySlots) g_slots[slot][0] = 0;
}
