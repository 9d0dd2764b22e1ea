// The open history-day dialog (at most one, modal), for the main frame: its answers of view kind
// 12 and the cancel command that closes it. Set while the dialog runs, NULL otherwise.
#pragma once

class CWnd;

extern CWnd* g_pHisDlg;

// The open intraday interval statistics dialog (modal, at most one): its answers of view kind 15.
extern CWnd* g_pZstStatDlg;
