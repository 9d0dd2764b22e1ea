// Requests to the futures trading plug-in and the three numbers read from its answers.
#include "options/contracts/ctpcalls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "options/contracts/optionterms.h"
#include "trade/contractcode.h"
#include "trade/optmodules.h"

namespace {

// Packs requests into fixed-size blocks, hands them to the plug-in's single entry function and
// reads numbers or text at fixed offsets of its answer. The two queries go through Call, which
// clears the answer first so that bytes the plug-in leaves alone read as 0. The multi-leg order
// calls the entry directly, because it also needs the returned length. Nothing is kept between
// calls; the caller passes the entry in each time.
BOOL Call(CtpBrannokGNFn fn, int function, const void* request, int len, BYTE answer[kCtpAnswerSize]) {
  if (!fn) return FALSE;
  std::memset(answer, 0, kCtpAnswerSize);
  int answerLen = kCtpAnswerSize;
  return fn(function, request, len, answer, &answerLen, 0) != 0 ? TRUE : FALSE;
}

// Copied bytewise, since a cast pointer into a byte buffer could be misaligned and break the
// aliasing rules.
double DoubleAt(const BYTE* p, size_t offset) {
  double v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

}  // namespace

// Looked up anew on each call; the query and order functions answer FALSE when given a null entry.
CtpBrannokGNFn GetCtpBrannokGN() {
  return reinterpret_cast<CtpBrannokGNFn>(OptModuleEntry(kOptFutures, "CTP_BrannokGN"));
}

BOOL BuildCtpMarginRequest(short market, const char* contractCode, BYTE out[kCtpRequestSize]) {
  std::memset(out, 0, kCtpRequestSize);
  if (!contractCode) return FALSE;
  const size_t len = std::strlen(contractCode);
  // The code starts at byte 3, so the limit of size - 4 keeps at least one zero byte behind it.
  if (len == 0 || len > static_cast<size_t>(kCtpRequestSize - 4)) return FALSE;
  out[0] = 1;
  // The market sits at the odd offset 1, hence the copy instead of a short assignment.
  std::memcpy(out + 1, &market, 2);
  std::memcpy(out + 3, contractCode, len);
  return TRUE;
}

void BuildCtpFundsRequest(BYTE out[kCtpRequestSize]) { std::memset(out, 0, kCtpRequestSize); }

BOOL GetCtpContractCode(const StockInfo* contract, char* out, size_t size) {
  if (!contract || !out || !size) return FALSE;
  if (contract->nMarket == 8 || contract->nMarket == 9) {
    // The precision bounds the read, as Code may fill its array without a terminator.
    std::snprintf(out, size, "%.*s", static_cast<int>(sizeof contract->Code), contract->Code);
    return TRUE;
  }
  if (IsOptionContract(contract)) {
    // One byte longer than the field and zeroed, so the copy is terminated even when Name is full.
    // Options are formatted from their name, other contracts from their code.
    char name[sizeof contract->Name + 1] = {};
    std::memcpy(name, contract->Name, sizeof contract->Name);
    return FormatContractCodeByExch(out, size, contract->nMarket, name) > 0 ? TRUE : FALSE;
  }
  char code[sizeof contract->Code + 1] = {};
  std::memcpy(code, contract->Code, sizeof contract->Code);
  return FormatContractCodeByMarket(out, size, contract->nMarket, code) > 0 ? TRUE : FALSE;
}

// Uses the same function number as the funds query; the request's leading 1 tells them apart. The
// margin is the double at offset 40, and *margin stays untouched on failure.
BOOL QueryCtpMargin(CtpBrannokGNFn fn, const StockInfo* contract, double* margin) {
  char code[32];
  BYTE request[kCtpRequestSize];
  if (!fn || !margin || !GetCtpContractCode(contract, code, sizeof code) ||
      !BuildCtpMarginRequest(contract->nMarket, code, request))
    return FALSE;
  BYTE answer[kCtpAnswerSize];
  if (!Call(fn, kCtpFuncFunds, request, kCtpRequestSize, answer)) return FALSE;
  *margin = DoubleAt(answer, 40);
  return TRUE;
}

BOOL QueryCtpFunds(CtpBrannokGNFn fn, double* available, double* floatingPnl) {
  BYTE request[kCtpRequestSize];
  BuildCtpFundsRequest(request);
  BYTE answer[kCtpAnswerSize];
  if (!Call(fn, kCtpFuncFunds, request, kCtpRequestSize, answer)) return FALSE;
  // Either output may be null when the caller wants only the other.
  if (available) *available = DoubleAt(answer, 0);
  if (floatingPnl) *floatingPnl = DoubleAt(answer, 8);
  return TRUE;
}

std::string CtpAnswerText(const BYTE* answer, int answerLen) {
  // The clamp keeps a wrong length from reading past the buffer. Text begins at byte 65, so a
  // length of 70 yields at most 5 characters, fewer if a zero comes first.
  const int end = std::clamp(answerLen, 0, kCtpAnswerSize);
  if (!answer || end <= 65) return "";
  const char* p = reinterpret_cast<const char*>(answer) + 65;
  return std::string(p, strnlen(p, static_cast<size_t>(end - 65)));
}

BOOL SendCtpMultiLegOrder(CtpBrannokGNFn fn, const void* orderBlock, std::string* text) {
  if (text) text->clear();
  if (!fn || !orderBlock) return FALSE;
  BYTE answer[kCtpAnswerSize] = {};
  int len = kCtpAnswerSize;
  const int r = fn(kCtpFuncMultiLeg, orderBlock, kCtpOrderBlockSize, answer, &len, 0);
  // Read before the result is judged, so a refused order still returns its message.
  if (text) *text = CtpAnswerText(answer, len);
  // Success takes a nonzero return, at least one answer byte and a nonzero first byte.
  return r != 0 && len >= 1 && answer[0] != 0 ? TRUE : FALSE;
}
