// The bank table of the transfer pages.
#include "addin/core/banktable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/requests.h"

// Turns a bank-list answer into the fixed-size table of the transfer pages. LoadBankTable clears
// the caller's table first, then copies the fields row by row, the texts through CopyCut. The
// serial number is defined here but not touched by these functions.
std::string LastTransferSerial;

// Plain zeroing is enough because the rows hold numbers and char arrays, not objects.
void ClearBankTable(BankTransferTable* table) { std::memset(table, 0, sizeof *table); }

namespace {
void CopyCut(char* out, size_t size, const std::string& text) {
  // Cuts to size - 1 bytes and terminates, so a 30-byte code keeps at most 29.
  std::snprintf(out, size, "%s", text.c_str());
}
}  // namespace

int LoadBankTable(IJelkJob* answer, BankTransferTable* table) {
  ClearBankTable(table);
  if (!answer) return 0;
  answer->MoveFirst();
  int extra = 0;
  while (answer->NextRow(0)) {
    if (table->count >= BankTransferTable::kMaxBanks) {
      // Surplus rows are still read so that they can be counted: 33 rows load 30 and log 3.
      ++extra;
      continue;
    }
    BankTransferRow& row = table->rows[table->count++];
    std::string currency = JobField(answer, 132, 28);
    // Tested apart because atoi would turn an empty field into 0, which could not be told from a
    // real 0.
    row.currency = currency.empty() ? -1 : std::atoi(currency.c_str());
    CopyCut(row.code, sizeof row.code, JobField(answer, 1101));
    CopyCut(row.name, sizeof row.name, JobField(answer, 1102));
    CopyCut(row.account, sizeof row.account, JobField(answer, 1103));
    CopyCut(row.fundAccount, sizeof row.fundAccount, JobField(answer, 121));
    row.demandIn = std::atol(JobField(answer, 1120).c_str());
    row.demandOut = std::atol(JobField(answer, 1121).c_str());
  }
  if (extra) std::fprintf(stderr, "pelvar: bank list: %d banks beyond %d ignored\n", extra, (int)BankTransferTable::kMaxBanks);
  return table->count;
}
