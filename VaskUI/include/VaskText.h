// Text bytes of the toolkit are UTF-8. These are the one place where they meet
// wxString: bytes that are not valid UTF-8 are taken as Latin-1, so no byte is lost.
#ifndef VASKUI_VASKTEXT_H
#define VASKUI_VASKTEXT_H

#include <string>

#include <wx/string.h>

wxString ToWx(const std::string &bytes);
std::string FromWx(const wxString &text);

#endif
