/*
 * Drives the application's UIServices object against the running application and engine core, and
 * checks idle pausing, the busy cursor and the refusal of bad arguments. The idle tests install a
 * RecordingFrame as main window, then compare the application's pause count with the frame's own
 * stop and start counters; the safe variants also switch the core's stable state and pause the
 * view. The cursor test asks GDK what a real window holds. The death tests match the text of the
 * failed check, so rewording an assertion breaks them.
 */
#include "ShellTestSupport.h"

#include <dlfcn.h>

#include <wx/panel.h>

namespace {

UIServices &Services()
{
    return *wxGetApp().GetUIServices();
}

TEST(VaskAppUIServices, IdleOperationsBracketTheApplication)
{
    RecordingFrame *frame = new RecordingFrame(true);
    ScopedMainFrame installed(frame);
    // Stop comes before start so the count runs 0, 1, 0 and the shared application object is left
    // as it was found.
    Services().StopIdleProcessing();
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 1);
    EXPECT_EQ(frame->stops, 1);
    Services().StartIdleProcessing();
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    EXPECT_EQ(frame->starts, 1);
}

TEST(VaskAppUIServices, SafeVariantsClearAndSetTheStableState)
{
    RecordingFrame *frame = new RecordingFrame(true);
    ScopedMainFrame installed(frame);
    // Starting from 1 makes the 0 read after the stop proof of a change.
    globalCore->SetStableState(1);
    Services().SafeStopIdleProcessing();
    EXPECT_EQ(globalCore->GetStableState(), 0);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 1);
    EXPECT_TRUE(frame->view->IsPaused());
    Services().SafeStartIdleProcessing();
    EXPECT_EQ(globalCore->GetStableState(), 1);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    EXPECT_FALSE(frame->view->IsPaused());
    EXPECT_EQ(frame->stops, 1);
    EXPECT_EQ(frame->starts, 1);
}

// The cursor GTK shows over a realised window (GDK's cursor type; -1 for the parent's).
int CursorTypeOver(wxWindow *w)
{
    using WidgetWindowFn = void *(*)(void *);
    using GetCursorFn = void *(*)(void *);
    using CursorTypeFn = int (*)(void *);
    // Looked up by name among the libraries already loaded, so no GTK header is needed. A missing
    // symbol ends in -2, which stays distinct from -1.
    auto widgetWindow = reinterpret_cast<WidgetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto getCursor = reinterpret_cast<GetCursorFn>(dlsym(RTLD_DEFAULT, "gdk_window_get_cursor"));
    auto cursorType = reinterpret_cast<CursorTypeFn>(dlsym(RTLD_DEFAULT, "gdk_cursor_get_cursor_type"));
    if (!widgetWindow || !getCursor || !cursorType)
        return -2;
    void *cursor = getCursor(widgetWindow(w->GetHandle()));
    return cursor ? cursorType(cursor) : -1;
}

TEST(VaskAppUIServices, DisplayCursorSetsAndRestoresTheBusyCursor)
{
    constexpr int kGdkWatch = 150;
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "cursor", wxPoint(0, 0), wxSize(200, 200));
    new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
    frame->Show();
    Pump();
    const int normal = CursorTypeOver(frame);
    ASSERT_NE(normal, -2) << "GTK's cursor functions not found";
    // If the normal cursor were already the watch, the later checks would pass without any change.
    ASSERT_NE(normal, kGdkWatch);
    Services().DisplayCursor(1);
    Pump();
    EXPECT_EQ(CursorTypeOver(frame), kGdkWatch);
    Services().DisplayCursor(0);
    Pump();
    EXPECT_EQ(CursorTypeOver(frame), normal);
    frame->Destroy();
    Pump(2);
}

using VaskAppUIServicesDeathTest = ::testing::Test;

TEST_F(VaskAppUIServicesDeathTest, OtherCursorValuesAndGetCurrentCursorStop)
{
    // The values lie on both sides of the accepted 0 and 1. The pattern is a regular expression,
    // hence the escaped bars.
    for (int value : {2, -1})
        EXPECT_DEATH(Services().DisplayCursor(value), "busy == 0 \\|\\| busy == 1") << value;
    EXPECT_DEATH(Services().GetCurrentCursor(), "GetCurrentCursor");
}

TEST_F(VaskAppUIServicesDeathTest, DialogKindOutsideTheTableStops)
{
    for (int kind : {-1, 3})
        EXPECT_DEATH(Services().ShowDialog("m", "c", kind, -1, -1), "kind >= 0 && kind <= 2") << kind;
}

} // namespace
