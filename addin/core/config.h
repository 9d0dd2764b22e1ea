// Loading the data block at login (login information, broker switches, shareholder accounts),
// the user-profile settings, the open-position notice switch and the add-in's settings file.
#pragma once

#include "addin/core/portref.h"
#include "addin/support/xmlprofile.h"

class CXmlFileDoc;

void LoadLoginInfo(IAddinPort* port);
void LoadBrokerConfig(IAddinPort* port);
void LoadGddms(IAddinPort* port);
void LoadUserGddm(IAddinPort* port);
void LoadUserProfile(IAddinPort* port, int mode);
void SaveUserProfile(IAddinPort* port, int mode);
void ReadOtherSettings(const CXmlSection& root, int mode, bool loading);
void LoadOpenNoticeSwitch(IAddinPort* port);

// The settings document "%sGGQQSet.xml", kept for the life of the module.
CXmlFileDoc& SettingsDoc();
void LoadSettingsFile(IAddinPort* port);
void SaveSettingsFile();
