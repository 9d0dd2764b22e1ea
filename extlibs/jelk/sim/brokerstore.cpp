// The simulator's database: schema, accounts and password hashes, statements and transactions.
#include "extlibs/jelk/sim/brokerstore.h"

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>

#include <atomic>
#include <cstdio>

#include "extlibs/jelk/jobwire.h"

namespace {

constexpr unsigned kIterations = 20000;

// Run at each Open: IF NOT EXISTS leaves a table that is already there as it was, so a column
// added here reaches an existing database only through kAddedColumns. Several inserts below give
// their values by position, accounts and banks among them, so the column order of those tables
// must match them.
const char* const kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS accounts(account TEXT PRIMARY KEY, name TEXT NOT NULL,"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, trade_salt BLOB NOT NULL, trade_hash BLOB NOT NULL,"
    " iterations INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS shareholders(account TEXT NOT NULL, code TEXT NOT NULL,"
    " market INTEGER NOT NULL, PRIMARY KEY(account, market));"
    "CREATE TABLE IF NOT EXISTS funds(account TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
    " margin INTEGER NOT NULL DEFAULT 0, frozen INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS contracts(code TEXT PRIMARY KEY, trading_code TEXT NOT NULL,"
    " name TEXT NOT NULL, underlying TEXT NOT NULL, underlying_name TEXT NOT NULL,"
    " type INTEGER NOT NULL, market INTEGER NOT NULL, strike INTEGER NOT NULL,"
    " expiry TEXT NOT NULL, unit INTEGER NOT NULL, quote_market INTEGER NOT NULL,"
    " listed INTEGER NOT NULL DEFAULT 1);"
    "CREATE TABLE IF NOT EXISTS option_positions(account TEXT NOT NULL, contract TEXT NOT NULL,"
    " side INTEGER NOT NULL, qty INTEGER NOT NULL, today INTEGER NOT NULL DEFAULT 0,"
    " cost INTEGER NOT NULL DEFAULT 0, margin INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(account, contract, side));"
    "CREATE TABLE IF NOT EXISTS stock_positions(account TEXT NOT NULL, code TEXT NOT NULL,"
    " name TEXT NOT NULL, market INTEGER NOT NULL, qty INTEGER NOT NULL,"
    " locked INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(account, code));"
    "CREATE TABLE IF NOT EXISTS orders(order_no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL, contract TEXT NOT NULL, op INTEGER NOT NULL, direction INTEGER NOT NULL,"
    " qty INTEGER NOT NULL, price INTEGER NOT NULL, price_type INTEGER NOT NULL,"
    " status INTEGER NOT NULL, filled INTEGER NOT NULL DEFAULT 0, stamp TEXT NOT NULL,"
    " frozen INTEGER NOT NULL DEFAULT 0, ref TEXT NOT NULL DEFAULT '', reason TEXT NOT NULL DEFAULT '', covered INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS fills(id INTEGER PRIMARY KEY AUTOINCREMENT, order_no INTEGER NOT NULL,"
    " qty INTEGER NOT NULL, price INTEGER NOT NULL, stamp TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS agreements(account TEXT NOT NULL, contract TEXT NOT NULL,"
    " status INTEGER NOT NULL, PRIMARY KEY(account, contract));"
    "CREATE TABLE IF NOT EXISTS notices(id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL,"
    " kind INTEGER NOT NULL, text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS exercise_settings(account TEXT NOT NULL, method INTEGER NOT NULL,"
    " target TEXT NOT NULL, strategy INTEGER NOT NULL, value INTEGER NOT NULL, qty INTEGER NOT NULL,"
    " day TEXT NOT NULL, agreement TEXT NOT NULL, type INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(account, method, target));"
    "CREATE TABLE IF NOT EXISTS exercise_agreement(account TEXT PRIMARY KEY, signed INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS phones(account TEXT PRIMARY KEY, phone TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS exercises(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL, contract TEXT NOT NULL, qty INTEGER NOT NULL, strike INTEGER NOT NULL,"
    " unit INTEGER NOT NULL, type INTEGER NOT NULL, underlying TEXT NOT NULL, amount INTEGER NOT NULL,"
    " stamp TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS banks(account TEXT NOT NULL, code TEXT NOT NULL, name TEXT NOT NULL,"
    " bank_account TEXT NOT NULL, balance INTEGER NOT NULL, salt BLOB NOT NULL, hash BLOB NOT NULL,"
    " iterations INTEGER NOT NULL, demand_in INTEGER NOT NULL, demand_out INTEGER NOT NULL,"
    " demand_balance INTEGER NOT NULL, PRIMARY KEY(account, code));"
    // The money of the investor's securities account beside the option account.
    "CREATE TABLE IF NOT EXISTS stock_funds(account TEXT PRIMARY KEY, balance INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS transfers(serial INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL, bank TEXT NOT NULL, direction INTEGER NOT NULL, amount INTEGER NOT NULL,"
    " stamp TEXT NOT NULL, note TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS statements(id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL,"
    " day TEXT NOT NULL, text TEXT NOT NULL, amount INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS stock_orders(order_no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL, code TEXT NOT NULL, market INTEGER NOT NULL, direction INTEGER NOT NULL,"
    " qty INTEGER NOT NULL, price INTEGER NOT NULL, stamp TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS unified_accounts(unified_id TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
    " real_flag INTEGER NOT NULL DEFAULT 0, simulate_flag INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS outside_accounts(kind INTEGER NOT NULL, login TEXT NOT NULL,"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
    " unified_id TEXT NOT NULL, PRIMARY KEY(kind, login));"
    "CREATE TABLE IF NOT EXISTS unified_bindings(unified_id TEXT NOT NULL, account TEXT NOT NULL,"
    " kind INTEGER NOT NULL, host_type INTEGER NOT NULL, PRIMARY KEY(unified_id, account, kind));"
    "CREATE TABLE IF NOT EXISTS my_stocks(account TEXT NOT NULL, site INTEGER NOT NULL,"
    " content BLOB NOT NULL, stamp TEXT NOT NULL, PRIMARY KEY(account, site));"
    // The futures side: contracts, the futures accounts' money, positions and orders.
    "CREATE TABLE IF NOT EXISTS futures_contracts(code TEXT PRIMARY KEY, market INTEGER NOT NULL,"
    " name TEXT NOT NULL, multiplier INTEGER NOT NULL, margin_rate INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS futures_funds(account TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
    " margin INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS futures_positions(account TEXT NOT NULL, contract TEXT NOT NULL,"
    " side INTEGER NOT NULL, qty INTEGER NOT NULL, cost INTEGER NOT NULL, margin INTEGER NOT NULL,"
    " PRIMARY KEY(account, contract, side));"
    "CREATE TABLE IF NOT EXISTS futures_orders(order_no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL, contract TEXT NOT NULL, direction INTEGER NOT NULL, close INTEGER NOT NULL,"
    " qty INTEGER NOT NULL, price INTEGER NOT NULL, price_type INTEGER NOT NULL, status INTEGER NOT NULL,"
    " fill_price INTEGER NOT NULL DEFAULT 0, stamp TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '');";

// Columns that databases of earlier versions lack: (table, column, declaration).
const char* const kAddedColumns[][3] = {
    {"funds", "frozen", "INTEGER NOT NULL DEFAULT 0"},
    {"contracts", "listed", "INTEGER NOT NULL DEFAULT 1"},
    {"option_positions", "margin", "INTEGER NOT NULL DEFAULT 0"},
    {"orders", "frozen", "INTEGER NOT NULL DEFAULT 0"},
    {"orders", "ref", "TEXT NOT NULL DEFAULT ''"},
    {"orders", "reason", "TEXT NOT NULL DEFAULT ''"},
    {"orders", "covered", "INTEGER NOT NULL DEFAULT 0"},
    {"exercise_settings", "type", "INTEGER NOT NULL DEFAULT 0"},
};

// One order a day for each reference of an account.
const char* const kIndexes =
    "CREATE UNIQUE INDEX IF NOT EXISTS orders_ref ON orders(account, ref, substr(stamp, 1, 8))"
    " WHERE ref<>'';"
    "CREATE INDEX IF NOT EXISTS orders_status ON orders(status);";

// One count for the whole process, shared by all stores; atomic so that derivations running on
// several threads at once are all counted.
std::atomic<uint64_t> g_derivations{0};

// The result is raw bytes and may hold zeros, so a salt has to travel with its length and never as
// a C string.
std::string RandomBytes(size_t n) {
  std::string s(n, 0);
  jobwire::RandomFill((uint8_t*)s.data(), n);
  return s;
}

// PBKDF2 with HMAC-SHA-256, giving 32 raw bytes. The same password, salt and count give the same
// bytes, which is what Verify relies on; the count is a parameter because a stored row may have
// been made with another one than kIterations.
std::string Hash(const std::string& password, const std::string& salt, unsigned iterations) {
  ++g_derivations;
  std::string out(SHA256_DIGEST_SIZE, 0);
  pbkdf2_hmac_sha256(password.size(), (const uint8_t*)password.data(), iterations, salt.size(),
                     (const uint8_t*)salt.data(), out.size(), (uint8_t*)out.data());
  return out;
}

// A stored password's row (salt, hash, iterations): false when it is not one.
bool TakeSecret(const std::vector<std::string>& r, StoredSecret* out) {
  // Text that is no number becomes 0 and is refused. The upper bound keeps one damaged row from
  // making a check run nearly without end, and makes the cast to unsigned lossless. *out is
  // written only after the checks, so a refused row leaves it as it was.
  long long n = std::atoll(r[2].c_str());
  if (r[1].empty() || n <= 0 || n > 10000000) return false;
  out->salt = r[0];
  out->hash = r[1];
  out->iterations = (unsigned)n;
  return true;
}

// The stand-in of an unknown account: a salt of the process, the same iterations, no hash.
void StandInSecret(StoredSecret* out) {
  // Made once, at the first call, and then kept: an unknown account gets the same salt each time
  // it is asked for, as a known one does. The cleared hash is what makes Verify answer false.
  static const std::string standIn = RandomBytes(16);
  out->salt = standIn;
  out->hash.clear();
  out->iterations = kIterations;
}

// Gathers the differences of all bytes instead of stopping at the first, so the time does not tell
// how much of a hash matched. For 41 42 against 41 43 (hex) the XORs are 0 and 1, d ends as 1 and
// the answer is false. Only a different length returns early.
bool SameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  for (size_t i = 0; i < a.size(); ++i) d |= (unsigned char)(a[i] ^ b[i]);
  return d == 0;
}

}  // namespace

CBrokerStore::~CBrokerStore() { Close(); }

// May be called repeatedly, and Open does so before it starts and on its failures. With m_db null,
// Exec and Transaction answer false and LastInsertId 0 instead of using a closed handle.
void CBrokerStore::Close() {
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

// The order counts: tables first, then the columns an older database lacks, then the margins that
// depend on a new column, and the indexes last. On a failure that returns false the store is
// closed again, and *error, when given, holds SQLite's message or a short word for the step.
bool CBrokerStore::Open(const std::string& path, std::string* error) {
  Close();
  // SQLite usually hands out a handle even when opening fails. The message is read from it before
  // Close releases it.
  if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
    if (error) *error = m_db ? sqlite3_errmsg(m_db) : "cannot open";
    Close();
    return false;
  }
  // A statement that meets another connection's lock waits up to 5000 ms before it fails as busy.
  sqlite3_busy_timeout(m_db, 5000);
  char* msg = nullptr;
  // sqlite3_exec runs all statements of the string, where Exec would prepare only the first one.
  if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
    if (error) *error = msg ? msg : "schema";
    // The message was allocated by SQLite and must go back through sqlite3_free; *error already
    // holds its own copy.
    sqlite3_free(msg);
    Close();
    return false;
  }
  // Columns added since a database was made; the margin of the short positions it holds is
  // then what they were opened with, and the account's margin their sum.
  bool positionMargins = false;
  for (const auto& c : kAddedColumns) {
    bool present = false;
    // Each row of table_info describes one column, with its name in r[1]. Table and column names
    // cannot be bound as parameters, so they are joined into the SQL; they come only from the
    // constants above.
    Exec(std::string("PRAGMA table_info(") + c[0] + ")", {},
         [&](const std::vector<std::string>& r) { present = present || r[1] == c[1]; });
    if (present) continue;
    if (!Exec(std::string("ALTER TABLE ") + c[0] + " ADD COLUMN " + c[1] + " " + c[2], {})) {
      if (error) *error = sqlite3_errmsg(m_db);
      Close();
      return false;
    }
    // Set only when the margin column was added just now. A new database has it from kSchema and a
    // later Open finds it present, so margins kept since then are not computed over.
    positionMargins = positionMargins || std::string(c[0]) == "option_positions";
  }
  if (positionMargins)
    Transaction([&] {
      // With a cost of 500, a strike of 30000, a unit of 10000 and a qty of 2, the margin is (500
      // + 30000 * 12 / 100) * 10000 * 2 = 4100 * 20000 = 82000000. The integer division drops a
      // remainder. The funds update sums these results, so it must come second; COALESCE gives 0
      // to an account without positions, as the column refuses NULL.
      return Exec("UPDATE option_positions SET margin=(SELECT (option_positions.cost + c.strike * 12 / 100)"
                  " * c.unit * option_positions.qty FROM contracts c WHERE c.code=option_positions.contract)"
                  " WHERE side=1 AND qty>0", {}) &&
             Exec("UPDATE funds SET margin=(SELECT COALESCE(SUM(p.margin), 0) FROM option_positions p"
                  " WHERE p.account=funds.account)", {});
    });
  // Has to follow the added columns, since orders_ref uses ref, which an older orders table lacks.
  // The unique index cannot be built over orders that already repeat a reference within one day;
  // Open then fails.
  if (sqlite3_exec(m_db, kIndexes, nullptr, nullptr, &msg) != SQLITE_OK) {
    if (error) *error = msg ? msg : "index";
    sqlite3_free(msg);
    Close();
    return false;
  }
  return true;
}

// Runs a single statement and hands each result row to `each` as strings, numbers as their decimal
// text. True means the statement ran to its end, not that it found or changed a row. Rows read
// before a failure have already been handed over.
bool CBrokerStore::Exec(const std::string& sql, const std::vector<std::string>& params,
                        const std::function<void(const std::vector<std::string>&)>& each) {
  if (!m_db) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  // Parameters count from 1 in SQLite. All are bound as text with their length, so salts and
  // hashes keep their zero bytes; numbers become integers again through a CAST in the SQL or the
  // INTEGER type of the column they meet. SQLITE_TRANSIENT makes SQLite take its own copy.
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(st, (int)i + 1, params[i].data(), (int)params[i].size(), SQLITE_TRANSIENT);
  int rc;
  // Stepping goes on without a callback too, since a statement is complete only at SQLITE_DONE. A
  // broken constraint or a lock that outlasts the timeout ends the loop with another code, and the
  // result is false.
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (!each) continue;
    std::vector<std::string> row;
    int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
      // The blob is asked for before its size, because that call may convert the value and the
      // size is that of the converted one. NULL and an empty value both arrive as an empty string.
      const void* p = sqlite3_column_blob(st, c);
      int len = sqlite3_column_bytes(st, c);
      row.emplace_back(p ? std::string((const char*)p, (size_t)len) : std::string());
    }
    each(row);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// Belongs to the connection, not to a table: it has to be read right after the insert it is meant
// for, before another insert replaces it.
long long CBrokerStore::LastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// Runs fn as a unit: its changes stay only when it returns true and the commit succeeds. IMMEDIATE
// takes the write lock at the start, so no other connection can write between what fn reads and
// what it writes. Calls cannot be nested: the inner BEGIN fails and its fn is not run.
bool CBrokerStore::Transaction(const std::function<bool()>& fn) {
  if (!Exec("BEGIN IMMEDIATE", {})) return false;
  if (fn() && Exec("COMMIT", {})) return true;
  Exec("ROLLBACK", {});
  return false;
}

// A closed database or a failed query also answers false, so false does not prove that the name is
// free.
bool CBrokerStore::HasAccount(const std::string& account) {
  bool found = false;
  Exec("SELECT 1 FROM accounts WHERE account=?", {account}, [&](auto&) { found = true; });
  return found;
}

// The checks come before any hashing or writing. Should another connection add the same name after
// HasAccount, the primary key of accounts refuses the first insert and nothing of the new account
// stays.
bool CBrokerStore::AddAccount(const std::string& account, const std::string& name,
                              const std::string& password, const std::string& tradePassword,
                              long long funds) {
  if (account.empty() || funds < 0 || funds > kMaxMoney || HasAccount(account)) return false;
  // Two salts, so that an account whose login and trade passwords are equal still stores two
  // different hashes.
  std::string salt = RandomBytes(16), tradeSalt = RandomBytes(16);
  std::string iterations = std::to_string(kIterations);
  return Transaction([&] {
    // The chain stops at the first insert that fails, and Transaction then undoes those before it.
    // Account 123 gets the shareholder codes A123 (market 37) and 0123 (market 42), its funds, and
    // a starting holding of 100000 of 510050 with none locked.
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

// Shares the accounts table with AddAccount, so a name can be used by only one of the two kinds.
// What sets this kind apart is its row in futures_funds and the lack of rows in funds,
// shareholders and stock_positions.
bool CBrokerStore::AddFuturesAccount(const std::string& account, const std::string& name,
                                     const std::string& password, const std::string& tradePassword,
                                     long long funds) {
  if (account.empty() || funds < 0 || funds > kMaxMoney || HasAccount(account)) return false;
  std::string salt = RandomBytes(16), tradeSalt = RandomBytes(16);
  return Transaction([&] {
    return Exec("INSERT INTO accounts VALUES(?,?,?,?,?,?,CAST(? AS INTEGER))",
                {account, name, salt, Hash(password, salt, kIterations), tradeSalt,
                 Hash(tradePassword, tradeSalt, kIterations), std::to_string(kIterations)}) &&
           Exec("INSERT INTO futures_funds(account, balance) VALUES(?, CAST(? AS INTEGER))",
                {account, std::to_string(funds)});
  });
}

// A code that is already stored has its whole row replaced, so this also serves to change a
// contract. A marginRate of exactly kUnit is still accepted, 0 is not.
bool CBrokerStore::AddFuturesContract(const FuturesContract& c) {
  if (c.code.empty() || c.code.size() > 31 || c.name.size() > 63 || c.market < 0 || c.market > 255 ||
      c.multiplier < 1 || c.multiplier > 1000000 || c.marginRate < 1 || c.marginRate > kUnit)
    return false;
  return Exec("INSERT OR REPLACE INTO futures_contracts VALUES(?,CAST(? AS INTEGER),?,CAST(? AS INTEGER),"
              "CAST(? AS INTEGER))",
              {c.code, std::to_string(c.market), c.name, std::to_string(c.multiplier),
               std::to_string(c.marginRate)});
}

// Takes 7 to 15 digits and nothing else: 1234567 passes, +1234567 does not. An account has one
// phone, and binding again replaces it.
bool CBrokerStore::BindPhone(const std::string& account, const std::string& phone) {
  bool digits = phone.size() >= 7 && phone.size() <= 15 &&
                phone.find_first_not_of("0123456789") == std::string::npos;
  return digits && HasAccount(account) &&
         Exec("INSERT OR REPLACE INTO phones VALUES(?,?)", {account, phone});
}

// Empty when no phone is bound, and also when the query fails.
std::string CBrokerStore::PhoneOf(const std::string& account) {
  std::string phone;
  Exec("SELECT phone FROM phones WHERE account=?", {account},
       [&](const std::vector<std::string>& r) { phone = r[0]; });
  return phone;
}

// Several outside logins may lead to one unified account. The upsert changes only user_id, so
// flags set by SetAldroskFlags survive, where a REPLACE would reset them. A kind and login already
// stored make the second insert fail, which takes the user_id change back too.
bool CBrokerStore::AddOutsideAccount(int kind, const std::string& login, const std::string& password,
                                     const std::string& unifiedId, const std::string& userId) {
  if (login.empty() || password.empty() || unifiedId.empty() || unifiedId.size() > 31 || userId.size() > 63 ||
      kind < 0 || kind > 65535)
    return false;
  std::string salt = RandomBytes(16);
  return Transaction([&] {
    // An empty userId is stored as the unifiedId, also over a user_id that was there before.
    return Exec("INSERT INTO unified_accounts(unified_id, user_id) VALUES(?,?)"
                " ON CONFLICT(unified_id) DO UPDATE SET user_id=excluded.user_id",
                {unifiedId, userId.empty() ? unifiedId : userId}) &&
           Exec("INSERT INTO outside_accounts VALUES(CAST(? AS INTEGER),?,?,?,CAST(? AS INTEGER),?)",
                {std::to_string(kind), login, salt, Hash(password, salt, kIterations),
                 std::to_string(kIterations), unifiedId});
  });
}

// Both sides must exist already. The key is unified id, account and kind: the same three again
// replace the host type, another kind adds a second binding.
bool CBrokerStore::BindUnified(const std::string& unifiedId, const std::string& account, int kind, int hostType) {
  bool known = false;
  Exec("SELECT 1 FROM unified_accounts WHERE unified_id=?", {unifiedId}, [&](auto&) { known = true; });
  return known && HasAccount(account) && kind >= 0 && kind <= 65535 && hostType >= 0 && hostType <= 65535 &&
         Exec("INSERT OR REPLACE INTO unified_bindings VALUES(?,?,CAST(? AS INTEGER),CAST(? AS INTEGER))",
              {unifiedId, account, std::to_string(kind), std::to_string(hostType)});
}

// The lookup is needed for the result: an UPDATE that matches no row still runs to its end, and
// Exec would answer true for an unknown id.
bool CBrokerStore::SetAldroskFlags(const std::string& unifiedId, int realFlag, int simulateFlag) {
  bool known = false;
  Exec("SELECT 1 FROM unified_accounts WHERE unified_id=?", {unifiedId}, [&](auto&) { known = true; });
  return known && realFlag >= 0 && realFlag <= 255 && simulateFlag >= 0 && simulateFlag <= 255 &&
         Exec("UPDATE unified_accounts SET real_flag=CAST(? AS INTEGER), simulate_flag=CAST(? AS INTEGER)"
              " WHERE unified_id=?",
              {std::to_string(realFlag), std::to_string(simulateFlag), unifiedId});
}

bool CBrokerStore::LoadOutsideSecret(int kind, const std::string& login, StoredSecret* out, std::string* unifiedId) {
  bool found = false;
  unifiedId->clear();
  Exec("SELECT salt, hash, iterations, unified_id FROM outside_accounts WHERE kind=CAST(? AS INTEGER) AND login=?",
       {std::to_string(kind), login}, [&](const std::vector<std::string>& r) {
         // The column order of the SELECT matters: TakeSecret reads salt, hash and iterations from
         // r[0] to r[2], and the id follows in r[3].
         found = TakeSecret(r, out);
         if (found) *unifiedId = r[3];
       });
  if (!found) StandInSecret(out);
  return found;
}

// The login and the trade password have a salt and hash each but share one iterations column, so
// both must be derived with the same count.
bool CBrokerStore::LoadSecret(const std::string& account, bool trade, StoredSecret* out) {
  bool found = false;
  Exec(trade ? "SELECT trade_salt, trade_hash, iterations FROM accounts WHERE account=?"
             : "SELECT salt, hash, iterations FROM accounts WHERE account=?",
       {account}, [&](const std::vector<std::string>& r) { found = TakeSecret(r, out); });
  if (!found) StandInSecret(out);
  return found;
}

// Uses only the secret handed in and no database, so the slow derivation can run after a lock held
// for loading has been released.
bool CBrokerStore::Verify(const StoredSecret& secret, const std::string& password) {
  // Derived before the empty hash is looked at, so that an unknown account costs a derivation as a
  // known one does.
  std::string h = Hash(password, secret.salt, secret.iterations);
  bool ok = !secret.hash.empty() && SameBytes(h, secret.hash);
  jobwire::Wipe(&h);
  return ok;
}

uint64_t CBrokerStore::Derivations() { return g_derivations.load(); }

bool CBrokerStore::CheckPassword(const std::string& account, const std::string& password,
                                 bool trade) {
  StoredSecret secret;
  LoadSecret(account, trade, &secret);
  return Verify(secret, password);
}

// A plain insert: an account can have several banks, but a second one with the same code is
// refused by the primary key. Each demand is a number from 0 to 3, kept apart for money in, money
// out and the balance query.
bool CBrokerStore::AddBank(const std::string& account, const BankSide& bank, const std::string& password) {
  bool demands = bank.demandIn >= 0 && bank.demandIn <= 3 && bank.demandOut >= 0 && bank.demandOut <= 3 &&
                 bank.demandBalance >= 0 && bank.demandBalance <= 3;
  if (!HasAccount(account) || bank.code.empty() || bank.code.size() > 29 || bank.name.size() > 63 ||
      bank.bankAccount.size() > 63 || bank.balance < 0 || bank.balance > kMaxMoney || !demands)
    return false;
  std::string salt = RandomBytes(16);
  return Exec("INSERT INTO banks VALUES(?,?,?,?,CAST(? AS INTEGER),?,?,CAST(? AS INTEGER),CAST(? AS INTEGER),"
              "CAST(? AS INTEGER),CAST(? AS INTEGER))",
              {account, bank.code, bank.name, bank.bankAccount, std::to_string(bank.balance), salt,
               Hash(password, salt, kIterations), std::to_string(kIterations), std::to_string(bank.demandIn),
               std::to_string(bank.demandOut), std::to_string(bank.demandBalance)});
}

bool CBrokerStore::CheckBankPassword(const std::string& account, const std::string& code,
                                     const std::string& password) {
  StoredSecret secret;
  // Set up before the query so that an unknown bank, or a row whose count is refused below, still
  // leads to one derivation; the hash stays empty then and Verify answers false.
  secret.salt = RandomBytes(16);
  secret.iterations = kIterations;
  Exec("SELECT salt, hash, iterations FROM banks WHERE account=? AND code=?", {account, code},
       [&](const std::vector<std::string>& r) {
         long long n = std::atoll(r[2].c_str());
         if (n <= 0 || n > 10000000) return;
         secret.salt = r[0];
         secret.hash = r[1];
         secret.iterations = (unsigned)n;
       });
  return Verify(secret, password);
}

// Takes over a market's full list. If A and B are listed and the list brings B and C, A stays in
// the table with listed=0, B is updated and C inserted. Rows are kept because positions and orders
// refer to contracts by code. An empty list delists the whole market.
bool CBrokerStore::ApplyContractList(int quoteMarket, const std::vector<ListedContract>& list) {
  std::string market = std::to_string(quoteMarket);
  return Transaction([&] {
    // Done before the loop, which sets listed back to 1 for each contract it meets. Inside the
    // transaction, so other connections see either the old list or the new one, not a market
    // without contracts, and a failed insert restores the old marks.
    if (!Exec("UPDATE contracts SET listed=0 WHERE quote_market=?", {market})) return false;
    // Code is the key across all markets: one stored under another quote market moves to this one,
    // and of two entries with the same code the later wins.
    for (const ListedContract& c : list)
      if (!Exec("INSERT INTO contracts(code, trading_code, name, underlying, underlying_name, type,"
                " market, strike, expiry, unit, quote_market, listed) VALUES(?,?,?,?,?,?,?,?,?,?,?,1)"
                " ON CONFLICT(code) DO UPDATE SET trading_code=excluded.trading_code,"
                " name=excluded.name, underlying=excluded.underlying,"
                " underlying_name=excluded.underlying_name, type=excluded.type,"
                " market=excluded.market, strike=excluded.strike, expiry=excluded.expiry,"
                " unit=excluded.unit, quote_market=excluded.quote_market, listed=1",
                {c.code, c.tradingCode, c.name, c.underlying, c.underlyingName,
                 std::to_string(c.type), std::to_string(c.market), std::to_string(c.strike),
                 c.expiry, std::to_string(c.unit), market}))
        return false;
    return true;
  });
}
