// The feature table: the 73 entries the host builds its menus and trees from, each making a page,
// a settings page or a non-dialog feature, or running a command of the add-in object.
#pragma once

#include <vector>

#include "extlibs/jelk/addinapi.h"

class COptionAddin;
class CFeatureEntry;
struct CAddinPortRef;

// What a create function makes: a page, a settings page or a non-dialog feature, bound to the
// host before the host sees it.
class CFeatureObject {
 public:
  virtual void BindHost(const CAddinPortRef& binding) = 0;
  virtual IFeature* AsFeature() { return nullptr; }
  virtual ISettingPage* AsSettingPage() { return nullptr; }
  virtual void* AsNonDialog() { return nullptr; }   // its feature interface
  // Deletes an object the host never received.
  virtual void Discard() = 0;
 protected:
  virtual ~CFeatureObject() = default;
};

// Kinds of entries.
constexpr int kFeatureNonDialog = 1;
constexpr int kFeatureGroup = 106;
constexpr int kFeaturePage = 107;
constexpr int kFeatureSettings108 = 108;
constexpr int kFeatureSettings = 109;
constexpr int kFeatureTradeCommand = 110;

// One creatable class: name, object size, schema word (0 in every record), create function
// (null while the class waits for its page).
struct FeatureClassInfo {
  const char* className;
  size_t size;
  unsigned schema;
  CFeatureObject* (*create)();
};

typedef int (COptionAddin::*FeatureCommand)(CFeatureEntry* entry, HWND parent, void* existing,
                                            void** out);

class CFeatureEntry : public IFeatureEntry {
 public:
  CFeatureEntry(COptionAddin* owner, int kind, int mode, const char* name, const char* title,
                FeatureCommand command, const FeatureClassInfo* info, UINT dialogId);
  int GetKind() override { return m_kind; }
  int GetMode() override { return m_mode; }
  const char* GetName() override { return m_name; }
  const char* GetTitle() override;
  void* GetClassInfo() override;
  int Create(HWND parent, void* existing, void** out) override;
  ~CFeatureEntry() override = default;

  const FeatureClassInfo* ClassInfo() const { return m_info; }
  UINT DialogId() const { return m_dialogId; }

 private:
  COptionAddin* m_owner;
  int m_kind;
  int m_mode;
  const char* m_name;
  const char* m_title;   // a text, or a string id below 0x10000
  FeatureCommand m_command;
  const FeatureClassInfo* m_info;
  UINT m_dialogId;
};

// Builds the table into the add-in object's feature array, in the order the host receives it.
void BuildFeatureTable(COptionAddin* owner, std::vector<CFeatureEntry*>* entries);
