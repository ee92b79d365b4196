// The editing helpers both edit boxes share, on Xvfb: the clipboard's text
// as bytes, a clipboard that will not open, and the I-beam that changes the
// window's cursor only when the pointer crosses the text's edge.
#include "VaskEditing.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/clipbrd.h>
#include <wx/cursor.h>
#include <wx/window.h>

#include "ControlTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

TEST(VaskEditingTest, TextGoesToTheClipboardAndComesBackAsTheSameBytes)
{
    for (const std::string text : {"plain words", "tab\there",
                                   "gr\xc3\xbc\xc3\x9f"
                                   "e \xe2\x82\xac"})
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(PutClipboardText(text));
        EXPECT_EQ(ClipboardText(), text);
        SetClipboard(text + " again");
        std::string got = "stale";
        ASSERT_TRUE(GetClipboardText(got));
        EXPECT_EQ(got, text + " again");
    }
}

TEST(VaskEditingTest, AClipboardThatWillNotOpenKeepsItsTextAndTheCallersBytes)
{
    SetClipboard("kept");
    ASSERT_TRUE(wxTheClipboard->Open()); // held elsewhere: a second open fails
    std::string bytes = "mine";
    {
        ExpectWxAsserts refused;
        EXPECT_FALSE(PutClipboardText("lost"));
        EXPECT_FALSE(GetClipboardText(bytes));
        EXPECT_EQ(refused.count(), 2);
    }
    wxTheClipboard->Close();
    EXPECT_EQ(bytes, "mine");
    EXPECT_EQ(ClipboardText(), "kept");
}

TEST(VaskEditingTest, TheIBeamChangesTheCursorOnlyWhereThePointerCrossesTheTextEdge)
{
    ShownFrame frame;
    wxWindow *box = new wxWindow(frame, wxID_ANY, wxPoint(5, 5), wxSize(100, 30));
    const wxCursor iBeam(wxCURSOR_IBEAM);
    // A cursor the helper never sets shows where it left the window alone.
    const wxCursor other(wxCURSOR_HAND);
    struct Case
    {
        bool shownBefore;
        bool overText;
        const char *expected; // "ibeam", "none" or "left alone"
        bool shownAfter;
    };
    const Case cases[] = {
        {false, true, "ibeam", true},
        {true, true, "left alone", true},
        {true, false, "none", false},
        {false, false, "left alone", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.shownBefore ? "shown" : "hidden") + (c.overText ? ", over" : ", beside"));
        box->SetCursor(other);
        bool shown = c.shownBefore;
        TrackIBeam(*box, iBeam, c.overText, shown);
        EXPECT_EQ(shown, c.shownAfter);
        const std::string expected = c.expected;
        if (expected == "ibeam")
            EXPECT_TRUE(box->GetCursor().IsSameAs(iBeam));
        else if (expected == "none")
            EXPECT_FALSE(box->GetCursor().IsOk());
        else
            EXPECT_TRUE(box->GetCursor().IsSameAs(other));
    }
    box->Destroy();
    Pump();
}

} // namespace
