#pragma once
// The planet view in a frame of its own over the core's planet, with test
// objects swapped into the core's lists: an atmosphere whose sky colours are
// known, satellites, preview objects and lights that record what the view
// asks of them, and helpers that draw a frame and read its pixels back.
#include "ShellTestSupport.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "Atmosphere.h"
#include "Camera.h"
#include "Light.h"
#include "NavV2.h"
#include "Satellite.h"
#include "VaskCameraNavigation.h"
#include "VaskWindowKeyEvent.h"
#include "wxc.h"

// What a test object saw in one draw.
struct DrawRecord
{
    std::string what; // "<name>.Texture" or "<name>.Wire"
    std::array<double, 16> projection{};
    bool fog = false;
    bool depthTest = false;
    std::vector<bool> lightsOn; // GL_LIGHT0 .. GL_MAX_LIGHTS - 1
    std::vector<std::array<float, 4>> diffuse;
};

inline DrawRecord RecordDraw(const std::string &what)
{
    DrawRecord r;
    r.what = what;
    glGetDoublev(GL_PROJECTION_MATRIX, r.projection.data());
    r.fog = glIsEnabled(GL_FOG);
    r.depthTest = glIsEnabled(GL_DEPTH_TEST);
    GLint n = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &n);
    for (int i = 0; i < n; ++i)
    {
        r.lightsOn.push_back(glIsEnabled(GL_LIGHT0 + i));
        std::array<float, 4> d{};
        glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, d.data());
        r.diffuse.push_back(d);
    }
    return r;
}

// The near and far planes of a frustum matrix (column-major).
inline double FrustumNear(const std::array<double, 16> &p)
{
    return p[14] / (p[10] - 1.0);
}
inline double FrustumFar(const std::array<double, 16> &p)
{
    return p[14] / (p[10] + 1.0);
}

class TestPreview : public PreviewObject
{
public:
    TestPreview(std::vector<DrawRecord> &log, std::string name) : log_(log), name_(std::move(name)) {}
    int UpdatePreview(Camera *, FunContext *) override
    {
        ++updates;
        return 1;
    }
    void TextureDraw(DrawingContext *dc) override { Drawn(dc, ".Texture"); }
    void WireDraw(DrawingContext *dc) override { Drawn(dc, ".Wire"); }
    uint32_t UniqueID() override { return 0x7E570002; }
    std::string ClassName() override { return "TestPreview"; }

    int updates = 0;
    int draws = 0;
    int highlightSeen = -1;
    // Optional drawing of its own, under the view's matrices.
    std::function<void()> paint;

private:
    void Drawn(DrawingContext *dc, const char *kind)
    {
        ++draws;
        highlightSeen = dc ? dc->highlight : -1;
        if (dc)
            dc->highlight = 1; // the view must clear it again before the next draw
        log_.push_back(RecordDraw(name_ + kind));
        if (paint)
            paint();
    }
    std::vector<DrawRecord> &log_;
    std::string name_;
};

class TestSatellite : public Satellite
{
public:
    TestSatellite(std::vector<DrawRecord> &log, std::string name) : log_(log), name_(std::move(name)) {}
    Vec3d Centre() override { return Vec3d(0, 0, 4e8); }
    double Radius() override { return 1.7e6; }
    int UpdatePreview(Camera *, FunContext *) override
    {
        ++updates;
        return 1;
    }
    void TextureDraw(DrawingContext *) override { log_.push_back(RecordDraw(name_ + ".Texture")); }
    void WireDraw(DrawingContext *) override { log_.push_back(RecordDraw(name_ + ".Wire")); }
    uint32_t UniqueID() override { return 0x7E570003; }
    std::string ClassName() override { return "TestSatellite"; }

    int updates = 0;

private:
    std::vector<DrawRecord> &log_;
    std::string name_;
};

// Sky colours by entry: entry i * 16 + j is row i (from the bottom), column j.
class TestAtmosphere : public Atmosphere
{
public:
    void Fog(FunContext *, ColorA &) override {}
    void GLSetup(FunContext *) override { ++setups; }
    int BackgroundColor(FunContext *, Vec3d *directions, int n, Color *colours) override
    {
        ++skies;
        asked = n;
        firstDirection = directions[0];
        lastDirection = directions[n - 1];
        if (!answer)
            return 0;
        for (int i = 0; i < n; ++i)
            colours[i] = colour ? colour(i) : Color(0.2, 0.4, 0.6);
        return 1;
    }
    uint32_t UniqueID() override { return 0x7E570004; }
    std::string ClassName() override { return "TestAtmosphere"; }

    int answer = 1;
    std::function<Color(int)> colour;
    int setups = 0, skies = 0, asked = 0;
    Vec3d firstDirection, lastDirection;
};

class TestLight : public Light
{
public:
    explicit TestLight(Color c) : colour_(c) {}
    void GetGLPosition(double position[4]) override
    {
        position[0] = 1;
        position[1] = 0;
        position[2] = 0;
        position[3] = 0;
    }
    void GetGLDiffuse(double diffuse[4]) override
    {
        diffuse[0] = colour_.r;
        diffuse[1] = colour_.g;
        diffuse[2] = colour_.b;
        diffuse[3] = 1;
    }
    int Kind() override { return kDistantLight; }
    uint32_t UniqueID() override { return 0x7E570005; }
    std::string ClassName() override { return "TestLight"; }

protected:
    Color UnshadowedIllumination(FunContext *, Vec3d &dir) override
    {
        dir = Vec3d(0, 0, 0);
        return colour_;
    }

private:
    Color colour_;
};

// Empties one of the core's lists for a scope and puts its items back after.
template <class T>
class ListSwap
{
public:
    explicit ListSwap(TList<T> &list) : list_(list)
    {
        for (int i = 0; i < list.Count(); ++i)
            saved_.push_back(list.Get(i));
        list.DeleteList();
    }
    ~ListSwap()
    {
        list_.DeleteList();
        for (T item : saved_)
            list_.Append(item);
    }

private:
    TList<T> &list_;
    std::vector<T> saved_;
};

// A frame holding the view at (0, 0), shown and painted once.
class ViewTest : public ::testing::Test
{
protected:
    explicit ViewTest(wxSize size = wxSize(1024, 466)) : size_(size) {}

    void SetUp() override
    {
        savedAtmosphere_ = globalCore->atmosphere;
        globalCore->atmosphere = nullptr;
        Camera *camera = globalCore->camera;
        ASSERT_NE(camera, nullptr);
        savedPosition_ = camera->GetPosition();
        savedDirection_ = camera->GetDirection();
        savedUp_ = camera->GetUpVector();
        app.Init();
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), size_ + wxSize(0, 40), wxNO_BORDER);
        view = new VaskGLCanvas(frame, wxID_ANY, wxPoint(0, 0), size_, 0, "BUIGLCanvas");
        // A sibling, so that the frame does not stretch the view over its client area.
        new wxWindow(frame, wxID_ANY, wxPoint(0, size_.GetHeight()), wxSize(size_.GetWidth(), 40));
        frame->Bind(vaskEVT_WINDOW_KEY_DOWN, [this](VaskWindowKeyEvent &e) { reposted.push_back({22000, e}); });
        frame->Bind(vaskEVT_WINDOW_KEY_UP, [this](VaskWindowKeyEvent &e) { reposted.push_back({22001, e}); });
        frame->Show();
        WaitForFirstPaint();
    }
    void TearDown() override
    {
        if (view && view->HasCapture())
            view->ReleaseMouse();
        frame->Destroy();
        Pump(3);
        app.Init();
        globalCore->atmosphere = savedAtmosphere_;
        Camera *camera = globalCore->camera;
        camera->SetPosition(savedPosition_);
        camera->SetOrientation(savedDirection_, savedUp_);
        camera->nearClip = 1.0;
        camera->farClip = 1e9;
    }

    void WaitForFirstPaint()
    {
        for (int i = 0; i < 200 && (view->IsFirstPaintPending() || !view->IsShownOnScreen()); ++i)
        {
            Pump(1);
            wxMilliSleep(5);
        }
        ASSERT_FALSE(view->IsFirstPaintPending()) << "the view was never painted";
        ASSERT_TRUE(view->MakeCurrent());
    }

    // Resizes the view and waits until its client size follows and its size
    // event has reached the camera (the client size changes at once, the
    // event comes from the display later, later still on a loaded machine).
    void ResizeView(wxSize s)
    {
        view->SetSize(s);
        const Camera *camera = globalCore->camera;
        auto pending = [&] {
            return view->GetClientSize() != s || (camera && (camera->imageWidth != s.x || camera->imageHeight != s.y));
        };
        for (int i = 0; i < 400 && pending(); ++i)
        {
            Pump(1);
            wxMilliSleep(5);
        }
        Pump(2);
    }

    // A frame without the buffer swap, so the back buffer can be read.
    void DrawFrame()
    {
        ASSERT_TRUE(view->MakeCurrent());
        view->RedrawNodes();
        view->Prepare2D();
        view->DrawGLWindows();
        glFinish();
    }

    // RGB of view pixel (x, y), y counted from the top as the overlays do.
    std::array<int, 3> Pixel(int x, int y)
    {
        unsigned char px[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(x, view->GetClientSize().GetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return {px[0], px[1], px[2]};
    }

    static wxMouseEvent Mouse(wxEventType type, int x, int y, bool left, bool right)
    {
        wxMouseEvent e(type);
        e.m_x = x;
        e.m_y = y;
        e.m_leftDown = left;
        e.m_rightDown = right;
        return e;
    }
    void Send(wxEventType type, int x, int y, bool left = false, bool right = false)
    {
        wxMouseEvent e = Mouse(type, x, y, left, right);
        view->OnMouseHdlr(e);
    }
    void Key(bool down, int code, bool shift = false)
    {
        wxKeyEvent e(down ? wxEVT_KEY_DOWN : wxEVT_KEY_UP);
        e.m_keyCode = code;
        e.m_shiftDown = shift;
        if (down)
            view->OnKeyDown(e);
        else
            view->OnKeyUp(e);
    }

    const NavControlVector &Controls() { return view->GetNavigationThing()->GetNav()->GetControlVector(); }
    double Velocity(VaskFlight axis) { return Controls()[axis].m_velocity; }

    wxSize size_;
    wxFrame *frame = nullptr;
    VaskGLCanvas *view = nullptr;
    std::vector<std::pair<int, VaskWindowKeyEvent>> reposted;

private:
    Atmosphere *savedAtmosphere_ = nullptr;
    Vec3d savedPosition_, savedDirection_, savedUp_;
};

// A view with test objects in place of the planet's lists.
class SceneViewTest : public ViewTest
{
protected:
    using ViewTest::ViewTest;
    void SetUp() override
    {
        satellites_ = std::make_unique<ListSwap<Satellite *>>(globalCore->satellites);
        previews_ = std::make_unique<ListSwap<PreviewObject *>>(globalCore->previewObjects);
        lights_ = std::make_unique<ListSwap<Light *>>(globalCore->lights);
        ViewTest::SetUp();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        lights_.reset();
        previews_.reset();
        satellites_.reset();
    }

    std::vector<DrawRecord> log;

private:
    std::unique_ptr<ListSwap<Satellite *>> satellites_;
    std::unique_ptr<ListSwap<PreviewObject *>> previews_;
    std::unique_ptr<ListSwap<Light *>> lights_;
};
