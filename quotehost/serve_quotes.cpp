// The quote host's quotes services.
#include "quotehost/hostservices.h"

const HostService kQuoteServices[] = {
    {0, false, false, nullptr},
};
