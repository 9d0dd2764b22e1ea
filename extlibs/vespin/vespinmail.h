// The mail module's settings and sending: the server, its TLS mode, the account and the
// addresses in "mail.ini" of the user folder, the password only in its protected form, and one
// message sent over SMTP through libcurl.
#pragma once

#include <string>

enum class MailSecurity {
  StartTls = 0,   // plain connection upgraded with STARTTLS, which is required
  Tls = 1,        // TLS from the start (smtps)
  LocalPlain = 2  // no TLS: refused unless the server is this machine (a local relay)
};

struct MailSettings {
  std::string server;
  int port = 587;
  MailSecurity security = MailSecurity::StartTls;
  std::string user;
  std::string password;   // in memory only; stored protected
  std::string from;
  std::string to;         // one or more addresses separated by ';' or ','
  int timeoutSeconds = 15;
};

// "<userDir>mail.ini"; a password that cannot be unprotected reads as empty.
MailSettings LoadMailSettings(const std::string& userDir);
// FALSE when the file or the protected password cannot be written.
bool SaveMailSettings(const std::string& userDir, const MailSettings& s);

// The message text (CRLF lines, GB18030 subject in RFC 2047 form and body, base64 body).
std::string BuildMailMessage(const MailSettings& s, const std::string& gbSubject, const std::string& gbBody);
// The server is 127.0.0.1, ::1 or "localhost".
bool IsLoopbackServer(const std::string& server);
// Sends one message; empty on success, else the reason (never holding the password).
std::string SendMailMessage(const MailSettings& s, const std::string& gbSubject, const std::string& gbBody);
