// The host binding of the add-in object, its pages and dialogs, and the holders that release
// owned host references when they go out of scope.
#pragma once

#include "extlibs/jelk/addinapi.h"

struct CAddinPortRef {
  IAddinPort* port = nullptr;
  IJelkSkinUtility* skin = nullptr;
  IJelkGUIUtility* gui = nullptr;
  void* comm = nullptr;    // fetched, never called
  void* gina = nullptr;    // fetched, never called
  IJelkNoteUtility* note = nullptr;
  IAddin* addin = nullptr;
  void* reserved = nullptr;
  IFeatureEntry* entry = nullptr;
  HWND parent = nullptr;

  // Keeps the port and fetches the five utilities by name; null clears the first six words.
  void Attach(IAddinPort* p) {
    port = p;
    skin = p ? (IJelkSkinUtility*)p->QueryUtility("JelkSkinUtility") : nullptr;
    gui = p ? (IJelkGUIUtility*)p->QueryUtility("JelkGUIUtility") : nullptr;
    comm = p ? p->QueryUtility("JelkComm") : nullptr;
    gina = p ? p->QueryUtility("JelkGina") : nullptr;
    note = p ? (IJelkNoteUtility*)p->QueryUtility("JelkNoteUtility") : nullptr;
  }
  void Copy(const CAddinPortRef& other) { *this = other; }
  // The add-in object's port and utilities (all zero when it has no port).
  void AttachFromAddin(IAddin* owner) {
    *this = CAddinPortRef();
    addin = owner;
    Attach(owner ? owner->GetPort() : nullptr);
  }
};

template <typename T>
class CHostRef {
 public:
  explicit CHostRef(T* p = nullptr) : m_p(p) {}
  ~CHostRef() { Reset(); }
  CHostRef(const CHostRef&) = delete;
  CHostRef& operator=(const CHostRef&) = delete;
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  void Reset(T* p = nullptr) {
    if (m_p) m_p->Release();
    m_p = p;
  }

 private:
  T* m_p;
};
using CClientHolder = CHostRef<IJelkClient>;
using CUserHolder = CHostRef<IJelkUser>;
using CJobHolder = CHostRef<IJelkJob>;
using CNoteHolder = CHostRef<IJelkNote>;

// An owned reference to a user that was handed out unowned.
inline IJelkUser* TakeUser(IJelkUser* user) {
  if (user) user->AddRef();
  return user;
}
