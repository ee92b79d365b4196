/*
 * Keeps each of the two times in step between a dial, a degree field and the engine. Values travel
 * as fractions of a turn, and only the field text is in degrees. A dial drag runs press, moves,
 * release: the press turns texture updates off, each move writes field and engine, and the release
 * turns updates on again and asks for the lighting update. A committed field writes dial and
 * engine and asks for that update at once. Between user actions, idle hints copy the engine's
 * values back into the shown panel.
 */
#include "VaskTimePanelWidget.h"

#include <cmath>
#include <limits>

#include <wx/app.h>

#include "AssetManager.h"
#include "BUILayout.h"
#include "Bitmap.h"
#include "Core.h"
#include "IdleHint.h"
#include "MenuPanel.h"
#include "Scene.h"
#include "TimeDragControlGroup.h"
#include "TimePanelControlGroup.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskEdit.h"
#include "VaskEditInfo.h"
#include "VaskImageCache.h"
#include "VaskNumbers.h"
#include "VaskPushButton.h"
#include "VaskTimeControl.h"

namespace {
// Null when wxTheApp is null or no VaskApp, so callers test the result first.
VaskControlGroup *AppGroup()
{
    auto *app = dynamic_cast<VaskApp *>(wxTheApp);
    return app != nullptr ? &app->GetControlGroup() : nullptr;
}

// 0.25 gives 90.00. Nothing is wrapped, so 1.5 gives 540.00.
std::string Degrees(float t)
{
    return CFormat("%.2f", 360.0 * t);
}

VaskTimeControl *MakeDial(const char *sprites, const char *face, int x, int y, wxWindow *parent, int id,
                          VaskControlGroupValue *group)
{
    const VaskBitmapACache *handle = nullptr;
    g_VaskAsset->LoadImagesCached(sprites, handle);
    const BitmapA *background = nullptr;
    g_VaskAsset->LoadImageCached(face, background);
    auto *dial = new VaskTimeControl(handle, background, 75, 75, 50, x, y, parent, id, group, 0);
    dial->SetZeroVal(270.0);
    return dial;
}

VaskEdit *MakeField(int x, int y, wxWindow *parent, int id, VaskControlGroup *group)
{
    const wxBitmap *skin = nullptr;
    VaskEditInfo info;
    g_VaskAsset->LoadEditWidgetCached("time_edit.sts", skin, info);
    return new VaskEdit(skin, info, x, y, parent, id, true, VaskEdit::kTwoDecimals, group, 0);
}
} // namespace

VaskTimePanelWidget::VaskTimePanelWidget(wxWindow *parent, int id, wxString, wxString colour2, wxString,
                                         const wxPoint &pos, wxSize size, long style)
    : VaskWindow(pos.x, pos.y, size.x, size.y, parent, id, style), m_panelWidth(size.x), m_panelHeight(size.y)
{
    // The groups come before the controls, which take them as constructor arguments.
    m_pPanelGroup = new TimePanelControlGroup(this);
    m_pDragGroup = new TimeDragControlGroup(this);
    m_bDragging = false;

    g_VaskAsset->GetColour(colour2.utf8_string(), m_fill);
    wxColour darkgrey;
    g_VaskAsset->GetColour("darkgrey", darkgrey);
    SetBgColour(darkgrey);

    const VaskwxBitmapCache *closeSkin = nullptr;
    g_VaskAsset->LoadImagesCached("time_xbutton_states.sts", closeSkin);
    const wxPoint close = BUIPanelLook::CloseButtonPos(1);
    m_pCloseButton = new VaskPushButton(closeSkin, close.x, close.y, this, kCloseButton, m_pPanelGroup, 0);
    m_pCloseButton->SetToolTip(g_VaskAsset->GetMessage("Close Time Panel"));
    m_look.Create(m_panelWidth, m_panelHeight, "bui_time_frame_top.sts", "bui_time_frame.sts");

    // The dials are given the drag group, while the fields and the close button get the panel
    // group.
    m_pDayDial =
        MakeDial("time_sunbutton_states.sts", "bui_time_circlearoundtime.sts", 85, 56, this, kDayDial, m_pDragGroup);
    m_pYearDial =
        MakeDial("time_moonbutton_states.sts", "bui_time_circlearoundsea.sts", 284, 57, this, kYearDial, m_pDragGroup);
    m_pDayField = MakeField(585, 100, this, kDayField, m_pPanelGroup);
    m_pYearField = MakeField(585, 148, this, kYearField, m_pPanelGroup);
    WatchTyping(m_pDayField, m_dayTyped);
    WatchTyping(m_pYearField, m_yearTyped);

    // Drawn once: nothing on the panel's own face changes.
    m_look.Compose(m_fill);

    Show(false);
    if (VaskControlGroup *group = AppGroup())
        group->Register(static_cast<MessageReceiver *>(this));
    // Both calls write into the dials and fields, so these must exist by now.
    InitTimeofDay();
    InitTimeofYear();
}

VaskTimePanelWidget::~VaskTimePanelWidget()
{
    // Comes first so that the application's group keeps no pointer to a half-destroyed panel.
    Unregister();
    // The controls leave their groups before the groups go.
    delete m_pCloseButton;
    delete m_pDayDial;
    delete m_pYearDial;
    delete m_pDayField;
    delete m_pYearField;
    delete m_pPanelGroup;
    delete m_pDragGroup;
}

bool VaskTimePanelWidget::Destroy()
{
    // Has to come before wxWindow::Destroy, which deletes this object; no member may be touched
    // afterwards.
    Unregister();
    return wxWindow::Destroy();
}

// Runs from Destroy and again from the destructor; the membership test turns the second call into
// a no-op.
void VaskTimePanelWidget::Unregister()
{
    VaskControlGroup *group = AppGroup();
    if (group != nullptr && group->CurrentlyRegistered(static_cast<MessageReceiver *>(this)))
        group->DeRegister(static_cast<MessageReceiver *>(this));
}

void VaskTimePanelWidget::PostLoad()
{
    InitTimeofDay();
    InitTimeofYear();
}

void VaskTimePanelWidget::InitTimeofDay()
{
    if (globalCore != nullptr)
        SetTimeOfDay(globalCore->GetRelativeRotationPosition());
}

// Reads the year from the current scene, while the panel's own changes go out through
// SetBUIYearTime.
void VaskTimePanelWidget::InitTimeofYear()
{
    if (globalCore != nullptr)
        SetTimeOfYear(globalCore->CurrentScene()->yearTime);
}

// The false arguments keep a refresh from the engine from coming back as if the user had made a
// change. A t of 0.5 puts 180.00 in the field.
void VaskTimePanelWidget::SetTimeOfDay(float t)
{
    m_pDayDial->SetValue(t, false);
    m_pDayField->SetText(Degrees(t), false);
}

void VaskTimePanelWidget::SetTimeOfYear(float t)
{
    m_pYearDial->SetValue(t, false);
    m_pYearField->SetText(Degrees(t), false);
}

// Taken from the dial, so the value is not cut to the field's two decimals.
float VaskTimePanelWidget::GetTimeOfDay() const
{
    return m_pDayDial->GetValue();
}

float VaskTimePanelWidget::GetTimeOfYear() const
{
    return m_pYearDial->GetValue();
}

void VaskTimePanelWidget::ApplyTimeOfDayChange()
{
    if (globalCore != nullptr)
        globalCore->UpdateForLightSourceChanges();
}

void VaskTimePanelWidget::ApplyTimeOfYearChange()
{
    if (globalCore != nullptr)
        globalCore->UpdateForLightSourceChanges();
}

namespace {
// Text that is no number reads as 0.
double DegreesOf(const std::string &text)
{
    double degrees = 0.0;
    CReadDouble(text.c_str(), degrees);
    return degrees;
}

// nan, inf or more than a float holds would reach every light and the saved
// planet; the field shows such a number saturated, at the float's limit.
bool UsableDegrees(double degrees)
{
    // The strict comparison refuses the limit itself too, since that is what a saturated field
    // reads back as.
    return std::isfinite(degrees) && std::fabs(degrees) < std::numeric_limits<float>::max();
}
} // namespace

// The handlers keep a reference to typed, so the string must outlive the field. The panel's
// strings do: its destructor deletes the fields before its members go.
void VaskTimePanelWidget::WatchTyping(VaskEdit *field, std::string &typed)
{
    // Bound handlers run before the field's own, which commit and reformat.
    auto keep = [field, &typed](wxEvent &event) {
        // The field has not handled the event yet, so on the key that commits this is still the
        // user's own text.
        field->GetText(typed);
        // Passes the event on; without it the field would get neither its keys nor the loss of
        // focus.
        event.Skip();
    };
    wxEvtHandler *handler = field; // VaskControl::Bind is the group's
    handler->Bind(wxEVT_CHAR, keep);
    handler->Bind(wxEVT_KILL_FOCUS, keep);
}

// Tests two texts, because reformatting can turn an unusable entry into one that looks like a
// number. The value itself comes from the field's current text.
bool VaskTimePanelWidget::FieldTurns(VaskEdit *field, std::string &typed, float &t)
{
    std::string text;
    field->GetText(text);
    const bool usable = UsableDegrees(DegreesOf(typed)) && UsableDegrees(DegreesOf(text));
    // Cleared on success and on refusal, so an old bad entry cannot spoil the next commit.
    typed.clear();
    if (!usable)
        return false;
    // No wrap to one turn: 720 gives 2.0 and -90 gives -0.25.
    t = static_cast<float>(DegreesOf(text) / 360.0);
    return true;
}

void VaskTimePanelWidget::DayFieldChanged()
{
    float t = 0.0f;
    if (!FieldTurns(m_pDayField, m_dayTyped, t))
    {
        // Puts the engine's value back into dial and field; without an engine the refused text
        // stays.
        InitTimeofDay();
        return;
    }
    // Set without a report, as the engine gets the value directly below.
    m_pDayDial->SetValue(t, false);
    if (globalCore != nullptr)
        globalCore->SetRelativeRotationPosition(t);
    ApplyTimeOfDayChange();
}

void VaskTimePanelWidget::YearFieldChanged()
{
    float t = 0.0f;
    if (!FieldTurns(m_pYearField, m_yearTyped, t))
    {
        InitTimeofYear();
        return;
    }
    m_pYearDial->SetValue(t, false);
    if (globalCore != nullptr)
        globalCore->SetBUIYearTime(t);
    ApplyTimeOfYearChange();
}

// Serves both dials. The flag makes OnUpdate skip its refresh, which would otherwise write engine
// values into the dial under the user's hand. Texture updates stay off until DialReleased, so each
// press needs its release.
void VaskTimePanelWidget::DialPressed()
{
    m_bDragging = true;
    if (globalCore != nullptr)
        globalCore->EnableTextureUpdate(0);
}

// Writes only field and engine, as the dial already stands at the new value: 0.75 shows as 270.00.
// The lighting update waits for the release.
void VaskTimePanelWidget::DayDialMoved()
{
    const float t = m_pDayDial->GetValue();
    m_pDayField->SetText(Degrees(t), false);
    if (globalCore != nullptr)
        globalCore->SetRelativeRotationPosition(t);
}

void VaskTimePanelWidget::YearDialMoved()
{
    const float t = m_pYearDial->GetValue();
    m_pYearField->SetText(Degrees(t), false);
    if (globalCore != nullptr)
        globalCore->SetBUIYearTime(t);
}

void VaskTimePanelWidget::DialReleased()
{
    if (globalCore != nullptr)
        globalCore->EnableTextureUpdate(1);
    m_bDragging = false;
    // Serves the year dial as well, since both Apply methods make the same engine call.
    ApplyTimeOfDayChange();
}

// The panel does not hide itself but asks its parent; under a parent that is no MenuPanel nothing
// happens.
void VaskTimePanelWidget::Close()
{
    if (auto *container = dynamic_cast<MenuPanel *>(GetParent()))
        container->ShowDefPanel(true);
}

void VaskTimePanelWidget::OnUpdate(unsigned int, VaskControl *, VaskControlHint *hint)
{
    // A null hint fails the cast and is ignored like a hint of another kind.
    if (dynamic_cast<IdleHint *>(hint) == nullptr || m_bDragging || !IsVisible())
        return;
    InitTimeofDay();
    InitTimeofYear();
}

void VaskTimePanelWidget::OnDraw(wxDC *dc)
{
    if (dc != nullptr)
        Draw(*dc);
}

// Only copies the picture composed in the constructor, so a change to the face needs a new
// Compose.
void VaskTimePanelWidget::Draw(wxDC &dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    m_look.Blit(dc, w, h);
}
