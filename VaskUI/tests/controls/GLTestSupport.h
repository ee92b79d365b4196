// A real OpenGL context for the toolkit's OpenGL tests: a canvas in a shown
// frame under the test display (Mesa on Xvfb), made current for each test.
#ifndef VASKUI_GL_TEST_SUPPORT_H
#define VASKUI_GL_TEST_SUPPORT_H

#include "ToolkitTestSupport.h"

#include <set>

#include <GL/gl.h>

#include <wx/glcanvas.h>

class GLContextTest : public ::testing::Test
{
protected:
    static constexpr int kCanvasWidth = 256;
    static constexpr int kCanvasHeight = 128;

    void SetUp() override
    {
        // Death tests run again from the start in the child, context included.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        frame = new wxFrame(nullptr, wxID_ANY, "OpenGL test", wxPoint(0, 0), wxSize(320, 200));
        wxGLAttributes attrs;
        attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
        canvas = new wxGLCanvas(frame, attrs, wxID_ANY, wxPoint(0, 0), wxSize(kCanvasWidth, kCanvasHeight));
        frame->Show();
        PumpUntil([this] { return canvas->IsShownOnScreen(); });
        Pump();
        ASSERT_TRUE(canvas->IsShownOnScreen());
        context = new wxGLContext(canvas);
        ASSERT_TRUE(context->IsOK());
        ASSERT_TRUE(canvas->SetCurrent(*context));
        while (glGetError() != GL_NO_ERROR)
            ;
    }

    void TearDown() override
    {
        delete context;
        frame->Destroy();
        Pump();
    }

    // The texture names in use among the first few thousand (every test starts
    // with a fresh context, so its textures have small names).
    static std::set<GLuint> LiveTextures()
    {
        std::set<GLuint> live;
        for (GLuint name = 1; name <= 4096; ++name)
            if (glIsTexture(name))
                live.insert(name);
        return live;
    }

    wxFrame *frame = nullptr;
    wxGLCanvas *canvas = nullptr;
    wxGLContext *context = nullptr;
};

#endif
