/*
 * Turns messages from the status row's controls into calls on the main window, its GL view and the
 * render queue. The groups hold no state but the borrowed main window, and look up the view or
 * queue anew for each message. A missing window, view or queue makes the message do nothing. Which
 * of ControlSelected and ControlUnSelected a control uses is part of its meaning here.
 */
#include "BUIStatusControlGroup.h"

#include <cstdint>

#include "BUIInterfaceFrame.h"
#include "MainBUIFrame.h"
#include "NavHelpers.h"
#include "ProcessPanelWidget.h"
#include "VaskGLCanvas.h"
#include "VaskListBox.h"
#include "VaskNavModeButton.h"
#include "wxc.h"

namespace {
enum
{
    kWalkId = 446,
    kFlyId = 447,
    kCropId = 448,
    kRenderId = 449,
    kRealTimeModeId = 450,
    kTexturedData = 453,
    kWireframeData = 454,
    kCloseRenderId = 461,
    kSaveRenderId = 463,
    kUFOId = 464,
    kMinimiseId = 468,
    kCloseId = 469
};

// Null without a main window, so callers need just one test.
VaskGLCanvas *ViewOf(MainBUIFrame *owner)
{
    return owner ? owner->GetGLCanvas() : nullptr;
}

// The strength chosen in a mode button's list, as the mode of that strength;
// a sender that carries no list gives the plain mode.
bool ModeOf(VaskControl *sender, NAVIGATION_MODEL plain, const NAVIGATION_MODEL (&byEntry)[3], NAVIGATION_MODEL &mode)
{
    auto *button = dynamic_cast<VaskNavModeButton *>(sender);
    if (!button)
    {
        mode = plain;
        return true;
    }
    // Entries 0 to 2 index the table. Anything else, such as -1 for no selection, is refused, and
    // the caller leaves the navigation mode alone.
    const int entry = button->GetSelected();
    if (entry < 0 || entry > 2)
        return false;
    mode = byEntry[entry];
    return true;
}
} // namespace

void BUIStatusControlGroup::ControlSelected(unsigned int id, VaskControl *control)
{
    switch (id)
    {
    case kCropId:
        if (VaskGLCanvas *view = ViewOf(m_pOwner))
            view->SetCropVisible(true);
        break;
    case kRealTimeModeId:
        if (auto *list = dynamic_cast<VaskListBox *>(control))
        {
            // The item data is an id stored in a pointer-sized value, not an address, so it is
            // turned back into a number and never followed.
            const auto data = reinterpret_cast<intptr_t>(list->GetItemData(list->GetSelected()));
            if (data == kTexturedData)
                app.m_wireframe = 0;
            else if (data == kWireframeData)
                app.m_wireframe = 1;
            // Closes the menu for an entry with other data too, though that changes no drawing
            // mode.
            if (m_pOwner)
                m_pOwner->GetRenderPopUpButton().Reset();
        }
        break;
    default:
        break;
    }
}

// Crop is the one id handled in both methods: selecting shows the window, unselecting hides it.
// Render, minimise and close act only here.
void BUIStatusControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case kCropId:
        if (VaskGLCanvas *view = ViewOf(m_pOwner))
            view->SetCropVisible(false);
        break;
    case kRenderId:
        if (m_pOwner)
            m_pOwner->OnRender();
        break;
    case kMinimiseId:
        if (m_pOwner)
            m_pOwner->OnMin();
        break;
    case kCloseId:
        if (m_pOwner)
            m_pOwner->OnClose();
        break;
    default:
        break;
    }
}

void BUIRadioStatusControlGroup::ControlSelected(unsigned int id, VaskControl *control)
{
    VaskGLCanvas *view = ViewOf(m_pOwner);
    if (!view)
        return;
    // Indexed by list entry: entry 1 of the fly button gives NM_FLY2, while a fly sender that is
    // no mode button gives NM_FLY.
    static const NAVIGATION_MODEL kFlights[3] = {NM_FLY1, NM_FLY2, NM_FLY3};
    static const NAVIGATION_MODEL kFloats[3] = {NM_UFO1, NM_UFO2, NM_UFO3};
    NAVIGATION_MODEL mode = NM_WALK;
    switch (id)
    {
    case kWalkId:
        break;
    case kFlyId:
        if (!ModeOf(control, NM_FLY, kFlights, mode))
            return;
        break;
    case kUFOId:
        if (!ModeOf(control, NM_UFO, kFloats, mode))
            return;
        break;
    default:
        // Leaves before SetNavMode, so an unknown id does not fall back to walking.
        return;
    }
    view->SetNavMode(mode);
}

void BUIRenderingControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (!m_pOwner)
        return;
    if (id == kCloseRenderId)
        m_pOwner->OnRenderClose();
    else if (id == kSaveRenderId)
        m_pOwner->SelectNewFileName();
}

void BUIBatchRendControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    // Each step may be null, and the next is taken only if the one before exists.
    BUIInterfaceFrame *band = m_pOwner ? m_pOwner->GetInterfaceFrame() : nullptr;
    VaskProcessPanelWidget *queue = band ? band->GetProcessPanel() : nullptr;
    if (!queue)
        return;
    if (id == 465)
        queue->StopAll();
    else if (id == 466)
        queue->SkipCurrent();
}
