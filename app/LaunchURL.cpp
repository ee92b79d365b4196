#include "LaunchURL.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include "UIServices.h"

const char *const RovelHomePageURL = "https://rovel.example/";
const char *const RovelProgramPageURL = "https://rovel.example/rovel/";

bool LaunchURL(wxString url)
{
    // The last entry is this platform's opener, so that a desktop without any of
    // the older browsers still shows the page.
    static const char *const browsers[] = {"konqueror", "mozilla", "netscape", "xdg-open"};
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    const wxScopedCharBuffer address = url.utf8_str();
    wxPathList path;
    path.AddEnvList("PATH");
    for (const char *browser : browsers)
    {
        // A program that cannot be run still gets a process here (it fails
        // after the fork), so one not on the PATH counts as failed to start.
        const wxString program = path.FindAbsoluteValidPath(browser);
        if (program.empty())
            continue;
        const wxScopedCharBuffer programBytes = program.utf8_str();
        const char *argv[] = {programBytes.data(), address.data(), nullptr};
        // A failed asynchronous start answers 0 in this library, -1 in older ones.
        const long pid = wxExecute(argv, wxEXEC_ASYNC);
        if (pid != -1 && pid != 0)
        {
            wxEndBusyCursor();
            return true;
        }
    }
    wxEndBusyCursor();
    if (GlobalUIServicesObject)
        GlobalUIServicesObject->ShowDialog("Unable to launch web browser", "Browser error", 0, -1, -1);
    return false;
}
