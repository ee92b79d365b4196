#pragma once
// Opens a web page in an external browser, trying the known browsers in turn
// and then the desktop's own opener. No shell stands between the address and
// the program, so an address cannot change what is run.
#include <wx/string.h>

// The project's two pages the file menu opens.
extern const char *const RovelHomePageURL;
extern const char *const RovelProgramPageURL;

// false (and a warning box, once the user-interface services are installed)
// when no browser could be started.
bool LaunchURL(wxString url);
