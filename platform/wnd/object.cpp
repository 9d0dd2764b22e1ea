// CObject and the run-time class records: the class list, creation by record and by name.
#include "platform/wnd/object.h"

#include <cstring>
#include <mutex>

namespace {
// Filled during static initialisation (one record per class), read afterwards.
CRuntimeClass* g_firstClass = nullptr;
std::mutex& ClassListLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr,
                                       nullptr};
static QelClassInit _init_CObject(&CObject::classCObject);

QelClassInit::QelClassInit(CRuntimeClass* cls) {
  std::lock_guard<std::mutex> lock(ClassListLock());
  cls->m_pNextClass = g_firstClass;
  g_firstClass = cls;
}

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->GetBaseClass())
    if (c == base) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (!className) return nullptr;
  std::lock_guard<std::mutex> lock(ClassListLock());
  for (CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  CRuntimeClass* c = FromName(className);
  return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* QelDynamicDownCast(const CRuntimeClass* cls, CObject* object) {
  return object && object->IsKindOf(cls) ? object : nullptr;
}
