#pragma once
// Shared parts of the application-object tests: the VaskApp of the test
// process (made without start-up), a recording main window and preview
// objects that record their calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "Core.h"
#include "FileAssetLoader.h"
#include "GuiTestProcess.h"
#include "InterfaceFrame.h"
#include "PreviewObject.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskGLCanvas.h"

// One VaskApp for the binary (and again in every death-test child). A failed
// wx assertion fails the test.
class ShellEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PrepareGuiTestProcess(90);
        FailTestsOnWxAssert();
        VaskInitialize();
        wxApp::SetInstance(new VaskApp);
        static int argc = 1;
        static char arg0[] = "app_shell_tests";
        static char *argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display? (DISPLAY, GDK_BACKEND=x11)";
        loop_ = new wxEventLoop;
        wxEventLoopBase::SetActive(loop_);
        SetUpAssets();
    }
    void TearDown() override
    {
        wxEventLoopBase::SetActive(nullptr);
        delete loop_;
        loop_ = nullptr;
        wxEntryCleanup();
        delete g_VaskAsset;
        g_VaskAsset = nullptr;
        VaskUninitialize(globalCore);
    }

private:
    // The assets of the assembled application directory, as start-up sets
    // them up: the view's first paint loads its images and colours.
    static void SetUpAssets()
    {
        wxInitAllImageHandlers();
        const std::string dir = Core::GetApplicationPath();
        g_VaskAsset = new AssetManager;
        g_VaskAsset->SetLanguage("", "");
        g_VaskAsset->SetPlatform("Linux");
        for (ArchiveAssetLoader *loader : ArchiveAssetLoader::GetArchiveAssetLoaders(dir, APPLICATIONKEY))
            g_VaskAsset->SetAssetLoader(loader);
        auto *tree = new FileAssetLoader;
        ASSERT_TRUE(tree->Init(dir + "resources/"));
        g_VaskAsset->SetAssetLoader(tree);
        ASSERT_TRUE(g_VaskAsset->LoadAssets());
        ASSERT_TRUE(g_VaskAsset->LoadColourData(COLORRESFILE));
        // The main window takes its fonts and tool tips from the databases too.
        ASSERT_TRUE(g_VaskAsset->LoadFontData(FONTRESFILE));
        ASSERT_TRUE(g_VaskAsset->LoadMessages(MESSAGESRESFILE));
    }

    wxEventLoop *loop_ = nullptr;
};

inline void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// A main window that records what the application object asks of it.
class RecordingFrame : public InterfaceFrame
{
public:
    explicit RecordingFrame(bool withView)
        : InterfaceFrame(nullptr, wxID_ANY, "recording", wxPoint(0, 0), wxSize(320, 240), wxNO_BORDER)
    {
        if (withView)
            view = new VaskGLCanvas(this, wxID_ANY, wxPoint(0, 16), wxSize(200, 100), 0, "BUIGLCanvas");
    }
    VaskGLCanvas *GetGLCanvas() override { return view; }
    void DoStartIdleProcessing() override { ++starts; }
    void DoStopIdleProcessing() override { ++stops; }
    void StatusMessage(wxString text) override { messages.push_back(text.utf8_string()); }
    void StatusPrecentage(float percent) override { percents.push_back(percent); }
    void UpdateFileNameDisplay(wxString name) override { titles.push_back(name.utf8_string()); }

    VaskGLCanvas *view = nullptr;
    int starts = 0, stops = 0;
    std::vector<std::string> messages, titles;
    std::vector<float> percents;
};

// Installs a main window on the application object for a scope and destroys it after.
class ScopedMainFrame
{
public:
    explicit ScopedMainFrame(InterfaceFrame *frame) : frame_(frame) { wxGetApp().SetMainFrame(frame); }
    ~ScopedMainFrame()
    {
        wxGetApp().SetMainFrame(nullptr);
        frame_->Destroy();
        Pump(2);
    }

private:
    InterfaceFrame *frame_;
};

// A preview object whose update completes at the given pass (0: never).
class FakePreview : public PreviewObject
{
public:
    FakePreview(std::vector<std::string> &log, std::string name, int completeAt)
        : log_(log), name_(std::move(name)), completeAt_(completeAt)
    {}
    void PreparePreview(Camera *camera, FunContext *ctx) override
    {
        ++prepares;
        lastCamera = camera;
        lastContext = ctx;
        log_.push_back(name_ + ".Prepare");
    }
    int UpdatePreview(Camera *, FunContext *) override
    {
        ++updates;
        return completeAt_ != 0 && updates >= completeAt_;
    }
    void DeletePreview() override { log_.push_back(name_ + ".Delete"); }
    uint32_t UniqueID() override { return 0x7E570001; }
    std::string ClassName() override { return "FakePreview"; }

    int prepares = 0, updates = 0;
    Camera *lastCamera = nullptr;
    FunContext *lastContext = nullptr;

private:
    std::vector<std::string> &log_;
    std::string name_;
    int completeAt_;
};
