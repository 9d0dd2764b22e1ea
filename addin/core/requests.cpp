// Request keys, the trade-password record and the request helpers.
#include "addin/core/requests.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

TradePassword g_TradePassword = {};

namespace {
// A request key: its name and the number.
std::string Format(const char* name, long n) { return name + std::to_string(n); }
}  // namespace

std::string GetReqFuncName(long number) { return Format("QEL_ID_FUNC_REQ_GGQQ", number); }
std::string ContractListKey(int number) { return Format("QEL_ID_FUNC_REQ_GGQQDMCX", number); }
std::string PositionsKey(int number) { return Format("QEL_ID_FUNC_REQ_GGQQKYHYCX", number); }
std::string AgreementsKey(int number) { return Format("QEL_ID_FUNC_REQ_GGQQXYCX", number); }

void ClearTradePassword() {
  volatile BYTE* p = reinterpret_cast<volatile BYTE*>(&g_TradePassword);
  for (size_t i = 0; i < sizeof g_TradePassword; ++i) p[i] = 0;
}

bool StoreProtectedText(IAddinPort* port, const char* text, ProtectedText* record) {
  if (!record) return false;
  std::memset(record, 0, sizeof *record);
  size_t n = text ? std::strlen(text) + 1 : 1;
  if (n > sizeof record->text) return false;   // a secret that does not fit is refused, not cut
  if (text) std::memcpy(record->text, text, n);
  record->length = (LONG)n;
  if (port) record->length = port->ProtectSecret(record->text, record->length);
  return true;
}

void SetSecretField(IAddinPort* port, IJelkJob* job, int id, ProtectedText* record) {
  if (!port || !job || !record) return;
  record->length = port->UnprotectSecret(record->text, record->length);
  char clear[sizeof record->text + 1] = {};
  size_t n = record->length > 0 ? (size_t)record->length : 0;
  if (n > sizeof record->text) n = sizeof record->text;
  std::memcpy(clear, record->text, n);
  job->SetField(id, clear, 1);
  record->length = port->ProtectSecret(record->text, record->length);
  volatile char* wipe = clear;
  for (size_t i = 0; i < sizeof clear; ++i) wipe[i] = 0;
}

std::string RequestUserId(IJelkClient* client) {
  if (!client) return std::string();
  const char* id = client->GetUserId();
  if (id && *id) return std::string(id, strnlen(id, 64));
  IJelkUser* user = client->GetUser();
  const char* name = user ? user->GetName() : nullptr;
  return name ? std::string(name, strnlen(name, 64)) : std::string();
}

std::string JobField(IJelkJob* job, int id, int size) {
  if (!job || size < 1) return std::string();
  std::vector<char> buffer((size_t)size, 0);
  job->GetField(id, buffer.data(), size, 0);
  buffer[(size_t)size - 1] = 0;   // cut at a forced zero, whatever the host wrote
  return std::string(buffer.data());
}

IJelkJob* NewRequest(IAddinPort* port, IJelkClient** client, bool withUser) {
  *client = port ? port->GetClient() : nullptr;
  if (!*client) return nullptr;
  IJelkJob* job = (*client)->NewJob(0, 0);
  if (!job) {
    (*client)->Release();
    *client = nullptr;
    return nullptr;
  }
  if (withUser) job->SetField(121, RequestUserId(*client).c_str(), 0);
  return job;
}

bool SubmitAndWait(IJelkJob* job) {
  if (!job || !job->Submit(nullptr, 0, 0, 0)) return false;
  return job->Wait(10000, 1) == 0;
}
