// The application framework in one include: windows, messages, painting, the application,
// documents, views, frames, MDI and document templates.
#pragma once

#include "platform/docview/doctemplate.h"
#include "platform/docview/document.h"
#include "platform/docview/frame.h"
#include "platform/docview/hooks.h"
#include "platform/docview/mdi.h"
#include "platform/docview/stdids.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/cmdtarget.h"
#include "platform/wnd/framemsg.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/wnd.h"
