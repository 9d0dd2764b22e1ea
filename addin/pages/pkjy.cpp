// The quote panel's order.
#include "addin/pages/pkjy.h"

#include <cstring>
#include <string>

#include "addin/core/optionaddin.h"
#include "addin/core/requests.h"
#include "addin/support/textutil.h"
#include "platform/sys/cstring.h"

namespace {

// Copies text into a field of size bytes: at most size - 1 bytes, never half a double-byte
// character (also none the host's copy cut), always terminated.
void CopyCut(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  size_t at = 0;
  while (text[at]) {
    size_t step = 1;
    if (QelIsLeadByte((unsigned char)text[at])) {
      if (!text[at + 1]) break;
      step = 2;
    }
    if (at + step > size - 1) break;
    at += step;
  }
  std::memcpy(out, text, at);
}

void WriteResult(QuoteOrderResult* result, int* length, BYTE status, const char* orderNo,
                 const char* message) {
  if (!result) return;
  result->status = status;
  CopyCut(result->orderNo, sizeof result->orderNo, orderNo);
  CopyCut(result->message, sizeof result->message, message);
  if (length) *length = (int)sizeof(QuoteOrderResult);
}

}  // namespace

int QuotePriceKind(int kind) {
  switch (kind) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
  }
}

CFeatureObject* CreatePKJY() { return new CPKJY; }

void CPKJY::Destroy() {
  AddinStateGuard state;
  delete this;
}

int CPKJY::AttachHost() {
  m_binding.Attach(m_binding.port);
  return 1;
}

int CPKJY::PlaceOrder(const QuoteOrderRecord* order, void*, QuoteOrderResult* result,
                      int* resultLength, void*) {
  AddinStateGuard state;
  IFeatureEntry* entry = m_binding.entry;
  if (!entry || std::strcmp(entry->GetName(), "BrannokGN.FN401") != 0) {
    // Another feature's order is not sent: said so, never left looking accepted.
    WriteResult(result, resultLength, 0, "", "非盘口交易功能，委托未发送");
    return 0;
  }
  if (!order) return 0;
  IAddinPort* port = m_binding.port;
  IQuoteLink* link = port ? port->GetQuoteLink() : nullptr;
  CClientHolder client(link ? link->GetClient() : nullptr);
  if (!client) return 0;
  CJobHolder job(client->NewJob(0, 0));
  if (!job) return 0;
  // The record's fields copied out by value: it is packed.
  char code[sizeof order->code + 1] = {};
  std::memcpy(code, order->code, sizeof order->code);
  int direction = order->direction, openClose = order->openClose, kind = order->priceKind;
  float price = order->price;
  int quantity = order->quantity, extra = order->extraFlag;
  job->Reset(0);
  job->SetFunction(1294);
  job->SetField(121, RequestUserId(client.get()).c_str(), 0);
  job->SetFieldInt(166, QuotePriceKind(kind));
  job->SetField(391, code, 0);
  job->SetFieldNum(145, price, 4);
  job->SetFieldInt(144, quantity);
  if (openClose == 0 || openClose == 1) job->SetField(113, openClose == 0 ? "1" : "2", 0);
  job->SetFieldInt(130, direction);
  if (extra != 0) job->SetFieldInt(1217, extra);
  job->Submit(nullptr, 0, 0, 0);
  if (job->Wait(kWaitMs, 1) != 0) {
    // No answer in time: the order's fate is unknown, which the panel must not take for a
    // success.
    WriteResult(result, resultLength, 0, "", "等待已超时");
    return 0;
  }
  if (job->HasError()) {
    WriteResult(result, resultLength, 0, "", job->GetErrorText());
    return 0;
  }
  job->MoveFirst();
  job->NextRow(0);
  char message[101] = {}, orderNo[33] = {};
  job->GetField(149, message, sizeof message, 0);
  TrimSpaces(message);
  job->GetField(146, orderNo, sizeof orderNo, 0);
  WriteResult(result, resultLength, 1, orderNo, message);
  return 1;
}
