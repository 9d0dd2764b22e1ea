// The page writers: the urgent-notice page from the fetched notice and the report-list page
// "meta_vardisk.htm" from a fetched report list, written into the user folder as plain HTML.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// The notice text as a page: every character escaped, line breaks kept.
std::string UrgentPageHtml(const std::string& notice);
// Builds the urgent-notice page of kind 3 (the notice the start-up fetch brought) or 0 (the
// quote host's notice) into tmp\urgent.htm of the user folder and shows it in the pop-up browser.
// 0 when there is nothing to show (no notice, or an empty one); fromButton: asked by the user.
int BuildUrgentPage(BOOL fromButton, int kind);

// The report list as a page: one line an entry, its fields at "|" the title, the address and
// the date; only http and https addresses become links; every text escaped. kind 2 titles it as
// notices, any other kind as research reports.
std::string VardiskPageHtml(int kind, const std::string& list);
// Writes the page of the fetched list (len bytes) as "meta_vardisk.htm" of the user folder (with
// its trailing "\"). TRUE when written.
BOOL BuildVardiskPage(int kind, const char* text, int len, const char* userFolder);
