#pragma once
// The steps the still render and the render queue's batch render share.
#include <string>

class Camera;
class Renderer;
class wxWindow;

class RenderSteps
{
public:
    // The camera renders width x height pixels at their aspect; nothing
    // without a camera or for an empty size.
    static void SetCameraSize(Camera *camera, int width, int height);
    // Every light of the planet lets its shadow maps go.
    static void FreeAllShadows();
    // Finishes the renderer and deletes it; nothing for null.
    static void FinishRenderer(Renderer *renderer);
    // A modal box with the toolkit's style bits, and its answer. The box is
    // gone when this returns, so a render's yields cannot reach it.
    static int Ask(wxWindow *parent, const std::string &message, const std::string &caption, long style);
};
