// The window messages of the host connections: answer arrived, connect result, main connection
// lost, host initialising and the reconnect step.
#pragma once

#include "platform/win/winuser.h"

// wparam the connection (0 quote host, 1 extended host), lparam 0; sent, the sender waits.
#define UM_ANSWER_ARRIVED (WM_USER + 3021)    // 4045
// wparam the result code (kConnectOk ...), lparam the connection; posted.
#define UM_CONNECT_RESULT (WM_USER + 1310)    // 2334
// The quote connection was lost (sent by Close, posted when the receive thread finds it gone).
#define UM_QUOTE_CONN_LOST (WM_USER + 3020)   // 4044
// The quote host dropped the connection because it initialises the day's data; posted.
#define UM_HOST_INITIALISING (WM_USER + 5889) // 6913
// The reconnect step: wparam 0, lparam 0 quote host / 1 extended host; posted by the frame.
#define UM_RECONNECT (WM_USER + 5136)         // 6160
// Frame messages the start-up fetch posts: the update-notice check and the urgent-notice page
// (wparam the notice kind, lparam 1).
#define UM_UPDATE_NOTICE_CHECK (WM_USER + 1162)   // 2186
#define UM_URGENT_NOTICE_PAGE (WM_USER + 6148)    // 7172
