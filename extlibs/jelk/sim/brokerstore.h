// The broker simulator's database (SQLite): accounts with salted password hashes, shareholder
// accounts, option contracts, option and stock positions, orders, fills, funds and notices.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

// Money and prices are kept in 1/10000 units.
constexpr long long kUnit = 10000;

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
  bool CheckPassword(const std::string& account, const std::string& password, bool trade);
  bool HasAccount(const std::string& account);
  // The demo contracts (the extended host's options) when the table is empty.
  void SeedContracts();

  // Runs fn inside one transaction: committed when fn returns true, rolled back otherwise.
  bool Transaction(const std::function<bool()>& fn);
  // One statement with text parameters; rows passed to each (column texts).
  bool Exec(const std::string& sql, const std::vector<std::string>& params,
            const std::function<void(const std::vector<std::string>&)>& each = nullptr);
  long long LastInsertId() const;

 private:
  sqlite3* m_db = nullptr;
};
