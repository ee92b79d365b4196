#pragma once
// The program's main-window interface: the application object holds its main
// window only through it. The slot order of the operations is fixed.
#include <wx/frame.h>

class Object;
class ParamObj;
class VaskGLCanvas;

class InterfaceFrame : public wxFrame
{
public:
    InterfaceFrame() = default;
    InterfaceFrame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos, const wxSize &size,
                   long style, const wxString &name = wxFrameNameStr);

    virtual void GetGLSize(int &w, int &h);
    virtual VaskGLCanvas *GetGLCanvas();
    virtual void CloseGLWindow();
    // Every concrete main window drives its own idle handler: the base stops the program.
    virtual void DoStartIdleProcessing();
    virtual void DoStopIdleProcessing();
    virtual void PostLoad();
    virtual void CreateObject(long type);
    virtual ParamObj *CloneObject(ParamObj *object);
    virtual void CancelCreation();
    virtual void ObjectSelected();
    virtual void CompletedCreation();
    virtual void DeleteObject(ParamObj *object);
    virtual void UpDateObjectLists();
    virtual void SetDefaultMovement();
    virtual void PlaceLibraryObject(Object *object);
    virtual void StatusMessage(wxString text);
    virtual void StatusPrecentage(float percent);
    virtual void UpdateFileNameDisplay(wxString name);
    virtual void PreCloseCleanUp();
    virtual void FreezeInterface(bool freeze);

private:
    wxDECLARE_DYNAMIC_CLASS(InterfaceFrame);
};

// Makes the program's main window (no parent).
InterfaceFrame *CreateMainWindow(const wxString &title, const wxPoint &pos, const wxSize &size, long style);
