#define APP_SOURCE "app/VaskAppInfo"
// The "Information" command.
#include "Core.h"
#include "InterfaceFrame.h"
#include "VaskApp.h"
#include "VaskMessageDialog.h"
#include "VaskNumbers.h"
#include "VaskText.h"

const char *const ROVEL_COPYRIGHT_LINE = "Copyright (C) 2026 the Rovel developers.";
const char *const ROVEL_LICENCE_LINE = "All rights reserved.";

std::string VaskApp::InfoText()
{
    std::string text = CFormat("Build : %s : %g\n%s\n%s\n%s", "Vaskglobe Rovel", 1.02, "Linux Build : 1.02.GCC.2.96",
                               ROVEL_COPYRIGHT_LINE, ROVEL_LICENCE_LINE);
    // Without a core the text simply ends after the licence line.
    if (globalCore)
        text += "\n\n\n" + globalCore->GetMachineInfo();
    return text;
}

void VaskApp::Info()
{
    VaskInfomationDialog *box = new VaskInfomationDialog(m_mainFrame, ToWx(InfoText()), ToWx("Information"));
    box->ShowModal();
    // Heap-made wxWidgets windows are ended with Destroy, not delete.
    box->Destroy();
}
