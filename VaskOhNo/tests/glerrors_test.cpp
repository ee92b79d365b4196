// CheckGL: the report text, and the check in a real Mesa context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <GL/gl.h>
#include <GL/glu.h>

#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/msgdlg.h>
// The generic message dialog's header needs wx/msgdlg.h before it.
#include <wx/generic/msgdlgg.h>

#include "TestSupport.h"
#include "VaskOhNo.h"

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Must equal the caption literal in CheckGL; the generic-box test at the end compares against it.
const char kCaption[] = "OpenGL Error Occurred (VaskUI::CheckGL)";

// Takes the expected wording from GLU itself, so the tests that use it do not depend on one GLU's
// texts. The code must be one that GLU knows, because a std::string cannot be built from a null
// pointer.
std::string Glu(GLenum code)
{
    return reinterpret_cast<const char *>(gluErrorString(code));
}

// Compares the whole report literally, with the GLU wording spelled out instead of fetched through
// Glu(). No context is needed, since the error code is passed in.
TEST(GLErrorReport, TextLineByLine)
{
    EXPECT_EQ(VaskGLErrorReport("drawing the planet", "Planet.cpp", 123, GL_INVALID_ENUM),
              "Error: 'drawing the planet\n"
              "File: 'Planet.cpp\n"
              "Line no: '123'\n"
              "\n"
              "Error 1: invalid enumerant\n");
}

// Covers both pointers null, then each one alone, to show that they are replaced independently.
// The line number is printed as a signed int, so -5 stays "-5".
TEST(GLErrorReport, NullPointersGiveNULL)
{
    EXPECT_EQ(VaskGLErrorReport(nullptr, nullptr, 0, GL_INVALID_VALUE),
              "Error: '(NULL)\nFile: '(NULL)\nLine no: '0'\n\nError 1: " + Glu(GL_INVALID_VALUE) + "\n");
    EXPECT_EQ(VaskGLErrorReport("m", nullptr, -5, GL_OUT_OF_MEMORY),
              "Error: 'm\nFile: '(NULL)\nLine no: '-5'\n\nError 1: " + Glu(GL_OUT_OF_MEMORY) + "\n");
    EXPECT_EQ(VaskGLErrorReport(nullptr, "f.cpp", 7, GL_INVALID_OPERATION),
              "Error: '(NULL)\nFile: 'f.cpp\nLine no: '7'\n\nError 1: " + Glu(GL_INVALID_OPERATION) + "\n");
}

TEST(GLErrorReport, EveryCodeUsesTheGluDescription)
{
    // GLU_INVALID_ENUM shows that GLU's own codes go through the same lookup as the OpenGL ones.
    const GLenum codes[] = {GL_INVALID_ENUM,    GL_INVALID_VALUE, GL_INVALID_OPERATION, GL_STACK_OVERFLOW,
                            GL_STACK_UNDERFLOW, GL_OUT_OF_MEMORY, GLU_INVALID_ENUM};
    for (GLenum c : codes)
    {
        const std::string r = VaskGLErrorReport("x", "y", 1, c);
        EXPECT_THAT(r, HasSubstr("\n\nError 1: " + Glu(c) + "\n")) << c;
        EXPECT_THAT(r, Not(HasSubstr("Error 2")));
    }
    EXPECT_EQ(Glu(GL_INVALID_ENUM), "invalid enumerant");
}

// This overload never calls glGetError, so it can run here without a current context.
TEST(CheckGL, WithoutArgumentsDoesNothing)
{
    RecordingUIServices ui;
    ScopedServices install(&ui);
    CheckGL();
    EXPECT_TRUE(ui.log.empty());
}

// A real OpenGL context: a frame with a canvas, made current (Xvfb + Mesa).
class CheckGLContext : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The threadsafe style re-runs the binary for each death test, so the child passes through
        // SetUp itself and gets its own window and context.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        frame = new wxFrame(nullptr, wxID_ANY, "CheckGL test", wxDefaultPosition, wxSize(64, 64));
        wxGLAttributes attrs;
        attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
        canvas = new wxGLCanvas(frame, attrs, wxID_ANY, wxDefaultPosition, wxSize(64, 64));
        frame->Show();
        // The window appears only while events are handled. After 500 rounds of at least 2 ms
        // each, about one second, the loop gives up and the assertion below fails instead of the
        // test hanging.
        for (int i = 0; i < 500 && !canvas->IsShownOnScreen(); ++i)
        {
            Pump(1);
            usleep(2000);
        }
        Pump();
        ASSERT_TRUE(canvas->IsShownOnScreen());
        // The order matters: SetCurrent needs a canvas that is already shown, and the context is
        // created from that canvas.
        context = new wxGLContext(canvas);
        ASSERT_TRUE(context->IsOK());
        ASSERT_TRUE(canvas->SetCurrent(*context));
        // An error left over from the setup would otherwise be the first one that a test reads.
        // Each glGetError call clears what it returns, so the loop runs until nothing is pending.
        while (glGetError() != GL_NO_ERROR) // start clean
            ;
    }
    void TearDown() override
    {
        GlobalUIServicesObject = nullptr;
        // The context is deleted while its canvas still exists. If SetUp stopped early the pointer
        // is still null, and delete does nothing.
        delete context;
        frame->Destroy();
        // Destroy may defer the deletion, so pending objects are cleared before the next test
        // starts.
        Pump();
    }

    wxFrame *frame = nullptr;
    // Owned by the frame as its child window, so TearDown does not delete it.
    wxGLCanvas *canvas = nullptr;
    wxGLContext *context = nullptr;
};

// Checks what the death tests build on: glEnable(0xFFFF) raises GL_INVALID_ENUM, and reading that
// error clears it.
TEST_F(CheckGLContext, ContextIsReal)
{
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    glEnable(0xFFFF);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << renderer;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A pending error would make CheckGL exit the whole test process, so reaching the last line is
// part of the check.
TEST_F(CheckGLContext, NoErrorShowsNothingAndReturns)
{
    RecordingUIServices ui;
    ScopedServices install(&ui);
    CheckGL("no error here", __FILE__, __LINE__);
    CheckGL(nullptr, nullptr, 0);
    EXPECT_TRUE(ui.log.empty());
    // and without services no box: nothing modal is open afterwards
    GlobalUIServicesObject = nullptr;
    CheckGL("still none", "file", 1);
    EXPECT_TRUE(OpenModalDialogs().empty());
}

// In the death-test child: services echo the box to stderr, stdout joins stderr.
void ProvokeAndCheck(const char *message, const char *file, int line, int errors)
{
    fflush(stdout); // gtest_main's own line must not count as output
    dup2(2, 1);
    static RecordingUIServices ui(/*echo=*/true);
    GlobalUIServicesObject = &ui;
    glEnable(0xFFFF); // GL_INVALID_ENUM
    // glEnd without glBegin adds an invalid operation. A recorded error is not replaced by later
    // ones, so the invalid enum from glEnable is still what glGetError returns first.
    if (errors > 1)
        glBindTexture(GL_TEXTURE_2D, 0), glTexParameteri(GL_TEXTURE_2D, 0xFFFF, 0), glPushMatrix(),
            glEnd(); // more errors, after the first
    CheckGL(message, file, line);
    // Reached only if CheckGL returns; the status 0 below then fails the death tests, which expect
    // 255.
    fprintf(stderr, "[CheckGL returned]\n");
    exit(0);
}

// EndsWith proves that the box text is the last output, so neither the marker nor the exit text
// follows it.
TEST_F(CheckGLContext, ErrorEndsTheProcessWithTheReport)
{
    EXPECT_EXIT(ProvokeAndCheck("Drawing terrain", "Terrain.cpp", 42, 1), ::testing::ExitedWithCode(255),
                AllOf(HasSubstr("[ShowDialog kind=0 x=-1 y=-1]\n"
                                "[caption]OpenGL Error Occurred (VaskUI::CheckGL)[/caption]\n"
                                "[message]Error: 'Drawing terrain\n"
                                "File: 'Terrain.cpp\n"
                                "Line no: '42'\n"
                                "\n"
                                "Error 1: invalid enumerant\n"
                                "[/message]\n"),
                      EndsWith("[/message]\n"), Not(HasSubstr("[CheckGL returned]")),
                      Not(HasSubstr("VaskErrorMessage (VaskOhNo)"))));
}

TEST_F(CheckGLContext, NullPointersReportNULL)
{
    EXPECT_EXIT(ProvokeAndCheck(nullptr, nullptr, 7, 1), ::testing::ExitedWithCode(255),
                HasSubstr("[message]Error: '(NULL)\nFile: '(NULL)\nLine no: '7'\n\nError 1: invalid enumerant\n"
                          "[/message]\n"));
}

// The last argument, 2, turns on the extra errors; "invalid operation" in the output would mean
// that a later one was reported.
TEST_F(CheckGLContext, OnlyTheFirstOfSeveralErrorsIsReported)
{
    EXPECT_EXIT(ProvokeAndCheck("two", "two.cpp", 2, 2), ::testing::ExitedWithCode(255),
                AllOf(HasSubstr("[message]Error: 'two\nFile: 'two.cpp\nLine no: '2'\n\nError 1: invalid enumerant\n"
                                "[/message]\n"),
                      Not(HasSubstr("Error 2")), Not(HasSubstr("invalid operation"))));
}

// Without services: the real generic box with the report, then exit 255.
TEST_F(CheckGLContext, ErrorWithoutServicesShowsTheGenericBox)
{
    // The statement runs in the child, and the parent matches its stderr. The closer must exist
    // before CheckGL is called, because the modal dialog blocks inside that call until the timer
    // ends it.
    EXPECT_EXIT(
        {
            fflush(stdout); // gtest_main's own line must not count as output
            dup2(2, 1);
            static DialogCloser closer([](wxDialog *d) {
                // The cast gives null for another dialog class; "not generic" is then printed and
                // the message match fails.
                wxGenericMessageDialog *m = wxDynamicCast(d, wxGenericMessageDialog);
                // The temporary UTF-8 buffers live until the end of the full expression, so their
                // data() pointers stay valid during fprintf.
                fprintf(stderr, "[box title=%s]\n[box message=%s]\n", d->GetTitle().utf8_str().data(),
                        m ? m->GetMessage().utf8_str().data() : "not generic");
                // Ends the dialog, after which FatalError goes on to exit the process.
                return wxID_OK;
            });
            glEnable(0xFFFF);
            CheckGL("boxed", "box.cpp", 9);
            exit(0);
        },
        ::testing::ExitedWithCode(255),
        AllOf(HasSubstr(std::string("[box title=") + kCaption + "]"),
              HasSubstr("[box message=Error: 'boxed\nFile: 'box.cpp\nLine no: '9'\n\nError 1: invalid enumerant\n]")));
}

} // namespace
