// CExportDlg (dialog 464): how a view exports what it shows — formatted text, text for Excel or
// a picture of its window; the screen or every row; the file name. It writes nothing: the
// opener reads the choices after IDOK. The folder, kind and range are kept for the next opening.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

class CExportDlg : public CDialog {
 public:
  enum {
    IDD = 464, kTabs = 32954, kDesc = 1368, kScreen = 920, kAll = 921, kHint = 1726, kPath = 1379,
    kBrowse = 1603, kAdvanced = 289
  };
  enum { kText = 0, kExcel = 1, kPicture = 2 };
  explicit CExportDlg(CWnd* parent = nullptr);
  // Set by the opener.
  std::string m_strDefaultName = "T1";
  BOOL m_bAllDataOffered = FALSE;
  // Read after IDOK: the trimmed path, the kind and the range (0 screen, 1 all rows).
  std::string m_strPath;
  int m_nKind = 0;
  int m_nRange = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  static const char* Extension(int kind);
  // The remembered folder ("" until the first opening sets the user folder + "export\").
  static std::string s_strFolder;
  static int s_nKind, s_nRange;

 protected:
  afx_msg void OnTabChange(NMHDR*, LRESULT* result);
  afx_msg void OnBrowse();
  afx_msg void OnAdvanced();
  DECLARE_MESSAGE_MAP()

 private:
  void Rebuild();
  CColorStatic m_desc;
};

// A text made a file title: each single-byte character no file name may hold becomes '_'; the
// two bytes of a double-byte character stay together (a trail byte may be a backslash).
std::string ExportFileTitle(std::string text);

// The picture form of the exports: the window's client area, framed, saved as a PNG file; FALSE
// when the window has no area or the picture cannot be saved.
BOOL ExportWindowPicture(const char* path, CWnd* window);
// Hides the main window's lower assist bar before a picture is taken, so that it covers nothing
// (the frame installs it).
using ExportBarHider = void (*)();
void SetExportBarHider(ExportBarHider hider);

// The advanced export that button 289 runs after closing the dialog (the sectors' dialog 950,
// installed by the program); without one the button is hidden.
using AdvancedExportRunner = void (*)(CWnd* parent);
void SetAdvancedExportRunner(AdvancedExportRunner runner);
