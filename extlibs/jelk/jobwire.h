// The job protocol between the trading host and its broker: length-prefixed frames carrying a
// login, a job (function and numbered text fields) or an answer (error text or rows of fields).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jobwire {

constexpr uint32_t kMaxFrame = 4u << 20;   // 4 MiB
enum Kind : uint8_t { kLogin = 1, kJob = 2, kAnswer = 0x81 };

// The client's own reference of an order: sent with an order (1294), answered and filtered by in
// today's orders (1312). Letters, digits, '-' and '_', 1 to 32 of them, one order a day each.
constexpr uint32_t kFieldOrderRef = 9101;
constexpr size_t kMaxOrderRef = 32;
// A job a client sends before its login, on a connection of its own that the broker closes after
// the answer: 9501 the service ("SMS:SendYZM", "SMS:CheckYZM"), 9502 its parameters (a JSON
// text); the answer's row holds 9503, the result (a JSON text).
constexpr uint16_t kFnPreLoginService = 9500;
constexpr uint32_t kFieldServiceCategory = 9501, kFieldServiceParams = 9502, kFieldServiceResult = 9503;
// The refused login of a locked account with a bound phone carries a row: 9510 the ticket that
// stands for the phone in the SMS requests, 9511 the phone masked.
constexpr uint32_t kFieldPhoneTicket = 9510, kFieldMaskedPhone = 9511;
// The account's my-stocks list kept by the broker: 1360 stores field 9601 (the list file's
// bytes, at most kMaxMyStocks) under 9602 (the store: "0" the trade list, "1" the my-stocks
// site); 1362 answers it in a row's 9601 (no row when none is stored).
constexpr uint16_t kFnPutMyStocks = 1360, kFnGetMyStocks = 1362;
constexpr uint32_t kFieldMyStocks = 9601, kFieldMyStocksSite = 9602;
constexpr size_t kMaxMyStocks = 1u << 20;
// The futures account's jobs: 1380 the futures contracts (rows of 140 code, 9715 name, 9701
// market, 9707 multiplier, 9716 margin rate in 1/10000); 1382 the margin of one contract (140,
// 9701) in 9708; 1384 an order (140, 9701, 9702 side 0 buy 1 sell, 9703 0 open 1 close, 9704
// price type 0 limit or else at the other side's best price, 9705 price, 9706 quantity)
// answered with 9712 its number, 234 its status and 9714 the fill price; 1386 the funds: 9711
// balance, 9708 margin, 9709 available, 9710 floating profit and loss. Money as yuan text.
constexpr uint16_t kFnFuturesContracts = 1380, kFnFuturesMargin = 1382, kFnFuturesOrder = 1384,
                   kFnFuturesFunds = 1386;
constexpr uint32_t kFieldFutMarket = 9701, kFieldFutSide = 9702, kFieldFutClose = 9703,
                   kFieldFutPriceType = 9704, kFieldFutPrice = 9705, kFieldFutQty = 9706,
                   kFieldFutMultiplier = 9707, kFieldFutMargin = 9708, kFieldFutAvailable = 9709,
                   kFieldFutFloating = 9710, kFieldFutBalance = 9711, kFieldFutOrderNo = 9712,
                   kFieldFutFillPrice = 9714, kFieldFutName = 9715, kFieldFutMarginRate = 9716;
// An order's status (field 234 of 1310 and 1312).
enum OrderStatus { kOrderPending = 0, kOrderFilled = 2, kOrderCancelled = 3, kOrderRefused = 4 };

struct Field {
  uint32_t id = 0;
  std::string text;   // GB-coded
  bool secret = false;
};

struct Request {
  Kind kind = kJob;
  uint32_t seq = 0;
  uint16_t function = 0;        // jobs
  std::vector<Field> fields;    // jobs; a login carries 121 account, 1217 password (secret)
};

struct Answer {
  uint32_t seq = 0;
  uint16_t function = 0;
  bool error = false;
  std::string errorText;
  std::vector<uint32_t> columns;
  std::vector<std::vector<std::string>> rows;   // one text per column
  // The row's text of field id, "" when missing.
  std::string Get(size_t row, uint32_t id) const;
  void AddRow(const std::vector<std::pair<uint32_t, std::string>>& values);
};

// A frame: u32 body length, then the body.
std::vector<uint8_t> EncodeRequest(const Request& r);
std::vector<uint8_t> EncodeAnswer(const Answer& a);
// Decode a body (without the length); false when it does not hold what its kind says.
bool DecodeRequest(const uint8_t* p, size_t n, Request* out);
bool DecodeAnswer(const uint8_t* p, size_t n, Answer* out);

// A connection that carries frames: a plain socket, or a TLS session over one (jobtls.h).
class Channel {
 public:
  virtual ~Channel() = default;
  virtual bool Write(const uint8_t* p, size_t n) = 0;
  // Up to n bytes, waiting at most timeoutMs for the first; the count, 0 on an end, an error or
  // a time-out.
  virtual size_t Read(uint8_t* p, size_t n, int timeoutMs) = 0;
  // Wakes a reader blocked in another thread; every later read and write fails.
  virtual void Shutdown() = 0;
};
// The channel of a plain socket, which it closes when destroyed.
std::unique_ptr<Channel> PlainChannel(int fd);

// Blocking frame reads and writes; false on a closed or broken connection or a frame above the
// limit.
bool SendFrame(Channel& c, const std::vector<uint8_t>& frame);
bool ReadFrame(Channel& c, std::vector<uint8_t>* body, int timeoutMs);
// A frame of at most maxLen bytes that has come whole within withinMs (a client's first one).
bool ReadFrameWithin(Channel& c, std::vector<uint8_t>* body, int withinMs, uint32_t maxLen);
// The same on a plain socket the caller keeps.
bool SendFrame(int fd, const std::vector<uint8_t>& frame);
bool ReadFrame(int fd, std::vector<uint8_t>* body, int timeoutMs);

// Wipes a text's bytes (secrets) before it is freed.
void Wipe(std::string* s);
// Random bytes of the system.
void RandomFill(uint8_t* p, size_t n);
// ChaCha20 under key over p in place (its own inverse): secrets kept protected in memory.
void ChaChaXor(const uint8_t key[32], uint8_t* p, size_t n);

}  // namespace jobwire
