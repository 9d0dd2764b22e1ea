// ShowFuncHelp over ihelp.dat, the help keys of the grids, lists and indicator panels, and the
// help-text dialog.
#include "app/funchelp.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commonctl.h"
#include "platform/docview/winapp.h"

namespace {

const HelpKey kKindHelp[] = {{"QHCol", "期货栏目"}, {"HKCol", "港股栏目"}, {"QQZBHelp", "期权栏目"}};
const HelpKey kGridHelp[] = {{"ABCol", "常规行情栏目"}, {"ZJPower", "资金驱动力"}, {"ZJFlow", "资金博弈"},
                             {"DDE", "DDE排名"},         {"DKZ", "多空阵线"},       {"SUP", "SUP统计"}};
struct ListKey {
  int listType;
  HelpKey key;
};
const ListKey kListHelp[] = {{18, {"QelStatZS", "统计指数"}},
                             {23, {"JcPool", "即时决策"}},
                             {24, {"ZjPool", "资金背离模型"}},
                             {26, {"Zj2Pool", "资金强势模型"}}};
const HelpKey kIndicatorHelp[] = {{"ZstZjPower", "资金驱动力"}, {"ZstZjFlow", "资金博弈"},
                                  {"ZstDDX", "大单动向"},       {"ZstDDY", "涨跌动因"},
                                  {"ZstDDZ", "大单差分"},       {"TotalOrder", "总买总卖"},
                                  {"TotalCancel", "净挂净撤"},  {"CancelSum", "撤单总计"}};

int ShowKey(const HelpKey* k) { return k ? ShowFuncHelp(k->section, k->title) : 0; }

}  // namespace

BOOL ReadHelpSection(const char* path, const char* name, std::string* body) {
  FILE* f = GbFileOpen(path, "rb");
  if (!f || !name) {
    if (f) std::fclose(f);
    return FALSE;
  }
  const size_t keyLen = std::strlen(name);
  std::string text = "\r\n";
  bool found = false;
  char line[1000];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "##", 2) == 0) break;
    bool header = std::strncmp(line, "#FUNC_", 6) == 0;
    if (found) {
      if (header) break;
      text += line;
    } else if (header && strncasecmp(line + 6, name, keyLen) == 0) {
      found = true;
    }
  }
  std::fclose(f);
  if (found && body) *body = text;
  return found ? TRUE : FALSE;
}

int ShowFuncHelp(const char* name, const char* title) {
  std::string body;
  if (!ReadHelpSection((std::string(g_ProgramDir) + "ihelp.dat").c_str(), name, &body)) return 0;
  std::string caption = std::string(title ? title : "") + " 帮助说明";
  CHelpTextDlg dlg(caption.c_str(), body.c_str(), AfxGetMainWnd());
  dlg.DoModal();
  return 1;
}

const HelpKey* GridHelpKey(int gridType, int kind) {
  bool has = gridType == 0 ? (kind >= 0 && kind <= 3) || kind == 12 : gridType >= 1 && gridType <= 5;
  if (!has) return nullptr;
  // The kind decides first, then the grid type.
  if (kind == 3) return &kKindHelp[0];
  if (kind == 2) return &kKindHelp[1];
  if (kind == 12) return &kKindHelp[2];
  return &kGridHelp[gridType];
}

BOOL HasGridHelp(int gridType, int kind) { return GridHelpKey(gridType, kind) ? TRUE : FALSE; }
int ShowGridHelp(int gridType, int kind) { return ShowKey(GridHelpKey(gridType, kind)); }

const HelpKey* ListHelpKey(int listType) {
  // List 18 has help only on its statistics sub-tab (the sixth), which its strip offers while
  // the code table holds sector indices.
  if (listType == 18 && UserSettings.CurSpecialIndex != 5) return nullptr;
  for (const ListKey& k : kListHelp)
    if (k.listType == listType) return &k.key;
  return nullptr;
}

BOOL HasListHelp(int listType) { return ListHelpKey(listType) ? TRUE : FALSE; }
int ShowListHelp(int listType) { return ShowKey(ListHelpKey(listType)); }

const HelpKey* IndicatorHelpKey(int n) {
  return n >= 5 && n <= 12 ? &kIndicatorHelp[n - 5] : nullptr;
}

BOOL HasIndicatorHelp(int n) { return IndicatorHelpKey(n) ? TRUE : FALSE; }
int ShowIndicatorHelp(int n) { return ShowKey(IndicatorHelpKey(n)); }

CHelpTextDlg::CHelpTextDlg(const char* caption, const char* body, CWnd* pParent)
    : CDialog((UINT)IDD, pParent), m_caption(caption ? caption : ""), m_body(body ? body : "") {}

BOOL CHelpTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(814) : nullptr) SetIcon(icon, TRUE);
  SetWindowText(ToTradStr(m_caption.c_str()));
  if (auto* edit = static_cast<CRichEditCtrl*>(GetDlgItem(kIdcText))) {
    edit->SetEventMask(edit->GetEventMask() | ENM_LINK);
    edit->SetAutoURLDetect(TRUE);
    edit->SetWindowText(ToTradStr(m_body.c_str()));
  }
  return TRUE;
}
