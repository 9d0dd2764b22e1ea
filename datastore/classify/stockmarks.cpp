// The user's security marks kept in mark.dat: the mark of a security and its note text.
#include "datastore/classify/stockmarks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/glimra/fastini.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

// Keeps each mark as a number under [MARK] and its note under [TIP] in a profile file, both under
// the key GetGpMarkKey builds. The setters change the record in memory as well as the file, while
// a note is read from the file on each request, and only if the record carries the text mark.
// Merging walks the securities of the store and looks up each one's key in the other file, so keys
// of unknown securities are not taken over.
constexpr char kMarkSection[] = "MARK";
constexpr char kTipSection[] = "TIP";
constexpr char kLineBreak[] = "\r\n";
constexpr char kStoredBreak[] = "#$";
constexpr int kShortNoteSize = 1000;
constexpr int kLongNoteSize = 50000;

// Every occurrence of `from` (two characters) replaced by `to` (two characters).
std::string ReplacePairs(const char* text, const char* from, const char* to) {
  std::string s = text ? text : "";
  // The search resumes after the inserted pair, so a replacement is never scanned again. Both
  // strings must be two characters long, as the 2s are fixed.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 2)) s.replace(p, 2, to);
  return s;
}

bool IsDomesticRecord(const StockInfo* info) {
  int index = g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(info) : -1;
  // A security not found in the store is judged by its market number instead.
  return index >= 0 ? index < kExtIndexBase : info->nMarket <= 1;
}

}  // namespace

void GetMarkFilePath(char* out, size_t size) { std::snprintf(out, size, "%smark.dat", g_UserDir); }

void GetGpMarkKey(const StockInfo* info, char* out, size_t size) {
  if (!info) {
    if (size) out[0] = 0;
    return;
  }
  // Market 1 with code 600000 gives "01600000"; an extended security of market 47 with code IF300
  // gives "47#IF300".
  std::snprintf(out, size, IsDomesticRecord(info) ? "%02d%s" : "%02d#%s", info->nMarket,
                info->Code);
}

void SetGpMark(StockInfo* info, int type) {
  if (!info) return;
  info->nMark = static_cast<char>(type);
  char path[MAX_PATH * 2], key[32], value[16];
  GetMarkFilePath(path, sizeof path);
  GetGpMarkKey(info, key, sizeof key);
  // Type 0 is stored as the text "0"; the key is not removed.
  std::snprintf(value, sizeof value, "%d", type);
  WritePrivateProfileString(kMarkSection, key, value, path);
}

void SetGpMarkText(StockInfo* info, const char* text) {
  if (!info) return;
  // Sets the mark as well as the note, because GetGpMarkText returns nothing for a record without
  // the text mark.
  SetGpMark(info, kMarkTypeText);
  char path[MAX_PATH * 2], key[32];
  GetMarkFilePath(path, sizeof path);
  GetGpMarkKey(info, key, sizeof key);
  std::string stored = ReplacePairs(text, kLineBreak, kStoredBreak);
  WritePrivateProfileString(kTipSection, key, stored.c_str(), path);
}

int GetGpMarkText(std::string& out, const StockInfo* info, BOOL shortText, BOOL withName) {
  out.clear();
  if (!info || info->nMark != kMarkTypeText) return 0;
  char path[MAX_PATH * 2], key[32];
  GetMarkFilePath(path, sizeof path);
  GetGpMarkKey(info, key, sizeof key);
  std::vector<char> buf(shortText ? kShortNoteSize : kLongNoteSize);
  // The default is the security's name, so a text mark with no stored note shows the name as its
  // note.
  GetPrivateProfileString(kTipSection, key, info->Name, buf.data(),
                          static_cast<DWORD>(buf.size()), path);
  std::string note = ReplacePairs(buf.data(), kStoredBreak, kLineBreak);
  if (!withName) {
    out = note;
    return 1;
  }
  // The hint goes through the shared conversion buffer: copied before the next conversion.
  std::string hint = ToTradStr("标记文字(选中品种按Ctrl+Q修改)\r\n");
  out.reserve(sizeof info->Name + sizeof info->Code + hint.size() + note.size() + 2);
  out.append(info->Name).append("(").append(info->Code).append(")").append(hint).append(note);
  return 1;
}

BOOL ExportMarkFile(const char* path) {
  if (!path || !path[0]) return FALSE;
  char own[MAX_PATH * 2];
  GetMarkFilePath(own, sizeof own);
  return CopyFileA(own, path, FALSE);
}

int MergeMarkFile(const char* path) {
  if (!path || !path[0] || !TestFileExist(path)) return -1;
  if (!g_pHqDataMgr) return 0;
  CFastINI source;
  if (!source.LoadIniFile(path)) return -1;
  char own[MAX_PATH * 2];
  GetMarkFilePath(own, sizeof own);
  constexpr int kImportNoteSize = 10000;
  std::vector<char> note(kImportNoteSize + 1);
  int taken = 0;
  const int domestic = g_pHqDataMgr->GetStockCount(10);
  const int extended = g_pHqDataMgr->GetStockCount(11);
  for (int n = 0; n < domestic + extended; ++n) {
    // Maps one running number onto two index ranges: with 5000 domestic securities, n = 5002
    // becomes kExtIndexBase + 2.
    const int index = n < domestic ? n : kExtIndexBase + (n - domestic);
    const StockInfo* info = g_pHqDataMgr->GetStockByIndex(index);
    if (!info) continue;
    char key[32];
    GetGpMarkKey(info, key, sizeof key);
    const UINT value = source.GetPrivateProfileIntA(kMarkSection, key, 0, path);
    // A missing key reads as 0 and is skipped. The value is unsigned, so a negative number turns
    // into a huge one and fails the upper limit.
    if (value < 1 || value > static_cast<UINT>(kMarkTypeMax)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    WritePrivateProfileString(kMarkSection, key, text, own);
    if (static_cast<int>(value) == kMarkTypeText) {
      // The note is copied in its stored form, with line breaks still as "#$", so no conversion is
      // needed between the two files.
      source.GetPrivateProfileStringA(kTipSection, key, "", note.data(),
                                      static_cast<DWORD>(note.size()), path);
      WritePrivateProfileString(kTipSection, key, note.data(), own);
    }
    ++taken;
  }
  return taken;
}
