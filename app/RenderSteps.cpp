/*
 * Small stateless steps around a render, acting on the camera, renderer or message box at hand and
 * on the lights of globalCore.
 */
#include "RenderSteps.h"

#include "Camera.h"
#include "Core.h"
#include "Light.h"
#include "Renderer.h"
#include "VaskApp.h"
#include "VaskMessageDialog.h"
#include "VaskText.h"

void RenderSteps::SetCameraSize(Camera *camera, int width, int height)
{
    if (!camera || width <= 0 || height <= 0)
        return;
    camera->imageWidth = width;
    camera->imageHeight = height;
    // Dividing as double keeps the fraction: 800 x 600 gives about 1.333, where int division would
    // give 1.
    camera->SetAspect(double(width) / double(height), &globalCore->defaultContext);
}

void RenderSteps::FreeAllShadows()
{
    TList<Light *> &lights = globalCore->lights;
    for (int i = 0; i < lights.Count(); ++i)
        if (lights.Get(i))
            lights.Get(i)->FreeShadows();
}

void RenderSteps::FinishRenderer(Renderer *renderer)
{
    if (!renderer)
        return;
    renderer->Finish();
    delete renderer;
}

int RenderSteps::Ask(wxWindow *parent, const std::string &message, const std::string &caption, long style)
{
    auto *box = new VaskMessageDialog(parent, ToWx(message), ToWx(caption), style, wxDefaultPosition);
    const int answer = box->ShowModal();
    // Destroy only queues a dialog for deletion; the next call empties that queue at once.
    box->Destroy();
    wxGetApp().DeletePendingObjectsNow();
    return answer;
}
