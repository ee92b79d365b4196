#define APP_SOURCE "app/VaskGLCanvas"
#include "VaskGLCanvas.h"

#include <GL/gl.h>
#include <wx/dcclient.h>

#include "AppAssert.h"
#include "Camera.h"
#include "Core.h"

VaskGLCanvas::VaskGLCanvas(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
                           const wxString &name)
    : wxGLCanvas(parent, id, nullptr, pos, size, style, name)
{
    Core *pCore = globalCore;
    AppAssert(pCore);
    if (Camera *camera = pCore->camera)
    {
        camera->SetAspect(double(size.GetWidth()) / double(size.GetHeight()), &pCore->defaultContext);
        camera->imageWidth = size.GetWidth();
        camera->imageHeight = size.GetHeight();
    }
    m_context = new wxGLContext(this);
    Bind(wxEVT_PAINT, &VaskGLCanvas::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &VaskGLCanvas::OnEraseBackground, this);
}

VaskGLCanvas::~VaskGLCanvas() { delete m_context; }

bool VaskGLCanvas::MakeCurrent() { return m_context && IsShownOnScreen() && SetCurrent(*m_context); }

void VaskGLCanvas::Redraw() {}

bool VaskGLCanvas::Sample(Bitmap &) { return false; }

void VaskGLCanvas::Draw()
{
    if (!MakeCurrent())
        return;
    const wxSize size = GetClientSize();
    glViewport(0, 0, size.GetWidth(), size.GetHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    SwapBuffers();
}

void VaskGLCanvas::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw();
}

void VaskGLCanvas::OnEraseBackground(wxEraseEvent &) {}
