// The two tree pages of the left tree bar: CGnTree ("功能树"), the saved layouts and the program's
// functions by group, and CGpTree ("品种"), the security categories and sectors. A leaf's code goes
// to the main window with message 6400 (wparam 0 the function tree, 1 the securities tree) when
// the selection moves to it.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/wnd.h"
#include "toolkit/ownertree.h"

// One node of a tree page: a group with children, or a leaf with its code (the function tree:
// function kind << 16 | id; the securities tree: group << 16 | index).
struct FuncTreeNode {
  std::string text;   // GB
  DWORD code = 0;
  std::vector<FuncTreeNode> children;
  bool expanded = false;
};

// The function tree: "定制版面" with the user layouts when there are any, then the fixed groups
// (the technical group has the often-used indicators, at most 50).
std::vector<FuncTreeNode> BuildFunctionTree();
// The securities tree: the category lists and the sectors of the store.
std::vector<FuncTreeNode> BuildSecurityTree();
// The indicator tree: one group a type of the engine's technical indicators, the special drawing
// indicators, the expert systems, the colour K-line formulas and "删除指示". A leaf's code is
// class << 16 | number (0 technical, 1 expert, 2 colour K-line, 3 the removal, 4 special); a
// group's 0xFFFF.
class CMainCalcInterface;
std::vector<FuncTreeNode> BuildIndicatorTree(CMainCalcInterface* engine);
constexpr DWORD kTreeGroupCode = 0xFFFF;

constexpr UINT kMsgTreeLeaf = 6400;

class CFuncTreePage : public CWnd {
 public:
  explicit CFuncTreePage(int which) : m_nWhich(which) {}
  BOOL Create(CWnd* parent, const CRect& rect, UINT id);
  // Fills the tree again (after the layouts or the sectors changed).
  virtual void Refill() = 0;
  void Fill(const std::vector<FuncTreeNode>& nodes);
  COwnerTree& Tree() { return m_tree; }
  // Where the leaf codes go: the main window unless a test sets another.
  CWnd* m_pTarget = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  int m_nWhich;
  COwnerTree m_tree;

 private:
  void AddNodes(const std::vector<FuncTreeNode>& nodes, HTREEITEM parent);
};

class CGnTree : public CFuncTreePage {
  DECLARE_DYNCREATE(CGnTree)
 public:
  CGnTree() : CFuncTreePage(0) {}
  void Refill() override { Fill(BuildFunctionTree()); }
};

class CGpTree : public CFuncTreePage {
  DECLARE_DYNCREATE(CGpTree)
 public:
  CGpTree() : CFuncTreePage(1) {}
  void Refill() override { Fill(BuildSecurityTree()); }
};

// "指标": the indicator tree; a leaf goes with wparam 2 and the main frame applies it to the
// active chart. Refilled when the formulas may have changed.
class CZbTree : public CFuncTreePage {
  DECLARE_DYNCREATE(CZbTree)
 public:
  CZbTree() : CFuncTreePage(2) {}
  void Refill() override;
  void FillTree() { Refill(); }
};
