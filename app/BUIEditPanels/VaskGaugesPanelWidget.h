// The navigation panel: the camera's instruments. A compass strip with two
// auto-repeat arrows for the heading, an artificial horizon and two degree
// boxes for roll and pitch, a thumb wheel and a number with its unit for the
// altitude, and the globe with two boxes for latitude and longitude. Each
// instrument moves the engine's camera at once; on every idle pass while the
// panel is shown, every instrument follows the camera.
#pragma once

#include <wx/string.h>

#include "BUIToolPanel.h"
#include "PanelControlGroup.h"
#include "VaskAHorizonControl.h"
#include "VaskCompassControl.h"
#include "VaskControlGroup.h"
#include "VaskEdit.h"
#include "VaskMomentBtn.h"
#include "VaskPushButton.h"
#include "VaskThumbWheelControl.h"

class VaskGPS;
class VaskGaugesPanelWidget;

class GaugesPanelControlGroup : public PanelControlGroup<VaskGaugesPanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
};

class GaugesDragControlGroup : public PanelControlGroup<VaskGaugesPanelWidget, VaskControlGroupValue>
{
public:
    using PanelControlGroup::PanelControlGroup;

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlDrag(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
};

class VaskGaugesPanelWidget : public BUIToolPanel, public MessageReceiver
{
public:
    // Colour names: the panel colour, the background colour (painted) and a
    // text colour that is not used. Made hidden.
    VaskGaugesPanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour,
                          wxString textColour, const wxPoint &pos, wxSize size, long style);
    ~VaskGaugesPanelWidget() override;

    // Only an IdleHint while the panel is shown: every instrument from the camera.
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    // The altitude in metres above the ground or sea, on the wheel and as text.
    void SetAltitude(double altitude);
    // The wheel was turned: the camera to the wheel's altitude.
    void SetAltitude();
    // A heading in turns.
    void SetCompass(double heading);
    // A fraction of a half turn.
    void SetRoll(double roll);
    // A fraction of a quarter turn.
    void SetPitch(double pitch);
    // Radians; nothing while the globe's marker is dragged.
    void SetLatLongText(double latitude, double longitude);
    // The boxes from the globe's dragged marker.
    void SetLatLongText();
    bool Destroy() override;
    void Init();

    // The parts, for the groups and for tests.
    VaskCompassControl &GetCompass() { return m_compass; }
    VaskAHorizonControl &GetHorizon() { return m_horizon; }
    VaskThumbWheelControl &GetAltitudeWheel() { return m_altitudeWheel; }
    VaskGPS *GetGlobe() const { return m_pGlobe; }
    VaskPushButton &GetCloseButton() { return m_closeButton; }
    VaskMomentBtn &GetCompassBackButton() { return m_compassBack; }
    VaskMomentBtn &GetCompassForwardButton() { return m_compassForward; }
    VaskEdit &GetAltitudeBox() { return m_altitudeBox; }
    VaskEdit &GetUnitBox() { return m_unitBox; }
    VaskEdit &GetLatitudeBox() { return m_latitudeBox; }
    VaskEdit &GetLongitudeBox() { return m_longitudeBox; }
    VaskEdit &GetPitchBox() { return m_pitchBox; }
    VaskEdit &GetRollBox() { return m_rollBox; }

private:
    // The altitude and unit boxes for h metres.
    void WriteAltitudeText(double altitude);
    void Deregister();

    GaugesPanelControlGroup *m_pPanelGroup = nullptr;
    GaugesDragControlGroup *m_pDragGroup = nullptr;
    VaskPushButton m_closeButton;
    VaskMomentBtn m_compassForward;
    VaskMomentBtn m_compassBack;
    VaskCompassControl m_compass;
    VaskThumbWheelControl m_altitudeWheel;
    VaskAHorizonControl m_horizon;
    VaskGPS *m_pGlobe = nullptr;
    VaskEdit m_altitudeBox;
    VaskEdit m_unitBox;
    VaskEdit m_latitudeBox;
    VaskEdit m_longitudeBox;
    VaskEdit m_pitchBox;
    VaskEdit m_rollBox;
};
