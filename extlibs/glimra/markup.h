// CMarkup: a position-based XML reader over pugixml. A main position walks the elements of one
// level, a child position the elements below the main one. Texts are returned GB-coded.
#pragma once

#include <memory>

#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

class CMarkup {
 public:
  CMarkup();
  ~CMarkup();
  CMarkup(const CMarkup&) = delete;
  CMarkup& operator=(const CMarkup&) = delete;

  // Parse a document held in memory (GB or UTF-8 as its declaration says; no declaration means
  // UTF-8 when the bytes are valid UTF-8, GB otherwise). Null or empty text gives an empty
  // document and true. False when the text is not well-formed XML (the document is then empty).
  bool SetDoc(const char* text);
  // Read and parse the file; false when it cannot be read or is not well-formed.
  bool Load(const char* path);
  bool IsWellFormed() const;

  // Positions start before the root element. ResetPos goes back there.
  void ResetPos();
  void ResetChildPos();
  // The next element at the main level after the main position (the first when there is none),
  // with that tag name when one is given; it becomes the main position and the child position is
  // reset. With no main position yet, the level is the document's (the root).
  bool FindElem(const char* name = nullptr);
  // The next child element of the main element after the child position, with that tag name when
  // one is given; it becomes the child position. With no main position the root becomes the main
  // element first.
  bool FindChildElem(const char* name = nullptr);
  // The child position becomes the main position (its children are then walked); false without one.
  bool IntoElem();
  // Back up one level: the parent becomes the main position, the former main the child position.
  bool OutOfElem();

  CString GetTagName() const;
  CString GetChildTagName() const;
  // Attribute of the main (child) element; empty when absent.
  CString GetAttrib(const char* name) const;
  CString GetChildAttrib(const char* name) const;
  // Text content of the main (child) element.
  CString GetData() const;
  CString GetChildData() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};
