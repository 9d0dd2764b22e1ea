// The help launcher and the cloud host address of the cooperating host: the helpers that read
// the host lists' settings of Connect.cfg.
#pragma once

// The help-download program, else [Other] HelpURL, else qelw.pdf (or qelw.chm) of the program
// folder.
void OpenUserHelp();
// The current cloud host address: taken once from Connect.cfg [Version] QelCloudAddress_TP.
extern char g_szCloudTpAddress[256];
void GetCloudTpAddress();
