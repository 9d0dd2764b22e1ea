// The quote host's probe services.
#include "quotehost/hostservices.h"

const HostService kProbeServices[] = {
    {0, false, false, nullptr},
};
