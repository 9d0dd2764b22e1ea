// The quote host's market-data services: functions served beside the session's own routes (login,
// login data, files). Each group of services lists its functions in its own table; the session
// looks a function up here when its own routes do not hold it.
#pragma once

#include <string>
#include <vector>

#include "comm/wire/wireformat.h"
#include "platform/win/wintypes.h"

struct QuoteHostConfig;
struct BarRecord;
struct EdayPackRec;

// What a service sees of the request and of the client's session.
struct HostRequest {
  const QuoteHostConfig& config;
  const wire::RequestHead& head;
  WORD function;
  const BYTE* body;          // the whole body, the function code included
  size_t len;
  const std::string& user;   // the logged-in user ("" for anonymous logins)
  const std::string& peer;
};

// A service writes the answer body into *answer and returns 0, or returns an error code of
// wire::ErrorCode (the session then sends the error answer and nothing of *answer).
using HostServiceFn = WORD (*)(const HostRequest& req, std::vector<BYTE>* answer);

struct HostService {
  WORD function;
  bool needsLogin;
  bool needsLive;            // needs config.live (the live market); error 1 without it
  HostServiceFn serve;
};

// The day's main-force file "yxhj/sz%06d.swn" or "yxhj/sh%06d.swn" of today's date written under
// the market folder's files/ from the live events (32-byte records); false for any other name.
bool RefreshLiveSwnFile(const QuoteHostConfig& config, const std::string& name);

// The tables of the groups (each ends with an entry of function 0).
extern const HostService kQuoteServices[];    // serve_quotes.cpp: snapshots, sorted pages, ranking
extern const HostService kSeriesServices[];   // serve_series.cpp: K-line, minutes, ticks, level-2
extern const HostService kExtServices[];      // serve_ext.cpp: the extended host's functions
extern const HostService kProbeServices[];    // serve_probe.cpp: the quote host's status probe
extern const HostService kDsProbeServices[];  //   and the extended host's
extern const HostService kDsKLineServices[];  // serve_dskline.cpp: the extended K-line page
extern const HostService kEdayServices[];     // serve_eday.cpp: the day-statistics cache
extern const HostService kUserServices[];     // serve_user.cpp: the user-rights verification

// The ports of the host: the quote port, and the extended port (QuoteHostConfig::ext set).
enum HostPort : BYTE { kQuotePort = 1, kExtPort = 2 };
// The groups of services and the port each is served on.
struct HostServiceGroup {
  const HostService* table;
  BYTE ports;
};
extern const HostServiceGroup kHostServiceGroups[];
extern const size_t kHostServiceGroupCount;

// The service of a function on a port, or NULL.
const HostService* FindHostService(WORD function, HostPort port);

// The order-flow statistics of a security's day drawn from its bar (serve_eday.cpp): the same for
// the same market, code, bar and previous close. The code number at 112 is left 0.
EdayPackRec DayFlowRecord(int market, const std::string& code, const BarRecord& bar, double prevClose);
