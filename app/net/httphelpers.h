// The program's HTTP client over libcurl: one GET into memory (the login's verification pages)
// and the file download that checks the body against its Content-Length.
#pragma once

#include <string>

enum class HttpFault {
  None,
  BadUrl,        // not an http or https address
  Connect,       // host not found or not reachable
  Timeout,
  Status,        // an answer outside 200..299 (download only; HttpGet reports it as a status)
  ShortBody,     // fewer bytes than the Content-Length said, or the connection broke off
  File,          // the target file could not be created or written
  Other,
};

struct HttpResult {
  HttpFault fault = HttpFault::None;
  long status = 0;          // the HTTP status, 0 when none arrived
  long long received = 0;   // body bytes taken
};

struct HttpOptions {
  long timeoutMs = 30000;   // the whole exchange
  bool followRedirects = false;
  size_t maxBody = 0;       // HttpGet: bytes kept at most (the rest is read and dropped), 0 all
};

// GET `url` (http or https only); the body into *body. fault None with status > 0 when an answer
// arrived, whatever its status.
HttpResult HttpGet(const char* url, std::string* body, const HttpOptions& options = {});

// Downloads `url` (cut at the first "#") into the GB path `path`, following redirects within
// http and https: 1 when a body arrived whole, 0 when the answer had an empty body (the file is
// left empty), -1 on failure (no file is left). A body shorter than its Content-Length, a status
// outside 200..299, a time-out or a broken connection is a failure. *detail, when given, says why.
int HttpDownloadToFile(const char* path, const char* url, HttpResult* detail = nullptr,
                       const HttpOptions& options = {});
