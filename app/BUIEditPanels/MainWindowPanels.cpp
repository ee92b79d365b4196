// Reaches the program's windows from the application object down: main frame, lower band, then the
// blender or settings panel, with each link asserted before the next one uses it.
#define APP_SOURCE "app/BUIEditPanels/MainWindowPanels"
#include "MainWindowPanels.h"

#include "AppAssert.h"
#include "BUIInterfaceFrame.h"
#include "MainBUIFrame.h"
#include "MenuPanel.h"
#include "VaskApp.h"

MainBUIFrame *MainWindow()
{
    return dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame());
}

namespace {

BUIInterfaceFrame *Band()
{
    MainBUIFrame *frame = MainWindow();
    AppAssert(frame != nullptr);
    BUIInterfaceFrame *band = frame->GetInterfaceFrame();
    AppAssert(band != nullptr);
    return band;
}

} // namespace

BlendOMatic *BlenderOfMainWindow()
{
    BlendOMatic *blender = Band()->GetBlendOMatic();
    AppAssert(blender != nullptr);
    return blender;
}

VaskSettingsPanelWidget *SettingsPanelOfMainWindow()
{
    VaskSettingsPanelWidget *panel = Band()->GetSettingsPanel();
    AppAssert(panel != nullptr);
    return panel;
}

void ShowDefaultPanelOf(VaskWindow *panel)
{
    // Only a direct child of a MenuPanel passes here; a window nested deeper in a panel has
    // another parent and fails the assertion.
    auto *container = dynamic_cast<MenuPanel *>(panel->GetParent());
    AppAssert(container != nullptr);
    container->ShowDefPanel(true);
}
