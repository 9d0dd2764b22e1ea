// CObject and run-time class records: DECLARE_/IMPLEMENT_DYNAMIC and _DYNCREATE, RUNTIME_CLASS,
// IsKindOf, creation of an object by its class record and lookup of a class record by name.
#pragma once

#include "platform/win/wintypes.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                       // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();      // NULL for classes that are not dynamically creatable
  CRuntimeClass* (*m_pfnGetBaseClass)();
  CRuntimeClass* m_pNextClass;          // the list of all classes, for FromName

  // A new object of the class, or NULL when it cannot be created dynamically.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
  // The record of a class by its exact name, NULL when no class of that name exists.
  static CRuntimeClass* FromName(LPCSTR className);
  static CObject* CreateObject(LPCSTR className);
};

// Puts a class record into the list FromName searches; one static instance per class.
struct QelClassInit {
  explicit QelClassInit(CRuntimeClass* cls);
};

class CObject {
public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
  BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
  virtual void AssertValid() const {}

  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
  CObject() = default;

private:
  CObject(const CObject&) = delete;
  void operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                \
public:                                                            \
  static CRuntimeClass class##class_name;                          \
  static CRuntimeClass* GetThisClass() { return &class##class_name; } \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)            \
  CRuntimeClass class_name::class##class_name = {                                           \
      #class_name, sizeof(class class_name), wSchema, pfnNew,                               \
      &base_class_name::GetThisClass, nullptr};                                             \
  static QelClassInit _init_##class_name(&class_name::class##class_name);                   \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)               \
  CObject* class_name::CreateObject() { return new class_name; }       \
  QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// A checked down-cast: NULL when the object is not of the class.
#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(QelDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
CObject* QelDynamicDownCast(const CRuntimeClass* cls, CObject* object);
