// The quote host's series services.
#include "quotehost/hostservices.h"

const HostService kSeriesServices[] = {
    {0, false, false, nullptr},
};
