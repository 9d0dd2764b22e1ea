// The program's end of the local link (platform/net/outsidewire.h): a socket in the user's
// private folder; each client must run as the same user. A registered message a client names
// reaches the target window as that message (a name this program never registered is dropped), a
// data-copy block as WM_COPYDATA. Each client has a hidden window of its own: a client that asks
// for replies finds its handle in lparam, and the registered messages posted or sent to that
// window go back to it alone. UI thread.
#pragma once

#include <memory>
#include <string>

#include "platform/win/wintypes.h"

// The message of a name already registered, 0 for one never registered (none is made).
UINT FindWindowMessage(LPCSTR lpString);
// The name a registered message was made with (as first given), ended by NUL and cut to fit; its
// length, 0 for a message that is not registered.
int GetWindowMessageName(UINT message, LPSTR buffer, int size);

class COutsideLink {
 public:
  COutsideLink();
  ~COutsideLink();
  COutsideLink(const COutsideLink&) = delete;
  COutsideLink& operator=(const COutsideLink&) = delete;

  // Listens at the folder's socket (made private first; a stale socket left by an ended run is
  // replaced, one another run of the program still answers on is not). *why tells a failure.
  bool Start(HWND target, const std::string& folder, std::string* why = nullptr);
  void Stop();
  bool IsListening() const;
  std::string SocketPath() const;
  int ClientCount() const;
  // Frames refused: bad frames (the client is dropped), unknown names, foreign peers.
  int RefusedCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};
