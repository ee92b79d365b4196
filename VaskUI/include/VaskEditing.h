// What the one-line and the multi-line edit boxes do alike: the clipboard's
// text and the I-beam pointer over the text rectangle.
#ifndef VASKUI_VASKEDITING_H
#define VASKUI_VASKEDITING_H

#include <string>

class wxCursor;
class wxWindow;

// Puts the bytes on the clipboard as text; false, and the clipboard left
// alone, when it cannot be opened.
bool PutClipboardText(const std::string &bytes);
// The clipboard's text as bytes; false when it cannot be opened or holds no
// text.
bool GetClipboardText(std::string &bytes);

// The box shows iBeam while the pointer is over its text and its own cursor
// elsewhere; shown says which it shows, so each change is set once.
void TrackIBeam(wxWindow &box, const wxCursor &iBeam, bool overText, bool &shown);

#endif
