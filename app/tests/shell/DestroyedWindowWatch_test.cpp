// The watch on a window another X client may destroy: a window and the window
// it stands in, made and destroyed by a connection of the test's own, as
// another program would; the watch answers from the GUI library's loop.
#include "ShellTestSupport.h"

#include <X11/Xlib.h>

#include <wx/utils.h>

#include "DestroyedWindowWatch.h"

namespace {

// Another X client: its connection, a top-level window and a window in it.
struct OtherClient
{
    OtherClient() : display(XOpenDisplay(DisplayString(wxGetX11Display())))
    {
        if (display == nullptr)
            return;
        outer = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
        inner = XCreateSimpleWindow(display, outer, 10, 10, 50, 50, 0, 0, 0);
        XMapWindow(display, inner);
        XMapWindow(display, outer);
        XSync(display, False);
    }
    ~OtherClient()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    void Destroy(Window window)
    {
        XDestroyWindow(display, window);
        XSync(display, False);
    }

    Display *display;
    Window outer = 0, inner = 0;
};

// Pumps the GUI library's loop until the watch has answered or a while has passed.
void PumpUntilCalled(const int &calls)
{
    for (int i = 0; i < 100 && calls == 0; ++i)
    {
        Pump(1);
        usleep(5000);
    }
    Pump();
}

// The watched window or the window it stands in, destroyed by another
// client: one call, however many windows went.
TEST(DestroyedWindowWatch, AnotherClientsDestructionOfEitherWindowCallsOnce)
{
    const struct
    {
        const char *name;
        bool outer;
    } kCases[] = {{"the window", false}, {"the window it stands in", true}};
    for (const auto &c : kCases)
    {
        OtherClient client;
        ASSERT_NE(client.display, nullptr);
        DestroyedWindowWatch watch;
        int calls = 0;
        ASSERT_TRUE(watch.Start(client.inner, [&] { ++calls; })) << c.name;
        EXPECT_TRUE(watch.IsWatching());
        client.Destroy(c.outer ? client.outer : client.inner);
        PumpUntilCalled(calls);
        EXPECT_EQ(calls, 1) << c.name;
        // The GUI library's connection drawing into the gone window meets an
        // X error that does not end the process.
        XClearWindow(wxGetX11Display(), client.inner);
        XSync(wxGetX11Display(), False);
        Pump();
        EXPECT_EQ(calls, 1) << c.name;
        watch.Stop();
        EXPECT_FALSE(watch.IsWatching());
    }
}

// Stopped first (the program destroying its windows itself), the watch says nothing.
TEST(DestroyedWindowWatch, AStoppedWatchSaysNothing)
{
    OtherClient client;
    ASSERT_NE(client.display, nullptr);
    DestroyedWindowWatch watch;
    int calls = 0;
    ASSERT_TRUE(watch.Start(client.inner, [&] { ++calls; }));
    watch.Stop();
    client.Destroy(client.outer);
    PumpUntilCalled(calls);
    EXPECT_EQ(calls, 0);
}

TEST(DestroyedWindowWatch, NoWindowNoWatch)
{
    DestroyedWindowWatch watch;
    EXPECT_FALSE(watch.Start(0, [] {}));
    EXPECT_FALSE(watch.IsWatching());
}

} // namespace
