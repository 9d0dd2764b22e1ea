// Document templates: their strings, documents made by runtime class, frames with their views,
// and the multiple-document template's list of open documents.
#include <algorithm>
#include <cstdio>

#include "platform/docview/doctemplate.h"
#include "platform/docview/hooks.h"
#include "platform/sys/resource.h"

// Builds a document and its frame from runtime classes and a resource id, and keeps the open
// documents in a list. OpenDocumentFile drives the sequence: create the document, create its
// frame, fill the document by new or open, then run the frame's initial update. The base class
// walks documents through the virtual GetFirstDocPosition and GetNextDoc, so saving, closing and
// idle work rest on the list CMultiDocTemplate holds. A document's m_pDocTemplate and its list
// entry are set together by AddDocument and cleared together by RemoveDocument.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT id, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
    : m_nIDResource(id), m_pDocClass(doc), m_pFrameClass(frame), m_pViewClass(view) {}

CDocTemplate::~CDocTemplate() = default;

// The index counts newline-separated fields from 0: with "\nGrid\n", windowTitle (0) is empty and
// docName (1) is "Grid".
BOOL CDocTemplate::GetDocString(CString& out, enum DocStringIndex index) const {
  return AfxExtractSubString(out, m_strDocStrings, static_cast<int>(index));
}

void CDocTemplate::AddDocument(CDocument* d) { d->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* d) {
  // A document that already points to another template keeps that pointer.
  if (d->m_pDocTemplate == this) d->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* obj = m_pDocClass->CreateObject();
  if (!obj) return nullptr;
  // The static_cast below is valid only after this check; an object of another class is destroyed
  // here, since nobody else holds it.
  if (!obj->IsKindOf(RUNTIME_CLASS(CDocument))) {
    delete obj;
    return nullptr;
  }
  auto* doc = static_cast<CDocument*>(obj);
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  CCreateContext ctx;
  ctx.m_pCurrentFrame = other;
  ctx.m_pCurrentDoc = doc;
  ctx.m_pNewViewClass = m_pViewClass;
  ctx.m_pNewDocTemplate = this;
  if (!m_pFrameClass) return nullptr;
  CObject* obj = m_pFrameClass->CreateObject();
  if (!obj) return nullptr;
  if (!obj->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete obj;
    return nullptr;
  }
  auto* frame = static_cast<CFrameWnd*>(obj);
  // A frame that fails deletes itself when its window goes (or at once, before it has one).
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL bMakeVisible) {
  frame->InitialUpdateFrame(doc, bMakeVisible);
}

// Stops at the first document that refuses, so the ones after it are not asked.
BOOL CDocTemplate::SaveAllModified() {
  POSITION p = GetFirstDocPosition();
  while (p) {
    CDocument* d = GetNextDoc(p);
    if (!d->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Each close removes the document from the list.
  for (;;) {
    // Positions are list indexes that shift on removal, so each round starts again from the first
    // document.
    POSITION p = GetFirstDocPosition();
    if (!p) break;
    CDocument* d = GetNextDoc(p);
    size_t before = 0;
    for (POSITION q = GetFirstDocPosition(); q; GetNextDoc(q)) ++before;
    d->OnCloseDocument();
    size_t after = 0;
    for (POSITION q = GetFirstDocPosition(); q; GetNextDoc(q)) ++after;
    // Without this forced removal, a document that stays open would be first again each round and
    // the loop would never end.
    if (after >= before) RemoveDocument(d);  // a document that would not go leaves the list
  }
}

void CDocTemplate::LoadTemplate() {
  // Strings already present are kept; after a failed load they stay empty, so a later call tries
  // again.
  if (!m_strDocStrings.IsEmpty()) return;
  char text[1024];
  if (LoadStringA(AfxGetResourceHandle(), m_nIDResource, text, sizeof text) > 0) m_strDocStrings = text;
}

void CDocTemplate::OnIdle() {
  POSITION p = GetFirstDocPosition();
  while (p) GetNextDoc(p)->OnIdle();
}

// ---------------------------------------------------------------------------------------------
CMultiDocTemplate::CMultiDocTemplate(UINT id, CRuntimeClass* doc, CRuntimeClass* frame,
                                     CRuntimeClass* view)
    : CDocTemplate(id, doc, frame, view) {
  // Inside a constructor this runs CMultiDocTemplate's own version, even when a derived class
  // overrides LoadTemplate.
  LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
  // The documents are not deleted here; they only lose a pointer that would otherwise dangle.
  for (CDocument* d : m_docList) d->m_pDocTemplate = nullptr;
  // The shared menu and accelerators are the template's: its frames only borrow them.
  const QelFrameResourceHooks& hooks = QelGetFrameResourceHooks();
  if (m_hMenuShared && hooks.destroyMenu) hooks.destroyMenu(m_hMenuShared);
  if (m_hAccelTable && hooks.destroyAccelerators) hooks.destroyAccelerators(m_hAccelTable);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const {
  // A position is the index plus one, because index 0 would look like the null that ends a walk.
  return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const {
  size_t i = reinterpret_cast<uintptr_t>(pos);
  if (i == 0 || i > m_docList.size()) {
    pos = nullptr;
    return nullptr;
  }
  CDocument* d = m_docList[i - 1];
  // With three documents the position goes 1, 2, 3, then null.
  pos = i < m_docList.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1)) : nullptr;
  return d;
}

void CMultiDocTemplate::AddDocument(CDocument* d) {
  CDocTemplate::AddDocument(d);
  // Adding the same document twice leaves one entry, so a walk meets it once.
  if (std::find(m_docList.begin(), m_docList.end(), d) == m_docList.end()) m_docList.push_back(d);
}

void CMultiDocTemplate::RemoveDocument(CDocument* d) {
  CDocTemplate::RemoveDocument(d);
  m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), d), m_docList.end());
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    // Only without a frame is the document deleted directly; the failures below destroy the
    // frame's window instead.
    delete doc;
    return nullptr;
  }
  if (!path) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
    // Counted only after OnNewDocument succeeds, so a failed attempt leaves its number for the
    // next document.
    ++m_nUntitledCount;
  } else {
    if (!doc->OnOpenDocument(path)) {
      frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(path);
  }
  // Comes last, so the views get their first update with the document already filled.
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
  CString name;
  if (GetDocString(name, docName) && !name.IsEmpty()) {
    char num[16];
    // With a docName of "Grid" and a count of 0 the title is "Grid1"; the fallback title below
    // carries no number.
    std::snprintf(num, sizeof num, "%u", m_nUntitledCount + 1);
    name += num;
  } else {
    char text[256];
    name = LoadStringA(AfxGetResourceHandle(), AFX_IDS_UNTITLED, text, sizeof text) > 0 ? text : "Untitled";
  }
  doc->SetTitle(name);
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  const QelFrameResourceHooks& hooks = QelGetFrameResourceHooks();
  // Handles already held are kept, so a repeated call does not load a second copy over them.
  if (!m_hMenuShared && hooks.loadMenu) m_hMenuShared = hooks.loadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(m_nIDResource));
  if (!m_hAccelTable && hooks.loadAccelerators)
    m_hAccelTable = hooks.loadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(m_nIDResource));
}
