/*
 * Shows the tool panels one by one inside a MenuPanel and checks that none of their controls hides
 * text painted into the background. A table pairs the show method and the getter of a panel with
 * its image names. For each row the test shows the panel, fetches it and has its control
 * rectangles compared with the marked pixels of the caption mask. The comparison returns one line
 * per problem, and the test joins these lines, so a single failure message covers all the panels.
 * Showing must come before fetching, since the getter has a panel to return only then.
 */
#include "ShellTestSupport.h"

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>

#include "BUILayout.h"
#include "BUIPanelLook.h"
#include "MenuPanel.h"
#include "ProcessPanelWidget.h"
#include "VaskAsset.h"
#include "VaskGaugesPanelWidget.h"
#include "VaskLogPanelWidget.h"
#include "VaskMoviePanelWidget.h"
#include "VaskSettingsPanelWidget.h"
#include "VaskTimePanelWidget.h"

namespace {

// The tool panels, the two images their backgrounds are made of, and the
// mask that draws the captions of their fields into the lower one (for some
// panels with the lines of the boxes round their lists).
struct PanelCase
{
    const char *name;
    // A member pointer lets one loop call a different show method for each row on the same
    // container.
    void (MenuPanel::*show)(bool);
    wxWindow *(*panel)(MenuPanel *);
    const char *frameTop;
    const char *frame;
    const char *captions;
};

// The test also checks the number of rows it went through, so a row added or removed here needs
// that count changed too.
const PanelCase kPanels[] = {
    {"navigation", &MenuPanel::ShowNavPanel, [](MenuPanel *m) -> wxWindow * { return m->GetGaugesPanel(); },
     "bui_nav_frame_top.sts", "bui_nav_frame.sts", "bui_nav_frame_mask.png"},
    {"log", &MenuPanel::ShowLogPanel, [](MenuPanel *m) -> wxWindow * { return m->GetLogPanel(); },
     "bui_log_frame_top.sts", "bui_log_frame.sts", "bui_log_frame_text_mask.png"},
    {"movie", &MenuPanel::ShowMoviePanel, [](MenuPanel *m) -> wxWindow * { return m->GetMoviePanel(); },
     "bui_movie_frame_top.sts", "bui_movie_frame.sts", "bui_movie_frame_text_mask.png"},
    {"render queue", &MenuPanel::ShowProcessPanel, [](MenuPanel *m) -> wxWindow * { return m->GetProcessPanel(); },
     "uplink_frame_top.sts", "uplink_frame_linux.sts", "uplink_frame_mask.png"},
    {"settings", &MenuPanel::ShowSettingsPanel, [](MenuPanel *m) -> wxWindow * { return m->GetSettingsPanel(); },
     "stngs_frame_top.sts", "stngs_frame.sts", "stngs_frame_mask.png"},
    {"time", &MenuPanel::ShowTimePanel, [](MenuPanel *m) -> wxWindow * { return m->GetTimePanel(); },
     "bui_time_frame_top.sts", "bui_time_frame.sts", "bui_time_frame_text_mask.png"},
};

std::string Where(const wxRect &r)
{
    // A rectangle at (3, 4), 50 wide and 20 high, reads "3,4 50x20".
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The controls of a panel that reach outside it, or whose rectangle holds a
// pixel of a caption drawn below the panel's top strip (the strip's title and
// close button are its own).
std::vector<std::string> CoveredCaptions(const PanelCase &c, wxWindow *panel)
{
    std::vector<std::string> covered;
    BUIPanelLook look;
    look.Create(panel->GetSize().x, panel->GetSize().y, c.frameTop, c.frame);
    wxImage mask;
    // A missing image is returned as a finding, because an empty result would count as a pass.
    if (!look.IsOk() || !look.GetFrameTop() || !g_VaskAsset->LoadImage(c.captions, mask) || !mask.IsOk())
        return {std::string(c.name) + ": no background or captions"};
    // The mask starts below the strip: with a strip of 20, panel row 50 is mask row 30.
    const int strip = look.GetFrameTop()->GetHeight();
    const wxRect whole(0, 0, panel->GetSize().x, panel->GetSize().y);
    for (wxWindow *control : panel->GetChildren())
    {
        wxRect r = control->GetRect();
        if (!whole.Contains(r))
            covered.push_back(std::string(c.name) + ": the control at " + Where(r) + " reaches outside the panel");
        // Cutting to the mask's area keeps the pixel reads in range; a control that lies wholly in
        // the strip leaves an empty rectangle and the loops do not run.
        r.Intersect(wxRect(0, strip, mask.GetWidth(), mask.GetHeight()));
        // An x of -1 means nothing found yet; both loops test it, so the scan stops at the first
        // marked pixel.
        wxPoint mark(-1, -1);
        for (int y = r.y; y <= r.GetBottom() && mark.x < 0; ++y)
            for (int x = r.x; x <= r.GetRight() && mark.x < 0; ++x)
                if (mask.GetRed(x, y - strip) || mask.GetGreen(x, y - strip) || mask.GetBlue(x, y - strip))
                    mark = wxPoint(x, y);
        // The rectangle is fetched again for the message because r has been cut down.
        if (mark.x >= 0)
            covered.push_back(std::string(c.name) + ": the control at " + Where(control->GetRect()) +
                              " covers a caption at " + std::to_string(mark.x) + "," + std::to_string(mark.y));
    }
    return covered;
}

class PanelLabelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (wxGetApp().GetBuiltInPresets().empty())
            wxGetApp().CreateBuiltInPresets();
        frame = new wxFrame(nullptr, wxID_ANY, "panels", wxPoint(0, 0), EditFrameSize, wxNO_BORDER);
        container = new MenuPanel(frame, wxPoint(0, 0), EditFrameSize, 0);
        frame->Show();
        Pump();
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window, so events are pumped to carry
        // it out; the container goes with its parent.
        frame->Destroy();
        Pump(2);
    }
    wxFrame *frame = nullptr;
    MenuPanel *container = nullptr;
};

TEST_F(PanelLabelsTest, NoControlCoversACaptionOfItsPanelsBackground)
{
    std::string all;
    int panels = 0;
    for (const PanelCase &c : kPanels)
    {
        // A panel is made when it is first shown.
        (container->*c.show)(true);
        Pump();
        wxWindow *panel = c.panel(container);
        // Ends the test here, as the comparison would dereference the null panel.
        ASSERT_NE(panel, nullptr) << c.name;
        ++panels;
        for (const std::string &line : CoveredCaptions(c, panel))
            all += "\n  " + line;
    }
    EXPECT_EQ(panels, 6);
    EXPECT_TRUE(all.empty()) << all;
}

} // namespace
