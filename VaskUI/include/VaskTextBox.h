// What the one-line and the multi-line edit boxes hold alike: the text and
// its caret and selection, the skin and back buffer, the text rectangle and
// its colours, the caret's blink timer and the I-beam over the text.
#ifndef VASKUI_VASKTEXTBOX_H
#define VASKUI_VASKTEXTBOX_H

#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/timer.h>

#include "VaskControl.h"

class VaskTextBox : public VaskControl
{
protected:
    VaskTextBox() = default;

    // Whether a point of the window lies in the text rectangle, edges included.
    bool InTextRect(int x, int y) const;
    // wx sends 0-sized size events, and a 0-sized bitmap is a wx assertion.
    void MakeBuffer(int w, int h);

    std::string text;
    wxBitmap backBuffer;
    wxTimer caretTimer;
    wxCursor iBeam;
    const wxBitmap *skin = nullptr; // borrowed
    bool editable = false;
    int caret = 0;
    int selStart = 0;
    int selEnd = 0;
    bool dragging = false;
    bool mouseInside = false;
    bool hasFocus = false;
    bool caretVisible = false;
    bool iBeamShown = false;
    int textLeft = 0;
    int textWidth = 0;
    int textTop = 0;
    int textHeight = 0;
    wxColour selectColour;
    wxColour textColour;
};

#endif
