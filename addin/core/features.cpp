// The feature table and the creation of features through their entries.
#include "addin/core/features.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "addin/core/optionaddin.h"
#include "addin/core/portref.h"
#include "addin/pages/dlgbdkcwt.h"
#include "addin/pages/dlgbdq.h"
#include "addin/pages/dlgcd.h"
#include "addin/pages/dlgcx.h"
#include "addin/pages/dlgfxtxcx.h"
#include "addin/pages/dlgkc.h"
#include "addin/pages/dlgkcwt.h"
#include "addin/pages/dlgpc.h"
#include "addin/pages/dlgpcwt.h"
#include "addin/pages/dlgxq.h"
#include "addin/pages/dlgxyqs.h"
#include "addin/pages/dlgyyzz.h"
#include "addin/pages/dlgzccx.h"
#include "addin/pages/dlgzdxq.h"
#include "addin/pages/dlgzdxqkwendal.h"
#include "addin/pages/dlgzdxqwbp.h"
#include "addin/pages/dlgzjhb.h"
#include "addin/pages/dlgzjhz.h"
#include "addin/pages/dlgqqwt.h"
#include "addin/pages/pkjy.h"
#include "addin/pages/setoptionggqq.h"
#include "addin/pages/setoptionksxd.h"
#include "addin/support/resstrings.h"
#include "platform/wnd/winapi.h"

namespace {

// Packs a string id into the title pointer, the same convention as MAKEINTRESOURCE.
// CFeatureEntry::GetTitle unpacks it, so an id used here must stay below 0x10000 or it would be
// read as the address of a text.
#define TITLE_ID(id) reinterpret_cast<const char*>(static_cast<uintptr_t>(id))

// The creatable classes, each with its create function.
const FeatureClassInfo kCDlgZDXQWBP = {"CDlgZDXQWBP", sizeof(CDlgZDXQWBP), 0, &CreateDlgZDXQWBP};
const FeatureClassInfo kCDlgZDXQKwendal = {"CDlgZDXQKwendal", sizeof(CDlgZDXQKwendal), 0,
                                          &CreateDlgZDXQKwendal};
const FeatureClassInfo kCDlgXYQS = {"CDlgXYQS", sizeof(CDlgXYQS), 0, &CreateDlgXYQS};
const FeatureClassInfo kCSetOptionGGQQ = {"CSetOptionGGQQ", sizeof(CSetOptionGGQQ), 0, &CreateSetOptionGGQQ};
const FeatureClassInfo kCSetOptionKSXD = {"CSetOptionKSXD", sizeof(CSetOptionKSXD), 0, &CreateSetOptionKSXD};
const FeatureClassInfo kCDlgQQWT = {"CDlgQQWT", sizeof(CDlgQQWT), 0, &CreateDlgQQWT};
const FeatureClassInfo kCDlgKC = {"CDlgKC", sizeof(CDlgKC), 0, &CreateDlgKC};
const FeatureClassInfo kCDlgCD = {"CDlgCD", sizeof(CDlgCD), 0, &CreateDlgCD};
const FeatureClassInfo kCDlgPC = {"CDlgPC", sizeof(CDlgPC), 0, &CreateDlgPC};
const FeatureClassInfo kCDlgXQ = {"CDlgXQ", sizeof(CDlgXQ), 0, &CreateDlgXQ};
// Shared by many rows that agree in kind, mode and dialog and differ only in name. Since a create
// function takes no arguments, the entry bound in CFeatureEntry::Create is what tells the page
// which query it serves.
const FeatureClassInfo kCDlgCX = {"CDlgCX", sizeof(CDlgCX), 0, &CreateDlgCX};
const FeatureClassInfo kCDlgYZZZ = {"CDlgYZZZ", sizeof(CDlgYZZZ), 0, &CreateDlgYZZZ};
const FeatureClassInfo kCDlgYYZZ = {"CDlgYYZZ", sizeof(CDlgYYZZ), 0, &CreateDlgYYZZ};
const FeatureClassInfo kCDlgPCWT = {"CDlgPCWT", sizeof(CDlgPCWT), 0, &CreateDlgPCWT};
const FeatureClassInfo kCDlgBDQ = {"CDlgBDQ", sizeof(CDlgBDQ), 0, &CreateDlgBDQ};
const FeatureClassInfo kCDlgBDQSDJS = {"CDlgBDQSDJS", sizeof(CDlgBDQSDJS), 0, &CreateDlgBDQSDJS};
const FeatureClassInfo kCDlgZCCX_Rosvel = {"CDlgZCCX_Rosvel", sizeof(CDlgZCCX_Rosvel), 0,
                                          &CreateDlgZCCX_Rosvel};
const FeatureClassInfo kCDlgFXTXCX = {"CDlgFXTXCX", sizeof(CDlgFXTXCX), 0, &CreateDlgFXTXCX};
const FeatureClassInfo kCDlgZJHZ = {"CDlgZJHZ", sizeof(CDlgZJHZ), 0, &CreateDlgZJHZ};
const FeatureClassInfo kCDlgZJHB = {"CDlgZJHB", sizeof(CDlgZJHB), 0, &CreateDlgZJHB};
const FeatureClassInfo kCDlgZCCX = {"CDlgZCCX", sizeof(CDlgZCCX), 0, &CreateDlgZCCX};
const FeatureClassInfo kCDlgZDXQ = {"CDlgZDXQ", sizeof(CDlgZDXQ), 0, &CreateDlgZDXQ};
const FeatureClassInfo kCDlgKCWT = {"CDlgKCWT", sizeof(CDlgKCWT), 0, &CreateDlgKCWT};
const FeatureClassInfo kCDlgBDKCWT = {"CDlgBDKCWT", sizeof(CDlgBDKCWT), 0, &CreateDlgBDKCWT};
const FeatureClassInfo kCPKJY = {"CPKJY", sizeof(CPKJY), 0, &CreatePKJY};

// One row of the table. Each row has either a class record or a command, never both: Create runs
// the command when there is one and otherwise makes an object from the record.
struct FeatureRow {
  const char* name;
  int kind;
  // Handed to the host unchanged through GetMode; Create does not read it itself.
  int mode;
  const FeatureClassInfo* info;
  // Dialog template passed to the window's Create; 0 in rows that open no window of their own.
  UINT dialog;
  FeatureCommand command;
};

// Row order is the order in which BuildFeatureTable appends the entries. The entries keep the
// pointers to these names and records, which works because both have static storage.
const FeatureRow kFeatures[] = {
    {"group.StockOption", kFeatureGroup, -1, nullptr, 0, &COptionAddin::CmdGroup},
    {"group.Option", kFeatureGroup, -1, nullptr, 0, &COptionAddin::CmdGroup},
    {"Option.BuyKC", kFeaturePage, 1, &kCDlgKCWT, 6092, nullptr},
    {"Option.SellKC", kFeaturePage, 1, &kCDlgKCWT, 6092, nullptr},
    {"Option.BDKC", kFeaturePage, 1, &kCDlgBDKCWT, 4006, nullptr},
    {"Option.BuyPC", kFeaturePage, 2, &kCDlgPCWT, 4001, nullptr},
    {"Option.SellPC", kFeaturePage, 2, &kCDlgPCWT, 4001, nullptr},
    {"Option.BDPC", kFeaturePage, 2, &kCDlgPCWT, 4001, nullptr},
    {"Option.MRKC", kFeaturePage, 1, &kCDlgKC, 4042, nullptr},
    {"Option.MCKC", kFeaturePage, 1, &kCDlgKC, 4042, nullptr},
    {"Option.BDKCEX", kFeaturePage, 1, &kCDlgKC, 4042, nullptr},
    {"Option.MRPC", kFeaturePage, 2, &kCDlgPC, 6093, nullptr},
    {"Option.MCPC", kFeaturePage, 1, &kCDlgPC, 6093, nullptr},
    {"Option.BDPCEX", kFeaturePage, 1, &kCDlgPC, 6093, nullptr},
    {"Option.XQ", kFeaturePage, 2, &kCDlgXQ, 4002, nullptr},
    {"Option.XQWT", kFeaturePage, 2, &kCDlgQQWT, 4013, nullptr},
    {"Option.CD", kFeaturePage, 2, &kCDlgCD, 4005, nullptr},
    {"Option.CDEX", kFeaturePage, 2, &kCDlgCD, 4005, nullptr},
    {"Option.BDQJS", kFeaturePage, 2, &kCDlgBDQ, 4008, nullptr},
    {"Option.BDQSD", kFeaturePage, 2, &kCDlgBDQ, 4008, nullptr},
    {"Option.BDQSDJS", kFeaturePage, 2, &kCDlgBDQSDJS, 4029, nullptr},
    {"Option.XQXYSET", kFeaturePage, 2, &kCDlgZDXQ, 4040, nullptr},
    {"Option.XQXYSET_WBP", kFeaturePage, 2, &kCDlgZDXQWBP, 4047, nullptr},
    {"Option.ZDXQSIGN", kFeaturePage, 2, &kCDlgZDXQKwendal, 6085, nullptr},
    {"Option.ZDXQCANCEL", kFeaturePage, 2, &kCDlgZDXQKwendal, 6085, nullptr},
    {"Option.ZJHB", kFeaturePage, 2, &kCDlgZJHB, 4010, nullptr},
    {"Option.ZJHZ", kFeaturePage, 2, &kCDlgZJHZ, 4030, nullptr},
    {"Option.ZDXQXYQS", kFeaturePage, 2, &kCDlgXYQS, 4059, nullptr},
    {"Option.CCMXCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.ZJCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.DRWTCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.DRCJCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.QQHQCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.QQDMCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.JGDCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.LSWTCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.LSCJCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.KYHYCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.CCCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.FJYWTCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.ZDXQXYCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.XQZPCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.DRXQZPCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.LSXQZPCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.LSJGCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.LSJGCX_WBP", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.DZDCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.XQJGCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.DRXQJGCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.LSXQJGCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.QZQQCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.ZCZCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.ZCCX", kFeaturePage, 2, &kCDlgZCCX, 4044, nullptr},
    {"Option.KYHYCX_Rosvel", kFeaturePage, 2, &kCDlgZCCX_Rosvel, 6088, nullptr},
    {"Option.FXTZCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.BZJFXDCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.QQBGSLCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.QQBGMXCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.QQFXTXCX", kFeaturePage, 2, &kCDlgFXTXCX, 6084, nullptr},
    {"Option.BDZQBZCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Yzzz_GGQQ", kFeaturePage, 0, &kCDlgYZZZ, 6082, nullptr},
    {"Option.YYZYH", kFeaturePage, 0, &kCDlgYZZZ, 6082, nullptr},
    {"Option.YHZYY", kFeaturePage, 0, &kCDlgYZZZ, 6082, nullptr},
    {"Option.YYZZ", kFeaturePage, 0, &kCDlgYYZZ, 6087, nullptr},
    {"Option.ZZLSCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.ZZLSCX_WBP", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"Option.ZJLSCX", kFeaturePage, 2, &kCDlgCX, 4011, nullptr},
    {"BrannokGN.FN401", kFeatureNonDialog, -1, &kCPKJY, 0, nullptr},
    {"SysSubSet_KSXD", kFeatureSettings, -1, &kCSetOptionKSXD, 4018, nullptr},
    {"SysSubSet_GGQQ", kFeatureSettings, -1, &kCSetOptionGGQQ, 6083, nullptr},
    {"Active_QQ", kFeatureGroup, 1, nullptr, 0, &COptionAddin::CmdSwitchAccount},
    {"SwitchJelkToCtp", kFeatureGroup, 1, nullptr, 0, &COptionAddin::CmdSwitchToCtp},
    {"BrannokJy.M-1_FN7", kFeatureTradeCommand, 2, nullptr, 0, &COptionAddin::CmdQuickOrder},
};
// Stops the build when a row is added or dropped without the count being changed on purpose.
static_assert(sizeof kFeatures / sizeof kFeatures[0] == 73, "73 features");

constexpr int kTitleTradeAtBook = 15311;   // "盘口交易"

}  // namespace

// Defined here rather than beside the class because the record has internal linkage and cannot be
// named from another source file.
const FeatureClassInfo* CPKJY::ClassInfo() const { return &kCPKJY; }

// Stores the pointers as given and copies no text, so name, title and class record must outlive
// the entry.
CFeatureEntry::CFeatureEntry(COptionAddin* owner, int kind, int mode, const char* name,
                             const char* title, FeatureCommand command,
                             const FeatureClassInfo* info, UINT dialogId)
    : m_owner(owner), m_kind(kind), m_mode(mode), m_name(name), m_title(title),
      m_command(command), m_info(info), m_dialogId(dialogId) {}

// Resolves the title at each call. With the number 15311 in the pointer the value is below 0x10000
// and the text comes from the resources; a real literal lies above that limit and is returned as
// it is.
const char* CFeatureEntry::GetTitle() {
  uintptr_t v = reinterpret_cast<uintptr_t>(m_title);
  if (v < 0x10000) return GetResString((UINT)v);
  return m_title;
}

// Gives out the record only when its schema word is nonzero. The records in this file all hold 0,
// so the host gets null for each entry built from them; Create reads m_info directly and is not
// affected.
void* CFeatureEntry::GetClassInfo() {
  return m_info && m_info->schema != 0 ? const_cast<FeatureClassInfo*>(m_info) : nullptr;
}

// Opens the feature and returns 1 on success, 0 on failure, unless the owner's hook or a command
// supplies its own result. The order is hook, command, reuse of an existing window, then creation:
// make the object, bind it, create its window, publish it in out and post the open message.
int CFeatureEntry::Create(HWND parent, void* existing, void** out) {
  // Declared first, so it is destroyed last, after the binding below, on every return path.
  AddinStateGuard state;
  // Cleared before anything can fail, so a caller does not find an old pointer after an early
  // return.
  if (out) *out = nullptr;
  int result = 0;
  // The owner can end the call here: a zero return means stop, and result then becomes the answer
  // to the host.
  if (!m_owner->BeforeCreateFeature(this, parent, existing, out, &result)) return result;
  if (m_command) return (m_owner->*m_command)(this, parent, existing, out);
  if (out) *out = existing;
  if (m_kind == kFeaturePage && existing) {
    // A cast from void* adjusts nothing, so existing must be exactly the IFeature pointer handed
    // out through out when the page was made, not a pointer to the whole object.
    IFeature* page = static_cast<IFeature*>(existing);
    // Rows can share a class, so a page made under one entry may be reopened under another. It
    // must be moved to the new entry before the refresh, or it would refresh for the old one.
    if (page->GetEntry() != this) page->SetEntry(this);
    int changed = page->RefreshClient();
    ::PostMessage(page->GetHwnd(), kMsgFeatureOpen, 0, changed);
    return 1;
  }
  if ((m_kind == kFeatureSettings108 || m_kind == kFeatureSettings) && existing) {
    // Here the pointer must be the ISettingPage one published below. In the open message a wParam
    // of 0 marks a reused window and 1 a new one.
    ISettingPage* page = static_cast<ISettingPage*>(existing);
    ::PostMessage(page->GetHwnd(), kMsgFeatureOpen, 0, 0);
    return 1;
  }
  if (!m_info || !m_info->create) return 0;
  bool page = m_kind == kFeaturePage;
  bool settings = m_kind == kFeatureSettings108 || m_kind == kFeatureSettings;
  // These kinds have no window: they are made, bound and returned without a dialog or an open
  // message.
  bool object = m_kind == kFeatureNonDialog || (m_kind >= 100 && m_kind <= 104);
  // Tested before the create function runs, so an unsupported kind leaves no object to dispose of.
  if (!page && !settings && !object) return 0;
  CFeatureObject* made = m_info->create();
  if (!made) return 0;
  // The binding lives only until this call returns, so an object that needs its values later must
  // keep its own copy.
  CAddinPortRef binding;
  binding.Attach(m_owner->GetPort());
  binding.addin = m_owner;
  binding.entry = this;
  binding.parent = parent;
  // Must come before the window is created, so that handlers running during creation already find
  // the port, the add-in and the entry.
  made->BindHost(binding);
  if (object) {
    if (out) *out = m_kind == kFeatureNonDialog ? made->AsNonDialog() : made;
    return 1;
  }
  if (page) {
    // AsFeature returns null for a class that is not a page, so a row whose kind does not fit its
    // class ends in the failure branch too.
    IFeature* f = made->AsFeature();
    // A page whose window cannot be made is given back, not handed to the host.
    if (!f || !f->Create(parent, m_dialogId)) {
      made->Discard();
      return 0;
    }
    // Published as an IFeature pointer, the type the reuse branch casts back to, and only once the
    // window exists.
    if (out) *out = f;
    // The result is not needed here, because the message for a new page carries 1 in both
    // parameters.
    f->RefreshClient();
    ::PostMessage(f->GetHwnd(), kMsgFeatureOpen, 1, 1);
    return 1;
  }
  // Same steps as for a page, but without a client refresh.
  ISettingPage* s = made->AsSettingPage();
  if (!s || !s->Create(parent, m_dialogId)) {
    made->Discard();
    return 0;
  }
  if (out) *out = s;
  ::PostMessage(s->GetHwnd(), kMsgFeatureOpen, 1, 0);
  return 1;
}

// Appends to the vector without clearing it, so a second call would double the entries. They are
// allocated with new, and whoever holds the vector has to delete them.
void BuildFeatureTable(COptionAddin* owner, std::vector<CFeatureEntry*>* entries) {
  for (const FeatureRow& r : kFeatures) {
    // Only this row takes its title from the resources; the others share one literal.
    const char* title = std::strcmp(r.name, "BrannokGN.FN401") == 0 ? TITLE_ID(kTitleTradeAtBook)
                                                                       : "123";
    entries->push_back(new CFeatureEntry(owner, r.kind, r.mode, r.name, title, r.command, r.info,
                                         r.dialog));
  }
}
