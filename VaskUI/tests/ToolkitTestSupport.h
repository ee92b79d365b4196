// Shared helpers of the toolkit tests: the wx application of the libVaskOhNo
// tests (included, not copied) with a wx assertion handler that fails the
// running test, and small helpers for shown windows and read-back pixels.
//
// A test file registers the environment once:
//   ::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
#ifndef VASKUI_TOOLKIT_TEST_SUPPORT_H
#define VASKUI_TOOLKIT_TEST_SUPPORT_H

#include "TestSupport.h"

#include <unistd.h>

#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/debug.h>
#include <wx/frame.h>
#include <wx/image.h>

// Debian's wx keeps its assertions on; one that fires is a fault of the code
// under test, so it fails the running test.
inline void FailOnWxAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                           const wxString &msg)
{
    const std::string where(file.utf8_str());
    ADD_FAILURE_AT(where.c_str(), line) << "wx assertion in " << func.utf8_str().data() << ": "
                                        << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

// For the few tests where wx must assert (a window created without a parent):
// counts the assertions instead of failing, for its own scope.
class ExpectWxAsserts
{
public:
    ExpectWxAsserts() : previous_(wxSetAssertHandler(&Count)) { Counter() = 0; }
    ~ExpectWxAsserts() { wxSetAssertHandler(previous_); }
    ExpectWxAsserts(const ExpectWxAsserts &) = delete;
    ExpectWxAsserts &operator=(const ExpectWxAsserts &) = delete;

    int count() const { return Counter(); }

private:
    static int &Counter()
    {
        static int n = 0;
        return n;
    }
    static void Count(const wxString &, int, const wxString &, const wxString &, const wxString &) { ++Counter(); }

    wxAssertHandler_t previous_;
};

class ToolkitEnvironment : public WxEnvironment
{
public:
    void SetUp() override
    {
        WxEnvironment::SetUp();
        wxInitAllImageHandlers();
        wxSetAssertHandler(&FailOnWxAssert);
    }
};

// Pumps events until `done` answers true or `timeoutMs` has passed; answers `done()`.
inline bool PumpUntil(const std::function<bool()> &done, int timeoutMs = 2000)
{
    for (int waited = 0; waited < timeoutMs; waited += 2)
    {
        if (done())
            return true;
        Pump(1);
        usleep(2000);
    }
    return done();
}

// A shown top-level frame for windows under test; deleted with the object.
class ShownFrame
{
public:
    explicit ShownFrame(const wxSize &size = wxSize(320, 240))
        : frame(new wxFrame(nullptr, wxID_ANY, "toolkit test", wxPoint(0, 0), size))
    {
        frame->Show();
        PumpUntil([this] { return frame->IsShownOnScreen(); });
        Pump();
    }
    ~ShownFrame()
    {
        frame->Destroy();
        Pump();
    }
    ShownFrame(const ShownFrame &) = delete;
    ShownFrame &operator=(const ShownFrame &) = delete;

    wxFrame *operator->() const { return frame; }
    operator wxFrame *() const { return frame; }

    wxFrame *frame;
};

// The colour of one pixel of a bitmap (the bitmap must not be selected into a DC).
inline wxColour PixelAt(const wxBitmap &bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

#endif
