// HttpGet and HttpDownloadToFile on libcurl: http and https only, no signals, a time-out for the
// whole exchange; the download writes the body as it comes and checks the byte count.
#include "app/net/httphelpers.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>

#include "app/applogs.h"
#include "app/util/gbfile.h"
#include "platform/sys/files.h"

namespace {

// Runs one GET per call on a fresh easy handle and turns the outcome into an HttpResult. Both
// entry points check the scheme, take a handle from NewRequest, attach a sink and its write
// callback, perform, and map the curl code through FaultOf. HttpGet collects into a string and
// leaves the judging of the status to the caller; HttpDownloadToFile writes to disk and adds its
// own tests of status, length and closing. The sinks live on the caller's stack, so they must
// outlast curl_easy_perform.
struct CurlInit {
  CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

bool IsHttpUrl(const std::string& url) {
  return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

HttpFault FaultOf(CURLcode rc) {
  switch (rc) {
    case CURLE_OK: return HttpFault::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpFault::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return HttpFault::Connect;
    case CURLE_OPERATION_TIMEDOUT: return HttpFault::Timeout;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return HttpFault::ShortBody;
    case CURLE_WRITE_ERROR: return HttpFault::File;
    default: return HttpFault::Other;
  }
}

CURL* NewRequest(const std::string& url, const HttpOptions& o) {
  // The function-local static runs curl_global_init once, before the first easy handle is made.
  static CurlInit init;
  CURL* curl = curl_easy_init();
  if (!curl) return nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, o.timeoutMs);
  return curl;
}

struct StringSink {
  std::string* s;
  size_t max;
};

// Returns the full chunk length even when bytes are dropped, since a smaller number makes curl
// stop with CURLE_WRITE_ERROR. With max 100, 90 bytes held and a chunk of 30, room is 10: 10 bytes
// are appended and 30 returned.
size_t ToString(char* data, size_t one, size_t n, void* user) {
  auto* k = static_cast<StringSink*>(user);
  size_t len = one * n;
  size_t room = k->max == 0 ? len : k->max > k->s->size() ? k->max - k->s->size() : 0;
  k->s->append(data, len < room ? len : room);
  return len;
}

struct FileSink {
  FILE* f;
  long long written;
};

// A short fwrite, as on a full disk, returns less than the chunk; curl then stops and FaultOf
// gives File.
size_t ToFile(char* data, size_t one, size_t n, void* user) {
  auto* s = static_cast<FileSink*>(user);
  size_t put = std::fwrite(data, 1, one * n, s->f);
  s->written += (long long)put;
  return put;
}

}  // namespace

HttpResult HttpGet(const char* url, std::string* body, const HttpOptions& options) {
  HttpResult r;
  std::string u = url ? url : "";
  if (!IsHttpUrl(u)) {
    r.fault = HttpFault::BadUrl;
    return r;
  }
  CURL* curl = NewRequest(u, options);
  if (!curl) {
    r.fault = HttpFault::Other;
    return r;
  }
  std::string got;
  StringSink sink{&got, options.maxBody};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  r.fault = FaultOf(curl_easy_perform(curl));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  // The count is taken before the move empties got. A broken transfer still hands over the part
  // that arrived.
  r.received = (long long)got.size();
  if (body) *body = std::move(got);
  return r;
}

int HttpDownloadToFile(const char* path, const char* url, HttpResult* detail,
                       const HttpOptions& options) {
  HttpResult r;
  auto finish = [&](int result) {
    if (detail) *detail = r;
    return result;
  };
  std::string u = url ? url : "";
  u = u.substr(0, u.find('#'));
  if (!IsHttpUrl(u) || u.find_first_of(" \r\n") != std::string::npos) {
    r.fault = HttpFault::BadUrl;
    return finish(-1);
  }
  HttpOptions o = options;
  o.followRedirects = true;   // as the platform's request does
  CURL* curl = NewRequest(u, o);
  if (!curl) {
    r.fault = HttpFault::Other;
    return finish(-1);
  }
  FILE* f = path ? GbFileOpen(path, "wb") : nullptr;
  if (!f) {
    curl_easy_cleanup(curl);
    g_DebugLog.WriteLog("打开文件失败");
    r.fault = HttpFault::File;
    return finish(-1);
  }
  FileSink sink{f, 0};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // An error status must not end the transfer as a curl error, so that the status test below can
  // report it as Status.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 0L);
  r.fault = FaultOf(curl_easy_perform(curl));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  // Stays negative when the server names no length, as with a chunked answer; the length test is
  // then passed over.
  curl_off_t length = -1;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  curl_easy_cleanup(curl);
  r.received = sink.written;
  // Closing comes before DeleteFileA, as Windows does not delete a file that is held open this
  // way, and it flushes the last buffered bytes, so its failure counts as a File fault.
  bool closed = std::fclose(f) == 0;
  if (r.fault == HttpFault::None && (r.status < 200 || r.status > 299)) r.fault = HttpFault::Status;
  if (r.fault == HttpFault::None && length >= 0 && sink.written != (long long)length)
    r.fault = HttpFault::ShortBody;
  if (r.fault == HttpFault::None && !closed) r.fault = HttpFault::File;
  if (r.fault != HttpFault::None) {
    DeleteFileA(path);
    return finish(-1);
  }
  return finish(sink.written > 0 ? 1 : 0);
}
