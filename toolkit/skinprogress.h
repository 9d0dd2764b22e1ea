// CSkinProgressCtrl, the program's progress bar: a range, a step and a position, drawn as a bar
// in the scheme's colours.
#pragma once

#include "platform/wnd/wnd.h"

class CSkinProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CSkinProgressCtrl)
 public:
  CSkinProgressCtrl();
  ~CSkinProgressCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // A range with upper below lower is taken as lower..lower; the position is clamped into it.
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Each returns the previous value.
  int SetStep(int step);
  int SetPos(int pos);
  int GetPos() const { return m_pos; }
  // One step forward, held at the range's end.
  int StepIt();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  int m_lower = 0, m_upper = 100, m_step = 10, m_pos = 0;
};
