// CCmdTarget, message maps (static per-class tables from a message, command id or id range and
// notification code to a member handler) and CCmdUI, the update-UI state of one command.
#pragma once

#include "platform/gdi/geometry.h"
#include "platform/win/winuser.h"
#include "platform/wnd/object.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;      // menus come with the control layer
class CScrollBar; // scroll bars come with the control layer

// Marks message handlers in class declarations.
#define afx_msg

// Notification codes of CCmdTarget::OnCmdMsg beside the control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_NOTIFY WM_NOTIFY

// The arguments of one dispatched entry. A handler thunk reads what its signature takes and sets
// result; bHandled stays TRUE unless the handler asks to continue routing (ON_COMMAND_EX,
// ON_NOTIFY_EX, ContinueRouting of an update handler).
struct QelMsgArgs {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;
  UINT nCode;
  void* pExtra;
  LRESULT result;
  BOOL bHandled;
};
typedef void (*QelMsgThunk)(CCmdTarget* target, QelMsgArgs& args);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;        // window message, WM_COMMAND or WM_NOTIFY; 0 ends the table
  UINT nCode;           // command or notification code
  UINT nID;             // command id, or first of a range
  UINT nLastID;         // last of a range (== nID for one id)
  const UINT* pnRegMsg; // ON_REGISTERED_MESSAGE: the variable holding the message number
  QelMsgThunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when it is asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

// WM_NOTIFY handlers receive this as pExtra.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                              \
protected:                                                 \
  static const AFX_MSGMAP* GetThisMessageMap();            \
  const AFX_MSGMAP* GetMessageMap() const override;        \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass [[maybe_unused]];                                    \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                           \
    {0, 0, 0, 0, nullptr, nullptr}};                                                \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,         \
                                          &_messageEntries[0]};                    \
    return &messageMap;                                                             \
  }

// One entry whose handler body sees `p` (the target as ThisClass) and `a` (QelMsgArgs).
#define QEL_MSG_ENTRY(msg, code, id, lastId, regMsg, body)                           \
  {(UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(lastId), regMsg,                   \
   [](CCmdTarget* _t, QelMsgArgs& a) {                                              \
     ThisClass* p = static_cast<ThisClass*>(_t);                                    \
     (void)p; (void)a;                                                              \
     body;                                                                          \
   }},

// ---- Commands and notifications.
#define ON_COMMAND(id, memberFxn) \
  QEL_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, nullptr, p->memberFxn())
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  QEL_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, nullptr, p->memberFxn(a.nID))
// Returns TRUE when handled; FALSE lets routing continue.
#define ON_COMMAND_EX(id, memberFxn) \
  QEL_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, nullptr, a.bHandled = p->memberFxn(a.nID))
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  QEL_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, nullptr, a.bHandled = p->memberFxn(a.nID))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                       \
  QEL_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, nullptr,               \
                p->memberFxn(static_cast<CCmdUI*>(a.pExtra)))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                         \
  QEL_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, nullptr,           \
                p->memberFxn(static_cast<CCmdUI*>(a.pExtra)))
// A control's WM_COMMAND notification (code, control id): void handler().
#define ON_CONTROL(code, id, memberFxn) \
  QEL_MSG_ENTRY(WM_COMMAND, (WORD)(code), id, id, nullptr, p->memberFxn())
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  QEL_MSG_ENTRY(WM_COMMAND, (WORD)(code), id, idLast, nullptr, p->memberFxn(a.nID))
// WM_NOTIFY: void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                              \
  QEL_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, id, nullptr,                                  \
                { AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(a.pExtra);              \
                  p->memberFxn(n->pNMHDR, n->pResult); })
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                \
  QEL_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, idLast, nullptr,                              \
                { AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(a.pExtra);              \
                  p->memberFxn(a.nID, n->pNMHDR, n->pResult); })
#define ON_NOTIFY_EX(code, id, memberFxn)                                           \
  QEL_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, id, nullptr,                                  \
                { AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(a.pExtra);              \
                  a.bHandled = p->memberFxn(a.nID, n->pNMHDR, n->pResult); })
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                            \
  QEL_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, idLast, nullptr,                              \
                { AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(a.pExtra);              \
                  a.bHandled = p->memberFxn(a.nID, n->pNMHDR, n->pResult); })

// ---- Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  QEL_MSG_ENTRY(message, 0, 0, 0, nullptr, a.result = p->memberFxn(a.wParam, a.lParam))
// A message registered by name at run time; the entry reads the variable when it dispatches.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)          \
  QEL_MSG_ENTRY(0xC000, 0, 0, 0, &(nMessageVariable),               \
                a.result = p->memberFxn(a.wParam, a.lParam))
// Messages posted to a thread (no window): void handler(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn) \
  QEL_MSG_ENTRY(message, 0, 0, 0, nullptr, p->memberFxn(a.wParam, a.lParam))
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
  QEL_MSG_ENTRY(0xC000, 0, 0, 0, &(nMessageVariable), p->memberFxn(a.wParam, a.lParam))

// ---- Window messages, with the handler signatures of the class library.
#define QEL_WM_POINT(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))
#define QEL_WM_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))

#define ON_WM_CREATE() \
  QEL_MSG_ENTRY(WM_CREATE, 0, 0, 0, nullptr, a.result = p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
#define ON_WM_DESTROY() QEL_MSG_ENTRY(WM_DESTROY, 0, 0, 0, nullptr, p->OnDestroy())
#define ON_WM_NCDESTROY() QEL_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, nullptr, p->OnNcDestroy())
#define ON_WM_NCCREATE() \
  QEL_MSG_ENTRY(WM_NCCREATE, 0, 0, 0, nullptr, a.result = p->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
#define ON_WM_MOVE() \
  QEL_MSG_ENTRY(WM_MOVE, 0, 0, 0, nullptr, p->OnMove((short)LOWORD(a.lParam), (short)HIWORD(a.lParam)))
#define ON_WM_SIZE() \
  QEL_MSG_ENTRY(WM_SIZE, 0, 0, 0, nullptr, p->OnSize((UINT)a.wParam, (short)LOWORD(a.lParam), (short)HIWORD(a.lParam)))
#define ON_WM_ACTIVATE()                                                                  \
  QEL_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, nullptr,                                            \
                p->OnActivate(LOWORD(a.wParam), QEL_WM_WND(a.lParam), (BOOL)HIWORD(a.wParam)))
#define ON_WM_ACTIVATEAPP() \
  QEL_MSG_ENTRY(WM_ACTIVATEAPP, 0, 0, 0, nullptr, p->OnActivateApp((BOOL)a.wParam, (DWORD)a.lParam))
#define ON_WM_SETFOCUS() QEL_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, nullptr, p->OnSetFocus(QEL_WM_WND(a.wParam)))
#define ON_WM_KILLFOCUS() QEL_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, nullptr, p->OnKillFocus(QEL_WM_WND(a.wParam)))
#define ON_WM_ENABLE() QEL_MSG_ENTRY(WM_ENABLE, 0, 0, 0, nullptr, p->OnEnable((BOOL)a.wParam))
#define ON_WM_PAINT() QEL_MSG_ENTRY(WM_PAINT, 0, 0, 0, nullptr, p->OnPaint())
#define ON_WM_CLOSE() QEL_MSG_ENTRY(WM_CLOSE, 0, 0, 0, nullptr, p->OnClose())
#define ON_WM_ERASEBKGND() \
  QEL_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, nullptr, a.result = p->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam))))
#define ON_WM_SHOWWINDOW() \
  QEL_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, nullptr, p->OnShowWindow((BOOL)a.wParam, (UINT)a.lParam))
#define ON_WM_SETCURSOR()                                                                  \
  QEL_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, nullptr,                                            \
                a.result = p->OnSetCursor(QEL_WM_WND(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_MOUSEACTIVATE()                                                              \
  QEL_MSG_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0, nullptr,                                        \
                a.result = p->OnMouseActivate(QEL_WM_WND(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_CHILDACTIVATE() QEL_MSG_ENTRY(WM_CHILDACTIVATE, 0, 0, 0, nullptr, p->OnChildActivate())
#define ON_WM_GETMINMAXINFO() \
  QEL_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, nullptr, p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a.lParam)))
#define ON_WM_WINDOWPOSCHANGING() \
  QEL_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, nullptr, p->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(a.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
  QEL_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, nullptr, p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(a.lParam)))
#define ON_WM_COPYDATA()                                                                   \
  QEL_MSG_ENTRY(WM_COPYDATA, 0, 0, 0, nullptr,                                             \
                a.result = p->OnCopyData(QEL_WM_WND(a.wParam), reinterpret_cast<COPYDATASTRUCT*>(a.lParam)))
#define ON_WM_CONTEXTMENU() \
  QEL_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, nullptr, p->OnContextMenu(QEL_WM_WND(a.wParam), QEL_WM_POINT(a.lParam)))
#define ON_WM_NCCALCSIZE()                                                                 \
  QEL_MSG_ENTRY(WM_NCCALCSIZE, 0, 0, 0, nullptr,                                           \
                p->OnNcCalcSize((BOOL)a.wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(a.lParam)))
#define ON_WM_NCHITTEST() \
  QEL_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0, nullptr, a.result = p->OnNcHitTest(QEL_WM_POINT(a.lParam)))
#define ON_WM_NCPAINT() QEL_MSG_ENTRY(WM_NCPAINT, 0, 0, 0, nullptr, p->OnNcPaint())
#define ON_WM_NCACTIVATE() \
  QEL_MSG_ENTRY(WM_NCACTIVATE, 0, 0, 0, nullptr, a.result = p->OnNcActivate((BOOL)a.wParam))
#define ON_WM_SYSCOMMAND() \
  QEL_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, nullptr, p->OnSysCommand((UINT)a.wParam, a.lParam))
#define ON_WM_TIMER() QEL_MSG_ENTRY(WM_TIMER, 0, 0, 0, nullptr, p->OnTimer((UINT_PTR)a.wParam))
#define ON_WM_HSCROLL()                                                                    \
  QEL_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, nullptr,                                              \
                p->OnHScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam),                   \
                             reinterpret_cast<CScrollBar*>(QEL_WM_WND(a.lParam))))
#define ON_WM_VSCROLL()                                                                    \
  QEL_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, nullptr,                                              \
                p->OnVScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam),                   \
                             reinterpret_cast<CScrollBar*>(QEL_WM_WND(a.lParam))))
// Every WM_CTLCOLORxxx message reaches this entry, the control kind (CTLCOLOR_xxx) as third
// argument: HBRUSH handler(CDC*, CWnd*, UINT).
#define ON_WM_CTLCOLOR()                                                                   \
  QEL_MSG_ENTRY(WM_CTLCOLOR, 0, 0, 0, nullptr,                                             \
                a.result = (LRESULT)p->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), \
                                                  QEL_WM_WND(a.lParam), a.nCode))
#define ON_WM_MDIACTIVATE()                                                                \
  QEL_MSG_ENTRY(WM_MDIACTIVATE, 0, 0, 0, nullptr,                                          \
                p->OnMDIActivate(a.lParam == (LPARAM)p->m_hWnd, QEL_WM_WND(a.lParam),     \
                                 QEL_WM_WND(a.wParam)))
#define ON_WM_SETTEXT() \
  QEL_MSG_ENTRY(WM_SETTEXT, 0, 0, 0, nullptr, a.result = p->OnSetText(reinterpret_cast<LPCSTR>(a.lParam)))
#define ON_WM_SETTINGCHANGE() \
  QEL_MSG_ENTRY(WM_SETTINGCHANGE, 0, 0, 0, nullptr, p->OnSettingChange((UINT)a.wParam, reinterpret_cast<LPCSTR>(a.lParam)))
#define ON_WM_CAPTURECHANGED() \
  QEL_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, nullptr, p->OnCaptureChanged(QEL_WM_WND(a.lParam)))
#define ON_WM_HOTKEY() \
  QEL_MSG_ENTRY(WM_HOTKEY, 0, 0, 0, nullptr, p->OnHotKey((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))

#define QEL_KEY_ENTRY(msg, fn) \
  QEL_MSG_ENTRY(msg, 0, 0, 0, nullptr, p->fn((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_KEYDOWN() QEL_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() QEL_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() QEL_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() QEL_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QEL_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() QEL_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

#define QEL_MOUSE_ENTRY(msg, fn) \
  QEL_MSG_ENTRY(msg, 0, 0, 0, nullptr, p->fn((UINT)a.wParam, QEL_WM_POINT(a.lParam)))
#define ON_WM_MOUSEMOVE() QEL_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() QEL_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QEL_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QEL_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QEL_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QEL_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() QEL_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() QEL_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() QEL_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() QEL_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() QEL_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() QEL_MSG_ENTRY(WM_MOUSELEAVE, 0, 0, 0, nullptr, p->OnMouseLeave())
// The point of a wheel message is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                 \
  QEL_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, nullptr,                                           \
                a.result = p->OnMouseWheel(LOWORD(a.wParam), (short)HIWORD(a.wParam),     \
                                           QEL_WM_POINT(a.lParam)))
#define QEL_NCMOUSE_ENTRY(msg, fn) \
  QEL_MSG_ENTRY(msg, 0, 0, 0, nullptr, p->fn((UINT)a.wParam, QEL_WM_POINT(a.lParam)))
#define ON_WM_NCMOUSEMOVE() QEL_NCMOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() QEL_NCMOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() QEL_NCMOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() QEL_NCMOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() QEL_NCMOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() QEL_NCMOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMBUTTONDOWN() QEL_NCMOUSE_ENTRY(WM_NCMBUTTONDOWN, OnNcMButtonDown)

// The update-UI state of one command (a menu item, a tool-bar button, a status pane). The control
// layer derives the kinds that change real menus and bars; this base only records the state.
class CCmdUI {
public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  // The state the handlers set last (the control layer's kinds also show it).
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;

  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Routes the update through the target; with bDisableIfNoHndler a command that nothing handles
  // is disabled. Returns TRUE when an update handler took it.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
public:
  CCmdTarget() = default;
  // Looks the command up in this object's message map (and its bases'). nCode is CN_COMMAND, a
  // control notification code, CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY). With a
  // handler-info record the handler is only found, not called.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
  // The hourglass cursor while a long operation runs (counted, as the class library's).
  virtual void BeginWaitCursor();
  virtual void EndWaitCursor();
  void RestoreWaitCursor();

  // The entry of this object's maps for a window message, NULL when there is none. The first
  // entry found in the most derived map wins.
  const AFX_MSGMAP_ENTRY* QelFindMessageEntry(UINT message) const;
  // The entry for a command or notification (message WM_COMMAND or WM_NOTIFY).
  const AFX_MSGMAP_ENTRY* QelFindCommandEntry(UINT message, UINT nCode, UINT nID) const;

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};
