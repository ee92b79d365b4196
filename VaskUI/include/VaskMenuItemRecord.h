// One line of a pop-up menu as read from a menu text: the command id the entry
// reports, and its text, whose first character selects the kind of entry and
// whose rest is the label.
#ifndef VASKUI_VASKMENUITEMRECORD_H
#define VASKUI_VASKMENUITEMRECORD_H

#include <cstdint>

#include <wx/string.h>

struct MENUITEM
{
    int32_t id = 0;
    wxString text;
};

#endif
