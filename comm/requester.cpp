// The next-request owner, the request mode, the delivered answers' headers and the requester id
// and answer kind arithmetic.
#include "comm/requester.h"

// Keeps the view kind in the top six bits of a requester id and a running sequence in the low ten,
// so an id alone yields its view kind.
CurRequest g_CurRequest;
BYTE SendMode = 1;
CurAnswer g_CurAnswer[2];

WORD NextRequesterId(WORD* pField, int nViewKind) {
  WORD kindBase = (WORD)((nViewKind & 0x3F) << 10);
  WORD id = pField ? *pField : 0;
  if (id == 0) id = kindBase;
  int seq = (id & 0x3FF) + 1;
  // Sequence 0 is not issued: kind 2 at 3071 (sequence 1023) counts to 1024 here, wraps to 1 and
  // gives 2049.
  if (seq > kRequesterSeqMax) seq = 1;
  id = (WORD)(kindBase | seq);
  if (pField) *pField = id;
  g_CurRequest.requesterId = id;
  return id;
}

WORD NextRequesterId(int nViewKind, WORD* pField) { return NextRequesterId(pField, nViewKind); }

int RequesterType(WORD wRequesterId) { return (wRequesterId >> 10) & 0x3F; }

WORD MakeUnitAnswerKind(int nUnit, int nSub) { return (WORD)((nUnit + 1) * 256 + nSub); }

void SplitUnitAnswerKind(WORD wAnswerKind, int* pUnit, int* pSub) {
  SHORT kind = (SHORT)wAnswerKind;
  if (pUnit) *pUnit = (SHORT)(kind / 256 - 1);
  if (pSub) *pSub = (signed char)(wAnswerKind & 0xFF);
}
