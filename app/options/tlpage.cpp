// CTlPage: the mode list, the enabling rules, the leg products and their labels, and the [TL]
// keys written to user.ini on OK.
#include "app/options/tlpage.h"

#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/options/pagecommon.h"
#include "platform/ctl/ddx.h"

namespace {

struct TlExchange {
  int market;
  const char* name;
};
// The order matters: OnOK stores a market's position in this table as sc_order, so moving an entry
// changes the meaning of saved values.
const TlExchange kExchanges[4] = {{47, "股指期货"}, {28, "郑州期货"}, {29, "大连期货"}, {30, "上海期货"}};
// These ids are not consecutive, unlike the labels and pick buttons, so they are looked up by leg
// instead of counted from a base.
const int kLotsIds[kTlLegs] = {2018, 2019, 2021, 2023};
const char* const kModes[2] = {"价格差模式", "价格比模式"};
constexpr int kPickAllMarkets = 1;   // the wizard's market kind: every market
TlProductPicker g_pickProduct = nullptr;

}  // namespace

void SetTlProductPicker(TlProductPicker pick) { g_pickProduct = pick; }

// Market 29 gives 2, for example; SetLeg uses -1 to refuse a product.
int TlExchangeOrder(int market) {
  for (int i = 0; i < 4; ++i)
    if (kExchanges[i].market == market) return i;
  return -1;
}

BEGIN_MESSAGE_MAP(CTlPage, CPropertyPage)
  ON_BN_CLICKED(CTlPage::kCost, OnCost)
  ON_BN_CLICKED(CTlPage::kKindIF, OnKind)
  ON_BN_CLICKED(CTlPage::kKindIF + 1, OnKind)
  ON_COMMAND_RANGE(CTlPage::kPick1, CTlPage::kPick1 + kTlLegs - 1, OnPick)
END_MESSAGE_MAP()

CTlPage::CTlPage() : CPropertyPage(kTlPageId) {
  // The members are working copies of the settings. The page edits these alone and OnOK copies
  // them back, so leaving without OK changes nothing.
  const TLSettings& t = UserSettings.TL;
  m_nMode = t.TLGraphType;
  m_nDownSpan = t.DownTLSpan;
  m_nUpSpan = t.UPTLSpan;
  m_bShowCost = t.HasTLLine;
  m_nUnits = t.TLFS;
  m_nKind = t.TLCType;
  for (int i = 0; i < kTlLegs; ++i) {
    m_legs[i] = t.item[i];
    m_nLots[i] = t.item[i].PreVol;
  }
}

void CTlPage::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, kMode, m_nMode);
  DDX_Text(pDX, kDownSpan, m_nDownSpan);
  DDX_Text(pDX, kUpSpan, m_nUpSpan);
  DDX_Check(pDX, kCost, m_bShowCost);
  DDX_Text(pDX, kUnits, m_nUnits);
  // Checks the units exchanged on the line above, so the two calls belong together.
  DDV_MinMaxInt(pDX, m_nUnits, 1, 1000000);
  DDX_Radio(pDX, kKindIF, m_nKind);
  for (int i = 0; i < kTlLegs; ++i) DDX_Text(pDX, kLotsIds[i], m_nLots[i]);
}

BOOL CTlPage::OnInitDialog() {
  // The combo box needs its entries before the base call, whose data exchange selects one by
  // index. Any mode other than 1 starts on the first entry.
  FillComboGb(this, kMode, kModes, 2, m_nMode == 1 ? 1 : 0);
  CPropertyPage::OnInitDialog();
  ShowLegs();
  // Reads the check boxes, so it has to follow the exchange that sets them.
  EnableByState();
  // Unless g_HasTL is 2, the units, the kind and the leg controls are hidden. OnOK still writes
  // their values, which are then the ones loaded.
  if (g_HasTL != 2) {
    static const int kHidden[] = {kUnits, kKindIF, kKindIF + 1, 2018, 2019, 2021, 2023,
                                  1206, 1207, 1208, 1209, 2052, 2053, 2054, 2055, 2025, 2026};
    for (int id : kHidden) ShowItem(this, id, false);
  }
  return TRUE;
}

void CTlPage::ShowLegs() {
  for (int i = 0; i < kTlLegs; ++i) {
    const int order = TlExchangeOrder(m_legs[i].setcode);
    char text[64];
    // A market outside the table leaves the exchange name empty and shows the code behind a blank.
    std::snprintf(text, sizeof text, "%s %s", order >= 0 ? kExchanges[order].name : "", m_legs[i].code);
    SetItemTextGb(this, kLabel1 + i, text);
  }
}

// Works from the controls and not from the members, since a click changes the box before any data
// exchange updates m_bShowCost or m_nKind. The second radio button, kKindIF + 1, opens the leg
// controls.
void CTlPage::EnableByState() {
  const bool cost = IsChecked(this, kCost), custom = IsChecked(this, kKindIF + 1);
  EnableItem(this, kDownSpan, cost);
  EnableItem(this, kUpSpan, cost);
  for (int i = 0; i < kTlLegs; ++i) {
    EnableItem(this, kLabel1 + i, custom);
    EnableItem(this, kPick1 + i, custom);
    EnableItem(this, kLotsIds[i], custom);
  }
}

void CTlPage::OnCost() { EnableByState(); }
void CTlPage::OnKind() { EnableByState(); }

// Both checks come before the first write, so a refused product leaves the leg as it was. The code
// is cut to the field size less one, which keeps the terminator. The labels are refreshed just
// when the page has a window.
BOOL CTlPage::SetLeg(int leg, int market, const char* code) {
  if (leg < 0 || leg >= kTlLegs) return FALSE;
  if (TlExchangeOrder(market) < 0) {
    PageBox(this, "请用键盘精灵输入国内的期货品种的代码!", MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }
  m_legs[leg].setcode = static_cast<short>(market);
  std::memset(m_legs[leg].code, 0, sizeof m_legs[leg].code);
  std::memcpy(m_legs[leg].code, code, strnlen(code, sizeof m_legs[leg].code - 1));
  if (GetSafeHwnd()) ShowLegs();
  return TRUE;
}

void CTlPage::OnPick(UINT id) {
  if (!g_pickProduct || id < kPick1 || id >= kPick1 + kTlLegs) return;
  CRect page;
  GetWindowRect(&page);
  // Under the page: its top left at the page's lower left corner.
  short market = -1;
  const char* code = g_pickProduct(page.left, page.bottom, page.right, page.bottom, kPickAllMarkets,
                                   0, 0, &market);
  // The button id gives the leg: 2054 - 2052 is leg 2.
  if (code) SetLeg(static_cast<int>(id - kPick1), market, code);
}

void CTlPage::OnOK() {
  TLSettings& t = UserSettings.TL;
  t.TLGraphType = m_nMode;
  t.DownTLSpan = m_nDownSpan;
  t.UPTLSpan = m_nUpSpan;
  t.HasTLLine = m_bShowCost;
  t.TLFS = m_nUnits;
  // A radio group without a choice yields -1, which is stored as 0.
  t.TLCType = static_cast<short>(m_nKind < 0 ? 0 : m_nKind);
  for (int i = 0; i < kTlLegs; ++i) {
    t.item[i].setcode = m_legs[i].setcode;
    std::memcpy(t.item[i].code, m_legs[i].code, sizeof t.item[i].code);
    t.item[i].PreVol = m_nLots[i];
    const int order = TlExchangeOrder(t.item[i].setcode);
    // An unlisted market is stored as position 0, which is also the position of market 47; setcode
    // keeps the market itself.
    t.item[i].sc_order = static_cast<short>(order < 0 ? 0 : order);
  }
  WriteUserKey("TL", "HasTLLine", t.HasTLLine ? "1" : "0");
  WriteUserKeyInt("TL", "UPTLSpan", t.UPTLSpan);
  WriteUserKeyInt("TL", "DownTLSpan", t.DownTLSpan);
  WriteUserKeyInt("TL", "TLGraphType", t.TLGraphType);
  WriteUserKeyInt("TL", "TLCType", t.TLCType);
  WriteUserKeyInt("TL", "TLFS", t.TLFS);
  // Runs over kTLItems, the entries of the settings record, and numbers the keys from 1: item[0]
  // goes to sc_order1, setcode1 and PreVol1.
  for (int i = 0; i < kTLItems; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "sc_order%d", i + 1);
    WriteUserKeyInt("TL", key, t.item[i].sc_order);
    std::snprintf(key, sizeof key, "setcode%d", i + 1);
    WriteUserKeyInt("TL", key, t.item[i].setcode);
    std::snprintf(key, sizeof key, "PreVol%d", i + 1);
    WriteUserKeyInt("TL", key, t.item[i].PreVol);
    std::snprintf(key, sizeof key, "code%d", i + 1);
    WriteUserKey("Other", key, t.item[i].code);
  }
  CPropertyPage::OnOK();
}
