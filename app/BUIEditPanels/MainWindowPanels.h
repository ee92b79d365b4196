#pragma once
// How the blender and the settings panel reach each other and the panel
// container: through the application's main window, which must be the
// program's main window with its lower band.
class BlendOMatic;
class MainBUIFrame;
class VaskSettingsPanelWidget;
class VaskWindow;

// The application's main window as the program's main window; null while
// there is none or it is another kind of window.
MainBUIFrame *MainWindow();

BlendOMatic *BlenderOfMainWindow();
VaskSettingsPanelWidget *SettingsPanelOfMainWindow();
// The default panel replaces the panel in its container.
void ShowDefaultPanelOf(VaskWindow *panel);
