// CCmdTarget's message-map lookup (cached per map, message, code and id) and command dispatch,
// and the base CCmdUI.
#include <unordered_map>

#include "platform/wnd/wndimpl.h"

namespace {

struct Key {
  const AFX_MSGMAP* map;
  UINT message;
  UINT code;
  UINT id;
  bool operator==(const Key& o) const {
    return map == o.map && message == o.message && code == o.code && id == o.id;
  }
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    size_t h = reinterpret_cast<size_t>(k.map);
    h ^= (size_t(k.message) << 1) * 0x9E3779B97F4A7C15ull;
    h ^= (size_t(k.code) + 0x7F4A7C15u) * 0xC2B2AE3D27D4EB4Full;
    h ^= size_t(k.id) * 0x165667B19E3779F9ull;
    return h;
  }
};
// Message dispatch runs on the UI thread only.
std::unordered_map<Key, const AFX_MSGMAP_ENTRY*, KeyHash>& Cache() {
  static std::unordered_map<Key, const AFX_MSGMAP_ENTRY*, KeyHash> c(1024);
  return c;
}

const AFX_MSGMAP_ENTRY* ScanWindowMessage(const AFX_MSGMAP* map, UINT message) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
      if (e->pnRegMsg) {
        if (message >= 0xC000 && *e->pnRegMsg == message) return e;
        continue;
      }
      if (e->nMessage == message && e->nCode == 0 && e->nID == 0) return e;
    }
    if (map->pfnGetBaseMap == nullptr) break;
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* ScanCommand(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e)
      if (!e->pnRegMsg && e->nMessage == message && e->nCode == code && id >= e->nID &&
          id <= e->nLastID)
        return e;
    if (map->pfnGetBaseMap == nullptr) break;
  }
  return nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::QelFindMessageEntry(UINT message) const {
  const AFX_MSGMAP* map = GetMessageMap();
  // A registered message's number lives in a variable that may be set after a first lookup.
  if (message >= 0xC000) return ScanWindowMessage(map, message);
  Key k{map, message, 0xFFFFFFFEu, 0};
  auto& cache = Cache();
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  const AFX_MSGMAP_ENTRY* e = ScanWindowMessage(map, message);
  cache.emplace(k, e);
  return e;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::QelFindCommandEntry(UINT message, UINT nCode, UINT nID) const {
  const AFX_MSGMAP* map = GetMessageMap();
  Key k{map, message, nCode, nID};
  auto& cache = Cache();
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  const AFX_MSGMAP_ENTRY* e = ScanCommand(map, message, nCode, nID);
  cache.emplace(k, e);
  return e;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = WM_COMMAND;
  UINT code;
  if (nCode == (int)CN_UPDATE_COMMAND_UI) {
    code = CN_UPDATE_COMMAND_UI;
  } else {
    if (HIWORD(nCode) != 0) message = HIWORD(nCode);
    code = LOWORD(nCode);
  }
  const AFX_MSGMAP_ENTRY* e = QelFindCommandEntry(message, code, nID);
  if (!e) return FALSE;
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pEntry = e;
    return TRUE;
  }
  QelMsgArgs a{message, 0, 0, nID, code, pExtra, 0, TRUE};
  if (code == CN_UPDATE_COMMAND_UI) {
    CCmdUI* ui = static_cast<CCmdUI*>(pExtra);
    ui->m_bContinueRouting = FALSE;
    e->pfn(this, a);
    return !ui->m_bContinueRouting;
  }
  e->pfn(this, a);
  return a.bHandled;
}

void CCmdTarget::BeginWaitCursor() { QelDoWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { QelDoWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { QelDoWaitCursor(0); }

void CCmdUI::Enable(BOOL bOn) {
  m_bEnabled = bOn;
  m_bEnableChanged = TRUE;
  if (!m_pMenu && m_pOther) {
    // A control losing its ability to take input gives the focus on first.
    if (!bOn && CWnd::GetFocus() == m_pOther && m_pOther->GetParent())
      m_pOther->GetParent()->SetFocus();
    m_pOther->EnableWindow(bOn);
  }
}

void CCmdUI::SetCheck(int nCheck) { m_nCheck = nCheck; }

void CCmdUI::SetRadio(BOOL bOn) { m_nCheck = bOn ? 1 : 0; }

void CCmdUI::SetText(LPCSTR lpszText) {
  if (!m_pMenu && m_pOther) m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and invalid ids
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}
