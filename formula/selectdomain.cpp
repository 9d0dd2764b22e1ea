// ReadSelectDomain and WriteSelectDomain over user.ini [XGDomain].
#include "formula/selectdomain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/profile.h"
#include "commdlg/blockdlgs.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/selblockdlg.h"

namespace {

constexpr const char* kSection = "XGDomain";
constexpr int kNameBytes = 50;

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

}  // namespace

int ReadSelectDomain(GroupRecord* items, int max, const char* iniPath) {
  if (!items || max <= 0 || !iniPath) return 0;
  const int n = static_cast<int>(GetPrivateProfileInt(kSection, "DomainNum", 0, iniPath));
  const int last = n < max ? n : max;
  int kept = 0;
  for (int i = 1; i <= last; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Flag%02d", i);
    const int kind = static_cast<int>(GetPrivateProfileInt(kSection, key, -1, iniPath));
    std::snprintf(key, sizeof key, "Which%02d", i);
    const int which = static_cast<int>(GetPrivateProfileInt(kSection, key, -1, iniPath));
    std::snprintf(key, sizeof key, "Name%02d", i);
    GroupRecord& g = items[kept];
    std::memset(&g, 0, sizeof g);
    char name[kNameBytes] = {};
    GetPrivateProfileString(kSection, key, "", name, sizeof name, iniPath);
    if (kind < 0 || kind > 13 || which < 0) continue;
    g.nKind = static_cast<short>(kind);
    g.nNumber = static_cast<short>(which > 32767 ? 32767 : which);
    std::memcpy(g.Caller, name, sizeof name);
    ++kept;
  }
  return kept;
}

BOOL WriteSelectDomain(const GroupRecord* items, int count, const char* iniPath) {
  if (!iniPath || count < 0 || (count > 0 && !items)) return FALSE;
  char value[64];
  std::snprintf(value, sizeof value, "%d", count);
  BOOL ok = WritePrivateProfileString(kSection, "DomainNum", value, iniPath);
  for (int i = 1; i <= count; ++i) {
    const GroupRecord& g = items[i - 1];
    char key[16];
    std::snprintf(key, sizeof key, "Flag%02d", i);
    std::snprintf(value, sizeof value, "%d", g.nKind);
    ok = WritePrivateProfileString(kSection, key, value, iniPath) && ok;
    std::snprintf(key, sizeof key, "Which%02d", i);
    std::snprintf(value, sizeof value, "%d", g.nNumber);
    ok = WritePrivateProfileString(kSection, key, value, iniPath) && ok;
    std::snprintf(key, sizeof key, "Name%02d", i);
    char name[kNameBytes + 1] = {};
    std::memcpy(name, g.Caller, kNameBytes);
    ok = WritePrivateProfileString(kSection, key, name, iniPath) && ok;
  }
  return ok;
}

int ReadSelectDomain(GroupRecord* items, int max) {
  return ReadSelectDomain(items, max, UserIni().c_str());
}

BOOL WriteSelectDomain(const GroupRecord* items, int count) {
  return WriteSelectDomain(items, count, UserIni().c_str());
}

BOOL ChangeSelectionRange(CWnd* parent, std::vector<GroupRecord>* range, int max) {
  CSelBlockDlg dlg(parent);
  dlg.m_Range.items = *range;
  if (dlg.DoModal() != IDOK) return FALSE;
  *range = dlg.m_Range.items;
  if (range->size() > static_cast<size_t>(max)) range->resize(static_cast<size_t>(max));
  WriteSelectDomain(range->data(), static_cast<int>(range->size()));
  return TRUE;
}

BOOL ChooseSelectionTarget(CWnd* parent, int* sectorCode, BOOL* overwrite) {
  CAddToBlockDlg choose(parent);
  choose.m_bChooseOnly = TRUE;
  if (choose.DoModal() != IDOK) return FALSE;
  BOOL clear = TRUE;
  if (AskClearBlockBeforeAdd(choose.m_nChosen, &clear, FALSE) == 0) clear = TRUE;
  *sectorCode = choose.m_nChosen;
  *overwrite = clear;
  return TRUE;
}

CProgressCtrl* ShowSelectionStart(CWnd* dlg, int count, int countId, int hitsId, int progressId) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", count);
  dlg->SetDlgItemText(countId, text);
  dlg->SetDlgItemText(hitsId, "0");
  auto* progress = static_cast<CProgressCtrl*>(dlg->GetDlgItem(progressId));
  if (progress) {
    progress->SetRange32(0, count);
    progress->SetStep(1);
    progress->SetPos(0);
  }
  return progress;
}
