// The program rovel: hands over to the GUI library, which makes the
// application object and runs its start-up, main loop and exit.
#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>

#include "VaskApp.h"

int main(int argc, char **argv)
{
    // The application object lives in the program library: made here, so it
    // is linked in, and the GUI library's entry takes it as its application.
    wxApp::SetInstance(new VaskApp);
    // A failed wx assertion is logged, not shown in a box.
    wxSetAssertHandler(
        [](const wxString &file, int line, const wxString &func, const wxString &cond, const wxString &msg) {
            std::fprintf(stderr, "wx assertion %s failed in %s (%s:%d): %s\n", cond.utf8_str().data(),
                         func.utf8_str().data(), file.utf8_str().data(), line, msg.utf8_str().data());
        });
    return wxEntry(argc, argv);
}
