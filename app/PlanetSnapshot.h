#pragma once
// A whole planet kept as bytes by a travel-log or render-queue entry, and the
// ways an entry puts it back in place of the current planet.
#include <string>

class Camera;

class PlanetSnapshot
{
public:
    // The core's planet as SaveTheFile writes it; empty while a planet file
    // is being read (the reader brings the stored one) or when the save fails.
    static std::string Take();
    // Loads the bytes as the current planet, the loading flag set around the
    // load and cleared after it whatever the result; false when refused.
    static bool Load(const std::string &snapshot);
    // Makes the snapshot the planet to look at: the view's and the camera's
    // current geometry win over the stored camera's. Shows "Error Occured...."
    // and answers false when the core refuses it; idle processing runs again
    // either way. Needs a main window with a view.
    static bool Jump(const std::string &snapshot, float timeOfDay, float timeOfYear);
    // Preview detail 1.0, then every preview object updated for the camera
    // once and again until complete, at most 20 more times; with progress,
    // "Initialising Planet....." and the percentages.
    static void UpdatePreviews(Camera *camera, bool showProgress);
    // UpdatePreviews for the core's camera, with progress.
    static void PreparePreviews();
};
