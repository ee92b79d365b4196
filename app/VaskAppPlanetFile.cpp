// Opening, saving and the temporary planet: the core's planet data followed
// by the application block in one file.
#define APP_SOURCE "app/VaskAppPlanetFile"
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "Camera.h"
#include "Core.h"
#include "FileChooser.h"
#include "InterfaceFrame.h"
#include "PlanetFileWriter.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"
#include "VaskMessageDialog.h"
#include "VaskOhNo.h"
#include "VaskStream.h"
#include "VaskText.h"

namespace {
const char *const kSaveQuestion = "Do you wish to save the changes you have made to the current planet?";
} // namespace

void VaskApp::HaltCamera()
{
    if (VaskGLCanvas *view = GetGLCanvas())
        view->HaltCamera();
}

// Callers compare the answer with yes and no, and treat anything else as a cancel that keeps the
// current planet.
int VaskApp::AskToSaveChanges()
{
    VaskMessageDialog *box = new VaskMessageDialog(m_mainFrame, kSaveQuestion, "ALERT!", 0x450);
    const int answer = box->ShowModal();
    box->Destroy();
    return answer;
}

void VaskApp::SetUpCameraForView()
{
    Core *core = globalCore;
    int w = 0, h = 0;
    if (m_mainFrame)
        m_mainFrame->GetGLSize(w, h);
    // A view not laid out yet has the planned size, so the aspect is never 0 / 0.
    if (w <= 0 || h <= 0)
    {
        w = GLWindowSize.GetWidth();
        h = GLWindowSize.GetHeight();
    }
    Camera *camera = core->camera;
    // Both sizes are cast first because integer division would turn 800 by 600 into 1 instead of
    // 1.333.
    camera->SetAspect(double(w) / double(h), &core->defaultContext);
    camera->imageWidth = w;
    camera->imageHeight = h;
    camera->Invalidate();
    const double eye = core->CurrentScene()->eyeHeight;
    // Both clip planes follow the eye height, the far one more slowly. At height 1 they are 0.1
    // and 13987.388; at height 1000 they are 100 and about 267,000, so the ratio of far to near
    // shrinks as the eye rises.
    camera->nearClip = eye / 10.0;
    camera->farClip = std::pow(eye, 0.42713) * 13987.388;
}

// True only when a new planet was read. A cancelled question, a failed save, a cancelled file
// choice and a refused file all give false.
bool VaskApp::Load()
{
    HaltCamera();
    Core *core = globalCore;
    if (core->modified)
    {
        const int answer = AskToSaveChanges();
        if (answer == VMD_RESULT_YES)
        {
            // A save that failed or was not made keeps the changed planet.
            if (!Save())
                return false;
        }
        else if (answer == VMD_RESULT_NO)
            SaveToTempTurd();
        else
            return false;
    }
    // The early returns above lie before this stop, so each stop here is matched by the start near
    // the end. LoadFromFile nests its own pair inside, and the pause holds until the outer start.
    StopIdleProcessing();
    bool result = false;
    std::string chosen;
    if (ChooseFile(m_mainFrame, "Select Vaskglobe", std::string(), "*.vkg", wxFD_OPEN, chosen))
    {
        const std::string previous = m_fileName;
        // The name is set before reading because LoadFromFile refreshes the window title from it
        // when it succeeds.
        m_fileName = chosen;
        wxSafeYield();
        DeletePendingObjectsNow();
        if (m_mainFrame)
            m_mainFrame->SetDefaultMovement();
        result = LoadFromFile(m_fileName);
        if (result)
            core->modified = 0;
        else
            // The previous planet is still the one in memory.
            m_fileName = previous;
    }
    StatusPercentage(-1.0f);
    StartIdleProcessing();
    DoUpdateFileName();
    return result;
}

// Reads the core's planet data and then the application block from the same stream, the order in
// which WritePlanetFile writes them. The camera is set up only afterwards, as it needs the eye
// height of the loaded scene, and the GL objects are then created with that camera.
bool VaskApp::LoadFromFile(const std::string &fileName)
{
    Core *core = globalCore;
    StopIdleProcessing();
    wxBusyCursor busy;
    StatusMessage("Loading File.....");
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    VaskInputStream in(file);
    core->loading = 1;
    // Marks where the message queue ends now, so that TakeLoadRefusal takes only what this load
    // adds.
    const int queued = core->QueuedMessageCount();
    if (!core->LoadTheFile(in))
    {
        // One box for a refused file, which says why.
        WarningMessage("File Load Error", TakeLoadRefusal(queued));
        StartIdleProcessing();
        core->loading = 0;
        return false;
    }
    LoadLocalAppData(in);
    StatusMessage("Updating UI.....");
    if (m_mainFrame)
        m_mainFrame->PostLoad();
    file.close();
    core->loading = 0;
    SetUpCameraForView();
    StatusMessage("Initialising Planet.....");
    StatusPercentage(0.0f);
    CreateGLObjects(core, core->camera);
    StatusPercentage(-1.0f);
    StartIdleProcessing();
    DoUpdateFileName();
    return true;
}

// Takes the messages queued since the mark but shows only the first one's text, on a second line
// below the general sentence. Without a message, or with an empty one, the general sentence stands
// alone.
std::string VaskApp::TakeLoadRefusal(int queued)
{
    std::string text = "An error occured loading the file";
    const std::vector<std::pair<std::string, std::string>> said = globalCore->TakeMessagesFrom(queued);
    if (!said.empty() && !said.front().second.empty())
        text += "\n" + said.front().second;
    return text;
}

bool VaskApp::Save()
{
    HaltCamera();
    // A planet without a name, such as the default one, has to be given one first.
    if (m_fileName.empty())
        return SaveAs();
    const bool saved = SaveToFile(m_fileName);
    if (saved)
        globalCore->modified = 0;
    else
        ShowSaveFailure(m_fileName);
    DoUpdateFileName();
    return saved;
}

bool VaskApp::SaveAs()
{
    HaltCamera();
    std::string chosen;
    // Cancelling leaves the name and the modified flag as they were.
    if (!ChooseFile(m_mainFrame, "Save to...", m_fileName, "*.vkg", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, chosen))
        return false;
    m_fileName = chosen;
    if (SaveToFile(m_fileName))
    {
        globalCore->modified = 0;
        DoUpdateFileName();
        return true;
    }
    ShowSaveFailure(m_fileName);
    return false;
}

// Relies on m_lastSavePlaced from the WritePlanetFile call just before: if the planet reached its
// file, what failed was the step for the application block, and the user is told that the planet
// itself is saved.
void VaskApp::ShowSaveFailure(const std::string &fileName)
{
    if (m_lastSavePlaced)
        WarningMessage("File Save Error",
                       "The planet was saved, but the interface settings file could not be written\n" +
                           GetSettingsPath());
    else
        WarningMessage("File Save Error", "An error occured saving the file\n" + fileName);
}

// Composes the whole file in memory, so a core or stream that fails leaves the file on disk
// untouched. It shows no message and leaves the title alone; the crash saver calls it directly for
// that reason, while SaveToFile adds the title update.
bool VaskApp::WritePlanetFile(const std::string &fileName)
{
    m_lastSavePlaced = false;
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    VaskOutputStream out(bytes);
    if (!globalCore->SaveTheFile(out))
        return false;
    // A failure here is held back until the end: the planet is still placed, and the result is
    // false while m_lastSavePlaced is true. Quit depends on telling these two apart.
    const bool block = SaveLocalAppData(out);
    if (!out.good())
        return false;
    m_lastSavePlaced = PlanetFileWriter::Place(fileName, bytes.str());
    return m_lastSavePlaced && block;
}

bool VaskApp::SaveToFile(const std::string &fileName)
{
    const bool saved = WritePlanetFile(fileName);
    DoUpdateFileName();
    return saved;
}

// An empty result means there is nowhere to write, either for want of a user directory or of a
// file name in the preferences.
std::string VaskApp::TempPlanetPath() const
{
    const std::string dir = UserDataDirectory();
    if (dir.empty() || GetTempFileName().empty())
        return std::string();
    return dir + "/" + GetTempFileName();
}

// A switched-off temporary file counts as success. The copy changes neither m_fileName nor the
// modified flag, so the planet still belongs to its own file.
bool VaskApp::SaveToTempTurd()
{
    if (!GetTempFileEnabled())
        return true;
    const std::string path = TempPlanetPath();
    if (path.empty())
        return false;
    return SaveToFile(path);
}

void VaskApp::DoUpdateFileName()
{
    if (!m_mainFrame)
        return;
    wxString title = "Vaskglobe - [Default Planet]";
    if (!m_fileName.empty())
    {
        // Only the last part of the path is shown: "/planets/mars.vkg" gives "Vaskglobe -
        // [mars.vkg]".
        title = "Vaskglobe - [" + wxFileName(ToWx(m_fileName)).GetFullName() + "]";
    }
    m_mainFrame->UpdateFileNameDisplay(title);
}
