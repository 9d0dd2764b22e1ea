// Trading requests and answers: request keys of the host cache, the trade-password record, the
// user id of a request, and building, sending and reading jobs.
#pragma once

#include <string>

#include "addin/core/portref.h"

// Request-key patterns of the host cache.
std::string GetReqFuncName(long number);          // "QEL_ID_FUNC_REQ_GGQQ%ld"
std::string ContractListKey(int number);          // "QEL_ID_FUNC_REQ_GGQQDMCX%d"
std::string PositionsKey(int number);             // "QEL_ID_FUNC_REQ_GGQQKYHYCX%d"
std::string AgreementsKey(int number);            // "QEL_ID_FUNC_REQ_GGQQXYCX%d"

// A captured secret: the text protected by the host except while it is copied into a request.
struct ProtectedText {
  BYTE text[50];
  LONG length;
};
struct TradePassword {
  ProtectedText secret;
  LONG captured;
};
extern TradePassword g_TradePassword;

void ClearTradePassword();
// Copies text and its zero into a zeroed record and protects it; false when it does not fit.
bool StoreProtectedText(IAddinPort* port, const char* text, ProtectedText* record);
// Sets a secret field from a protected record: unprotected only for the copy, protected again,
// each call's result becoming the record's length.
void SetSecretField(IAddinPort* port, IJelkJob* job, int id, ProtectedText* record);

// The user id text of a request: IJelkClient::GetUserId, or the user's name when it is empty.
std::string RequestUserId(IJelkClient* client);
// Copies a field of the current row (empty when missing), bounded by the buffer size.
std::string JobField(IJelkJob* job, int id, int size = 256);

// Steps 1 to 3 of a request: the current client's new job with field 121 (unless withUser is
// false). Null (nothing taken) without a client or a job.
IJelkJob* NewRequest(IAddinPort* port, IJelkClient** client, bool withUser = true);
// Submit (0, 0, 0, 0) and Wait (10000, 1): true when an answer is in the job.
bool SubmitAndWait(IJelkJob* job);
