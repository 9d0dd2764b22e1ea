// The saved-account list and jyzhinfo.dat: 80-byte records enciphered as one buffer.
#include "login/savedaccounts.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "login/accountkinds.h"
#include "login/loginfiles.h"
#include "platform/sys/files.h"

// Keeps up to 60 remembered logins in one fixed array and moves them to and from disk as a single
// enciphered block. At start-up the list comes from the file or, when there is none, from the
// account names in the user settings. Recording a login changes memory only, so the list has to be
// written out afterwards to last. Valid records fill the front of the array, the count says how
// many there are, and the selected position lives in the user settings; code that moves records
// must keep all three in step.
SavedZhRecord g_SavedZh[kMaxSavedZh];
int g_nSavedZhCount = 0;

namespace {

const char kFileName[] = "jyzhinfo.dat";

// Fills the rest of the field with zeros, so no bytes of an older, longer text reach the file.
// Null gives an empty field. The field is cleared before the text is read, so text must not point
// into out.
void CopyField(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  if (text) std::memcpy(out, text, strnlen(text, size - 1));
}

// Also empties the current login account, so a caller that still needs that name has to copy it
// first.
void ClearAll() {
  std::memset(g_SavedZh, 0, sizeof g_SavedZh);
  g_nSavedZhCount = 0;
  g_szCurAccount[0] = 0;
}

}  // namespace

void SaveLoginAccount(const char* account, const char* yybId, short kind, short branchNo,
                      short secureIdx) {
  (void)account;
  CopyField(g_szCurYybId, sizeof g_szCurYybId, yybId);
  std::snprintf(UserSettings.Embed_YybID, sizeof UserSettings.Embed_YybID, "%s", g_szCurYybId);
  int sel = FindAccountTypeByNo(kind, branchNo);
  // A kind and branch number without an entry leave the earlier selection in place.
  if (sel >= 0) UserSettings.Embed_ScSel = sel;
  UserSettings.Embed_AqfsSel = secureIdx;
  char branch[6];
  // The branch is part of the key that finds a record. Futures logins use an empty one, so the
  // same futures account under two branches shares one record.
  CopyField(branch, sizeof branch, kind == kKindFutures ? "" : yybId);
  for (int i = 0; i < g_nSavedZhCount; ++i) {
    SavedZhRecord& r = g_SavedZh[i];
    if (std::strcmp(r.szAccount, g_szCurAccount) == 0 && std::strcmp(r.szYybId, branch) == 0) {
      std::memcpy(r.szYybId, branch, sizeof r.szYybId);
      r.nKind = kind;
      r.nBranchNo = branchNo;
      r.nSecureIdx = secureIdx;
      // A known login is updated where it stands and selected there; it does not move to the
      // front.
      UserSettings.Embed_SaveZhPos = i;
      return;
    }
  }
  // Runs from the end down so that each record is copied before it is overwritten. With 60
  // records, the one at index 59 drops out.
  for (int i = kMaxSavedZh - 1; i > 0; --i) g_SavedZh[i] = g_SavedZh[i - 1];
  SavedZhRecord& r = g_SavedZh[0];
  std::memset(&r, 0, sizeof r);
  CopyField(r.szAccount, sizeof r.szAccount, g_szCurAccount);
  std::memcpy(r.szYybId, branch, sizeof r.szYybId);
  r.nKind = kind;
  r.nBranchNo = branchNo;
  r.nSecureIdx = secureIdx;
  if (g_nSavedZhCount < kMaxSavedZh) ++g_nSavedZhCount;
  UserSettings.Embed_SaveZhPos = 0;
}

CString FormatSavedAccount(int index) {
  if (index < 0 || index >= g_nSavedZhCount) return CString();
  const SavedZhRecord& r = g_SavedZh[index];
  CString name;
  if (g_WtDef.bShowBranchName) {
    name = GetYybNameById(r.szYybId);
  } else {
    short kind = r.nKind, branchNo = r.nBranchNo;
    // Both numbers must match an entry exactly; without a match the name stays empty and only the
    // account is shown.
    for (int i = 0; i < g_WtDef.nKindCount; ++i) {
      if (g_WtDef.Kinds[i].nCode == kind && g_WtDef.Kinds[i].nBranchNo == branchNo) {
        name = g_WtDef.Kinds[i].szName;
        break;
      }
    }
  }
  CString out;
  if (name.IsEmpty()) {
    out = r.szAccount;
  } else {
    out.Format("%s(%s)", r.szAccount, name.GetString());
  }
  return out;
}

int ReadJyzhInfo() {
  std::string path = UserFilePath(kFileName);
  std::vector<BYTE> data;
  // A failed read keeps the list already in memory. The size limit passed here equals the 60
  // records that the local array below can take.
  if (!ReadLoginFile(path, &data, kMaxSavedZh * kSavedZhRecordSize)) return g_nSavedZhCount;
  int count = (int)(data.size() / kSavedZhRecordSize);
  if (count == 0) {
    ClearAll();
    return 0;
  }
  // Cuts off an incomplete last record before deciphering, since the writer enciphers whole
  // records only: 250 bytes give 3 records and 240 bytes.
  data.resize((size_t)count * kSavedZhRecordSize);
  CipherLoginBuffer(kKeyJyzhInfo, data.data(), data.size(), false);
  bool damaged = false;
  SavedZhRecord recs[kMaxSavedZh];
  std::memset(recs, 0, sizeof recs);
  std::memcpy(recs, data.data(), data.size());
  WipeBuffer(data.data(), data.size());
  for (int i = 0; i < count; ++i) {
    short kind = recs[i].nKind, branchNo = recs[i].nBranchNo, sec = recs[i].nSecureIdx;
    // Deciphered data has no checksum here, so these ranges are the test for damage. One bad
    // record discards the whole list.
    if (kind < -1 || branchNo < -1 || sec < -1 || sec > 100) {
      damaged = true;
      break;
    }
    recs[i].szAccount[30] = 0;
    recs[i].szYybId[5] = 0;
  }
  if (damaged) {
    AppMessageBox(nullptr, "帐号存盘文件损坏,系统自动清理!", MB_ICONWARNING);
    ClearAll();
    DeleteFileA(path.c_str());
    return 0;
  }
  std::memcpy(g_SavedZh, recs, sizeof recs);
  g_nSavedZhCount = count;
  const SavedZhRecord& first = g_SavedZh[0];
  short k0 = first.nKind, b0 = first.nBranchNo, s0 = first.nSecureIdx;
  if (k0 == 0 && b0 == 0 && s0 == 0 && first.szYybId[0] == 0) {
    if (count == 1 && first.szAccount[0] == 0) {
      ClearAll();
    } else {
      // A blank first record that repeats a later account is removed and the later one selected.
      // With 3 records and a match at j = 2, the records move up, the match lands at index 1 and
      // the selection becomes 1.
      for (int j = 1; j < count; ++j) {
        if (std::strcmp(g_SavedZh[j].szAccount, first.szAccount) != 0) continue;
        for (int i = 0; i + 1 < count; ++i) g_SavedZh[i] = g_SavedZh[i + 1];
        std::memset(&g_SavedZh[count - 1], 0, sizeof(SavedZhRecord));
        --g_nSavedZhCount;
        UserSettings.Embed_SaveZhPos = j - 1;
        break;
      }
    }
  }
  return g_nSavedZhCount;
}

bool WriteJyzhInfo() {
  int count = g_nSavedZhCount < kMaxSavedZh ? g_nSavedZhCount : kMaxSavedZh;
  std::vector<BYTE> data;
  if (count > 0) {
    data.resize((size_t)count * kSavedZhRecordSize);
    // Enciphers a copy, so the list in memory stays readable.
    std::memcpy(data.data(), g_SavedZh, data.size());
    CipherLoginBuffer(kKeyJyzhInfo, data.data(), data.size(), true);
  }
  return WriteLoginFile(UserFilePath(kFileName), data.data(), data.size());
}

void LoadSavedAccountsAtStartup() {
  UserSettingsRec& s = UserSettings;
  if (!s.SAVEZH) return;
  // An existing file wins even when it is empty, so a list that was emptied is not refilled from
  // the settings.
  if (LoginFileLength(UserFilePath(kFileName)) >= 0) {
    ReadJyzhInfo();
  } else {
    ClearAll();
    for (int n = 0; n < s.Embed_SaveZhNum && n < kMaxSavedZh; ++n) {
      SavedZhRecord& r = g_SavedZh[g_nSavedZhCount++];
      CopyField(r.szAccount, sizeof r.szAccount, s.SavedAccounts[n].account);
      r.nKind = -1;
      r.nBranchNo = -1;
      r.nSecureIdx = -1;
    }
  }
  // Position 0 is also the result for an empty list, where it names no valid record.
  if (s.Embed_SaveZhPos < 0 || s.Embed_SaveZhPos >= g_nSavedZhCount) s.Embed_SaveZhPos = 0;
}
