// CDocument: views, titles, updates of all views, closing with its frames, command routing to the
// template.
#include <algorithm>

#include "platform/docview/doctemplate.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views outliving their document forget it.
  for (CView* v : m_viewList) v->m_pDocument = nullptr;
  m_viewList.clear();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
  m_strTitle = title ? title : "";
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR path, BOOL bAddToMRU) {
  m_strPathName = path ? path : "";
  // The title is the file's name without its folder.
  const char* name = m_strPathName.GetString();
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  SetTitle(name);
  if (bAddToMRU && AfxGetApp() && !m_strPathName.IsEmpty()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const {
  return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const {
  size_t i = reinterpret_cast<uintptr_t>(pos);
  if (i == 0 || i > m_viewList.size()) {
    pos = nullptr;
    return nullptr;
  }
  CView* v = m_viewList[i - 1];
  pos = i < m_viewList.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1)) : nullptr;
  return v;
}

void CDocument::AddView(CView* v) {
  if (!v || std::find(m_viewList.begin(), m_viewList.end(), v) != m_viewList.end()) return;
  m_viewList.push_back(v);
  v->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* v) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), v);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  v->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* pHint) {
  std::vector<CView*> views = m_viewList;
  for (CView* v : views)
    if (v != sender && std::find(m_viewList.begin(), m_viewList.end(), v) != m_viewList.end())
      v->OnUpdate(sender, hint, pHint);
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR) { return FALSE; }
BOOL CDocument::OnSaveDocument(LPCSTR) { return FALSE; }

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // closing the views must not delete the document under us
  while (!m_viewList.empty()) {
    CView* v = m_viewList.front();
    CFrameWnd* frame = v->GetParentFrame();
    if (frame) {
      PreCloseFrame(frame);
      frame->DestroyWindow();
    } else {
      v->DestroyWindow();
    }
    // A view whose window could not go is let go of here.
    if (!m_viewList.empty() && m_viewList.front() == v) RemoveView(v);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  // Only the last frame showing the document asks to save it.
  for (CView* v : m_viewList)
    if (v->GetParentFrame() != frame) return TRUE;
  return SaveModified();
}

// Saving a modified document is the document's own (the layer has no archives); one without a
// path or whose save fails keeps its frame.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  return DoFileSave();
}

BOOL CDocument::DoFileSave() {
  if (m_strPathName.IsEmpty() || !OnSaveDocument(m_strPathName)) return FALSE;
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

void CDocument::OnChangedViewList() {
  if (m_bAutoDelete && m_viewList.empty()) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
  for (CView* v : m_viewList)
    if (CFrameWnd* f = v->GetParentFrame()) f->DelayUpdateFrameTitle();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, info);
}
