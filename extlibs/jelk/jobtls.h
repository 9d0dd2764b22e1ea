// TLS for the job protocol off the loopback (GnuTLS): the broker's side with its certificate and
// key, and the trading host's side, which checks the broker's certificate against the system's
// authorities (or a file of them) and the name the broker was reached by.
#pragma once

#include <memory>
#include <string>

#include "extlibs/jelk/jobwire.h"

struct gnutls_certificate_credentials_st;

// Whether a host name or address is this machine's loopback ("localhost", 127.0.0.0/8, ::1).
bool IsLoopbackHost(const std::string& host);

class CTlsServer {
 public:
  CTlsServer() = default;
  ~CTlsServer();
  CTlsServer(const CTlsServer&) = delete;
  CTlsServer& operator=(const CTlsServer&) = delete;
  // The certificate chain and its private key (PEM files); false with the reason.
  bool Load(const std::string& certFile, const std::string& keyFile, std::string* error);
  bool Loaded() const { return m_cred != nullptr; }
  // The TLS session over an accepted socket once its handshake is done within timeoutMs; reads
  // and writes wait at most ioMs. The session then owns the socket; null on failure, the socket
  // left to the caller.
  std::unique_ptr<jobwire::Channel> Accept(int fd, int timeoutMs, int ioMs) const;

 private:
  gnutls_certificate_credentials_st* m_cred = nullptr;
};

// A TLS session over a connected socket to `name` (a host name or an address, checked against
// the certificate): the certificate must chain to caFile's authorities, or to the system's when
// caFile is empty. The session then owns the socket; null with the reason on failure, the socket
// left to the caller.
std::unique_ptr<jobwire::Channel> TlsConnect(int fd, const std::string& name,
                                             const std::string& caFile, int timeoutMs,
                                             std::string* error);
