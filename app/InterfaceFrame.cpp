// Gives the main-window operations default bodies, so a derived frame overrides just what it
// supports. The defaults do nothing or answer null or zero, except that the idle pair reports a
// failed assertion and FreezeInterface really disables the window.
#define APP_SOURCE "app/InterfaceFrame"
#include "InterfaceFrame.h"

#include "AppAssert.h"

// Dynamic creation uses the default constructor, which leaves the native window unmade until
// Create is called.
wxIMPLEMENT_DYNAMIC_CLASS(InterfaceFrame, wxFrame);

InterfaceFrame::InterfaceFrame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                               const wxSize &size, long style, const wxString &name)
    : wxFrame(parent, id, title, pos, size, style, name)
{}

void InterfaceFrame::GetGLSize(int &w, int &h)
{
    // Zeroed, so a caller gets a defined size even without a view.
    w = 0;
    h = 0;
}

VaskGLCanvas *InterfaceFrame::GetGLCanvas()
{
    return nullptr;
}
void InterfaceFrame::CloseGLWindow() {}

void InterfaceFrame::DoStartIdleProcessing()
{
    AppAssertFailed(APP_SOURCE, __PRETTY_FUNCTION__, "a main window connects its own idle handler");
}

void InterfaceFrame::DoStopIdleProcessing()
{
    AppAssertFailed(APP_SOURCE, __PRETTY_FUNCTION__, "a main window disconnects its own idle handler");
}

void InterfaceFrame::PostLoad() {}
void InterfaceFrame::CreateObject(long) {}
ParamObj *InterfaceFrame::CloneObject(ParamObj *)
{
    return nullptr;
}
void InterfaceFrame::CancelCreation() {}
void InterfaceFrame::ObjectSelected() {}
void InterfaceFrame::CompletedCreation() {}
void InterfaceFrame::DeleteObject(ParamObj *) {}
void InterfaceFrame::UpDateObjectLists() {}
void InterfaceFrame::SetDefaultMovement() {}
void InterfaceFrame::PlaceLibraryObject(Object *) {}
void InterfaceFrame::StatusMessage(wxString) {}
void InterfaceFrame::StatusPrecentage(float) {}
void InterfaceFrame::UpdateFileNameDisplay(wxString) {}
void InterfaceFrame::PreCloseCleanUp() {}
void InterfaceFrame::FreezeInterface(bool freeze)
{
    // Disabling a top-level window also blocks input to its children.
    Enable(!freeze);
}
