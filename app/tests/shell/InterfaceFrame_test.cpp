/*
 * Checks the base window class through the run-time class table and through direct calls. The base
 * answers size, canvas and clone queries with zeros and nulls, while its idle operations end the
 * process.
 */
#include "ShellTestSupport.h"

namespace {

TEST(InterfaceFrame, RegisteredWithTheClassInformationOnWxFrame)
{
    const wxClassInfo *info = wxClassInfo::FindClass("InterfaceFrame");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxFrame");
    EXPECT_EQ(wxString(info->GetClassName()), "InterfaceFrame");
    wxObject *made = info->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(wxDynamicCast(made, InterfaceFrame), nullptr);
    delete made;
}

TEST(InterfaceFrame, BaseOperations)
{
    auto *frame = new InterfaceFrame(nullptr, wxID_ANY, "base", wxPoint(0, 0), wxSize(200, 100), wxNO_BORDER);
    // Starting from 5 and 7 shows that the zeros are written by GetGLSize and not left over.
    int w = 5, h = 7;
    frame->GetGLSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(frame->GetGLCanvas(), nullptr);
    EXPECT_EQ(frame->CloneObject(nullptr), nullptr);
    frame->CloseGLWindow();
    frame->PostLoad();
    frame->StatusMessage("x");
    frame->StatusPrecentage(5.0f);
    frame->UpdateFileNameDisplay("y");
    frame->FreezeInterface(true);
    EXPECT_FALSE(frame->IsEnabled());
    frame->FreezeInterface(false);
    EXPECT_TRUE(frame->IsEnabled());
    // Destroy on a top-level window defers the deletion to the event loop, so the loop is pumped
    // before the test ends.
    frame->Destroy();
    Pump(2);
}

using InterfaceFrameDeathTest = ::testing::Test;

TEST_F(InterfaceFrameDeathTest, BaseIdleOperationsStopTheProgram)
{
    // The block runs in a child process, so the frame is built there and the pattern is matched
    // against that child's error output.
    EXPECT_DEATH(
        {
            InterfaceFrame frame(nullptr, wxID_ANY, "base", wxPoint(0, 0), wxSize(100, 100), wxNO_BORDER);
            frame.DoStartIdleProcessing();
        },
        "DoStartIdleProcessing");
    EXPECT_DEATH(
        {
            InterfaceFrame frame(nullptr, wxID_ANY, "base", wxPoint(0, 0), wxSize(100, 100), wxNO_BORDER);
            frame.DoStopIdleProcessing();
        },
        "DoStopIdleProcessing");
}

} // namespace
