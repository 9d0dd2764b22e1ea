// The login windows' shared account-row rules.
#include "login/entryrules.h"

#include <algorithm>
#include <cstring>

#include "app/editions.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/util/tradstr.h"
#include "login/accountkinds.h"
#include "platform/ctl/controls.h"

namespace {

// The listing order of the security methods and their index in the definition.
const struct {
  int code;
  int index;
} kMethodOrder[] = {{0, 0}, {1, 1}, {2, 2}, {103, 10}, {3, 3}, {104, 8},
                    {4, 4}, {5, 5}, {6, 6}, {7, 7},    {100, 9}};

}  // namespace

void FillKindChooser(CComboBox* c) {
  if (!c) return;
  c->ResetContent();
  for (int i = 0; i < g_WtDef.nKindCount; ++i) c->AddString(ToTradStr(g_WtDef.Kinds[i].szName));
}

void FillBranchChooser(CComboBox* c) {
  if (!c) return;
  c->ResetContent();
  size_t longest = 0;
  for (int i = 0; i < g_WtDef.nBranchCount; ++i) {
    c->AddString(ToTradStr(g_WtDef.Branches[i].szName));
    longest = std::max(longest, std::strlen(g_WtDef.Branches[i].szName));
  }
  c->SetDroppedWidth((UINT)(longest * 8.5));
}

void FillSecurityMethodChooser(CComboBox* c) {
  if (!c) return;
  c->ResetContent();
  for (const auto& m : kMethodOrder) {
    if (!g_WtDef.bSecureEnable[m.index]) continue;
    int row = c->AddString(ToTradStr(g_szVerifyKindName[m.index]));
    c->SetItemData(row, (DWORD_PTR)m.code);
  }
}

CString AccountKindLabel(short kind) {
  const EmbUiSettingsRec& e = EmbUiSettings;
  if (kind == kKindFunds && e.DescSHHYName[0]) return CString(e.DescSHHYName);
  if ((kind == kKindCustomer || kind == kKindQuoteCustomer) && e.DescKHWTName[0]) return CString(e.DescKHWTName);
  int sel = FindAccountType(kind);
  return sel >= 0 ? CString(g_WtDef.Kinds[sel].szName) : GetAccountTypeName(kind);
}

const char* PasswordLabelText(short kind, int method) {
  static const short kUserKinds[] = {32, 33, 34, 35, 37, 99, 101, 300, 310, 311, 320, 330, 331, 340, 341, 999};
  for (short k : kUserKinds) {
    if (k == kind) return "用户密码";
  }
  if (kind == kKindServiceUser) return EmbUiSettings.RuvekBrokerVersion ? "员工密码" : "服务密码";
  if (method == 103) return "登录密码";
  return g_HKVersion ? "密码" : "交易密码";
}

std::string PadAccountText(const std::string& text, short kind, int branch) {
  const int n = g_WtDef.nAccountFillLen;
  if ((kind != kKindFunds && kind != kKindCustomer) || n <= 0 || text.empty() || (int)text.size() >= n)
    return text;
  if (branch < 0 || branch >= g_WtDef.nBranchCount) return std::string((size_t)n - text.size(), '0') + text;
  const WtBranch& b = g_WtDef.Branches[branch];
  if (b.bNoFill) return text;
  std::string prefix = b.szPrefix[0] ? b.szPrefix : b.szId;
  if (prefix.size() + text.size() > (size_t)n) return text;
  return prefix + std::string((size_t)n - prefix.size() - text.size(), '0') + text;
}
