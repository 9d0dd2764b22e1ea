// The simulator's database: schema, accounts and password hashes, statements and transactions.
#include "extlibs/jelk/sim/brokerstore.h"

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace {

constexpr unsigned kIterations = 20000;

const char* const kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS accounts(account TEXT PRIMARY KEY, name TEXT NOT NULL,"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, trade_salt BLOB NOT NULL, trade_hash BLOB NOT NULL,"
    " iterations INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS shareholders(account TEXT NOT NULL, code TEXT NOT NULL,"
    " market INTEGER NOT NULL, PRIMARY KEY(account, market));"
    "CREATE TABLE IF NOT EXISTS funds(account TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
    " margin INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS contracts(code TEXT PRIMARY KEY, trading_code TEXT NOT NULL,"
    " name TEXT NOT NULL, underlying TEXT NOT NULL, underlying_name TEXT NOT NULL,"
    " type INTEGER NOT NULL, market INTEGER NOT NULL, strike INTEGER NOT NULL,"
    " expiry TEXT NOT NULL, unit INTEGER NOT NULL, quote_market INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS option_positions(account TEXT NOT NULL, contract TEXT NOT NULL,"
    " side INTEGER NOT NULL, qty INTEGER NOT NULL, today INTEGER NOT NULL DEFAULT 0,"
    " cost INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(account, contract, side));"
    "CREATE TABLE IF NOT EXISTS stock_positions(account TEXT NOT NULL, code TEXT NOT NULL,"
    " name TEXT NOT NULL, market INTEGER NOT NULL, qty INTEGER NOT NULL,"
    " locked INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(account, code));"
    "CREATE TABLE IF NOT EXISTS orders(order_no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL, contract TEXT NOT NULL, op INTEGER NOT NULL, direction INTEGER NOT NULL,"
    " qty INTEGER NOT NULL, price INTEGER NOT NULL, price_type INTEGER NOT NULL,"
    " status INTEGER NOT NULL, filled INTEGER NOT NULL DEFAULT 0, stamp TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS fills(id INTEGER PRIMARY KEY AUTOINCREMENT, order_no INTEGER NOT NULL,"
    " qty INTEGER NOT NULL, price INTEGER NOT NULL, stamp TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS agreements(account TEXT NOT NULL, contract TEXT NOT NULL,"
    " status INTEGER NOT NULL, PRIMARY KEY(account, contract));"
    "CREATE TABLE IF NOT EXISTS notices(id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL,"
    " kind INTEGER NOT NULL, text TEXT NOT NULL);";

std::string RandomBytes(size_t n) {
  std::string s(n, 0);
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  if (!urandom.read(s.data(), (std::streamsize)n)) {
    std::random_device rd;
    for (char& c : s) c = (char)rd();
  }
  return s;
}

std::string Hash(const std::string& password, const std::string& salt, unsigned iterations) {
  std::string out(SHA256_DIGEST_SIZE, 0);
  pbkdf2_hmac_sha256(password.size(), (const uint8_t*)password.data(), iterations, salt.size(),
                     (const uint8_t*)salt.data(), out.size(), (uint8_t*)out.data());
  return out;
}

bool SameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  for (size_t i = 0; i < a.size(); ++i) d |= (unsigned char)(a[i] ^ b[i]);
  return d == 0;
}

}  // namespace

CBrokerStore::~CBrokerStore() { Close(); }

void CBrokerStore::Close() {
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

bool CBrokerStore::Open(const std::string& path, std::string* error) {
  Close();
  if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
    if (error) *error = m_db ? sqlite3_errmsg(m_db) : "cannot open";
    Close();
    return false;
  }
  sqlite3_busy_timeout(m_db, 5000);
  char* msg = nullptr;
  if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
    if (error) *error = msg ? msg : "schema";
    sqlite3_free(msg);
    Close();
    return false;
  }
  SeedContracts();
  return true;
}

bool CBrokerStore::Exec(const std::string& sql, const std::vector<std::string>& params,
                        const std::function<void(const std::vector<std::string>&)>& each) {
  if (!m_db) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(st, (int)i + 1, params[i].data(), (int)params[i].size(), SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (!each) continue;
    std::vector<std::string> row;
    int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
      const void* p = sqlite3_column_blob(st, c);
      int len = sqlite3_column_bytes(st, c);
      row.emplace_back(p ? std::string((const char*)p, (size_t)len) : std::string());
    }
    each(row);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

long long CBrokerStore::LastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

bool CBrokerStore::Transaction(const std::function<bool()>& fn) {
  if (!Exec("BEGIN IMMEDIATE", {})) return false;
  if (fn() && Exec("COMMIT", {})) return true;
  Exec("ROLLBACK", {});
  return false;
}

bool CBrokerStore::HasAccount(const std::string& account) {
  bool found = false;
  Exec("SELECT 1 FROM accounts WHERE account=?", {account}, [&](auto&) { found = true; });
  return found;
}

bool CBrokerStore::AddAccount(const std::string& account, const std::string& name,
                              const std::string& password, const std::string& tradePassword,
                              long long funds) {
  if (account.empty() || HasAccount(account)) return false;
  std::string salt = RandomBytes(16), tradeSalt = RandomBytes(16);
  std::string iterations = std::to_string(kIterations);
  return Transaction([&] {
    return Exec("INSERT INTO accounts VALUES(?,?,?,?,?,?,CAST(? AS INTEGER))",
                {account, name, salt, Hash(password, salt, kIterations), tradeSalt,
                 Hash(tradePassword, tradeSalt, kIterations), iterations}) &&
           Exec("INSERT INTO shareholders VALUES(?,?,37)", {account, "A" + account}) &&
           Exec("INSERT INTO shareholders VALUES(?,?,42)", {account, "0" + account}) &&
           Exec("INSERT INTO funds(account, balance) VALUES(?, CAST(? AS INTEGER))",
                {account, std::to_string(funds)}) &&
           Exec("INSERT INTO stock_positions VALUES(?,'510050','50ETF',37,100000,0)", {account});
  });
}

bool CBrokerStore::CheckPassword(const std::string& account, const std::string& password,
                                 bool trade) {
  std::string salt, hash;
  long long iterations = 0;
  Exec(trade ? "SELECT trade_salt, trade_hash, iterations FROM accounts WHERE account=?"
             : "SELECT salt, hash, iterations FROM accounts WHERE account=?",
       {account}, [&](const std::vector<std::string>& r) {
         salt = r[0];
         hash = r[1];
         iterations = std::atoll(r[2].c_str());
       });
  if (hash.empty() || iterations <= 0) return false;
  std::string h = Hash(password, salt, (unsigned)iterations);
  bool ok = SameBytes(h, hash);
  return ok;
}

void CBrokerStore::SeedContracts() {
  bool any = false;
  Exec("SELECT 1 FROM contracts LIMIT 1", {}, [&](auto&) { any = true; });
  if (any) return;
  Exec("INSERT INTO contracts VALUES('10009001','510050C2601M02800','50ETF购1月2800','510050',"
       "'50ETF',0,37,28000,'20260128',10000,8)", {});
  Exec("INSERT INTO contracts VALUES('10009002','510050P2601M02800','50ETF沽1月2800','510050',"
       "'50ETF',1,37,28000,'20260128',10000,8)", {});
}
