// The broker simulator's database (SQLite): accounts with salted password hashes, shareholder
// accounts, option contracts, option and stock positions, orders, fills, funds and notices.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "extlibs/jelk/sim/simvalues.h"

// One contract of the quote host's option list.
struct ListedContract {
  std::string code, tradingCode, name, underlying, underlyingName, expiry;
  int type = 0;          // 0 call, 1 put
  int market = 37;       // the exchange: 37 Shanghai, 42 Shenzhen
  long long strike = 0;  // 1/10000 units
  long long unit = 0;    // shares a contract
};

// A futures contract the futures accounts trade: its quote market, multiplier (units a
// contract) and margin rate (1/10000 of the contract's value).
struct FuturesContract {
  std::string code, name;
  int market = 0;
  long long multiplier = 1;
  long long marginRate = 1000;
};

// A password as stored: salt, hash, iterations.
struct StoredSecret {
  std::string salt, hash;
  unsigned iterations = 0;
};

// A bank of a fund account: its balance (1/10000 units) and the passwords each operation
// demands (0 none, 1 the fund password, 2 the bank password, 3 both).
struct BankSide {
  std::string code, name, bankAccount;
  long long balance = 0;
  int demandIn = 0, demandOut = 0, demandBalance = 0;
};

class CBrokerStore {
 public:
  ~CBrokerStore();
  // Opens (creating the tables of) the database file; false with the reason.
  bool Open(const std::string& path, std::string* error);
  void Close();
  sqlite3* Db() const { return m_db; }

  // An account with its login and trade passwords (stored as salted PBKDF2-SHA256 hashes),
  // shareholder accounts, funds and a stock position for covered calls. False when it exists.
  bool AddAccount(const std::string& account, const std::string& name,
                  const std::string& password, const std::string& tradePassword,
                  long long funds);
  // A futures account: its passwords as above and its money, no shareholders or stock. False
  // when the account exists.
  bool AddFuturesAccount(const std::string& account, const std::string& name,
                         const std::string& password, const std::string& tradePassword,
                         long long funds);
  // Adds or replaces a futures contract; false for values out of range (code 1 to 31 bytes,
  // market 0 to 255, multiplier 1 to 10^6, rate 1 to 10000).
  bool AddFuturesContract(const FuturesContract& c);
  // The mobile phone (7 to 15 digits) the account's SMS codes go to; false for another text or
  // an unknown account.
  bool BindPhone(const std::string& account, const std::string& phone);
  // The bound phone, "" without one.
  std::string PhoneOf(const std::string& account);
  // An account of another party (its kind, login name and password, hashed as above) that signs
  // in the unified account it names (made with the user id when it is new). False when it exists
  // or a field is out of range (unified id 1 to 31 bytes, user id at most 63).
  bool AddOutsideAccount(int kind, const std::string& login, const std::string& password,
                         const std::string& unifiedId, const std::string& userId);
  // Binds a trade account of the simulator to a unified account as a sub-account of a kind.
  bool BindUnified(const std::string& unifiedId, const std::string& account, int kind, int hostType);
  // The unified account's two flags of the cloud message service (0 to 255 each).
  bool SetAldroskFlags(const std::string& unifiedId, int realFlag, int simulateFlag);
  // The stored password of an outside account and its unified id; a stand-in for an unknown one.
  bool LoadOutsideSecret(int kind, const std::string& login, StoredSecret* out, std::string* unifiedId);
  bool CheckPassword(const std::string& account, const std::string& password, bool trade);
  // The stored login (or trade) password of an account; for an unknown account a stand-in of
  // the same cost, so that checking it takes the same work. False for an unknown account.
  bool LoadSecret(const std::string& account, bool trade, StoredSecret* out);
  // Whether the password matches (always one whole derivation).
  static bool Verify(const StoredSecret& secret, const std::string& password);
  // Password derivations done by this process.
  static uint64_t Derivations();
  bool HasAccount(const std::string& account);
  // A bank of an account with its password (a salted hash); false for an unknown account, a
  // bank it has, or values out of range.
  bool AddBank(const std::string& account, const BankSide& bank, const std::string& password);
  bool CheckBankPassword(const std::string& account, const std::string& code, const std::string& password);
  // The contracts of the option list quoted in quoteMarket: inserted or updated and listed;
  // the market's contracts missing from it are no longer listed. False when nothing was written.
  bool ApplyContractList(int quoteMarket, const std::vector<ListedContract>& list);

  // Runs fn inside one transaction: committed when fn returns true, rolled back otherwise.
  bool Transaction(const std::function<bool()>& fn);
  // One statement with text parameters; rows passed to each (column texts).
  bool Exec(const std::string& sql, const std::vector<std::string>& params,
            const std::function<void(const std::vector<std::string>&)>& each = nullptr);
  long long LastInsertId() const;

 private:
  sqlite3* m_db = nullptr;
};
