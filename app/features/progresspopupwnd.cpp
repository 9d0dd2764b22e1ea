// The progress pop-up through CProgressWnd: made and shown modal on opening, closed on release.
#include "app/features/progresspopupwnd.h"

#include "app/util/progresspopup.h"
#include "toolkit/progresswnd.h"

namespace {

class CProgressWndPopup : public CProgressPopup {
 public:
  CProgressWndPopup(HWND owner, const char* text, BOOL cancelButton)
      : m_wnd(owner ? CWnd::FromHandle(owner) : nullptr, text, cancelButton ? 1 : 0) {}
  BOOL Open(const char* title) { return m_wnd.GoModal(title); }
  void SetRange(int lower, int upper) override { m_wnd.SetRange(lower, upper); }
  void SetText(const char* gb) override { m_wnd.SetText(gb); }
  void StepIt() override { m_wnd.StepIt(); }
  BOOL Pump() override { return m_wnd.PumpMessages(); }

 private:
  CProgressWnd m_wnd;
};

std::unique_ptr<CProgressPopup> MakePopup(HWND owner, const char* text, const char* title,
                                          BOOL cancelButton) {
  auto popup = std::make_unique<CProgressWndPopup>(owner, text, cancelButton);
  if (!popup->Open(title)) return nullptr;
  return popup;
}

}  // namespace

void InstallProgressPopupWindow() { SetProgressPopupMaker(&MakePopup); }
