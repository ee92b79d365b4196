/*
 * Routes file choices through one replaceable function held in Current, which starts out as the
 * native dialog.
 */
#include "FileChooser.h"

#include <wx/filedlg.h>

namespace {

bool DialogChooser(wxWindow *parent, const wxString &title, const std::string &defaultFile, const wxString &wildcard,
                   long style, std::string &chosen)
{
    wxFileDialog dialog(parent, title, wxEmptyString, wxString(defaultFile.c_str(), *wxConvFileName), wildcard, style);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxCharBuffer path = dialog.GetPath().fn_str();
    // The bytes are copied out while the buffer lives; a cancelled dialog leaves chosen untouched.
    chosen.assign(path.data(), path.length());
    return true;
}

FileChooserFunction &Current()
{
    // Built at first use, so a chooser can be set even during static initialisation.
    static FileChooserFunction chooser = DialogChooser;
    return chooser;
}

} // namespace

bool ChooseFile(wxWindow *parent, const wxString &title, const std::string &defaultFile, const wxString &wildcard,
                long style, std::string &chosen)
{
    return Current()(parent, title, defaultFile, wildcard, style, chosen);
}

FileChooserFunction SetFileChooser(FileChooserFunction chooser)
{
    // Copied before the slot is overwritten, so the caller can put it back.
    FileChooserFunction previous = Current();
    Current() = chooser ? std::move(chooser) : FileChooserFunction(DialogChooser);
    return previous;
}
