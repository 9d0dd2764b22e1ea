// CHoverTip, the program's one hover tip: windows registered as tools, hot regions within them
// (a text, or a security whose mark text is shown), relayed mouse messages, and a small
// top-most window that shows the text of the region under the pointer.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/wnd.h"

struct StockInfo;

// The text hovering a security's region shows (its mark text); FALSE for none.
using HoverSecurityText = BOOL (*)(const StockInfo* info, std::string* out);

class CHoverTip {
 public:
  explicit CHoverTip(CWnd* owner);
  ~CHoverTip();
  CHoverTip(const CHoverTip&) = delete;
  CHoverTip& operator=(const CHoverTip&) = delete;

  // Makes the tip window; FALSE (0) when it cannot be made.
  BOOL Start();
  BOOL IsStarted() const { return m_tip != nullptr; }

  // A window whose relayed mouse messages the tip follows; a text shows wherever no region is.
  void AddTool(CWnd* window, LPCSTR text = nullptr, int reserved1 = 0, int reserved2 = 0);
  void RemoveTool(CWnd* window);
  // Hot regions in the window's client coordinates (display texts).
  void AddRegion(CWnd* window, const RECT& rect, LPCSTR text);
  void AddSecurityRegion(CWnd* window, const RECT& rect, const StockInfo* info);
  // Every region of the window (its owner repaints and registers them again).
  void RemoveRegions(CWnd* window);
  // Mouse moves over a tool go to OnMouseMove; presses, the wheel, keys and leaving hide.
  void RelayEvent(const MSG* msg);
  // Shows the text of the region under (x, y) of the window, or hides the tip.
  void OnMouseMove(int x, int y, CWnd* window);
  void Hide();

  BOOL IsShown() const;
  const std::string& GetShownText() const { return m_shown; }
  CWnd* GetTipWindow() const { return m_tip; }
  int GetRegionCount(CWnd* window) const;

  static void SetSecurityTextSource(HoverSecurityText source);

 private:
  struct Region {
    HWND window;
    CRect rect;
    std::string text;
    const StockInfo* info;
  };
  struct Tool {
    HWND window;
    std::string text;
  };
  const Tool* FindTool(HWND window) const;
  void Show(const std::string& text, CPoint screen);

  CWnd* m_owner;
  CWnd* m_tip = nullptr;
  std::vector<Tool> m_tools;
  std::vector<Region> m_regions;
  std::string m_shown;
  int m_shownIndex = -1;   // the region the tip shows
};

// The shared instance the main frame makes; NULL while there is none (callers test).
extern CHoverTip* g_pHoverTip;
