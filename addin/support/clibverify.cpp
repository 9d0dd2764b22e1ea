// The action of a failed check: "FILE:%s LINE:%d EXCEPTION: %s" in a box captioned "CLIBVERIFY".
#include "addin/support/clibverify.h"

#include <cstdio>

#include "addin/support/gbmsgbox.h"

void ClibVerifyReport(const char* file, int line, const char* text) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, "FILE:%s LINE:%d EXCEPTION: %s", file ? file : "", line,
                text ? text : "");
  GbMessageBox(nullptr, buffer, "CLIBVERIFY", MB_ICONWARNING);
}
