// Text bytes of the toolkit are UTF-8. These are the one place where they meet
// wxString: bytes that are not valid UTF-8 are taken as Latin-1, so no byte is lost.
#ifndef VASKUI_VASKTEXT_H
#define VASKUI_VASKTEXT_H

#include <string>
#include <vector>

#include <wx/string.h>

wxString ToWx(const std::string &bytes);
std::string FromWx(const wxString &text);

// The byte index of every character boundary of the bytes as ToWx reads
// them, 0 and the length included: one character a UTF-8 sequence, or one a
// byte when the bytes are not UTF-8. Character k of ToWx(bytes) runs from
// bounds[k] to bounds[k + 1].
std::vector<int> CharBounds(const std::string &bytes);

// Space, tab, LF, VT, FF and CR: the white space of the C locale, whatever
// locale the program runs in.
bool IsWhiteSpaceByte(char c);

#endif
