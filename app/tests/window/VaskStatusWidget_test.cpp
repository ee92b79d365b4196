/*
 * Checks the status area: which background and fields each look shows, and how texts, percentages
 * and batch counts reach the fields and the marker bar. Most tests use a widget on a plain frame
 * of their own, while the last one goes through the main window and the application to see that
 * messages and percentages switch the look. Looks are compared by their cached bitmap and by
 * pixels of a drawn image. The widget skips values equal to the last one, so the order of calls
 * within a test matters.
 */
#include "MainFrameTestSupport.h"

#include <cmath>
#include <string>

#include "AssetManager.h"
#include "VaskAsset.h"
#include "VaskStatusBarWidget.h"
#include "VaskStatusWidget.h"

namespace {

// EXPECT is used because ASSERT needs a function that returns void. An unknown name is reported
// and the test goes on with an unset colour.
wxColour Named(const char *name)
{
    wxColour c;
    EXPECT_TRUE(g_VaskAsset->GetColour(name, c)) << name;
    return c;
}

wxColour PixelAt(const wxImage &image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::string FieldText(VaskEdit &field)
{
    std::string text;
    field.GetText(text);
    return text;
}

// The bar's markers as drawn: one letter a marker from the left, F filled and
// E empty, then the half-step marker below the middle.
std::string Markers(VaskStatusBarWidget &bar)
{
    const wxImage image = DrawnImage(bar);
    const wxColour full = Named("status_marker_full");
    const wxColour empty = Named("status_marker_empty");
    // A pixel of neither colour gives '?', so a marker that is missing or out of place fails the
    // comparison instead of passing as empty.
    auto letter = [&](int x, int y) {
        const wxColour c = PixelAt(image, x, y);
        return c == full ? 'F' : c == empty ? 'E' : '?';
    };
    std::string out;
    // Marker i is read at x = 9 * i + 3, so the ten samples run from x = 12 to x = 93, all at y =
    // 3.
    for (int i = 1; i <= 10; ++i)
        out += letter(i * 9 + 3, 3);
    out += ' ';
    // The half-step marker is read at (48, 10), 7 pixels below the sample of the fifth marker.
    out += letter(5 * 9 + 3, 7 + 3);
    return out;
}

// A status area of its own on a plain frame, as the main window makes it.
class StatusArea : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(0, 0), wxSize(500, 60), wxNO_BORDER);
        // The host is the parent and deletes the widget with itself, so TearDown only destroys the
        // host.
        status =
            new VaskStatusWidget(host, Named("lightgrey"), Named("WHITE_COLOR"), wxPoint(0, 0), wxSize(479, 42), 0);
        host->Show();
        Settle();
    }
    void TearDown() override
    {
        host->Destroy();
        Settle();
    }
    wxFrame *host = nullptr;
    VaskStatusWidget *status = nullptr;
};

TEST_F(StatusArea, EachLookHasItsBackgroundAndFields)
{
    const wxBitmap *idle = nullptr, *processing = nullptr, *rendering = nullptr, *batch = nullptr;
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("base_line_left_darkgrey.sts", idle));
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("status_processing_bg.sts", processing));
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("status_rendering_bg.sts", rendering));
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("status_batchrender_bg.sts", batch));
    // The lambdas capture nothing and so convert to plain function pointers. The texts flag covers
    // message, percentage and bar together, the counters flag the two batch fields.
    const struct
    {
        const char *look;
        void (*enter)(VaskStatusWidget &);
        const wxBitmap *background;
        const char *fill;
        bool texts, counters;
    } looks[] = {
        {"idle", [](VaskStatusWidget &) {}, idle, "status_idle_bg", false, false},
        {"processing", [](VaskStatusWidget &s) { s.SetStatus(true); }, processing, "status_processing_bg", true, false},
        {"rendering", [](VaskStatusWidget &s) { s.SetRendering(true); }, rendering, "status_rendering_bg", true, false},
        {"batch", [](VaskStatusWidget &s) { s.SetBatchRendering(true); }, batch, "status_batchrender_bg", true, true},
    };
    for (const auto &l : looks)
    {
        // Each round has to start from the idle look. The "idle" row depends on it, as its own
        // step does nothing.
        status->SetRendering(false);
        status->SetBatchRendering(false);
        l.enter(*status);
        // A comparison of pointers: the widget has to use the very bitmap the asset cache hands
        // out, not an equal one.
        EXPECT_EQ(status->GetLookBackground(), l.background) << l.look;
        EXPECT_EQ(PixelAt(DrawnImage(*status), 5, 10), Named(l.fill)) << l.look;
        EXPECT_EQ(status->GetMessageField().IsShown(), l.texts) << l.look;
        EXPECT_EQ(status->GetPercentageField().IsShown(), l.texts) << l.look;
        EXPECT_EQ(status->GetStatusBar()->IsShown(), l.texts) << l.look;
        EXPECT_EQ(status->GetCurrentField().IsShown(), l.counters) << l.look;
        EXPECT_EQ(status->GetTotalField().IsShown(), l.counters) << l.look;
    }
    // Leaving the rendering look leaves the status look too.
    status->SetRendering(true);
    status->SetRendering(false);
    EXPECT_FALSE(status->GetStatus());
    EXPECT_EQ(status->GetLookBackground(), idle);
}

TEST_F(StatusArea, PercentagesAreClampedTruncatedAndShownOnlyWhenTheWholeNumberChanges)
{
    VaskStatusBarWidget &bar = *status->GetStatusBar();
    EXPECT_EQ(Markers(bar), "EEEEEEEEEE E");
    status->SetPrecentage(0.0f);
    EXPECT_EQ(FieldText(status->GetPercentageField()), "") << "the first 0 changes nothing";
    // The whole tens fill the markers, and a rest of 5 or more lights the half step. 42.7 becomes
    // 42: four markers, rest 2, no half step. 47 has four and the half step; 9.9 becomes 9, which
    // has no full marker but the half step. Neighbouring cases differ in their whole number, so
    // each one does update the field.
    const struct
    {
        float in;
        const char *text;
        const char *markers;
    } cases[] = {
        {150.0f, "100 %", "FFFFFFFFFF E"},      {-5.0f, "0 %", "EEEEEEEEEE E"}, {42.7f, "42 %", "FFFFEEEEEE E"},
        {47.0f, "47 %", "FFFFEEEEEE F"},        {9.9f, "9 %", "EEEEEEEEEE F"},  {100.0f, "100 %", "FFFFFFFFFF E"},
        {std::nanf(""), "0 %", "EEEEEEEEEE E"},
    };
    for (const auto &c : cases)
    {
        status->SetPrecentage(c.in);
        EXPECT_EQ(FieldText(status->GetPercentageField()), c.text) << c.in;
        EXPECT_EQ(Markers(bar), c.markers) << c.in;
    }
    // The same whole percentage again leaves the field alone.
    status->SetPrecentage(30.0f);
    // The foreign text exposes a needless update, which would put "30 %" back.
    status->GetPercentageField().SetText("changed elsewhere", false);
    status->SetPrecentage(30.0f);
    EXPECT_EQ(FieldText(status->GetPercentageField()), "changed elsewhere");
}

TEST_F(StatusArea, TheSameTextTwiceUpdatesTheFieldOnce)
{
    std::string text = "Loading default Planet";
    status->SetText(text);
    EXPECT_EQ(FieldText(status->GetMessageField()), text);
    // Again a foreign text, which a second write of the same message would replace.
    status->GetMessageField().SetText("changed elsewhere", false);
    status->SetText(text);
    EXPECT_EQ(FieldText(status->GetMessageField()), "changed elsewhere");
    std::string other = "Saving";
    status->SetText(other);
    EXPECT_EQ(FieldText(status->GetMessageField()), "Saving");
}

TEST_F(StatusArea, BatchValuesAreDecimalText)
{
    status->SetBatchRendering(true);
    status->SetBatchValues(3, 12);
    EXPECT_EQ(FieldText(status->GetCurrentField()), "3");
    EXPECT_EQ(FieldText(status->GetTotalField()), "12");
    // The counts are not clamped: a negative one keeps its sign, and a large one gets no
    // separators.
    status->SetBatchValues(-1, 1000000);
    EXPECT_EQ(FieldText(status->GetCurrentField()), "-1");
    EXPECT_EQ(FieldText(status->GetTotalField()), "1000000");
}

TEST(MainWindowStatus, MessagesAndPercentagesSwitchTheStatusLook)
{
    MainBUIFrame *frame = MainFrame();
    VaskStatusWidget *status = frame->GetStatusWidget();
    frame->StatusMessage("Loading default Planet");
    // The message alone switches the look on; no call to SetStatus is needed.
    EXPECT_TRUE(status->GetStatus());
    EXPECT_EQ(FieldText(status->GetMessageField()), "Loading default Planet");
    frame->StatusPrecentage(50.0f);
    EXPECT_EQ(FieldText(status->GetPercentageField()), "50 %");
    frame->StatusPrecentage(0.0f);
    EXPECT_TRUE(status->GetStatus()) << "0 is a percentage";
    EXPECT_EQ(FieldText(status->GetPercentageField()), "0 %");
    // A negative value is the signal to end the look, unlike 0, which is shown as progress.
    frame->StatusPrecentage(-1.0f);
    EXPECT_FALSE(status->GetStatus());

    // Not a number ends the look and counts as 0, never as an int conversion of it.
    frame->StatusPrecentage(64.0f);
    // Without the look being on, the check after the next call would prove nothing.
    ASSERT_TRUE(status->GetStatus());
    frame->StatusPrecentage(std::nanf(""));
    EXPECT_FALSE(status->GetStatus());
    EXPECT_EQ(status->GetLastPercentage(), 0);
    EXPECT_EQ(FieldText(status->GetPercentageField()), "0 %");
    // The bar keeps a last percentage of its own, which has to return to 0 together with the
    // widget's.
    EXPECT_EQ(status->GetStatusBar()->GetLastPercentage(), 0);
    EXPECT_EQ(Markers(*status->GetStatusBar()), "EEEEEEEEEE E");

    // Through the application, as the engine's progress arrives.
    wxGetApp().StatusPercentage(25.0f);
    // The look was off after the step before, so this shows that a percentage alone brings it
    // back.
    EXPECT_TRUE(status->GetStatus());
    EXPECT_EQ(FieldText(status->GetPercentageField()), "25 %");
    // Also leaves the shared main window without the status look for the tests that follow.
    wxGetApp().StatusPercentage(-1.0f);
    EXPECT_FALSE(status->GetStatus());
}

} // namespace
