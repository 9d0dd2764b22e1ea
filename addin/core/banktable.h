// The banks of a fund account as the bank-list answers give them, shared by the transfer pages
// and the transfer journal, and the add-in-wide serial number of the latest transfer answer.
#pragma once

#include <string>

#include "addin/core/portref.h"

struct BankTransferRow {
  int currency;          // field 132, -1 when empty
  char code[30];         // 1101
  char name[64];         // 1102
  char account[64];      // 1103
  char fundAccount[64];  // 121
  LONG demandIn;         // 1120
  LONG demandOut;        // 1121
};

struct BankTransferTable {
  enum { kMaxBanks = 30 };
  BankTransferRow rows[kMaxBanks];
  int count;
};

void ClearBankTable(BankTransferTable* table);
// Fills the table from a bank-list answer, row i becoming bank i; rows beyond 30 are ignored
// and logged. The number of banks loaded.
int LoadBankTable(IJelkJob* answer, BankTransferTable* table);

extern std::string LastTransferSerial;
