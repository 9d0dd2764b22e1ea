// The quote host's ext services.
#include "quotehost/hostservices.h"

const HostService kExtServices[] = {
    {0, false, false, nullptr},
};
