/*
 * Moves byte strings to and from the wx clipboard, converting with ToWx and FromWx, and switches a
 * window's cursor to an I-beam while the pointer is over text.
 */
#include "VaskEditing.h"

#include <wx/clipbrd.h>
#include <wx/cursor.h>
#include <wx/dataobj.h>
#include <wx/window.h>

#include "VaskText.h"

bool PutClipboardText(const std::string &bytes)
{
    if (!wxTheClipboard->Open())
        return false;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(ToWx(bytes)));
    wxTheClipboard->Close();
    return true;
}

bool GetClipboardText(std::string &bytes)
{
    if (!wxTheClipboard->Open())
        return false;
    bool got = false;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
        {
            // The caller's string changes only on success.
            bytes = FromWx(data.GetText());
            got = true;
        }
    }
    wxTheClipboard->Close();
    return got;
}

void TrackIBeam(wxWindow &box, const wxCursor &iBeam, bool overText, bool &shown)
{
    if (overText)
    {
        // Only a change of state reaches SetCursor.
        if (!shown)
            box.SetCursor(iBeam);
        shown = true;
    }
    else if (shown)
    {
        box.SetCursor(wxNullCursor);
        shown = false;
    }
}
