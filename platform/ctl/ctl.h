// The control layer in one header: standard controls, scroll bars, dialogs and data exchange,
// property sheets, common dialogs and the shell pieces.
#pragma once

#include "platform/ctl/commdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/ctl/propsheet.h"
#include "platform/ctl/scrollbar.h"
#include "platform/ctl/shell.h"
#include "platform/wnd/msgbox.h"
