// Message-map entries of the control layer: owner-draw and dialog messages, the control
// notifications (ON_BN_CLICKED, ON_EN_CHANGE, ...) and message reflection to the control itself
// (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT, ON_WM_CTLCOLOR_REFLECT, ...).
#pragma once

#include "platform/ctl/ctlconst.h"
#include "platform/wnd/wnd.h"

// ---- Messages a parent receives from its controls.
#define ON_WM_DRAWITEM()                                                                   \
  QEL_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, nullptr,                                             \
                p->OnDrawItem((int)a.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)))
#define ON_WM_MEASUREITEM()                                                                \
  QEL_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, nullptr,                                          \
                p->OnMeasureItem((int)a.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)))
#define ON_WM_DELETEITEM()                                                                 \
  QEL_MSG_ENTRY(WM_DELETEITEM, 0, 0, 0, nullptr,                                           \
                p->OnDeleteItem((int)a.wParam, reinterpret_cast<LPDELETEITEMSTRUCT>(a.lParam)))
#define ON_WM_COMPAREITEM()                                                                \
  QEL_MSG_ENTRY(WM_COMPAREITEM, 0, 0, 0, nullptr,                                          \
                a.result = p->OnCompareItem((int)a.wParam,                                 \
                                            reinterpret_cast<LPCOMPAREITEMSTRUCT>(a.lParam)))
// UINT handler(): the DLGC_* codes of the keys the control wants.
#define ON_WM_GETDLGCODE() \
  QEL_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, nullptr, a.result = (LRESULT)p->OnGetDlgCode())
// LRESULT handler(WPARAM, LPARAM) for WM_INITDIALOG is ON_MESSAGE(WM_INITDIALOG, ...); CDialog
// calls the virtual OnInitDialog.

// ---- Control notifications to the parent (WM_COMMAND with the code): void handler().
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- Reflection: a control's own object takes the notifications it sends its parent. The
// reflected message is WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00
// void handler(); the parent does not see the notification.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, nullptr, p->memberFxn())
// BOOL handler(): FALSE lets the parent see the notification as well.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                          \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, nullptr,             \
                a.bHandled = p->memberFxn())
// void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY_REFLECT(code, memberFxn)                                              \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(code), 0, 0, nullptr,         \
                { AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(a.pExtra);                  \
                  p->memberFxn(n->pNMHDR, n->pResult); })
// BOOL handler(NMHDR*, LRESULT*): FALSE lets the parent see it as well.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                           \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(code), 0, 0, nullptr,         \
                { AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(a.pExtra);                  \
                  a.bHandled = p->memberFxn(n->pNMHDR, n->pResult); })
// HBRUSH handler(CDC*, UINT nCtlColor): a NULL brush leaves the colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                        \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr,                       \
                a.result = (LRESULT)p->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), \
                                                a.nCode))
// void handler(UINT nSBCode, UINT nPos).
#define ON_WM_HSCROLL_REFLECT()                                                         \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, nullptr,                        \
                p->HScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam)))
#define ON_WM_VSCROLL_REFLECT()                                                         \
  QEL_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, nullptr,                        \
                p->VScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam)))

// Offers a message that a control sends its parent (WM_COMMAND, WM_NOTIFY, WM_CTLCOLORxxx,
// WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM, ...) to the reflection entries of the control's own object.
// TRUE when an entry took it (*pResult is its answer). Controls call it from OnChildNotify.
BOOL QelReflectChildNotify(CWnd* pChild, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* pResult);

// How a control sends WM_CTLCOLORxxx, WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM,
// WM_COMPAREITEM, WM_HSCROLL and WM_VSCROLL to its parent: a parent whose map handles the message
// gets it; otherwise the control's own object is offered it (OnChildNotify: its reflection
// entries, and the owner-draw virtuals of CButton, CListBox, CComboBox, ...); otherwise the
// parent gets it for its default processing. WM_COMMAND and WM_NOTIFY go to the parent, whose
// CWnd::OnCommand / OnNotify offer them to the child first.
LRESULT QelSendToParent(HWND hCtl, UINT message, WPARAM wParam, LPARAM lParam);
