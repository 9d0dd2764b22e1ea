// The login skin: the layout text parsed into the fifty rectangles and the computed ones, the
// labels' texts and colours by the customisation, and the background painting.
#include "login/logoskin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/accountkinds.h"
#include "platform/gdi/dc.h"
#include "platform/sys/resource.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"

namespace {

const char kBitmapName[] = "IDB_LOGODLG_WND";
const char kLayoutName[] = "IDR_POSITION2_LOGODLG";
const char kColorName[] = "IDR_COLOR";
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kFrameGrey = RGB(152, 152, 152);
const char kSkinFace[] = "细明体";

// The resource module made current for a call and restored after it.
struct ResourceSwitch {
  HINSTANCE old;
  explicit ResourceSwitch(HMODULE m) : old(AfxGetResourceHandle()) { AfxSetResourceHandle(m); }
  ~ResourceSwitch() { AfxSetResourceHandle(old); }
};

// The RT_HTML text of the module; false when missing.
bool HtmlText(HMODULE module, const char* name, std::string* out) {
  HRSRC r = FindResourceA(module, name, RT_HTML);
  if (!r) return false;
  HGLOBAL g = LoadResource(module, r);
  const char* p = static_cast<const char*>(LockResource(g));
  if (!p) return false;
  out->assign(p, SizeofResource(module, r));
  return true;
}

bool EmployeeList() {
  return g_WtDef.nKindCount == 1 && g_WtDef.Kinds[0].nCode == kKindServiceUser &&
         (EmbUiSettings.RuvekBrokerVersion || EmbUiSettings.FCLogoVersion);
}

void Shrink(CRect& r) { r.DeflateRect(1, 1); }

}  // namespace

int ParseSkinNumbers(const char* text, long out[kSkinNumberCount]) {
  for (int i = 0; i < kSkinNumberCount; ++i) out[i] = 0;
  std::string clean;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p != '\r' && *p != '\n' && *p != ' ' && *p != '\t') clean += *p;
  }
  std::vector<char> buf(clean.begin(), clean.end());
  buf.push_back(0);
  char* fields[kSkinNumberCount] = {};
  int n = GetCmdLine(buf.data(), fields, kSkinNumberCount, ",");
  if (n > kSkinNumberCount) n = kSkinNumberCount;
  for (int i = 0; i < n; ++i) out[i] = fields[i] ? std::atol(fields[i]) : 0;
  return n;
}

void BuildSkinLayout(const long nums[kSkinNumberCount], bool userLayout, bool relayout,
                     SkinLayout* out) {
  for (int i = 1; i <= kSkinRectCount; ++i) {
    const long* q = nums + (i - 1) * 4;
    out->rect[i] = CRect((int)q[0], (int)q[1], (int)(q[0] + q[2]), (int)(q[1] + q[3]));
  }
  CRect* r = out->rect;
  r[kSkinKindChooser].bottom += 300;
  r[kSkinBranchChooser].bottom += 300;
  out->joinedChooser = CRect(r[kSkinKindChooser].left, r[kSkinKindChooser].top,
                             r[kSkinBranchChooser].right, r[kSkinBranchChooser].bottom);
  if (userLayout && !relayout) {
    r[kSkinAccountBox].bottom += 2;
  } else if (!relayout) {
    r[kSkinAccountBox].bottom += 300;
  }
  out->protectCheck = r[kSkinSaveCheck];
  out->protectCheck.OffsetRect(0, -28);
  r[kSkinSaveText].right += 10;
  out->protectText = r[kSkinSaveText];
  out->protectText.OffsetRect(0, -28);
  Shrink(r[kSkinPasswordField]);
  r[kSkinSecureChooser].bottom += 300;
  Shrink(r[kSkinSecureField]);
  out->extraFrame = r[kSkinSecureField];

  if (EmbUiSettings.ProtectZH == 3) {
    const CRect& s = r[kSkinSecureLabel];
    out->protectCheck = CRect(s.right - 13, s.bottom + 10, s.right, s.bottom + 23);
    const CRect& b = out->protectCheck;
    out->protectText = CRect(b.left + 24, b.top - 8, b.left + 120, b.top + 20);
  } else if (EmbUiSettings.ProtectZH == 4) {
    const CRect& s = r[kSkinSecureChooser];
    out->protectCheck = CRect(s.left, s.top + 40, s.left + 13, s.top + 53);
    const CRect& b = out->protectCheck;
    out->protectText = CRect(b.left + 20, b.top - 7, b.left + 135, b.top + 20);
  }
  const CRect& sec = r[kSkinSecureField];
  out->unnamedLabel = CRect(sec.right + 4, sec.top, sec.right + 4 + 56, sec.bottom);
  const EmbUiSettingsRec& e = EmbUiSettings;
  out->advancedLink = CRect(out->unnamedLabel.left + e.L2Cfg_Shift_left,
                            sec.bottom + 14 + e.L2Cfg_Shift_top,
                            out->unnamedLabel.left + 96 + e.L2Cfg_Shift_right,
                            sec.bottom + sec.Height() + 14 + e.L2Cfg_Shift_bottom);
  if (!(e.SmsLoginUseOK2 || e.ConnectCfgUseOK2 || e.HasControlIE || e.LogoOK2URL[0]))
    r[kSkinOk2] = CRect();
}

CLogoSkin::CLogoSkin() = default;
CLogoSkin::~CLogoSkin() = default;

void CLogoSkin::LoadWindowBitmap(HMODULE module) {
  m_module = module;
  m_bitmap.DeleteObject();
  if (!module) return;
  ResourceSwitch use(module);
  if (HBITMAP b = CDrawModule::LoadResBitmap(kBitmapName)) m_bitmap.Attach(b);
}

CSize CLogoSkin::BitmapSize() { return CDrawModule::GetBitmapSize(&m_bitmap); }

HRGN CLogoSkin::MakeWindowRegion() {
  if (!HasBitmap()) return nullptr;
  return CDrawModule::BitmapToRegion(&m_bitmap, kGreen);
}

COLORREF CLogoSkin::SkinColor(const char* key, int index) const {
  return CDrawModule::GetSkinColor(m_module, kColorName, key, index);
}

void CLogoSkin::LoadLayout(CWnd* owner, BOOL userLayout, BOOL relayout) {
  if (!m_module) return;
  m_owner = owner;
  const EmbUiSettingsRec& e = EmbUiSettings;
  // Colours.
  static const int kMain[] = {kLabelMethod, kLabelAccount, kLabelPassword, kLabelComm,
                              kLabelSecure, kLabelRemember, kLabelProtect};
  for (int n : kMain) m_labels[n].color = e.WhiteForeColor ? RGB(255, 255, 255) : RGB(0, 0, 0);
  m_labels[kLabelAdvanced].color = e.WhiteForeColor ? RGB(255, 255, 255) : RGB(0, 0, 255);
  m_labels[kLabelUnnamed].color = RGB(0, 0, 0);
  COLORREF help = g_NewJy == 7 ? RGB(0, 0, 0) : e.WhiteBtnForeColor ? RGB(255, 255, 255)
                                                                    : RGB(0, 0, 255);
  for (int n = kLabelHelp1; n <= kLabelHelp5; ++n) m_labels[n].color = help;
  m_labels[kLabelStatus].color = SkinColor("LOGODLG_STATUS_STATIC");
  m_yzmColor[0] = SkinColor("LOGODLG_YZM", 0);
  m_yzmColor[1] = SkinColor("LOGODLG_YZM", 1);
  m_advancedColor = SkinColor("LOGODLG_LEVEL2");
  for (int i = 0; i < 5; ++i) m_helpColor[i] = SkinColor("LOGODLG_HELPURL", i);

  // Texts.
  if (!userLayout || relayout) {
    m_labels[kLabelMethod].text = IsQsEdition20() ? g_szBrokerName : "登录方式";
    m_labels[kLabelAccount].text = "帐号信息";
    m_labels[kLabelPassword].text = g_HKVersion ? "密码" : "交易密码";
    m_labels[kLabelComm].text = "通讯密码";
    m_labels[kLabelSecure].text = "安全方式";
    m_labels[kLabelStatus].text = "";
    m_labels[kLabelRemember].text = "记住帐号";
    switch (e.ProtectZH) {
      case 0: m_labels[kLabelProtect].text = ""; break;
      case 1: m_labels[kLabelProtect].text = "保护帐号"; break;
      case 2: m_labels[kLabelProtect].text = "登录OTC"; break;
      default: m_labels[kLabelProtect].text = e.ProtectZHStr; break;
    }
    bool noLink = g_bMainFrameCreated || !g_bLevel2 || g_szExternL2User[0] ||
                  e.Level2CfgUseOtherBtn || e.Level2CfgNoShow;
    m_labels[kLabelAdvanced].text = noLink ? "" : g_HKVersion ? "实时港股设置" : "高级行情设置";
  } else {
    m_labels[kLabelMethod].text = "行情主站";
    m_labels[kLabelAccount].text = "用户帐号";
    m_labels[kLabelPassword].text = "用户密码";
    m_labels[kLabelRemember].text = "记住密码";
  }
  m_labels[kLabelUnnamed].text = "";
  const char* helps[5] = {e.LogoHelpStr, e.LogoHelpStr2, e.LogoHelpStr3, e.LogoHelpStr4,
                          e.LogoHelpStr5};
  for (int i = 0; i < 5; ++i) m_labels[kLabelHelp1 + i].text = helps[i];

  // The layout.
  std::string text;
  if (!HtmlText(m_module, kLayoutName, &text)) {
    AppMessageBox(owner ? owner->GetSafeHwnd() : nullptr, "资源文件不匹配!", MB_ICONWARNING);
    return;
  }
  long nums[kSkinNumberCount];
  ParseSkinNumbers(text.c_str(), nums);
  BuildSkinLayout(nums, userLayout != 0, relayout != 0, &m_layout);
  const CRect* r = m_layout.rect;
  m_labels[kLabelUnnamed].rect = m_layout.unnamedLabel;
  m_labels[kLabelAdvanced].rect = m_layout.advancedLink;
  static const int kHelpRects[5] = {kSkinHelpLink1, kSkinHelpLink2, kSkinHelpLink3, kSkinHelpLink4,
                                    kSkinHelpLink5};
  for (int i = 0; i < 5; ++i) {
    SkinLabelItem& l = m_labels[kLabelHelp1 + i];
    l.rect = l.text.IsEmpty() ? CRect() : r[kHelpRects[i]];
  }
  if (g_bMainFrameCreated) {
    if (e.OffLineUseHelpURL2) m_labels[kLabelHelp2].rect = CRect();
    if (e.Sel2UseHelpURL3) m_labels[kLabelHelp3].rect = CRect();
    if (e.OffLineUseHelpURL5) m_labels[kLabelHelp5].rect = CRect();
  }
  m_labels[kLabelMethod].rect = r[kSkinMethodLabel];
  m_labels[kLabelAccount].rect = r[kSkinAccountLabel];
  m_labels[kLabelPassword].rect = r[kSkinPasswordLabel];
  m_labels[kLabelComm].rect = r[kSkinCommLabel];
  m_labels[kLabelSecure].rect = r[kSkinSecureLabel];
  m_labels[kLabelStatus].rect = r[kSkinStatus];
  m_labels[kLabelRemember].rect = r[kSkinSaveText];
  m_labels[kLabelProtect].rect = m_layout.protectText;
}

void CLogoSkin::PaintBackground(CDC* dc, const CRect& client, BOOL noFrame, BOOL labelsOff) {
  if (!dc) return;
  CDC mem;
  CBitmap canvas;
  if (!mem.CreateCompatibleDC(dc) || !canvas.CreateCompatibleBitmap(dc, client.Width(), client.Height()))
    return;
  CBitmap* oldBitmap = mem.SelectObject(&canvas);
  mem.FillSolidRect(0, 0, client.Width(), client.Height(), GetSysColor(COLOR_BTNFACE));
  if (HasBitmap()) CDrawModule::DrawBitmap(&mem, &m_bitmap, 0, 0);
  mem.SetBkMode(TRANSPARENT);
  std::string face = ToTradStr(kSkinFace);
  CFont mainFont, smallFont;
  mainFont.CreateFont(EmbUiSettings.MediumFontInLogo ? -13 : -14, 0, 0, 0, FW_NORMAL, 0, 0, 0,
                      DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
  smallFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
  CFont* oldFont = mem.SelectObject(&mainFont);
  auto draw = [&](int n, UINT format) {
    SkinLabelItem& l = m_labels[n];
    if (l.text.IsEmpty() || l.rect.Width() <= 0) return;
    mem.SetTextColor(l.color);
    CRect rc = l.rect;
    mem.DrawText(ToTradStr(l.text), -1, &rc, format | DT_SINGLELINE | DT_VCENTER);
  };
  UINT statusAlign = EmbUiSettings.StatusInfoLeftAlign ? DT_LEFT : DT_CENTER;
  draw(kLabelStatus, statusAlign);
  bool employee = EmployeeList();
  if (!labelsOff) {
    draw(kLabelAccount, DT_RIGHT);
    draw(kLabelPassword, DT_RIGHT);
    if (!employee) {
      draw(kLabelMethod, DT_RIGHT);
      draw(kLabelComm, DT_RIGHT);
      draw(kLabelSecure, DT_RIGHT);
      draw(kLabelProtect, DT_LEFT);
      draw(kLabelUnnamed, DT_LEFT);
    }
    draw(kLabelRemember, DT_LEFT);
  }
  if (!noFrame) {
    CBrush grey(kFrameGrey);
    CRect pw = m_layout.rect[kSkinPasswordField];
    pw.InflateRect(1, 1);
    if (pw.Width() > 2) mem.FrameRect(&pw, &grey);
    if (!employee) {
      CRect extra = m_layout.extraFrame;
      extra.InflateRect(1, 1);
      if (m_layout.extraFrame.Width() > 0) mem.FrameRect(&extra, &grey);
      CRect third = m_layout.rect[kSkinExtraField];
      if (third.Width() > 0) mem.FrameRect(&third, &grey);
    }
  }
  mem.SelectObject(&smallFont);
  draw(kLabelAdvanced, DT_LEFT);
  if (!labelsOff) {
    for (int n = kLabelHelp1; n <= kLabelHelp5; ++n) draw(n, DT_RIGHT);
  }
  dc->BitBlt(client.left, client.top, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
}

BOOL CLogoSkin::DrawFocusFrame(const DRAWITEMSTRUCT* item) {
  if (!item || !item->hwndItem || !item->hDC || !(item->itemState & ODS_FOCUS)) return FALSE;
  if (EmbUiSettings.CustomLogoBtnStyle || g_NewJy == 7) return FALSE;
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return FALSE;
  CRect r(item->rcItem);
  r.DeflateRect(1, 1);
  CPen pen(PS_SOLID, 1, RGB(229, 231, 104));
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
  dc->SelectObject(old);
  r.DeflateRect(1, 1);
  CBrush frame(RGB(243, 178, 45));
  dc->FrameRect(&r, &frame);
  return TRUE;
}
