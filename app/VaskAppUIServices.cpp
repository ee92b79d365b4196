// Lets callers show modal message boxes, switch the busy cursor and stop or start the
// application's idle processing. ShowDialog keeps idle work stopped while its box is open and
// turns the dialog's result into a small code. SafeStopIdleProcessing clears the core's stable
// state after stopping, and SafeStartIdleProcessing sets it before starting; both pass over the
// core when there is none.
#define APP_SOURCE "app/VaskAppUIServices"
#include <wx/utils.h>

#include "AppAssert.h"
#include "Core.h"
#include "VaskApp.h"
#include "VaskMessageDialog.h"
#include "VaskText.h"

void VaskAppUIServices::StartIdleProcessing()
{
    wxGetApp().StartIdleProcessing();
}

void VaskAppUIServices::StopIdleProcessing()
{
    wxGetApp().StopIdleProcessing();
}

int VaskAppUIServices::ShowDialog(std::string message, std::string caption, int kind, int x, int y)
{
    AppAssert(kind >= 0 && kind <= 2);
    StopIdleProcessing();
    // Minus one in either coordinate gives up both: (200, -1) gets the default place, not x 200.
    const wxPoint pos = (x == -1 || y == -1) ? wxDefaultPosition : wxPoint(x, y);
    static const long styles[3] = {0x005, 0x011, 0x041};
    VaskMessageDialog *box = new VaskMessageDialog(nullptr, ToWx(message), ToWx(caption), styles[kind], pos);
    const int result = box->ShowModal();
    box->Destroy();
    // Destroy only queues a dialog for deletion, so the pending objects are purged before idle
    // processing resumes.
    wxSafeYield(nullptr);
    wxGetApp().DeletePendingObjectsNow();
    StartIdleProcessing();
    switch (result)
    {
    case VMD_RESULT_OK:
        return 0;
    case VMD_RESULT_CANCEL:
        return 1;
    case VMD_RESULT_YES:
        return 2;
    default:
        return 3;
    }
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
