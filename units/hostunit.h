// The units that show a real child window: CHostUnit (a unit for the view that owns a container
// window and a hosted component), CComponentUnit (the component, bound to a plug-in module's
// entries by default), CUnitHeaderWnd (the container window) and CEmptyUnit, the placeholder.
#pragma once

#include <functional>

#include <string>

#include "platform/wnd/wnd.h"
#include "units/unitbase.h"

struct TEModuleEntry;   // a module of the plug-in module registry (trade/temodulemgr.h)

class CComponentUnit {
 public:
  CComponentUnit(const UnitCreateInfo& info, const char* moduleName);
  virtual ~CComponentUnit();
  virtual void Destroy();
  virtual LRESULT Show(HWND container);
  virtual void Arrange(int width, int height);
  virtual void OnAnswer(int subRequest, int connection);
  virtual void SetCurrentStock(const StockInfo* stock);
  virtual int GetCurrentSecurity();
  virtual LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OpenContent(const char* name, const char* text, int number);
  virtual std::string GetContentName();
  virtual void SetContentParams(int a, int b);
  virtual int GetContentNumber();
  virtual void SetContentText(const char* text);
  virtual std::string GetContentText();
  virtual std::string GetExtraText();
  // Message 5424 to the owner view with the seven-word notice {view window, a, b, c, 0, 0, 0}.
  virtual void NotifyHost(int a, int b, int c);
  virtual void Paint();
  virtual void OnDestroying();

  int GetUnitKey() const { return m_nKey; }

 protected:
  UnitCreateInfo m_info;
  const TEModuleEntry* m_pModule = nullptr;
  int m_nKey = 0;   // slot + 101 in custom layouts, slot + 1 in fixed views
};

// The container window: a child of the view that paints nothing.
class CUnitHeaderWnd : public CWnd {
 public:
  explicit CUnitHeaderWnd(CUnitBase* owner) : m_pOwner(owner) {}
  BOOL Create(CWnd* parent);
  CUnitBase* GetOwnerUnit() const { return m_pOwner; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CUnitBase* m_pOwner;
};

constexpr UINT kIdUnitContainer = 33658;

// The component of a built-in host kind, made by the library that builds it (the grids install
// the sector-ranking unit of kind 25). Without one the kind shows its placeholder.
using BuiltInComponentMaker = CComponentUnit* (*)(const UnitCreateInfo& info);
void SetBuiltInComponentMaker(int unitType, BuiltInComponentMaker maker);

class CHostUnit : public CUnitBase {
 public:
  CHostUnit(const UnitCreateInfo* info, const char* moduleName);
  ~CHostUnit() override;
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OpenContent(const char* name, const char* text, int number);
  void SetContentParams(int a, int b);
  void SetContentText(const char* text);
  std::string GetContentName();
  int GetContentNumber();
  std::string GetContentText();

  CComponentUnit* GetComponent() const { return m_pComponent; }
  CUnitHeaderWnd* GetContainer() const { return m_pContainer; }
  BOOL IsShown() const { return m_bShown; }
  BOOL IsCollapsed() const { return m_bCollapsed; }
  const std::string& GetTitle() const { return m_strTitle; }

 private:
  void ShowComponent();
  void PlaceContainer();
  void CloseComponent();
  BOOL InLayoutEditing() const;
  void PaintPlaceholder();

  CUnitHeaderWnd* m_pContainer = nullptr;
  char m_szModule[41] = {};
  CComponentUnit* m_pComponent = nullptr;
  const TEModuleEntry* m_pModule = nullptr;
  BOOL m_bShown = FALSE;
  BOOL m_bCollapsed = FALSE;
  std::string m_strTitle;
};

class CEmptyUnit : public CUnitBase {
 public:
  explicit CEmptyUnit(const UnitCreateInfo* info) : CUnitBase(info) {}
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(BOOL withLines);
};

// Draws into the unit's rectangle of its view through a memory picture copied over on the end:
// the DC's coordinates are the unit's own (0, 0 at its top left). NULL when the view has no window.
class CUnitPaintDC {
 public:
  explicit CUnitPaintDC(const CUnitBase* unit);
  ~CUnitPaintDC();
  CUnitPaintDC(const CUnitPaintDC&) = delete;
  CUnitPaintDC& operator=(const CUnitPaintDC&) = delete;
  CDC* Get() const { return m_mem; }

 private:
  CWnd* m_view = nullptr;
  CDC* m_viewDC = nullptr;
  CDC* m_mem = nullptr;
};

// A panel's paint through CUnitPaintDC: the background and, with a security, font 3, pen 0, the
// left and bottom borders and what `paintTo` draws in unit coordinates.
void PaintFramedPanel(const CUnitBase* unit, const std::function<void(CDC*)>& paintTo);
