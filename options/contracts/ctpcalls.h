// The option windows' calls into the futures trading plug-in's one entry point: the margin of a
// contract, the account's funds, and the multi-leg order, with their request and answer layouts.
#pragma once

#include <cstddef>
#include <string>

#include "records/stockrecs.h"

// The plug-in's entry point (function, request, request length, answer, answer length in and
// out, 0) -> nonzero on success; the loader of the plug-in keeps it, null while it is not loaded.
using CtpBrannokGNFn = int (*)(int function, const void* request, int requestLen, void* answer,
                               int* answerLen, int reserved);

// The entry point of the loaded futures plug-in (CTP_BrannokGN), null while it is not loaded.
CtpBrannokGNFn GetCtpBrannokGN();

constexpr int kCtpFuncFunds = 12;       // also the margin of one contract
constexpr int kCtpFuncMultiLeg = 11;
constexpr int kCtpRequestSize = 35;
constexpr int kCtpAnswerSize = 240;
constexpr int kCtpOrderBlockSize = 670;

// The margin request of a contract: byte 0 = 1, its market (signed 16-bit) at 1, its contract
// code NUL-terminated from 3. FALSE when the code does not fit.
BOOL BuildCtpMarginRequest(short market, const char* contractCode, BYTE out[kCtpRequestSize]);
// The funds request: 35 zero bytes.
void BuildCtpFundsRequest(BYTE out[kCtpRequestSize]);
// The contract code the plug-in knows a contract by: the security code for markets 8 and 9, the
// exchange's form of the name for other options, of the code for the rest. FALSE when empty.
BOOL GetCtpContractCode(const StockInfo* contract, char* out, size_t size);

// The margin of one contract (answer offset 40); FALSE when there is no entry point, the call
// fails or the code cannot be made: the caller then adds no margin for the leg. The caller has
// tested that the plug-in is logged in.
BOOL QueryCtpMargin(CtpBrannokGNFn fn, const StockInfo* contract, double* margin);
// Available funds and floating profit and loss (answer offsets 0 and 8); FALSE as above, the
// caller then keeps its status text.
BOOL QueryCtpFunds(CtpBrannokGNFn fn, double* available, double* floatingPnl);
// The text of an order answer (fn 11 of the plug-in, fn 401 of the trading host): from offset 65,
// cut at its NUL or at the answer's end; empty when the answer is shorter.
std::string CtpAnswerText(const BYTE* answer, int answerLen);
// Hands the 670-byte order block to the plug-in (function 11) and reads its answer: TRUE when it
// took the order (a nonzero result and first answer byte), the answer's text in `text`. FALSE
// without an entry point or on a refusal.
BOOL SendCtpMultiLegOrder(CtpBrannokGNFn fn, const void* orderBlock, std::string* text);
