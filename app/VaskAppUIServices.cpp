#define APP_SOURCE "app/VaskAppUIServices"
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "Core.h"
#include "VaskApp.h"

void VaskAppUIServices::StartIdleProcessing() { wxGetApp().StartIdleProcessing(); }

void VaskAppUIServices::StopIdleProcessing() { wxGetApp().StopIdleProcessing(); }

int VaskAppUIServices::ShowDialog(std::string message, std::string caption, int kind, int x, int y)
{
    AppAssert(kind >= 0 && kind <= 2);
    StopIdleProcessing();
    const wxPoint pos = (x == -1 || y == -1) ? wxDefaultPosition : wxPoint(x, y);
    // The generic box until the program's own message dialog takes its place.
    static const long styles[3] = {wxOK, wxCANCEL, wxYES_NO};
    int answer;
    {
        wxMessageDialog box(nullptr, wxString::FromUTF8(message), wxString::FromUTF8(caption), styles[kind], pos);
        switch (box.ShowModal())
        {
        case wxID_OK: answer = 0; break;
        case wxID_CANCEL: answer = 1; break;
        case wxID_YES: answer = 2; break;
        default: answer = 3; break;
        }
    }
    wxSafeYield(nullptr);
    wxGetApp().DeletePendingObjectsNow();
    StartIdleProcessing();
    return answer;
}

void VaskAppUIServices::SafeStartIdleProcessing()
{
    if (globalCore)
        globalCore->SetStableState(1);
    StartIdleProcessing();
}

void VaskAppUIServices::SafeStopIdleProcessing()
{
    StopIdleProcessing();
    if (globalCore)
        globalCore->SetStableState(0);
}

int VaskAppUIServices::SafeShowDialog(std::string message, std::string caption, int kind, int x, int y)
{
    SafeStopIdleProcessing();
    const int answer = ShowDialog(std::move(message), std::move(caption), kind, x, y);
    SafeStartIdleProcessing();
    return answer;
}

void VaskAppUIServices::DisplayCursor(int busy)
{
    AppAssert(busy == 0 || busy == 1);
    wxSetCursor(busy ? *wxHOURGLASS_CURSOR : wxNullCursor);
}

int VaskAppUIServices::GetCurrentCursor()
{
    AppAssert(!"GetCurrentCursor is not supported");
    return 0;
}
