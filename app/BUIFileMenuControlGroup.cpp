/*
 * Carries out the file menu's choices: a known id closes the menu, then runs an application action
 * or opens a web page, while other ids leave the menu as it is.
 */
#include "BUIFileMenuControlGroup.h"

#include "LaunchURL.h"
#include "MainBUIFrame.h"
#include "VaskApp.h"

void BUIFileMenuControlGroup::ControlSelected(unsigned int id, VirtualControl *)
{
    VaskApp &app = wxGetApp();
    switch (id)
    {
    case 100:
    case 101:
    case 102:
    case 104:
    case 105:
        // The menu closes before the action, which may open boxes of its own.
        m_pOwner->GetFilePopUpButton().Reset();
        if (id == 100)
            app.Load();
        else if (id == 101)
            app.Save();
        else if (id == 102)
            app.SaveAs();
        else if (id == 104)
            app.Quit();
        else
            app.Info();
        // Reached once the chosen action has returned; the web page entries do not come here.
        app.StartIdleProcessing();
        break;
    case 107:
    case 108:
        m_pOwner->GetFilePopUpButton().Reset();
        LaunchURL(wxString::FromUTF8(id == 107 ? RovelHomePageURL : RovelProgramPageURL));
        break;
    default:
        break;
    }
}
