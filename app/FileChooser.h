#pragma once
// The file dialogs of the program go through one replaceable function, so
// tests answer them without a native dialog.
#include <functional>
#include <string>

#include <wx/string.h>

class wxWindow;

// Answers true and the chosen path (the dialog's bytes) when confirmed.
using FileChooserFunction = std::function<bool(wxWindow *parent, const wxString &title, const std::string &defaultFile,
                                               const wxString &wildcard, long style, std::string &chosen)>;

bool ChooseFile(wxWindow *parent, const wxString &title, const std::string &defaultFile, const wxString &wildcard,
                long style, std::string &chosen);
// Puts a chooser in place of the dialog (empty: the dialog again); answers the one it replaced.
FileChooserFunction SetFileChooser(FileChooserFunction chooser);
