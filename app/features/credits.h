// The credits (child dialog 430): ten credit lines scrolling up in a loop inside static 1342, each
// line's last character choosing its look (a picture, or a size, weight and colour of text).
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

constexpr int kCreditLineNum = 10;
// The credit lines (GB).
extern const char* const kCreditLines[kCreditLineNum];

// The look a line's last character selects.
struct CreditStyle {
  bool picture = false;   // the rest of the line names a bitmap resource
  int height = 12;        // text height in pixels
  bool bold = false;
  COLORREF color = 0;
};
CreditStyle CreditStyleOf(const std::string& line);
// The line without its style character (a picture line: the bitmap's name).
std::string CreditText(const std::string& line);

class CCreditsDlg : public CDialog {
 public:
  enum { IDD = 430 };
  static constexpr int kIdcFrame = 1342;
  static constexpr UINT kTimerScroll = 150;

  explicit CCreditsDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  // One scroll tick (what timer 150 does).
  void Tick();
  int NextLine() const { return m_nextLine; }
  const std::string& CurrentLine() const { return m_current; }   // display text
  BOOL Stopped() const { return m_stopped; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct Placed {
    std::string text;   // display text, or the bitmap's name
    CreditStyle style;
    int top;            // in the frame's client coordinates
    int height;
  };
  void TakeNextLine();
  int PictureHeight(const std::string& name);
  void DrawLine(CDC* dc, const Placed& p, const RECT& frame);
  CDC m_memDC;
  CBitmap m_memBitmap;
  CBitmap* m_oldBitmap = nullptr;
  RECT m_frame{};
  std::string m_current;
  int m_lineHeight = 12;
  int m_step = 0;
  int m_nextLine = 0;
  BOOL m_pictureLoaded = FALSE;
  std::string m_pictureName;
  CBitmap m_picture;
  BOOL m_stopped = FALSE;
  std::vector<Placed> m_lines;
};
