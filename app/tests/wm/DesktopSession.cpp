/*
 * Runs the program as a child process on an X display, sends it input and reads back its windows.
 * Start forks it and polls the window tree until the main window and view appear; later calls find
 * windows by process id, send input through xdotool and take pictures through xwd. The process id
 * is the shared state: it is positive while the child has not been waited for and -1 afterwards,
 * when TopLevels returns nothing. Start has to succeed before the calls that use the main window,
 * and destruction stops the child before deleting its home directory.
 */
#include "DesktopSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace {

Display *Dpy(void *d)
{
    return static_cast<Display *>(d);
}

// Makes one shell word of any text. A single quote closes the word, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Hex(XWindowId window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// Appends by length, so zero bytes in binary output survive. The exit status is dropped; callers
// judge a failure by what was returned.
std::string ReadCommand(const std::string &command)
{
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The caller must make sure that four bytes exist at the offset. The bytes 00 00 04 00 give 1024.
uint32_t BigEndian32(const std::string &bytes, size_t at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The 8-bit channel of a pixel value under a colour mask.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    // Moves the mask down to bit 0 and counts the shift; a zero mask would loop forever, hence the
    // return above.
    while (!(mask & 1u))
    {
        mask >>= 1;
        ++shift;
    }
    const uint32_t value = (pixel >> shift) & mask;
    // Stretches the channel to 0..255. With mask 0xF800 the shift is 11 and the mask becomes 31,
    // so a value of 31 gives 255 and 16 gives 131.
    return uint8_t(value * 255u / mask);
}

long TopLevelPid(Display *d, Window w)
{
    // True asks only for an existing atom, so looking does not create one on the server.
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    long pid = -1;
    // Xlib hands back format 32 data as an array of longs, even where a long has 64 bits, which is
    // why the value is read as unsigned long.
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// Keeps the server's order, bottom of the stack first, on which the stacking results depend. A
// failed query gives an empty list.
std::vector<Window> Children(Display *d, Window w)
{
    Window root, parent, *kids = nullptr;
    unsigned int n = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &kids, &n))
        out.assign(kids, kids + n);
    if (kids)
        XFree(kids);
    return out;
}

// The program's client windows under w, depth first, bottom of each stack first.
void Clients(Display *d, Window w, long pid, std::vector<Window> &out)
{
    // A window manager may put a client inside a frame of its own, so the search goes down the
    // tree. It stops at a match, which keeps that window's inner child windows out of the list.
    for (Window c : Children(d, w))
    {
        // A window without the property yields -1, so a pid of -1 would match it; TopLevels
        // returns before calling with such a pid.
        if (TopLevelPid(d, c) == pid)
            out.push_back(c);
        else
            Clients(d, c, pid, out);
    }
}

} // namespace

long Picture::Differences(const Picture &o) const
{
    // Takes the larger of the two areas, so an empty picture against a 10 x 10 one counts 100.
    if (width != o.width || height != o.height)
        return long(std::max(width * height, o.width * o.height));
    long n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] != o.rgb[i] || rgb[i + 1] != o.rgb[i + 1] || rgb[i + 2] != o.rgb[i + 2])
            ++n;
    return n;
}

void PrintTo(const Picture &picture, std::ostream *out)
{
    *out << picture.width << " x " << picture.height << " picture";
}

Picture Picture::Part(int x, int y, int w, int h) const
{
    Picture part;
    // Both edges are clipped separately, so a part that starts outside shrinks: x -5 with width 20
    // covers columns 0 to 14 and comes out 15 wide.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x1 <= x0 || y1 <= y0)
        return part;
    part.width = x1 - x0;
    part.height = y1 - y0;
    for (int row = y0; row < y1; ++row)
    {
        const auto from = rgb.begin() + (size_t(row) * width + x0) * 3;
        part.rgb.insert(part.rgb.end(), from, from + size_t(part.width) * 3);
    }
    return part;
}

bool Picture::Find(const Picture &part, int &x, int &y) const
{
    // x and y are meaningful only when the result is true: this return leaves them untouched, and
    // a failed scan leaves them past the last place tried.
    if (part.Empty() || part.width > width || part.height > height)
        return false;
    const size_t row = size_t(part.width) * 3;
    auto matches = [&](int px, int py) {
        for (int r = 0; r < part.height; ++r)
            if (!std::equal(part.rgb.begin() + r * row, part.rgb.begin() + (r + 1) * row,
                            rgb.begin() + (size_t(py + r) * width + px) * 3))
                return false;
        return true;
    };
    // Goes row by row from the top left, so of several matches the topmost wins, then the
    // leftmost. The bounds include a part lying flush with the right or bottom edge.
    for (y = 0; y + part.height <= height; ++y)
        for (x = 0; x + part.width <= width; ++x)
            if (matches(x, y))
                return true;
    return false;
}

Picture CaptureWindow(XWindowId window)
{
    Picture picture;
    const std::string bytes = ReadCommand("xwd -silent -id " + Hex(window) + " 2>/dev/null");
    // The fixed part of an xwd header is 100 bytes; when xwd fails there is less, and the offsets
    // below could not be read.
    if (bytes.size() < 100)
        return picture;
    const uint32_t headerSize = BigEndian32(bytes, 0);
    const uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    const uint32_t byteOrder = BigEndian32(bytes, 28);
    const uint32_t bitsPerPixel = BigEndian32(bytes, 44), bytesPerLine = BigEndian32(bytes, 48);
    const uint32_t red = BigEndian32(bytes, 56), green = BigEndian32(bytes, 60), blue = BigEndian32(bytes, 64);
    const uint32_t colours = BigEndian32(bytes, 76);
    // The pixels follow the header, whose size includes the window's name, and a colour table of
    // 12 bytes an entry. A 107-byte header with 256 colours puts them at 3179.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    // The true-colour pictures of this display only: 24 or 32 bits a pixel.
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || bytes.size() < start + size_t(bytesPerLine) * height)
        return picture;
    const unsigned step = bitsPerPixel / 8;
    picture.width = int(width);
    picture.height = int(height);
    picture.rgb.resize(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Rows are bytesPerLine apart, which may be more than width times step because of
            // padding.
            const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + start + y * bytesPerLine + x * step);
            // Puts the bytes together in the picture's own order: 30 20 10 00 with the least byte
            // first is 0x00102030, from which a red mask of 0xFF0000 takes 0x10.
            uint32_t pixel = 0;
            for (unsigned b = 0; b < step; ++b)
                pixel |= uint32_t(p[b]) << (byteOrder == 0 ? 8 * b : 8 * (step - 1 - b)); // 0: least first
            uint8_t *out = &picture.rgb[(size_t(y) * width + x) * 3];
            out[0] = Channel(pixel, red);
            out[1] = Channel(pixel, green);
            out[2] = Channel(pixel, blue);
        }
    return picture;
}

Picture ReadPng(const std::string &path)
{
    Picture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    // Must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return picture;
    // Filled in only after the whole read succeeded, so a file that breaks off halfway still gives
    // an empty picture.
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}

// The arguments pass through a shell, so callers put free text through Quoted first.
bool Xdo(const std::string &arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

DesktopSession::DesktopSession()
{
    // A window may go between asking for the tree and asking about it.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    m_display = XOpenDisplay(nullptr);
}

DesktopSession::~DesktopSession()
{
    // Comes before the removal below, so the program is no longer writing into the directory while
    // it is deleted.
    Stop();
    if (m_display)
        XCloseDisplay(Dpy(m_display));
    if (!m_home.empty())
    {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
}

bool DesktopSession::Start(const std::vector<std::string> &arguments)
{
    if (!m_display)
        return false;
    // mkdtemp replaces the six X characters in this very string, which then holds the real path.
    std::string home = std::filesystem::temp_directory_path().string() + "/rovel-desktop-XXXXXX";
    if (!mkdtemp(home.data()))
        return false;
    m_home = home;
    const std::filesystem::path program(ROVEL_PROGRAM);
    const std::string log = m_home + "/output.txt";
    m_pid = fork();
    if (m_pid == 0)
    {
        // In a group of its own the program does not get signals meant for the test's group, such
        // as an interrupt from the terminal.
        setpgid(0, 0);
        // _exit leaves without running the exit handlers or flushing the buffers that the child
        // copied from the test.
        if (chdir(program.parent_path().c_str()) != 0)
            _exit(127);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
        {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        setenv("HOME", m_home.c_str(), 1);
        std::vector<char *> argv{const_cast<char *>("rovel")};
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. The parent's waitpid then sees the exit, and Start gives
        // up without using its full 90 seconds.
        _exit(127);
    }
    if (m_pid < 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < until)
    {
        // rfind with position 0 tests for a prefix. If several windows match, the last in the
        // list, highest in the stack, is kept.
        for (XWindowId w : TopLevels())
            if (Name(w).rfind("Vaskglobe", 0) == 0)
                m_main = w;
        // The view's window is mapped after its frame.
        if (m_main && View())
            return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            // Once reaped, the number may be given to another process, so it must not be signalled
            // or waited for again.
            m_pid = -1;
            return false;
        }
        Pause(0.2);
    }
    // On a timeout the process is left running; the destructor stops it, and Output can still be
    // read until then.
    return false;
}

std::string DesktopSession::Output() const
{
    // Reads the file afresh at each call; text still held in the program's own buffers is not in
    // it yet.
    std::ifstream in(m_home + "/output.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool DesktopSession::WaitForExit(double seconds, int &status)
{
    // An exit is reported once: after the child is reaped, by this method or through Running,
    // later calls return false and leave status alone.
    if (m_pid <= 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1;
            return true;
        }
        Pause(0.1);
    }
    return false;
}

bool DesktopSession::Running()
{
    int status = 0;
    // The limit is shorter than the wait's 0.1 second pause, so this normally makes one check and
    // takes about that pause when the process is alive.
    return m_pid > 0 && !WaitForExit(0.05, status);
}

void DesktopSession::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    if (!WaitForExit(5, status))
    {
        // SIGKILL cannot be caught or ignored, so the wait without a time limit below comes to an
        // end.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}

XWindowId DesktopSession::View() const
{
    Display *d = Dpy(m_display);
    for (Window c : Children(d, m_main))
    {
        XWindowAttributes a;
        // Only direct children of the main window are looked at, and the size must match exactly;
        // a view of any other size is not found.
        if (XGetWindowAttributes(d, c, &a) && a.width == 1024 && a.height == 466 && a.map_state == IsViewable)
            return c;
    }
    return 0;
}

std::vector<XWindowId> DesktopSession::TopLevels() const
{
    std::vector<Window> clients;
    if (m_pid <= 0 || !m_display)
        return {};
    Display *d = Dpy(m_display);
    XSync(d, False);
    Clients(d, DefaultRootWindow(d), long(m_pid), clients);
    std::vector<XWindowId> mapped;
    // Filters out client windows that exist but cannot be seen, such as hidden ones.
    for (Window w : clients)
        if (IsMapped(w))
            mapped.push_back(w);
    return mapped;
}

XWindowId DesktopSession::WaitForNewTopLevel(const std::vector<XWindowId> &before, double seconds,
                                             const std::string &prefix) const
{
    // The default empty prefix matches every name, including an empty one.
    return WaitForNew(before, seconds, [&](const std::string &name) { return name.rfind(prefix, 0) == 0; });
}

XWindowId DesktopSession::WaitForNewPopUp(const std::vector<XWindowId> &before, double seconds) const
{
    auto nameless = [](const std::string &name) { return name.empty(); };
    // Only tells that something has come. Which window it was is ignored, as it may be the strip,
    // and the list is read again after the pause.
    if (!WaitForNew(before, seconds, nameless))
        return 0;
    // A menu's header strip may come first; the menu follows at once.
    Pause(0.2);
    Display *d = Dpy(m_display);
    XWindowId largest = 0;
    long largestArea = 0;
    for (XWindowId w : TopLevels())
    {
        XWindowAttributes a;
        if (std::find(before.begin(), before.end(), w) == before.end() && Name(w).empty() &&
            XGetWindowAttributes(d, w, &a) && long(a.width) * a.height > largestArea)
        {
            largest = w;
            largestArea = long(a.width) * a.height;
        }
    }
    // The window manager may still be placing it: until it stands still.
    auto place = [&] {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, largest, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        return std::make_pair(x, y);
    };
    // Compares the screen position 0.1 second apart, for at most 20 rounds, about two seconds. If
    // the pop-up has already gone, largest is 0 and the loop is skipped.
    for (int i = 0; i < 20 && largest; ++i)
    {
        const auto at = place();
        Pause(0.1);
        if (place() == at)
            break;
    }
    return largest;
}

// The list in before has to be taken ahead of the action that opens the window, or the new window
// counts as an old one.
XWindowId DesktopSession::WaitForNew(const std::vector<XWindowId> &before, double seconds,
                                     const std::function<bool(const std::string &)> &named) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        for (XWindowId w : TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && named(Name(w)))
                return w;
        Pause(0.1);
    }
    return 0;
}

bool DesktopSession::IsMapped(XWindowId window) const
{
    XWindowAttributes a;
    // IsViewable also requires every ancestor to be mapped, so a window inside a hidden frame
    // counts as not mapped.
    return m_display && XGetWindowAttributes(Dpy(m_display), window, &a) && a.map_state == IsViewable;
}

int DesktopSession::StackingIndex(XWindowId window) const
{
    Display *d = Dpy(m_display);
    const Window root = DefaultRootWindow(d);
    // The window manager's frame around the window is the root's child.
    Window w = window;
    // Climbs until the parent is the root. For a client inside one frame, the first round moves to
    // the frame and the second stops there.
    for (;;)
    {
        Window r, parent, *kids = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &r, &parent, &kids, &n))
            return -1;
        if (kids)
            XFree(kids);
        if (parent == root)
            break;
        w = parent;
    }
    // The index counts all children of the root, other programs' and unmapped ones too, so it
    // serves to compare two windows rather than as a fixed number.
    const std::vector<Window> stack = Children(d, root);
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == w)
            return int(i);
    return -1;
}

std::string DesktopSession::Name(XWindowId window) const
{
    Display *d = Dpy(m_display);
    XTextProperty property;
    std::string name;
    if (XGetWMName(d, window, &property) && property.value)
    {
        // The bytes are taken as the property stores them, without converting the encoding. A
        // window without a name gives an empty string, which WaitForNewPopUp looks for.
        name.assign(reinterpret_cast<const char *>(property.value), property.nitems);
        XFree(property.value);
    }
    return name;
}

void DesktopSession::Click(XWindowId window, int x, int y) const
{
    MovePointer(window, x, y);
    // Gives the program time to handle the pointer's arrival before the press.
    Pause(0.2);
    Xdo("click 1");
    Pause(0.3);
}

void DesktopSession::MovePointer(XWindowId window, int x, int y) const
{
    // xdotool's --sync waits for a motion, which never comes for the place
    // the pointer is at already.
    Display *d = Dpy(m_display);
    const Window root = DefaultRootWindow(d);
    Window child, pointerRoot, pointerChild;
    int atX, atY, pointerX, pointerY, winX, winY;
    unsigned int mask;
    // Both positions are compared in root coordinates. If either query fails, the move is made
    // anyway.
    if (XTranslateCoordinates(d, window, root, x, y, &atX, &atY, &child) &&
        XQueryPointer(d, root, &pointerRoot, &pointerChild, &pointerX, &pointerY, &winX, &winY, &mask) &&
        pointerX == atX && pointerY == atY)
        return;
    Xdo("mousemove --sync --window " + Hex(window) + " " + std::to_string(x) + " " + std::to_string(y));
}

void DesktopSession::Drag(XWindowId window, int x0, int y0, int x1, int y1) const
{
    MovePointer(window, x0, y0);
    Pause(0.1);
    Xdo("mousedown 1");
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        Pause(0.05);
        // Multiplying before dividing makes the last step land exactly on the end: from 10 to 30
        // the first step is 12 and the eighth 30. The points are relative to the window, so if the
        // drag moves the window, later points move with it.
        MovePointer(window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    Xdo("mouseup 1");
    Pause(0.2);
}

void DesktopSession::HoldKey(const std::string &key, double seconds) const
{
    Xdo("keydown " + Quoted(key));
    // Blocks the caller for the whole time the key is down.
    Pause(seconds);
    Xdo("keyup " + Quoted(key));
}

void DesktopSession::Key(const std::string &key) const
{
    Xdo("key " + Quoted(key));
}

void DesktopSession::Type(const std::string &text) const
{
    Xdo("type --delay 40 " + Quoted(text));
}

Picture DesktopSession::Settled(XWindowId window, double seconds) const
{
    Picture last = CaptureWindow(window);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        Pause(0.5);
        Picture now = CaptureWindow(window);
        // Two empty captures are equal as well, so a window that cannot be captured must not pass
        // as settled.
        if (!now.Empty() && now == last)
            return now;
        last = std::move(now);
    }
    // When time runs out this is the latest capture, which may be empty or still changing; the
    // caller gets no sign of that.
    return last;
}
