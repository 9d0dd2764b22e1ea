// The quote host's status probe service, answering the quote host's probe (21) and the extended
// host's (9301).
#pragma once

#include "quotehost/hostservices.h"

// The answer of a status probe (functions 21 and 9301): the host's load and capacity. No login
// is needed. Error 4 for a body other than the function code, error 1 without config.status.
WORD ServeStatusProbe(const HostRequest& req, std::vector<BYTE>* answer);
