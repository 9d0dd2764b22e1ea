// CViewManager: registration, removal, titles, activation history with Back and Forward, and the
// class table of the open counts.
#include "units/viewmanager.h"

#include <cstring>

#include "app/appflags.h"
#include "platform/docview/frame.h"

// Keeps the open views and their titles in two parallel vectors, with a history of activations
// beside them. AddView and ActivateView both end in SetActiveView, which moves the active and
// previous pointers and writes the history. GoBack and GoForward choose a slot for Navigate, whose
// m_bNavigating flag makes SetActiveView stay on that slot. Once m_bClosing is set, AddView,
// RemoveView, SetViewName and ActivateView change nothing.
CViewManager g_ViewManager;

// The row number is also the index into m_nOpenCount, and the first matching row wins. A class
// derived from another listed class must stand above it to be counted on its own.
const ViewClassInfo g_ViewClassRows[kViewClassRows] = {
    {"CGridView", "行情表"},          {"CTxtView", ""},              {"CF11View", ""},
    {"CNewsView", "公告消息"},        {"CHisView", "报表分析"},      {"CComView", "组合图"},
    {"CComView2", "版面"},            {"CHomePageView", "平台首页"}, {"CIEBrowserView", "浏览器"},
    {"CCjzxView", "财经资讯"},        {"CCjzx2View", "深度资讯"},    {"CJJView", "基金分析"},
    {"CTopFuncView", "深度分析"},     {"CPoolView", "策略股票池"},   {"CTGridView", "期权Ｔ型报价"},
    {"CQzView", "港股权证分析"},      {"CTopicView", "专题数据"},    {"CF9View", "深度资料"},
    {"CCwzbView", "财务纵比"},        {"CBKCwzbView", "板块纵比"},   {"CBKHqxlView", "板块行情系列"},
    {"CPyView", "数据分析"},          {"CDBAdvView", "数据浏览器"},  {"CHGAdvView", "经济数据库"},
    {"CLLAdvView", "利率走势分析"},   {"CBKAdvView", "板块横比"},    {"CHKAdvView", "港股浏览器"},
    {"CJJAdvView", "基金浏览器"},     {"CCDBAdvView", "商品数据库"}, {"CLCAdvView", "理财浏览器"},
    {"CZQAdvView", "债券浏览器"},     {"CQHAdvView", "期货浏览器"},  {"CHomeJsView", "平台首页"},
    {"COtherJsView", "浏览器"},       {"CChromeView", "浏览器"},     {"CCloudCalcView", "程序化交易"},
    {"CZCAnalyView", "资产分析"},
};

BOOL IsObjectOfClass(const CObject* obj, const char* className) {
  if (!obj || !className) return FALSE;
  for (const CRuntimeClass* c = obj->GetRuntimeClass(); c; c = c->GetBaseClass())
    if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, className) == 0) return TRUE;
  return FALSE;
}

int FindViewClassRow(const CObject* view) {
  for (int i = 0; i < kViewClassRows; ++i)
    if (IsObjectOfClass(view, g_ViewClassRows[i].className)) return i;
  return -1;
}

namespace {
void ActivateParentFrame(CView* view) {
  if (CFrameWnd* f = view ? view->GetParentFrame() : nullptr) f->ActivateFrame();
}
}  // namespace

CViewManager::CViewManager() : m_activator(ActivateParentFrame) {}

CViewManager::~CViewManager() {
  m_views.clear();
  m_titles.clear();
}

int CViewManager::IndexOf(const CView* view) const {
  for (size_t i = 0; i < m_views.size(); ++i)
    if (m_views[i] == view) return static_cast<int>(i);
  return -1;
}

void CViewManager::AddView(const char* title, CView* view) {
  if (m_bClosing || !view) return;
  m_views.push_back(view);
  m_titles.emplace_back(title ? title : "");
  SetActiveView(view);
  if (int row = FindViewClassRow(view); row >= 0) ++m_nOpenCount[row];
}

// Call this while the view is still a complete object: the row is found again through its virtual
// GetRuntimeClass, which inside a base destructor would report only the base.
void CViewManager::RemoveView(CView* view) {
  if (m_bClosing || !view) return;
  int i = IndexOf(view);
  if (i < 0) return;
  if (int row = FindViewClassRow(view); row >= 0) --m_nOpenCount[row];
  m_views.erase(m_views.begin() + i);
  m_titles.erase(m_titles.begin() + i);
  // Slots are emptied, not closed up, so m_nHistoryPos stays valid and Back and Forward step over
  // the gap.
  for (CView*& slot : m_history)
    if (slot == view) slot = nullptr;
  // The previous view is cleared first, so the fallback on the next line cannot bring back the
  // removed one.
  if (m_pPrevView == view) m_pPrevView = nullptr;
  if (m_pActiveView == view) m_pActiveView = m_pPrevView;
}

void CViewManager::SetViewName(const char* title, CView* view) {
  if (m_bClosing || m_views.empty()) return;
  int i = IndexOf(view);
  if (i >= 0) m_titles[static_cast<size_t>(i)] = title ? title : "";
}

// Adding A, B and C to an empty manager fills slots 0, 1 and 2 and returns 0, 2 and 3. Going back
// to A and then opening D puts D in slot 1 with a count of 2, which leaves C in slot 2 beyond the
// reach of GoForward.
int CViewManager::SetActiveView(CView* view) {
  if (m_pActiveView && m_pActiveView != view) {
    m_pPrevView = m_pActiveView;
    if (!m_bNavigating) {
      // After slot 2999 the position returns to 0 and the count to 1, so the history starts over.
      m_nHistoryPos = (m_nHistoryPos + 1) % kViewHistorySlots;
      m_nHistoryCount = m_nHistoryPos + 1;
    }
  }
  int result = m_nHistoryCount;
  m_history[m_nHistoryPos] = view;
  m_pActiveView = view;
  if (m_nHistoryCount == 0) m_nHistoryCount = 1;
  m_bNavigating = FALSE;
  return result;
}

int CViewManager::ActivateView(BOOL bActivate, CView* view) {
  if (m_bClosing) return 1;
  if (bActivate && view) SetActiveView(view);
  return 0;
}

void CViewManager::Navigate(int slot) {
  // Position and flag come before the activator, because the activation can re-enter SetActiveView
  // during that call, which writes at the position and clears the flag.
  m_nHistoryPos = slot;
  m_bNavigating = TRUE;
  CView* view = m_history[slot];
  if (m_activator) m_activator(view);
  // A frame that was active already sends no activation: record the step here then.
  if (m_bNavigating) SetActiveView(view);
}

int CViewManager::GoBack() {
  if (m_nHistoryPos <= 0) return 0;
  for (int s = m_nHistoryPos - 1; s >= 0; --s) {
    if (m_history[s]) {
      Navigate(s);
      return 1;
    }
  }
  return 0;
}

int CViewManager::GoForward() {
  if (m_nHistoryPos >= kViewHistorySlots) return 0;
  for (int s = m_nHistoryPos + 1; s < m_nHistoryCount && s < kViewHistorySlots; ++s) {
    if (m_history[s]) {
      Navigate(s);
      return 1;
    }
  }
  return 0;
}

void CViewManager::Clear() {
  m_views.clear();
  m_titles.clear();
  // The history and the active views name views that are gone with the registry.
  for (CView*& slot : m_history) slot = nullptr;
  m_nHistoryCount = m_nHistoryPos = 0;
  m_pActiveView = m_pPrevView = nullptr;
}

BOOL HasCurrentView() {
  return g_bMainFrameCreated && !g_ViewManager.m_bClosing && !g_ViewManager.m_views.empty() &&
                 g_ViewManager.m_pActiveView
             ? TRUE
             : FALSE;
}
