#pragma once
// What each program of the application's window tests sets up before the
// GUI library starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <wx/debug.h>
#include <wx/string.h>

// The program ends after `seconds` (an unanswered box would hold the run);
// death tests re-run the program, since a forked child must not share the X
// connection; settings stay in memory and no accessibility bus is sought.
inline void PrepareGuiTestProcess(unsigned seconds)
{
    alarm(seconds);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("GSETTINGS_BACKEND", "memory", 0);
    setenv("NO_AT_BRIDGE", "1", 0);
}

// A wx assertion is a fault of the code under test: it fails the running test.
inline void FailTestsOnWxAssert()
{
    wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond, const wxString &msg) {
        ADD_FAILURE() << "wx assertion " << cond.utf8_str() << " (" << msg.utf8_str() << ") at " << file.utf8_str()
                      << ":" << line;
    });
}
