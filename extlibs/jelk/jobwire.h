// The job protocol between the trading host and its broker: length-prefixed frames carrying a
// login, a job (function and numbered text fields) or an answer (error text or rows of fields).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jobwire {

constexpr uint32_t kMaxFrame = 4u << 20;   // 4 MiB
enum Kind : uint8_t { kLogin = 1, kJob = 2, kAnswer = 0x81 };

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

// Blocking frame reads and writes on a socket; false on a closed or broken connection or a frame
// above the limit.
bool SendFrame(int fd, const std::vector<uint8_t>& frame);
bool ReadFrame(int fd, std::vector<uint8_t>* body, int timeoutMs);

// Wipes a text's bytes (secrets) before it is freed.
void Wipe(std::string* s);

}  // namespace jobwire
