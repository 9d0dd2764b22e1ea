// The multi-security list's select button and tab strip (see seclistbar.h).
#include "units/seclistbar.h"

#include "app/util/tradstr.h"
#include "toolkit/drawtoolkit.h"

#include <cstring>

#include "datastore/classify/names.h"
#include "platform/sys/cstring.h"

namespace {

// Cuts a last whole character pair "指数" (names are held as shown) off the name.
void DropIndexSuffix(char* name) {
  // The literal goes through ToTradStr because the names are held in their displayed form; a raw
  // literal could fail to match.
  const std::string suffix = ToTradStr("指数");
  size_t at = 0, last = 0, before = 0;   // the starts of the last two characters
  // Steps by whole characters, since the second byte of a pair cannot be told from a first byte
  // when read from the end. For "AB指数" in two-byte characters the starts are 0, 1, 2 and 4, so
  // before ends at 2 and the name becomes "AB".
  for (size_t len = std::strlen(name); at < len; at += QelIsLeadByte((unsigned char)name[at]) ? 2 : 1) {
    before = last;
    last = at;
  }
  // A lone lead byte at the end carries at past the length; an empty or one-character name leaves
  // both starts at 0. Neither is cut.
  if (at != std::strlen(name) || last == before) return;
  if (std::strcmp(name + before, suffix.c_str()) == 0) name[before] = 0;
}

}  // namespace

std::vector<std::string> SecurityListLabels(const int* list, int count) {
  std::vector<std::string> labels;
  // A null list gives no labels. Otherwise each security gets one label in list order, so a tab's
  // position equals its place in the list.
  for (int i = 0; list && i < count; ++i) {
    char name[64] = {};
    GetStockNameByIndex(name, sizeof name, list[i]);
    if (list[i] >= 20000 && std::strlen(name) > 8) DropIndexSuffix(name);
    labels.emplace_back(name);
  }
  return labels;
}

void SetSecurityBandLook(CSwitchEx& bar) {
  const COLORREF back = GetSchemeColor(0), frame = GetSchemeColor(1), text = GetSchemeColor(9),
                 hot = GetSchemeColor(4);
  const COLORREF look[kBarColorNum] = {back, back, back, back, frame, text, hot, hot, hot};
  bar.SetLook(look, 12, nullptr);
}

void FillSecurityStrip(CSwitchEx* strip, const std::vector<std::string>& labels, int current,
                       const RECT& unit, int unitNo) {
  if (!strip || !strip->m_hWnd) return;
  strip->DeleteAllItems();
  for (const std::string& label : labels)
    strip->InsertItemEx(-1, label.c_str(), label.c_str(), kSecListButtonMessage, kSecListTabCommand, unitNo);
  strip->SetCurSel(current);
  // Matches the decorated placement in Place, not the undecorated one. A unit with left 100, right
  // 500 and top 60 gives x 116, y 41 and width 385.
  strip->SetWindowPos(unit.left + 16, unit.top - 19, unit.right - unit.left - 15, 19,
                      SWP_NOZORDER | SWP_SHOWWINDOW);
  strip->RedrawWindow();
}

BOOL CSecurityListBar::Create(CWnd* parent, CWnd* view, int unitNo) {
  // IsCreated tests the strip, which is made last, so a repeated call after success returns TRUE
  // without making anything.
  if (!parent || IsCreated()) return IsCreated();
  const CRect none(0, 0, 0, 0);
  if (view) {
    m_Select.SetNotifyWnd(view->m_hWnd);
    m_Strip.SetNotifyWnd(view->m_hWnd);
  }
  if (!m_Select.Create(kSwitchExClass, "", WS_CHILD, none, parent, kSecListSelectId)) return FALSE;
  // The select button's one item "·" is drawn as the flat bar draws its items.
  m_Select.InsertItemEx(0, ToTradStr("·"), ToTradStr("选择品种"), kSecListButtonMessage,
                        kSecListSelectCommand, unitNo);
  SetSecurityBandLook(m_Select);
  if (!m_Strip.Create(kSwitchExClass, "", WS_CHILD, none, parent, kSecListStripId)) return FALSE;
  SetSecurityBandLook(m_Strip);
  return TRUE;
}

void CSecurityListBar::Hide() {
  if (m_Select.m_hWnd) m_Select.ShowWindow(SW_HIDE);
  if (m_Strip.m_hWnd) m_Strip.ShowWindow(SW_HIDE);
}

void CSecurityListBar::Place(const RECT& unit, BOOL decoration) {
  if (!IsCreated()) return;
  if (unit.bottom - unit.top <= 0) {
    Hide();
    return;
  }
  const int width = unit.right - unit.left, y = unit.top - 19;
  constexpr UINT kShow = SWP_NOZORDER | SWP_SHOWWINDOW;
  if (decoration) {
    // Button and strip share one pixel column: with left 100 the button covers 99 to 116 and the
    // strip starts at 116.
    m_Select.SetWindowPos(unit.left - 1, y, 18, 19, kShow);
    m_Strip.SetWindowPos(unit.left + 16, y, width - 15, 19, kShow);
    m_Select.RedrawWindow();
  } else {
    m_Select.ShowWindow(SW_HIDE);
    // Starts where the button would, and ends at the same right edge as the decorated strip: left
    // - 1 + width + 2 equals left + 16 + width - 15.
    m_Strip.SetWindowPos(unit.left - 1, y, width + 2, 19, kShow);
  }
  m_Strip.RedrawWindow();
}

