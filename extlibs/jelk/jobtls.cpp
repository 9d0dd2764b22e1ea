// The job protocol's TLS sessions over GnuTLS.
#include "extlibs/jelk/jobtls.h"

#include <arpa/inet.h>
#include <gnutls/gnutls.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Turns a connected socket into an encrypted jobwire channel, from either end. The server loads
// its certificate once and accepts sockets with it; the client builds its own trust settings for
// each connection. Both set socket time-outs, run the handshake and only then wrap the session in
// a channel. Until that point the caller still owns the socket; from then on the channel closes
// it.
void SetTimeouts(int fd, int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

class CTlsChannel final : public jobwire::Channel {
 public:
  // Takes the socket, the session and, on the client side, the credentials it was made with.
  CTlsChannel(int fd, gnutls_session_t session, gnutls_certificate_credentials_t own)
      : m_fd(fd), m_session(session), m_own(own) {}
  // The session goes first because it refers to the credentials, and the socket last because the
  // session runs over it. m_own is null on the server side, where the CTlsServer keeps and frees
  // the credentials.
  ~CTlsChannel() override {
    gnutls_deinit(m_session);
    if (m_own) gnutls_certificate_free_credentials(m_own);
    ::close(m_fd);
  }
  // One send takes at most one TLS record, so longer data goes out in turns: with 16384-byte
  // records, 40000 bytes leave as 16384, 16384 and 7232. After an interruption the call is
  // repeated with the same pointer and length, as GnuTLS requires.
  bool Write(const uint8_t* p, size_t n) override {
    while (n > 0) {
      ssize_t k = gnutls_record_send(m_session, p, n);
      if (k == GNUTLS_E_INTERRUPTED) continue;
      if (k <= 0) return false;   // GNUTLS_E_AGAIN: the send time-out passed
      p += k;
      n -= (size_t)k;
    }
    return true;
  }
  size_t Read(uint8_t* p, size_t n, int timeoutMs) override {
    for (;;) {
      // Bytes already decrypted inside GnuTLS don't show on the socket, so polling while some are
      // pending could wait out the time-out with data at hand.
      if (gnutls_record_check_pending(m_session) == 0) {
        pollfd pf{m_fd, POLLIN, 0};
        int r = ::poll(&pf, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
      }
      ssize_t k = gnutls_record_recv(m_session, p, n);
      if (k == GNUTLS_E_INTERRUPTED) continue;
      // The end, an alert, or a record that stalled past the socket's time-out.
      return k > 0 ? (size_t)k : 0;
    }
  }
  void Shutdown() override { ::shutdown(m_fd, SHUT_RDWR); }

 private:
  int m_fd;
  gnutls_session_t m_session;
  gnutls_certificate_credentials_t m_own;
};

// Warnings and interruptions are negative yet not fatal, so the loop goes on; the handshake
// time-out set by the callers bounds it.
int Handshake(gnutls_session_t s) {
  int rc;
  do {
    rc = gnutls_handshake(s);
  } while (rc < 0 && gnutls_error_is_fatal(rc) == 0);
  return rc;
}

bool IsAddress(const std::string& host) {
  in_addr a4;
  in6_addr a6;
  return ::inet_pton(AF_INET, host.c_str(), &a4) == 1 || ::inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr a4;
  // ntohl puts the address's first byte on top: 0x7F050001 shifted right by 24 gives 127.
  if (::inet_pton(AF_INET, host.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
  in6_addr a6;
  return ::inet_pton(AF_INET6, host.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
}

CTlsServer::~CTlsServer() {
  if (m_cred) gnutls_certificate_free_credentials(m_cred);
}

bool CTlsServer::Load(const std::string& certFile, const std::string& keyFile, std::string* error) {
  gnutls_certificate_credentials_t cred = nullptr;
  int rc = gnutls_certificate_allocate_credentials(&cred);
  if (rc == GNUTLS_E_SUCCESS)
    rc = gnutls_certificate_set_x509_key_file(cred, certFile.c_str(), keyFile.c_str(), GNUTLS_X509_FMT_PEM);
  if (rc < 0) {
    if (error) *error = gnutls_strerror(rc);
    if (cred) gnutls_certificate_free_credentials(cred);
    return false;
  }
  // Replaced only after both files loaded, so a failed Load keeps the earlier certificate in use.
  if (m_cred) gnutls_certificate_free_credentials(m_cred);
  m_cred = cred;
  return true;
}

std::unique_ptr<jobwire::Channel> CTlsServer::Accept(int fd, int timeoutMs, int ioMs) const {
  gnutls_session_t s = nullptr;
  if (!m_cred || gnutls_init(&s, GNUTLS_SERVER) != GNUTLS_E_SUCCESS) return nullptr;
  SetTimeouts(fd, timeoutMs);
  gnutls_set_default_priority(s);
  gnutls_credentials_set(s, GNUTLS_CRD_CERTIFICATE, m_cred);
  gnutls_certificate_server_set_request(s, GNUTLS_CERT_IGNORE);
  gnutls_transport_set_int(s, fd);
  gnutls_handshake_set_timeout(s, (unsigned)timeoutMs);
  if (Handshake(s) < 0) {
    gnutls_deinit(s);
    return nullptr;
  }
  SetTimeouts(fd, ioMs);
  return std::make_unique<CTlsChannel>(fd, s, nullptr);
}

std::unique_ptr<jobwire::Channel> TlsConnect(int fd, const std::string& name, const std::string& caFile,
                                             int timeoutMs, std::string* error) {
  gnutls_certificate_credentials_t cred = nullptr;
  gnutls_session_t s = nullptr;
  auto fail = [&](const std::string& why) -> std::unique_ptr<jobwire::Channel> {
    if (error) *error = why;
    if (s) gnutls_deinit(s);
    if (cred) gnutls_certificate_free_credentials(cred);
    return nullptr;
  };
  if (gnutls_certificate_allocate_credentials(&cred) != GNUTLS_E_SUCCESS) return fail("TLS");
  int loaded = caFile.empty() ? gnutls_certificate_set_x509_system_trust(cred)
                              : gnutls_certificate_set_x509_trust_file(cred, caFile.c_str(), GNUTLS_X509_FMT_PEM);
  // The loaders return how many certificates they took, or a negative error; zero also fails,
  // since no broker could then be verified.
  if (loaded <= 0) return fail(caFile.empty() ? "no certificate authorities" : "cannot read " + caFile);
  if (gnutls_init(&s, GNUTLS_CLIENT) != GNUTLS_E_SUCCESS) return fail("TLS");
  gnutls_set_default_priority(s);
  gnutls_credentials_set(s, GNUTLS_CRD_CERTIFICATE, cred);
  // Server name indication carries DNS names only, so a literal address is not sent, yet it is
  // still checked against the certificate during the handshake.
  if (!IsAddress(name)) gnutls_server_name_set(s, GNUTLS_NAME_DNS, name.data(), name.size());
  gnutls_session_set_verify_cert(s, name.c_str(), 0);
  SetTimeouts(fd, timeoutMs);
  gnutls_transport_set_int(s, fd);
  gnutls_handshake_set_timeout(s, (unsigned)timeoutMs);
  int rc = Handshake(s);
  if (rc < 0) return fail(rc == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR ? "certificate not trusted" : gnutls_strerror(rc));
  return std::make_unique<CTlsChannel>(fd, s, cred);
}
