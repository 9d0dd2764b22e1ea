// UnZipSomeFile_Detect: extracts a ZIP archive into a folder and reports which of the known inner
// packages it held.
#pragma once

#include "platform/win/wintypes.h"

// Extracts every member of `archive` below `targetFolder` (created when missing; folders in
// member names are created; existing files are replaced). Members with an absolute name, a drive
// or a ".." component, or that would be written through a symbolic link, are skipped. Each flag is
// set to 1 when the archive holds that package at its top level (names compared ignoring case),
// else 0, in this order: "figs.zip", "pages.zip", "jspages.zip", "newhost.lst", "qh_jspage.zip",
// "jelk_jspage.zip", "files.zip", "jelk_pad.zip", "aldrosk.zip". Returns nonzero when the archive
// was read and every member was extracted; 0 when it cannot be opened, a member is damaged or
// cannot be written, or a member was refused.
BOOL UnZipSomeFile_Detect(const char* archive, const char* targetFolder, int& hasFigs,
                          int& hasPages, int& hasJsPages, int& hasNewHost, int& hasQhJsPage,
                          int& hasJelkJsPage, int& hasFiles, int& hasJelkPad, int& hasAldrosk);
