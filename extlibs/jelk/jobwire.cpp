// The job protocol's codec and frame transport.
#include "extlibs/jelk/jobwire.h"

#include <nettle/chacha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

namespace jobwire {

namespace {

// Converts job requests and answers to bytes and moves them as length-prefixed frames. Encoders
// append little-endian numbers and counted texts to a body and put its length in front; the frame
// readers strip that length and leave the bare body that the decoders take. Transport works either
// on a raw descriptor, which stays the caller's, or on a Channel, which owns its socket. The
// helpers at the end erase texts, supply random bytes and apply a stream cipher.
void Put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back((uint8_t)v); b.push_back((uint8_t)(v >> 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i))); }
void PutText(std::vector<uint8_t>& b, const std::string& s) {
  uint32_t n = (uint32_t)s.size();
  Put32(b, n);
  b.insert(b.end(), s.begin(), s.end());
}
std::vector<uint8_t> Frame(std::vector<uint8_t> body) {
  std::vector<uint8_t> f;
  Put32(f, (uint32_t)body.size());
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// Once a read runs past the end, ok stays false and every later read gives 0 or an empty text, so
// decoders can read several values and test ok once. Text checks its length against the bytes left
// before it allocates.
struct Reader {
  const uint8_t* p;
  size_t n;
  bool ok = true;
  bool Need(size_t k) { if (n < k) ok = false; return ok; }
  uint8_t U8() { if (!Need(1)) return 0; uint8_t v = *p; ++p; --n; return v; }
  uint16_t U16() { if (!Need(2)) return 0; uint16_t v = (uint16_t)(p[0] | p[1] << 8); p += 2; n -= 2; return v; }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    p += 4; n -= 4;
    return v;
  }
  std::string Text() {
    uint32_t k = U32();
    if (!Need(k)) return std::string();
    std::string s((const char*)p, k);
    p += k; n -= k;
    return s;
  }
};

}  // namespace

std::string Answer::Get(size_t row, uint32_t id) const {
  if (row >= rows.size()) return std::string();
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c] == id && c < rows[row].size()) return rows[row][c];
  return std::string();
}

// A new id adds a column and an empty cell to each earlier row, keeping old rows as wide as the
// new one. With column 5 and row (a), adding 5=b and 7=c gives columns 5 and 7 and rows (a, empty)
// and (b, c). If an id comes twice, its last value stays.
void Answer::AddRow(const std::vector<std::pair<uint32_t, std::string>>& values) {
  for (auto& v : values) {
    bool known = false;
    for (uint32_t c : columns) known = known || c == v.first;
    if (!known) {
      columns.push_back(v.first);
      for (auto& r : rows) r.emplace_back();
    }
  }
  std::vector<std::string> row(columns.size());
  for (auto& v : values)
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == v.first) row[c] = v.second;
  rows.push_back(std::move(row));
}

// The body takes 9 bytes, then 9 plus the text's length per field: one field holding "abc" makes
// 21 bytes, and the frame 25. The order written here must match DecodeRequest.
std::vector<uint8_t> EncodeRequest(const Request& r) {
  std::vector<uint8_t> b;
  b.push_back((uint8_t)r.kind);
  Put32(b, r.seq);
  Put16(b, r.function);
  Put16(b, (uint16_t)r.fields.size());
  for (const Field& f : r.fields) {
    Put32(b, f.id);
    b.push_back(f.secret ? 1 : 0);
    PutText(b, f.text);
  }
  return Frame(std::move(b));
}

bool DecodeRequest(const uint8_t* p, size_t n, Request* out) {
  Reader r{p, n};
  uint8_t kind = r.U8();
  if (kind != kLogin && kind != kJob) return false;
  out->kind = (Kind)kind;
  out->seq = r.U32();
  out->function = r.U16();
  uint16_t count = r.U16();
  out->fields.clear();
  for (uint16_t i = 0; i < count && r.ok; ++i) {
    Field f;
    f.id = r.U32();
    f.secret = r.U8() != 0;
    f.text = r.Text();
    out->fields.push_back(std::move(f));
  }
  // Bytes left over fail the request just as missing ones do. On failure out may already be partly
  // filled.
  return r.ok && r.n == 0;
}

std::vector<uint8_t> EncodeAnswer(const Answer& a) {
  std::vector<uint8_t> b;
  b.push_back((uint8_t)kAnswer);
  Put32(b, a.seq);
  Put16(b, a.function);
  b.push_back(a.error ? 1 : 0);
  PutText(b, a.errorText);
  Put16(b, (uint16_t)a.columns.size());
  for (uint32_t c : a.columns) Put32(b, c);
  Put32(b, (uint32_t)a.rows.size());
  for (const auto& row : a.rows)
    for (size_t c = 0; c < a.columns.size(); ++c) PutText(b, c < row.size() ? row[c] : std::string());
  return Frame(std::move(b));
}

bool DecodeAnswer(const uint8_t* p, size_t n, Answer* out) {
  Reader r{p, n};
  if (r.U8() != kAnswer) return false;
  out->seq = r.U32();
  out->function = r.U16();
  out->error = r.U8() != 0;
  out->errorText = r.Text();
  uint16_t cols = r.U16();
  out->columns.clear();
  for (uint16_t i = 0; i < cols && r.ok; ++i) out->columns.push_back(r.U32());
  uint32_t rows = r.U32();
  // Each row holds at least one text with its 4-byte length, so a row count above the bytes left
  // is impossible; refusing it here keeps a small frame from forcing a huge allocation. Rows
  // without columns would take no bytes at all, so they are refused too.
  if (!r.ok || (cols == 0 && rows > 0) || rows > r.n) return false;
  out->rows.assign(rows, std::vector<std::string>());
  for (uint32_t i = 0; i < rows && r.ok; ++i)
    for (uint16_t c = 0; c < cols && r.ok; ++c) out->rows[i].push_back(r.Text());
  return r.ok && r.n == 0;
}

namespace {

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by default
    // ends the process.
    ssize_t k = ::send(fd, p + sent, n - sent, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    sent += (size_t)k;
  }
  return true;
}

// The time-out covers each wait, not the total: with 1000 ms, four bytes arriving singly may take
// almost 4 seconds.
bool ReadAll(int fd, uint8_t* p, size_t n, int timeoutMs) {
  while (n > 0) {
    pollfd pf{fd, POLLIN, 0};
    int r = ::poll(&pf, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    ssize_t k = ::recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= (size_t)k;
  }
  return true;
}

class CPlainChannel final : public Channel {
 public:
  explicit CPlainChannel(int fd) : m_fd(fd) {}
  ~CPlainChannel() override { ::close(m_fd); }
  bool Write(const uint8_t* p, size_t n) override { return WriteAll(m_fd, p, n); }
  size_t Read(uint8_t* p, size_t n, int timeoutMs) override {
    for (;;) {
      pollfd pf{m_fd, POLLIN, 0};
      int r = ::poll(&pf, 1, timeoutMs);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return 0;
      ssize_t k = ::recv(m_fd, p, n, 0);
      if (k < 0 && errno == EINTR) continue;
      return k > 0 ? (size_t)k : 0;
    }
  }
  void Shutdown() override { ::shutdown(m_fd, SHUT_RDWR); }

 private:
  int m_fd;
};

uint32_t FrameLength(const uint8_t len[4]) {
  return (uint32_t)len[0] | (uint32_t)len[1] << 8 | (uint32_t)len[2] << 16 | (uint32_t)len[3] << 24;
}

long long SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

// n bytes, each wait at most waitMs and, with a deadline (steady ms), all of them by it.
bool ReadAllOf(Channel& c, uint8_t* p, size_t n, int waitMs, long long deadline) {
  while (n > 0) {
    int wait = waitMs;
    // The wait shrinks to what is left of the deadline: with waitMs 5000 and 1200 ms to go, it is
    // 1200. A deadline of 0 means none.
    if (deadline) {
      long long left = deadline - SteadyMs();
      if (left <= 0) return false;
      if (left < wait) wait = (int)left;
    }
    size_t k = c.Read(p, n, wait);
    if (k == 0) return false;
    p += k;
    n -= k;
  }
  return true;
}

bool ReadFrameOf(Channel& c, std::vector<uint8_t>* body, int waitMs, long long deadline, uint32_t maxLen) {
  uint8_t len[4];
  if (!ReadAllOf(c, len, 4, waitMs, deadline)) return false;
  uint32_t n = FrameLength(len);
  // Checked before the buffer is sized, as the length comes from the peer. No valid body is empty,
  // since it begins with its kind byte.
  if (n == 0 || n > maxLen) return false;
  body->assign(n, 0);
  return ReadAllOf(c, body->data(), n, waitMs, deadline);
}

}  // namespace

std::unique_ptr<Channel> PlainChannel(int fd) { return std::make_unique<CPlainChannel>(fd); }

bool SendFrame(Channel& c, const std::vector<uint8_t>& frame) { return c.Write(frame.data(), frame.size()); }

bool ReadFrame(Channel& c, std::vector<uint8_t>* body, int timeoutMs) {
  return ReadFrameOf(c, body, timeoutMs, 0, kMaxFrame);
}

// The deadline is fixed once, so the length and the body share withinMs and a slow trickle of
// bytes can't extend it.
bool ReadFrameWithin(Channel& c, std::vector<uint8_t>* body, int withinMs, uint32_t maxLen) {
  return ReadFrameOf(c, body, withinMs, SteadyMs() + withinMs, maxLen);
}

bool SendFrame(int fd, const std::vector<uint8_t>& frame) { return WriteAll(fd, frame.data(), frame.size()); }

bool ReadFrame(int fd, std::vector<uint8_t>* body, int timeoutMs) {
  uint8_t len[4];
  if (!ReadAll(fd, len, 4, timeoutMs)) return false;
  uint32_t n = FrameLength(len);
  if (n == 0 || n > kMaxFrame) return false;
  body->assign(n, 0);
  return ReadAll(fd, body->data(), n, timeoutMs);
}

// The volatile pointer keeps the compiler from dropping the zeroing as dead stores. The loop has
// to precede clear, which sets the size to 0.
void Wipe(std::string* s) {
  volatile char* p = s->data();
  for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
  s->clear();
}

void RandomFill(uint8_t* p, size_t n) {
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  if (urandom.read((char*)p, (std::streamsize)n)) return;
  std::random_device rd;
  for (size_t i = 0; i < n; ++i) p[i] = (uint8_t)rd();
}

// XORs the key's stream over the bytes in place. The nonce is constant and each call starts the
// stream anew, so a second call with the same key and length restores the text.
void ChaChaXor(const uint8_t key[32], uint8_t* p, size_t n) {
  if (n == 0) return;
  static const uint8_t nonce[CHACHA_NONCE_SIZE] = {0x51, 0x4a, 0x4f, 0x42, 0, 0, 0, 1};
  chacha_ctx ctx;
  chacha_set_key(&ctx, key);
  chacha_set_nonce(&ctx, nonce);
  chacha_crypt(&ctx, n, p, p);
  std::memset(&ctx, 0, sizeof ctx);
}

}  // namespace jobwire
