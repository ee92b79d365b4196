// Keeps the navigation instruments and the engine's camera in step in both directions. On an idle
// hint OnUpdate reads the camera and hands altitude, position, heading, roll and pitch to the Set
// methods, which fill the dials and boxes. The other way, controls report by id to two groups, 101
// to 104 to the panel group and 105 to 107 to the drag group, and these carry an instrument's
// value to the camera. The globe differs: its drag changes the two boxes, and the camera moves at
// the release. The setters leave the horizon and the globe alone while they are being dragged.
#define APP_SOURCE "app/BUIEditPanels/VaskGaugesPanelWidget"
#include "VaskGaugesPanelWidget.h"

#include <cmath>
#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "AppAssetLookup.h"
#include "Camera.h"
#include "Core.h"
#include "IdleHint.h"
#include "MenuPanel.h"
#include "NavHelpers.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskGLCanvas.h"
#include "VaskGPS.h"
#include "VaskImageCache.h"
#include "VaskNumbers.h"
#include "VaskStrings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The degree sign, in the interface's UTF-8.
const char *const kDegree = "\xC2\xB0";

// Null while there is no engine core. The callers test the result, and a camera that is not null
// also proves that globalCore can be used.
Camera *TheCamera()
{
    return globalCore != nullptr ? globalCore->camera : nullptr;
}

// The box gets the id -1 and neither of the panel's groups, so typing in it moves no instrument;
// its text comes from the setters below.
void MakeBox(VaskEdit &box, const char *skinName, int x, int y, wxWindow *parent, int style, long windowStyle)
{
    EditBoxSkin skin = FindEditSkin(skinName);
    box.Create(skin.image, skin.info, x, y, parent, -1, false, style, nullptr, windowStyle);
}

} // namespace

VaskGaugesPanelWidget::VaskGaugesPanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour,
                                             wxString, const wxPoint &pos, wxSize size, long style)
{
    VaskWindow::Create(pos.x, pos.y, size.x, size.y, parent, id, style);
    Init();
    const wxColour grey = FindColour("darkgrey");
    SetBgColour(grey);
    SetBackgroundColour(grey);

    // The groups are made before the controls because the controls are handed a group pointer when
    // they are created.
    m_pPanelGroup = new GaugesPanelControlGroup(this);
    m_pDragGroup = new GaugesDragControlGroup(this);

    const wxPoint closeAt = BUIPanelLook::CloseButtonPos(5);
    m_closeButton.Create(FindSkin("nav_xbutton_states.sts"), closeAt.x, closeAt.y, this, 101, m_pPanelGroup, 0);
    SetAssetToolTip(m_closeButton, "Close Navigation Panel");

    m_compassBack.Create(FindSkin("bui_nav_back_states.sts"), 20, 35, this, 102, m_pPanelGroup, 0, 500, 50);
    m_compassForward.Create(FindSkin("bui_nav_forward_states.sts"), 151, 35, this, 103, m_pPanelGroup, 0, 500, 50);

    const BitmapA *compassFrame = FindEngineImage("bui_nav_comp_bg.sts");
    const BitmapA *compassWords = FindEngineImage("bui_nav_comp_words.sts");
    const BitmapA *compassOver = FindEngineImage("bui_nav_comp_over.sts");
    m_compass.Create(compassFrame, compassWords, compassOver, 49, 30, 102, 33, this, 104, m_pPanelGroup, 0);

    m_look.Create(size.x, size.y, "bui_nav_frame_top.sts", "bui_nav_frame.sts");
    m_backgroundColour = FindColour(backgroundColour.utf8_string());
    m_panelColour = FindColour(panelColour.utf8_string());

    m_horizon.Create(FindEngineImage("bui_nav_ahozin_bg.sts"), 76, 77, 58, 23, 65, 149, 153, this, 105, m_pDragGroup,
                     0);

    const wxImage *map = FindPixelImage("bui_nav_gps_bg.sts");
    m_pGlobe = new VaskGPS;
    m_pGlobe->Create(map, 6, 5, 15, 15, 60, 514, 66, this, 106, m_pDragGroup);

    MakeBox(m_altitudeBox, "bui_nav_alt_edit.sts", 313, 133, this, VaskEdit::kTwoDecimals, VaskEdit::kRightAlign);
    MakeBox(m_unitBox, "bui_nav_unit_edit.sts", 403, 133, this, VaskEdit::kText, 0);
    MakeBox(m_latitudeBox, "bui_nav_lat_edit.sts", 459, 57, this, VaskEdit::kText, 0);
    MakeBox(m_longitudeBox, "bui_nav_long_edit.sts", 459, 77, this, VaskEdit::kText, 0);
    MakeBox(m_pitchBox, "bui_nav_lat_edit.sts", 206, 55, this, VaskEdit::kText, 0);
    MakeBox(m_rollBox, "bui_nav_lat_edit.sts", 206, 77, this, VaskEdit::kText, 0);

    Show(false);

    m_altitudeWheel.Create(FindEngineImage("bui_nav_alt_bg.sts"), FindEngineImage("nav_alt_gear.sts"),
                           FindEngineImage("bui_nav_alt_over.sts"), 302, 92, true, 300, this, 107, m_pDragGroup, 0);
    SetAssetToolTip(m_altitudeWheel, "Adjust Altitude");
    m_altitudeWheel.SetCurrentValue(1000.0f);
    m_altitudeWheel.SetMinValue(1.0f);

    // Only roll and pitch are taken from the camera here; the other instruments wait for the first
    // idle hint after the panel is shown.
    if (Camera *camera = TheCamera())
    {
        SetRoll(camera->GetRoll());
        SetPitch(camera->GetPitch());
    }

    // Registered last, since OnUpdate touches controls that must exist by then. The cast selects
    // the receiver base, the same pointer that Deregister looks up.
    wxGetApp().GetControlGroup().Register(static_cast<MessageReceiver *>(this));
}

// Leaves the message group before anything is deleted. The globe goes before the drag group
// because it holds a pointer to that group without owning it.
VaskGaugesPanelWidget::~VaskGaugesPanelWidget()
{
    Deregister();
    delete m_pGlobe;
    m_pGlobe = nullptr;
    delete m_pPanelGroup;
    m_pPanelGroup = nullptr;
    delete m_pDragGroup;
    m_pDragGroup = nullptr;
}

// Clears the pointers without freeing anything, so it belongs before the constructor's
// allocations; a later call would leak the groups and the globe.
void VaskGaugesPanelWidget::Init()
{
    m_pPanelGroup = nullptr;
    m_pDragGroup = nullptr;
    m_pGlobe = nullptr;
}

// Runs from both Destroy and the destructor; the registration test makes the second call do
// nothing. Without an application object wxGetApp could not be used, hence the first test.
void VaskGaugesPanelWidget::Deregister()
{
    if (wxTheApp == nullptr)
        return;
    VaskControlGroup &group = wxGetApp().GetControlGroup();
    if (group.CurrentlyRegistered(static_cast<MessageReceiver *>(this)))
        group.DeRegister(static_cast<MessageReceiver *>(this));
}

bool VaskGaugesPanelWidget::Destroy()
{
    Deregister();
    return VaskWindow::Destroy();
}

// A null hint fails the cast as well, so it is ignored like a hint of another type.
void VaskGaugesPanelWidget::OnUpdate(unsigned int, VaskControl *, VaskControlHint *hint)
{
    if (dynamic_cast<IdleHint *>(hint) == nullptr || !IsVisible())
        return;
    Camera *camera = TheCamera();
    if (camera == nullptr)
        return;
    const Vec3d position = camera->GetPosition(&globalCore->defaultContext);
    // Altitude is the distance from the planet's centre less the surface radius below the camera:
    // 6372000 from the centre over a radius of 6371000 gives 1000.
    SetAltitude(position.Length() - GroundRadius(globalCore, position, globalCore->HasSea() != 0));
    double longitude = 0.0, latitude = 0.0;
    camera->GetLongLat(longitude, latitude);
    SetLatLongText(latitude, longitude);
    SetCompass(camera->GetHeading());
    SetRoll(camera->GetRoll());
    SetPitch(camera->GetPitch());
}

// The wheel holds the value as a float, while the text is made from the full double.
void VaskGaugesPanelWidget::SetAltitude(double altitude)
{
    m_altitudeWheel.SetCurrentValue(static_cast<float>(altitude));
    WriteAltitudeText(altitude);
}

// The camera is moved through the canvas; without a canvas the boxes still follow the wheel.
void VaskGaugesPanelWidget::SetAltitude()
{
    const double altitude = m_altitudeWheel.GetCurrentValue();
    if (VaskGLCanvas *view = wxGetApp().GetGLCanvas())
        view->SetHeight(globalCore, altitude, false);
    WriteAltitudeText(altitude);
}

// The rows run from the largest bound down and the first one exceeded wins, so their order
// matters. The test is strict and ignores the sign: 1500 gives 1.50 km, -2500 gives -2.50 km, and
// exactly 1000 stays 1000.0 m.
void VaskGaugesPanelWidget::WriteAltitudeText(double h)
{
    static const struct
    {
        double bound;
        const char *format;
        const char *unit;
    } units[] = {
        {1e15, "%.3f", "Pm"}, {1e12, "%.3f", "Tm"}, {1e9, "%.3f", "Gm"}, {1e6, "%.3f", "Mm"}, {1e3, "%.2f", "km"},
    };
    std::string number = CFormat("%.1f", h);
    std::string unit = "m";
    for (const auto &row : units)
        if (std::fabs(h) > row.bound)
        {
            number = CFormat(row.format, h / row.bound);
            unit = row.unit;
            break;
        }
    m_unitBox.SetText(unit, true);
    m_altitudeBox.SetText(number, true);
}

// Whole turns are dropped and the sign is kept: 1.25 becomes 0.25, and -0.25 stays as it is.
void VaskGaugesPanelWidget::SetCompass(double heading)
{
    m_compass.SetValue(static_cast<float>(std::fmod(heading, 1.0)));
}

void VaskGaugesPanelWidget::SetRoll(double roll)
{
    // A roll of 0.5 shows as 90.00 degrees and puts the horizon at 0.75. Tiny values become a true
    // zero, so that -0.00005 degrees does not print as -0.00.
    double degrees = roll * 180.0;
    if (std::fabs(degrees) < 0.0001)
        degrees = 0.0;
    m_rollBox.SetText(CFormat("%.2f", degrees) + kDegree, true);
    // During a drag the horizon is the source of the value, so only the box is written and the
    // control is not pushed back under the user's hand.
    if (!m_horizon.WeCurrentlyDragging())
        m_horizon.SetValue(static_cast<float>((roll + 1.0) * 0.5));
}

void VaskGaugesPanelWidget::SetPitch(double pitch)
{
    // The fraction itself is zeroed here, so a level camera also puts the horizon at exactly 0.5.
    if (std::fabs(pitch * 180.0) < 0.0001)
        pitch = 0.0;
    m_pitchBox.SetText(CFormat("%.2f", pitch * 90.0) + kDegree, true);
    if (!m_horizon.WeCurrentlyDragging())
        m_horizon.SetPitchValue(static_cast<float>((pitch + 1.0) * 0.5));
}

void VaskGaugesPanelWidget::SetLatLongText(double latitude, double longitude)
{
    if (m_pGlobe == nullptr || m_pGlobe->CurrentlyDragging())
        return;
    m_latitudeBox.SetText(MakeLat(latitude), true);
    m_longitudeBox.SetText(MakeLong(longitude), true);
    // Radians become the globe's fractions: a latitude of pi/4 gives 0.5 and a longitude of -pi/2
    // gives -0.5. Without notify no ControlDrag comes back, and since SetLongLat does not redraw,
    // the refresh must follow.
    m_pGlobe->SetLongLat(static_cast<float>(longitude / kPi), static_cast<float>(latitude / (kPi / 2.0)), false);
    m_pGlobe->Refresh(false);
}

void VaskGaugesPanelWidget::SetLatLongText()
{
    if (m_pGlobe == nullptr)
        return;
    m_latitudeBox.SetText(MakeLat(m_pGlobe->GetLat() * (kPi / 2.0)), true);
    m_longitudeBox.SetText(MakeLong(m_pGlobe->GetLong() * kPi), true);
}

void GaugesPanelControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    // The arrows move the strip and do not touch the camera here; the heading is written under id
    // 104, from the compass's own value.
    case 102:
        m_pPanel->GetCompass().MoveRight();
        break;
    case 103:
        m_pPanel->GetCompass().MoveLeft();
        break;
    case 104:
        if (Camera *camera = TheCamera())
            camera->SetHeading(m_pPanel->GetCompass().GetValue());
        break;
    default:
        break;
    }
}

void GaugesPanelControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id != 101)
        return;
    // Under a parent that is not a MenuPanel the close button does nothing.
    if (auto *container = dynamic_cast<MenuPanel *>(m_pPanel->GetParent()))
        container->ShowDefPanel(true);
}

// Picking up an instrument changes nothing yet; the drag, or for the globe the release, does the
// work.
void GaugesDragControlGroup::ControlSelected(unsigned int, VaskControl *) {}

void GaugesDragControlGroup::ControlDrag(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case 105:
    {
        // Undoes the mapping in SetRoll and SetPitch: a horizon value of 0.75 becomes 0.5. Both
        // values are read before either setter runs.
        VaskAHorizonControl &horizon = m_pPanel->GetHorizon();
        const double roll = 2.0 * horizon.GetValue() - 1.0;
        const double pitch = 2.0 * horizon.GetPitchValue() - 1.0;
        m_pPanel->SetRoll(roll);
        m_pPanel->SetPitch(pitch);
        if (Camera *camera = TheCamera())
            camera->SetPitchRoll(pitch, roll);
        break;
    }
    // The camera stays put while the marker moves; ControlUnSelected sends it to the final place.
    case 106:
        m_pPanel->SetLatLongText();
        break;
    case 107:
        m_pPanel->SetAltitude();
        break;
    default:
        break;
    }
}

void GaugesDragControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id != 106)
        return;
    Camera *camera = TheCamera();
    VaskGPS *globe = m_pPanel->GetGlobe();
    if (camera == nullptr || globe == nullptr)
        return;
    double longitude = 0.0, latitude = 0.0;
    camera->GetLongLat(longitude, latitude);
    // Compared at the globe's own precision: a marker let go where it was
    // picked up holds the camera's position as the globe stored it.
    if (static_cast<float>(longitude / kPi) == globe->GetLong() &&
        static_cast<float>(latitude / (kPi / 2.0)) == globe->GetLat())
        return;
    // Back from fractions to radians, the reverse of SetLatLongText.
    camera->SetLongLat(globe->GetLong() * kPi, globe->GetLat() * (kPi / 2.0));
}
