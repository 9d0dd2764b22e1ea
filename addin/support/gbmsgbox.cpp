// GbMessageBox: GBK texts converted to the display code page for the platform's box.
#include "addin/support/gbmsgbox.h"

#include <cstring>
#include <vector>

#include "addin/support/textutil.h"
#include "platform/wnd/msgbox.h"

int GbMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  auto display = [](const char* gb) {
    size_t n = gb ? std::strlen(gb) : 0;
    std::vector<char> out(n * 2 + 1, 0);
    if (gb) GbkToBig5(gb, -1, out.data(), (int)out.size());
    return out;
  };
  std::vector<char> t = display(text), c = display(caption);
  return MessageBoxA(owner, t.data(), c.data(), type);
}
