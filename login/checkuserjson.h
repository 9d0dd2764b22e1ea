// The JSON answers of the user check and of the web login (within the login only): member texts
// in GB, numbers given as text or number, and the user record's fields.
#pragma once

#include <json/json.h>

#include <string>

// The GB text of a string or number member ("" when missing; a text that is not UTF-8 as it is).
std::string JsonAnswerText(const Json::Value& obj, const char* name);
// A number given as text or as an integer; 0 when missing.
int JsonAnswerNumber(const Json::Value& obj, const char* name);
// UserType, name, sessionid, userID and the privilege digits into the user record (truncated to
// its fields).
void TakeCheckUserFields(const Json::Value& root);
