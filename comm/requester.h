// Requester ids and answer kinds: the next-request owner stamped into every request header, the
// request mode, the header of the answer being delivered, and the id and kind helpers.
#pragma once

#include "platform/win/wintypes.h"

// The owner of the next request: copied into the header of every request sent while set.
struct CurRequest {
  WORD requesterId = 0;
  WORD answerKind = 0;
};
extern CurRequest g_CurRequest;

// The request mode written into each request header: 1 normally, 2 around timed and background
// refreshes (then such requests go only while the connection is idle, hostconnect.h).
extern BYTE SendMode;

// Per connection (0 quote host, 1 extended host): the answer being delivered, valid while its
// message 4045 is handled and kept until the next answer of that connection.
struct CurAnswer {
  WORD requesterId = 0;
  WORD answerKind = 0;
  BYTE mode = 0;
  BYTE flags = 0;        // wire::kFlagError when the host refused the request
  WORD function = 0;     // the request's function code
};
extern CurAnswer g_CurAnswer[2];

constexpr int kRequesterSeqMax = 1023;

// The next requester id of a window: an id of 0 starts at kind × 1024; the low 10 bits count
// 1 to 1023 and wrap to 1; *pField becomes kind × 1024 + sequence, and so does the current
// requester id. Both argument orders are offered; they do the same.
WORD NextRequesterId(WORD* pField, int nViewKind);
WORD NextRequesterId(int nViewKind, WORD* pField);
// The view kind of a requester id: (id >> 10) & 0x3F.
int RequesterType(WORD wRequesterId);

// (unit + 1) × 256 + sub-request, in 16 bits.
WORD MakeUnitAnswerKind(int nUnit, int nSub);
// unit = kind ÷ 256 − 1 and sub = the signed low byte, in truncating 16-bit signed arithmetic.
void SplitUnitAnswerKind(WORD wAnswerKind, int* pUnit, int* pSub);
