#pragma once
// The program as a user meets it: started as a process of its own on the
// test's display, under the window manager that display runs, driven with
// synthetic input (xdotool) and read back from its own windows (xwd -id).
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

typedef unsigned long XWindowId;

// A window's pixels, rows top-down, three bytes a pixel.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Picture &o) const { return width == o.width && height == o.height && rgb == o.rgb; }
    bool operator!=(const Picture &o) const { return !(*this == o); }
    // The number of pixels that differ; every pixel when the sizes differ.
    long Differences(const Picture &o) const;
    // The part (x, y, w, h) of the picture, clipped to it.
    Picture Part(int x, int y, int w, int h) const;
    // Where part lies in this picture, pixel for pixel; false when nowhere.
    bool Find(const Picture &part, int &x, int &y) const;
};

// What a failed comparison prints: the size, not the bytes.
void PrintTo(const Picture &picture, std::ostream *out);

// The window's own contents (xwd -id), an empty picture when it has none.
Picture CaptureWindow(XWindowId window);
// An eight-bit PNG file as RGB; an empty picture when it cannot be read.
Picture ReadPng(const std::string &path);

// Runs xdotool with the arguments (shell words); true when it succeeded.
bool Xdo(const std::string &arguments);
void Pause(double seconds);

class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // Starts the program in its application directory with a fresh HOME,
    // and waits for its main window and view to be mapped; false when they
    // do not come. The arguments follow the program's name.
    bool Start(const std::vector<std::string> &arguments = {});
    pid_t Pid() const { return m_pid; }
    const std::string &Home() const { return m_home; }
    // The program's printed output so far.
    std::string Output() const;
    // Whether the process ends within the time; its wait status in status.
    bool WaitForExit(double seconds, int &status);
    // Whether the process is still running (a process that ended is reaped).
    bool Running();

    XWindowId MainWindow() const { return m_main; }
    // The view: the main window's child window of the view's size.
    XWindowId View() const;
    // The program's mapped top-level windows, bottom of the stack first.
    std::vector<XWindowId> TopLevels() const;
    // A top-level window of the program not in before, mapped within the
    // time, whose name begins with prefix; 0 if none. Tool tips are
    // top-level windows too: name what is awaited where one may show.
    XWindowId WaitForNewTopLevel(const std::vector<XWindowId> &before, double seconds,
                                 const std::string &prefix = "") const;
    // A new top-level window without a name, as the program's open lists and
    // menus are (its tool tips have one), the largest when a menu comes with
    // its header strip; 0 if none is mapped within the time.
    XWindowId WaitForNewPopUp(const std::vector<XWindowId> &before, double seconds) const;
    bool IsMapped(XWindowId window) const;
    // Where the window's frame stands in the screen's stacking order, 0 the
    // bottom; -1 when it is not on the screen.
    int StackingIndex(XWindowId window) const;
    std::string Name(XWindowId window) const;

    // Pointer and keys, in the window's own pixels.
    void Click(XWindowId window, int x, int y) const;
    void MovePointer(XWindowId window, int x, int y) const;
    // Presses the left button at (x0, y0), moves in steps to (x1, y1), releases.
    void Drag(XWindowId window, int x0, int y0, int x1, int y1) const;
    void HoldKey(const std::string &key, double seconds) const;
    void Key(const std::string &key) const;
    void Type(const std::string &text) const;

    // The window's picture once two captures a moment apart agree.
    Picture Settled(XWindowId window, double seconds = 30) const;

private:
    void Stop();
    XWindowId WaitForNew(const std::vector<XWindowId> &before, double seconds,
                         const std::function<bool(const std::string &)> &named) const;

    void *m_display = nullptr; // the test's own connection, to read the window tree
    pid_t m_pid = -1;
    std::string m_home;
    XWindowId m_main = 0;
};
