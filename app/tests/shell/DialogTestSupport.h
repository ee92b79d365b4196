#pragma once
// Shared parts of the message-box tests: the shipped assets of the assembled
// application directory, and answering a modal box from inside its loop by
// clicking one of its buttons (a press and a release through the button's
// own handlers).
#include <functional>

#include <wx/toplevel.h>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "Core.h"
#include "FileAssetLoader.h"
#include "ShellTestSupport.h"
#include "VaskMessageDialog.h"
#include "VaskTextPushButton.h"

extern AssetManager *g_VaskAsset;

// Loaded once per test program and kept to its end (boxes borrow its images).
inline AssetManager &AppAssets()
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

inline void Click(VaskTextPushButton *button)
{
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 5));
    down.SetLeftDown(true);
    down.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    up.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(up);
}

inline void PressEscape(wxWindow *box)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(key);
}

// The modal box on the screen, or null.
inline VaskMessageDialog *ModalBox()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *box = dynamic_cast<VaskMessageDialog *>(w))
            if (box->IsModal())
                return box;
    return nullptr;
}

// Once a box runs modally: act(box), which must end it (a click, Escape).
inline void WhenModal(std::function<void(VaskMessageDialog *)> act, int tries = 2000)
{
    wxTheApp->CallAfter([act, tries] {
        if (VaskMessageDialog *box = ModalBox())
        {
            act(box);
            return;
        }
        if (tries > 0)
            WhenModal(act, tries - 1);
    });
}
