// The quote host's probe services: the status probe of the clients' fastest-host search, served
// before any login.
#include "quotehost/serve_probe.h"

#include "comm/wire/wirecodes.h"
#include "comm/wire/wireprobe.h"
#include "quotehost/hostsession.h"

WORD ServeStatusProbe(const HostRequest& req, std::vector<BYTE>* answer) {
  if (req.len != wire::kStatusProbeRequestSize - wire::kRequestHeadSize) return wire::kErrBadRequest;
  if (!req.config.status) return wire::kErrNotServed;
  wire::StatusAnswer a;
  req.config.status(&a.load, &a.capacity);
  if (a.load < 0) a.load = 0;
  if (a.capacity < 0) a.capacity = 0;
  wire::EncodeStatusAnswer(a, answer);
  return 0;
}

const HostService kProbeServices[] = {
    {wire::kFuncStatusProbe, false, false, &ServeStatusProbe},
    {0, false, false, nullptr},
};

const HostService kDsProbeServices[] = {
    {wire::kFuncDsStatusProbe, false, false, &ServeStatusProbe},
    {0, false, false, nullptr},
};
