#pragma once
// The blender and the settings panel in the band of a main window under a
// display, with the engine's scene states put in place by the test.
#include "ShellTestSupport.h"

#include <string>
#include <utility>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "BUIInterfaceFrame.h"
#include "BlendOMatic.h"
#include "Core.h"
#include "MainBUIFrame.h"
#include "MenuPanel.h"
#include "VaskApp.h"
#include "VaskEntryObjects.h"
#include "VaskSettingsPanelWidget.h"
#include "VaskSliderA.h"
#include "VaskTextRadioButton.h"

// A synthesised mouse event at (x, y) in the window, through its own handlers.
inline void SendMouseTo(wxWindow *window, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    window->ProcessWindowEvent(event);
}

// The engine's scene states become these, in this order.
inline void SetSceneStates(const std::vector<std::pair<std::string, double>> &states)
{
    TList<SceneState *> &list = globalCore->sceneStates;
    for (auto *n = list.head; n; n = n->next)
        delete n->item;
    list.DeleteList();
    int index = 0;
    for (const auto &s : states)
        list.Append(new SceneState{s.first, index++, s.second});
}

inline std::vector<std::pair<std::string, double>> CoreSceneStates()
{
    std::vector<std::pair<std::string, double>> out;
    for (auto *n = globalCore->sceneStates.head; n; n = n->next)
        out.emplace_back(n->item->name, n->item->weight);
    return out;
}

// n states "state 0" ... with the weights i / (n + 1).
inline std::vector<std::pair<std::string, double>> NumberedStates(int n)
{
    std::vector<std::pair<std::string, double>> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back("state " + std::to_string(i), double(i + 1) / (n + 1));
    return out;
}

inline void ClearSettingsEntries()
{
    auto &entries = wxGetApp().GetSettingsEntries();
    for (VaskSettingsEntry *e : entries)
        delete e;
    entries.clear();
    wxGetApp().SetSettingsID(1);
}

// The main window, shown, that records at each stop and start of idle
// processing the weights the engine holds.
class IdleRecordingFrame : public MainBUIFrame
{
public:
    IdleRecordingFrame() : MainBUIFrame(nullptr, "scene states", wxPoint(0, 0), BUIAppSize, wxNO_BORDER) {}
    void DoStopIdleProcessing() override
    {
        ++stops;
        atStop.push_back(CoreSceneStates());
        MainBUIFrame::DoStopIdleProcessing();
    }
    void DoStartIdleProcessing() override
    {
        ++starts;
        atStart.push_back(CoreSceneStates());
        MainBUIFrame::DoStartIdleProcessing();
    }
    int stops = 0, starts = 0;
    std::vector<std::vector<std::pair<std::string, double>>> atStop, atStart;
};

class SceneStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSceneStates({});
        ClearSettingsEntries();
        globalCore->modified = 0;
        frame = new IdleRecordingFrame;
        wxGetApp().SetMainFrame(frame);
        blender = frame->GetInterfaceFrame()->GetBlendOMatic();
        panel = frame->GetInterfaceFrame()->GetSettingsPanel();
        ASSERT_NE(blender, nullptr);
        ASSERT_NE(panel, nullptr);
        frame->GetInterfaceFrame()->GetEditPanel()->ShowSettingsPanel(true);
        frame->Show();
        Pump();
    }
    void TearDown() override
    {
        // The band goes with the main window, blender and panels inside it.
        wxGetApp().SetMainFrame(nullptr);
        frame->Destroy();
        Pump(2);
        SetSceneStates({});
        ClearSettingsEntries();
    }

    // The planet load's refresh, as the main window has it done.
    void PostLoad(const std::vector<std::pair<std::string, double>> &states)
    {
        SetSceneStates(states);
        blender->PostLoad();
        panel->PostLoad();
        Pump(2);
    }

    static void Click(wxWindow *w, int x = 5, int y = 5)
    {
        SendMouseTo(w, wxEVT_LEFT_DOWN, x, y);
        SendMouseTo(w, wxEVT_LEFT_UP, x, y);
    }
    // A press at (x, y), one move by (dx, dy) and the release there.
    static void Drag(wxWindow *w, int x, int y, int dx, int dy)
    {
        SendMouseTo(w, wxEVT_LEFT_DOWN, x, y);
        SendMouseTo(w, wxEVT_MOTION, x + dx, y + dy);
        SendMouseTo(w, wxEVT_LEFT_UP, x + dx, y + dy);
    }

    std::vector<double> Weights() const
    {
        std::vector<double> out;
        for (VaskSliderA *s : blender->GetSliders())
            out.push_back(s->GetValue());
        return out;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (VaskEdit *e : blender->GetNameFields())
        {
            std::string t;
            e->GetText(t);
            out.push_back(t);
        }
        return out;
    }
    std::string Title()
    {
        std::string t;
        panel->GetTitleBox().GetText(t);
        return t;
    }

    IdleRecordingFrame *frame = nullptr;
    BlendOMatic *blender = nullptr;
    VaskSettingsPanelWidget *panel = nullptr;
};
