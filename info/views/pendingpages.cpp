// The one set of pending page texts.
#include "info/views/pendingpages.h"

PendingPageParams& PendingPages() {
  static PendingPageParams p;
  return p;
}
