// Option quotes for the trading host and its broker: a blocking client of the extended quote host
// that asks the snapshot (function 9211) of one security at a time and the files of its folder
// (9304, 9305: the option lists), logging in anonymously.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct SimQuote {
  double last = 0, bid = 0, ask = 0;
  double prevClose = 0;
};

// What the broker reads of the quote host.
class IOptionSource {
 public:
  virtual ~IOptionSource() = default;
  // The snapshot of (market, code); false when the host cannot be reached or lacks it.
  virtual bool Quote(int market, const std::string& code, SimQuote* out) = 0;
  enum class File { Unreachable, Missing, Unchanged, Fetched };
  // A file of the host's folder: its MD5 text, and its bytes (checked against the MD5) when that
  // differs from `known`.
  virtual File FetchFile(const std::string& name, const std::string& known, std::string* md5,
                         std::string* bytes) = 0;
};

class CQuoteFeed final : public IOptionSource {
 public:
  CQuoteFeed(std::string host, int port) : m_host(std::move(host)), m_port(port) {}
  ~CQuoteFeed() override;
  bool Quote(int market, const std::string& code, SimQuote* out) override;
  File FetchFile(const std::string& name, const std::string& known, std::string* md5,
                 std::string* bytes) override;

 private:
  bool Connect();
  void Close();
  // One request and its answer body over the connection (made when there is none); false when
  // the host went away or refused it (*refused then).
  bool Ask(unsigned short kind, const std::vector<unsigned char>& body,
           std::vector<unsigned char>* answer, bool* refused);
  std::string m_host;
  int m_port;
  int m_sock = -1;
  unsigned short m_nextId = 1;
  std::mutex m_lock;
};
