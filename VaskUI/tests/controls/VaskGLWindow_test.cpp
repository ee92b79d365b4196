// The OpenGL overlay rectangle: its size rules, and what Draw sends to OpenGL,
// captured in feedback mode (window-space corners, depth and colour, exact
// whatever the rasterisation) and drawn into the canvas and read back (Xvfb).
#include "GLTestSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VaskGLWindow.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

struct Size
{
    int w, h;
    bool operator==(const Size &o) const { return w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &os, const Size &s)
{
    return os << s.w << " x " << s.h;
}

Size SizeOf(const VaskGLWindow &r)
{
    Size s{};
    r.GetSize(s.w, s.h);
    return s;
}

Size MinSizeOf(const VaskGLWindow &r)
{
    Size s{};
    r.GetMinSize(s.w, s.h);
    return s;
}

void SetMin(VaskGLWindow &r, int w, int h)
{
    r.SetMinSize(w, h);
}

// The bounds Draw computes, and the order of the drawing steps.
class ProbeWindow : public VaskGLWindow
{
public:
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    void PrepareContext() override
    {
        steps += "prepare ";
        VaskGLWindow::PrepareContext();
    }
    void OnDraw() override
    {
        steps += "draw ";
        VaskGLWindow::OnDraw();
    }
    std::string steps;
};

TEST(VaskGLWindow, StartsAtTenByTenWithAMinimumOfFive)
{
    const VaskGLWindow r;
    EXPECT_EQ(SizeOf(r), (Size{10, 10}));
    EXPECT_EQ(MinSizeOf(r), (Size{5, 5}));
    EXPECT_FALSE(r.IsCaptured());
    int x = -1, y = -1;
    r.GetLastPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(VaskGLWindow, SetSizeRaisesEachSideToItsMinimum)
{
    const struct
    {
        Size min, asked, got;
    } cases[] = {
        {{5, 5}, {3, 20}, {5, 20}},    {{5, 5}, {20, 3}, {20, 5}},       {{5, 5}, {5, 5}, {5, 5}},
        {{5, 5}, {-7, 0}, {5, 5}},     {{5, 5}, {300, 200}, {300, 200}}, {{0, 0}, {0, 0}, {0, 0}},
        {{20, 1}, {10, 10}, {20, 10}}, {{-3, -3}, {-2, -9}, {-2, -3}},
    };
    for (const auto &k : cases)
    {
        VaskGLWindow r;
        SetMin(r, k.min.w, k.min.h);
        r.SetSize(k.asked.w, k.asked.h);
        EXPECT_EQ(SizeOf(r), k.got) << "asked " << k.asked << " with a minimum of " << k.min;
    }
}

TEST(VaskGLWindow, ANewMinimumWaitsForTheNextSetSize)
{
    VaskGLWindow r;
    SetMin(r, 20, 20);
    EXPECT_EQ(MinSizeOf(r), (Size{20, 20}));
    EXPECT_EQ(SizeOf(r), (Size{10, 10}));
    r.SetSize(10, 30);
    EXPECT_EQ(SizeOf(r), (Size{20, 30}));
}

TEST(VaskGLWindow, CaptureTouchesOnlyTheFlag)
{
    VaskGLWindow r;
    r.CaptureMouse();
    r.CaptureMouse();
    EXPECT_TRUE(r.IsCaptured());
    r.ReleaseMouse();
    EXPECT_FALSE(r.IsCaptured());
    r.ReleaseMouse();
    EXPECT_FALSE(r.IsCaptured());
}

// Drawing: a pixel projection of the canvas, y down as in the view. The
// canvas sides are powers of two, so the window-space corners come back exact.
class VaskGLWindowDraw : public GLContextTest
{
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        if (HasFatalFailure())
            return;
        glViewport(0, 0, kCanvasWidth, kCanvasHeight);
        glDepthRange(0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kCanvasWidth, kCanvasHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    struct Vertex
    {
        float x, y, z, r, g, b, a;
    };
    struct Primitive
    {
        GLfloat token;
        std::vector<Vertex> vertices;
    };

    // What drawing the rectangle at (x, y) sends to OpenGL.
    static std::vector<Primitive> FeedBack(VaskGLWindow &r, int x, int y)
    {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        r.Draw(x, y);
        const GLint n = glRenderMode(GL_RENDER);
        std::vector<Primitive> out;
        for (GLint i = 0; i < n;)
        {
            Primitive p{buffer[i++], {}};
            int count = 0;
            if (p.token == GL_POLYGON_TOKEN)
                count = static_cast<int>(buffer[i++]);
            else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
                count = 2;
            else if (p.token == GL_POINT_TOKEN)
                count = 1;
            else if (p.token == GL_PASS_THROUGH_TOKEN)
                ++i;
            for (int v = 0; v < count; ++v, i += 7)
                p.vertices.push_back({buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3], buffer[i + 4],
                                      buffer[i + 5], buffer[i + 6]});
            out.push_back(p);
        }
        return out;
    }

    // Twice the signed area of a polygon (positive when counter-clockwise).
    static double Area2(const std::vector<Vertex> &v)
    {
        double sum = 0;
        for (size_t i = 0; i < v.size(); ++i)
        {
            const Vertex &a = v[i], &b = v[(i + 1) % v.size()];
            sum += double(a.x) * b.y - double(b.x) * a.y;
        }
        return sum;
    }

    // The rectangle's corners in order, as one polygon or as the triangles the
    // driver cut it into: every fed-back vertex is a corner, all four are used,
    // and the pieces cover the rectangle with its winding.
    static void ExpectRectangle(const std::vector<Primitive> &fed, int x, int y, int right, int bottom,
                                const float (&colour)[4])
    {
        // View pixels, y down, to window space, y up; depth 0.5 under this projection is z 0.
        std::vector<Vertex> corners;
        for (const auto &c :
             {std::make_pair(x, y), std::make_pair(right, y), std::make_pair(right, bottom), std::make_pair(x, bottom)})
            corners.push_back(
                {float(c.first), float(kCanvasHeight - c.second), 0.5f, colour[0], colour[1], colour[2], colour[3]});
        ASSERT_FALSE(fed.empty()) << "nothing drawn";
        std::set<int> used;
        double area2 = 0;
        for (const Primitive &p : fed)
        {
            ASSERT_EQ(p.token, static_cast<GLfloat>(GL_POLYGON_TOKEN)) << "filled polygons only";
            ASSERT_GE(p.vertices.size(), 3u);
            for (const Vertex &v : p.vertices)
            {
                int corner = -1;
                for (int i = 0; i < 4; ++i)
                    if (v.x == corners[i].x && v.y == corners[i].y)
                        corner = i;
                ASSERT_NE(corner, -1) << "(" << v.x << ", " << v.y << ") is no corner";
                used.insert(corner);
                EXPECT_FLOAT_EQ(v.z, 0.5f);
                EXPECT_FLOAT_EQ(v.r, colour[0]);
                EXPECT_FLOAT_EQ(v.g, colour[1]);
                EXPECT_FLOAT_EQ(v.b, colour[2]);
                EXPECT_FLOAT_EQ(v.a, colour[3]);
            }
            area2 += Area2(p.vertices);
        }
        EXPECT_EQ(used.size(), 4u);
        EXPECT_EQ(area2, Area2(corners)) << "the corners' order and the pieces' cover";
    }

    // State a 3D picture leaves behind; each would change or hide the rectangle.
    static void Disturb()
    {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_NEVER);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT_AND_BACK);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ONE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glShadeModel(GL_SMOOTH);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(30, 40, 0.25f);
        glScalef(2, 2, 1);
    }

    static void ExpectFlatState()
    {
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint mode = 0, shade = 0, polygon[2] = {0, 0};
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        glGetIntegerv(GL_POLYGON_MODE, polygon);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(shade, GL_FLAT);
        EXPECT_EQ(polygon[0], GL_FILL);
        EXPECT_EQ(polygon[1], GL_FILL);
        GLfloat modelview[16], projection[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(modelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << "model-view element " << i;
        // The pixel projection of SetUp is still in effect.
        EXPECT_FLOAT_EQ(projection[0], 2.0f / kCanvasWidth);
        EXPECT_FLOAT_EQ(projection[5], -2.0f / kCanvasHeight);
        EXPECT_FLOAT_EQ(projection[12], -1.0f);
        EXPECT_FLOAT_EQ(projection[13], 1.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(VaskGLWindowDraw, FeedsBackTheFourCornersInTheCurrentColour)
{
    VaskGLWindow r;
    r.SetSize(20, 10);
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glColor4fv(colour);
    ExpectRectangle(FeedBack(r, 12, 7), 12, 7, 31, 16, colour);
    int x = 0, y = 0;
    r.GetLastPosition(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 7);
    ExpectFlatState();
}

TEST_F(VaskGLWindowDraw, LeavesTheDisturbedStateFlat)
{
    for (GLenum leftCurrent : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE})
    {
        SCOPED_TRACE("caller left matrix " + std::to_string(leftCurrent) + " current");
        VaskGLWindow r;
        r.SetSize(40, 24);
        const float colour[4] = {1.0f, 0.125f, 0.0f, 0.5f};
        glColor4fv(colour);
        Disturb();
        glMatrixMode(leftCurrent);
        ExpectRectangle(FeedBack(r, 100, 50), 100, 50, 139, 73, colour);
        ExpectFlatState();
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
}

TEST_F(VaskGLWindowDraw, DrawGivesEverySideAtLeastOnePixel)
{
    const struct
    {
        Size min, asked, drawn;
    } cases[] = {
        {{0, 0}, {0, 0}, {1, 1}},
        {{-5, -5}, {-3, 4}, {1, 4}},
        {{5, 5}, {3, 20}, {5, 20}},
    };
    for (const auto &k : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(k.asked));
        ProbeWindow r;
        SetMin(r, k.min.w, k.min.h);
        r.SetSize(k.asked.w, k.asked.h);
        r.Draw(6, 9);
        EXPECT_EQ(SizeOf(r), k.drawn);
        EXPECT_EQ(r.Right(), 6 + k.drawn.w - 1);
        EXPECT_EQ(r.Bottom(), 9 + k.drawn.h - 1);
        EXPECT_EQ(r.steps, "prepare draw ");
    }
}

TEST_F(VaskGLWindowDraw, FillsItsRectangleInTheCanvas)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Disturb();
    glColor3ub(40, 160, 220);
    VaskGLWindow r;
    r.SetSize(50, 30);
    r.Draw(60, 20);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(kCanvasWidth) * kCanvasHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kCanvasWidth, kCanvasHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A view pixel (x, y down) in the bottom-up read-back.
    auto at = [&](int x, int y) {
        const unsigned char *p = &pixels[(static_cast<size_t>(kCanvasHeight - 1 - y) * kCanvasWidth + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> fill{40, 160, 220}, black{0, 0, 0};
    // Well inside and well outside; the edges belong to the rasteriser.
    for (int y : {22, 35, 47})
        for (int x : {62, 85, 107})
            EXPECT_EQ(at(x, y), fill) << x << ", " << y;
    for (auto xy : std::vector<std::pair<int, int>>{{57, 35}, {112, 35}, {85, 17}, {85, 52}, {0, 0}, {200, 100}})
        EXPECT_EQ(at(xy.first, xy.second), black) << xy.first << ", " << xy.second;
}

} // namespace
