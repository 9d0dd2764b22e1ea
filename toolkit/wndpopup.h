// CWndPopup: a top-most pop-up list or menu beside its owner. A list reports a chosen row with
// wparam 1 and a click on a row's close box with wparam 2 (lparam the row); a menu reports the
// chosen item's id as lparam (wparam 0). The owner closes it.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/sys/cstring.h"
#include "platform/wnd/wnd.h"

class CWndPopup : public CWnd {
 public:
  enum Kind { kList, kMenu };
  static constexpr int kRowHeight = 22;

  explicit CWndPopup(Kind kind) : m_kind(kind) {}
  ~CWndPopup() override;

  // The window at a screen rectangle (its height grows to the rows added later).
  BOOL CreatePopup(CWnd* owner, const CRect& screen, UINT message);
  // A row of a list (closeBox: the row has a close box) or an item of a menu; text in its
  // display form, icon the resource name of a picture drawn before the text (may be NULL).
  void AddRow(const char* text, UINT id, const char* icon = nullptr, BOOL closeBox = FALSE);
  // Removes a list row; the later rows move up by one.
  void RemoveRow(int row);
  void Close();

  Kind GetKind() const { return m_kind; }
  int GetRowCount() const { return (int)m_rows.size(); }
  const CString& GetRowText(int row) const { return m_rows[row].text; }
  UINT GetRowId(int row) const { return m_rows[row].id; }
  // Client rectangles of a row and of its close box (empty when it has none).
  CRect RowRect(int row) const;
  CRect CloseBoxRect(int row) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    CString text;
    UINT id;
    std::string icon;
    BOOL closeBox;
  };
  int RowAt(CPoint p) const;
  void Resize();

  Kind m_kind;
  CWnd* m_owner = nullptr;
  UINT m_message = 0;
  CRect m_screen;
  std::vector<Row> m_rows;
  int m_hover = -1;
};
