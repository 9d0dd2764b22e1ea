// A self-signed certificate (its own authority) for localhost and some addresses, with its key,
// written as PEM files for the TLS tests.
#pragma once

#include <arpa/inet.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

// Generates a P-256 key, fills in a certificate around it, signs the certificate with that same
// key and writes both as PEM. A single flag chained through && carries the result, so the first
// failure skips the remaining GnuTLS calls and file writes, while the cleanup at the end still
// runs.
inline bool WritePem(const std::string& path, const gnutls_datum_t& d) {
  std::ofstream out(path, std::ios::binary);
  out.write((const char*)d.data, d.size);
  return (bool)out;
}

inline bool MakeTestCertificate(const std::string& certPath, const std::string& keyPath,
                                const std::vector<std::string>& addresses = {"127.0.0.1"}) {
  gnutls_x509_privkey_t key = nullptr;
  gnutls_x509_crt_t crt = nullptr;
  bool ok = gnutls_x509_privkey_init(&key) == 0 &&
            gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0) == 0 &&
            gnutls_x509_crt_init(&crt) == 0;
  unsigned char serial[8];
  // Clearing the top bit of each byte keeps the serial a positive number in its DER encoding.
  for (unsigned char& b : serial) b = (unsigned char)(std::rand() & 0x7F);
  const char* cn = "localhost";
  // Valid from an hour ago until a day ahead; 9 is the length of "localhost" without its
  // terminator.
  ok = ok && gnutls_x509_crt_set_version(crt, 3) == 0 &&
       gnutls_x509_crt_set_serial(crt, serial, sizeof serial) == 0 &&
       gnutls_x509_crt_set_activation_time(crt, std::time(nullptr) - 3600) == 0 &&
       gnutls_x509_crt_set_expiration_time(crt, std::time(nullptr) + 86400) == 0 &&
       gnutls_x509_crt_set_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, cn, 9) == 0 &&
       gnutls_x509_crt_set_subject_alt_name(crt, GNUTLS_SAN_DNSNAME, cn, 9, GNUTLS_FSAN_APPEND) == 0;
  for (const std::string& a : addresses) {
    unsigned char ip[4];
    // IPv4 only, as four raw bytes in network order: "::1" makes inet_pton return 0 and the whole
    // call false.
    ok = ok && inet_pton(AF_INET, a.c_str(), ip) == 1 &&
         gnutls_x509_crt_set_subject_alt_name(crt, GNUTLS_SAN_IPADDRESS, ip, 4, GNUTLS_FSAN_APPEND) == 0;
  }
  // Signing comes last because the signature covers the fields set before it.
  ok = ok && gnutls_x509_crt_set_key(crt, key) == 0 && gnutls_x509_crt_set_basic_constraints(crt, 1, -1) == 0 &&
       gnutls_x509_crt_set_key_usage(crt, GNUTLS_KEY_DIGITAL_SIGNATURE | GNUTLS_KEY_KEY_CERT_SIGN) == 0 &&
       gnutls_x509_crt_sign2(crt, crt, key, GNUTLS_DIG_SHA256, 0) == 0;
  // Zeroed so that gnutls_free gets null when an export was skipped.
  gnutls_datum_t c{}, k{};
  ok = ok && gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_PEM, &c) == 0 &&
       gnutls_x509_privkey_export2(key, GNUTLS_X509_FMT_PEM, &k) == 0 && WritePem(certPath, c) &&
       WritePem(keyPath, k);
  gnutls_free(c.data);
  gnutls_free(k.data);
  if (crt) gnutls_x509_crt_deinit(crt);
  if (key) gnutls_x509_privkey_deinit(key);
  return ok;
}
