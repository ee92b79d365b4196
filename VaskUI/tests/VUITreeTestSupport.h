// Helpers of the parameter-tree tests: the asset manager set up over the
// assembled application directory as the program sets it up, a shown frame
// with a holder window for trees and rows, a group that records every node
// hint it hears, and a plain row of any size.
#ifndef VASKUI_VUITREE_TEST_SUPPORT_H
#define VASKUI_VUITREE_TEST_SUPPORT_H

#include "ControlTestSupport.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <wx/frame.h>
#include <wx/window.h>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "Core.h"
#include "FileAssetLoader.h"
#include "GraphicsFunctions.h"
#include "VUINodeHints.h"
#include "VaskVUIControl.h"
#include "VaskVUITree.h"

extern AssetManager *g_VaskAsset;

// The shipped assets, loaded once per test program and kept to its end (the
// caches hand out pointers that rows keep).
inline AssetManager &ShippedAssets()
{
    static AssetManager *manager = [] {
        auto *m = new AssetManager;
        const std::string appDir = Core::GetApplicationPath();
        m->SetLanguage("English", "American");
        m->SetPlatform("Linux");
        for (ArchiveAssetLoader *loader : ArchiveAssetLoader::GetArchiveAssetLoaders(appDir, "VG01"))
            m->SetAssetLoader(loader);
        auto *tree = new FileAssetLoader;
        tree->Init(appDir + "resources/");
        m->SetAssetLoader(tree);
        m->LoadAssets();
        m->LoadColourData("vask_colours.txt");
        m->LoadFontData("vask_fonts.txt");
        return m;
    }();
    g_VaskAsset = manager;
    return *manager;
}

// One hint as the recording group heard it.
struct HintRecord
{
    const std::type_info *type; // null without a hint
    int nodeID;                 // -1 for hints that carry none
    const void *sender;
    unsigned int id;
    int newMode = -1;
    int currentMode = -1;
};

// Hears every Update of the group it is registered in (as a child group) or
// that it is itself; keeps the node hints' fields.
class HintRecorder : public RecordingGroup
{
public:
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        HintRecord r{HintType(hint), -1, sender, id};
        if (auto *h = dynamic_cast<NodeChangingHint *>(hint))
            r.nodeID = h->m_nodeID;
        else if (auto *h = dynamic_cast<NodeChangedHint *>(hint))
            r.nodeID = h->m_nodeID;
        else if (auto *h = dynamic_cast<NodeButtonPushHint *>(hint))
            r.nodeID = h->m_nodeID;
        else if (auto *h = dynamic_cast<FunctionButtonPushHint *>(hint))
        {
            r.nodeID = h->m_nodeID;
            r.newMode = h->m_newMode;
            r.currentMode = h->m_currentMode;
        }
        hints.push_back(r);
        RecordingGroup::Update(id, sender, hint);
    }

    std::vector<HintRecord> hints;
};

// A shown frame with a holder window filling it, so that a tree or row put
// on the holder is never stretched as a frame's sole child.
class TreeFrame
{
public:
    explicit TreeFrame(const wxSize &size = wxSize(640, 560)) : frame(size)
    {
        holder = new wxWindow(frame.frame, wxID_ANY, wxPoint(0, 0), size);
        frame->SetClientSize(size);
        holder->SetSize(size);
        Pump();
    }

    ShownFrame frame;
    wxWindow *holder;
};

// A tree window 600 x 500 with the rows' column at 300, on a shown frame, its
// group heard by a recorder; InTree adds a row at the end and lays out.
class TreeRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        ASSERT_TRUE(tree->Create(300, &ShippedAssets(), 0, 0, 600, 500, frame.holder, -1, nullptr, 0));
        tree->GetTreeControlGroup()->Register(&recorder);
    }
    void TearDown() override
    {
        tree->GetTreeControlGroup()->DeRegister(&recorder);
        tree->Destroy();
        Pump();
    }
    template <class Row>
    Row *InTree(Row *row)
    {
        AddToEnd(tree, row);
        tree->RefreshTree();
        Pump();
        return row;
    }
    // How many hints of one type the recorder heard.
    int Count(const std::type_info &type) const
    {
        int n = 0;
        for (const HintRecord &h : recorder.hints)
            n += h.type == &type;
        return n;
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
    HintRecorder recorder;
};

// A row with the measures a test gives it.
class PlainRow : public VaskVUIControl
{
public:
    PlainRow(int allign, int width, int height) : allign(allign), width(width), height(height) {}

    int GetAllignmentPt() override { return allign; }
    int GetMaxWidth() override { return width; }
    int GetMaxHeight() override { return height; }

    int allign;
    int width;
    int height;
};

// The window position wx reports, after the queued moves have been done.
inline wxPoint ShownPosition(wxWindow *window)
{
    wxYield();
    return window->GetPosition();
}

#endif
