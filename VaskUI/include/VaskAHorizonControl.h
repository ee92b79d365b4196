// The artificial horizon: a horizon line across a circle drawn over a face
// image, its ends (handles A and B) on the circle, and a pitch handle on the
// diameter across it. The roll is A's direction as a fraction of a turn
// counter-clockwise from the right; the pitch is the handle's place along
// that diameter from P2 (0) to P1 (1). Two half-ellipses from A to B, through
// the pitch handle and through its mirror point, give the picture depth.
// The owner sets both values without reports; the user drags the handles,
// and each drag step tells the value group ControlDrag. The picture is
// composed again only when roll or pitch changed since it was last drawn.
#ifndef VASKUI_VASKAHORIZONCONTROL_H
#define VASKUI_VASKAHORIZONCONTROL_H

#include "VaskControl.h"
#include "VaskControlGroup.h"

class BitmapA;
class wxBitmap;
class wxImage;

// The fraction of f in one turn: 1 - |fmod(f, 1)| below 0, else fmod(f, 1),
// so -1 gives 1 and 1 gives 0.
float GetZeroToOne(float f);

class VaskAHorizonControl : public VaskControl
{
public:
    // No window; Create must follow.
    VaskAHorizonControl();
    // The circle's centre and radius are in the control's pixels; the face
    // stays the caller's and must outlive the control.
    VaskAHorizonControl(const BitmapA *background, int centreX, int centreY, int radius, int x, int y, int width,
                        int height, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskAHorizonControl() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;
    // The value group; null once the group has let the control go.
    virtual VaskControlGroupValue *GetGroup() const;

    using VaskControl::Create;
    virtual bool Create(const BitmapA *background, int centreX, int centreY, int radius, int x, int y, int width,
                        int height, wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    // A value that is not finite counts as 0. Neither reports.
    void SetValue(float roll);
    float GetValue() const { return m_roll; }
    void SetPitchValue(float pitch);
    float GetPitchValue() const { return m_pitch; }

    // One drag step of a handle towards the pointer. A pointer on the centre
    // has no direction: A and B then stay where they are.
    void SetAValue(int x, int y);
    void SetBValue(int x, int y);
    void SetCValue(int x, int y);
    // Stores the pitch and places its handle; no refresh, no report.
    void SetCValue(float pitch);

    void GetCurPosition(int &x, int &y) const
    {
        x = m_aX;
        y = m_aY;
    }
    bool WeCurrentlyDragging() const { return m_dragging; }

    // The handles and the pitch axis' ends, in the control's pixels.
    void GetBPosition(int &x, int &y) const
    {
        x = m_bX;
        y = m_bY;
    }
    void GetPitchPosition(int &x, int &y) const
    {
        x = m_pitchX;
        y = m_pitchY;
    }
    void GetP1(int &x, int &y) const
    {
        x = m_p1X;
        y = m_p1Y;
    }
    void GetP2(int &x, int &y) const
    {
        x = m_p2X;
        y = m_p2Y;
    }

private:
    void Init(const BitmapA *background, int centreX, int centreY, int radius, VaskControlGroupValue *group);
    // A and B for the roll, then the pitch handle on the new axis.
    void PlaceForRoll();
    // A and B from a unit direction: A along it when alongA, else B.
    void PlaceHandles(double nx, double ny, bool alongA);
    // False for a pointer on the centre.
    bool PointerDirection(int x, int y, double &nx, double &ny, double &turn) const;
    void Step(int x, int y);

    const BitmapA *m_pBackground = nullptr; // the caller's
    wxBitmap *m_pComposed = nullptr;        // owned
    wxImage *m_pBackgroundImage = nullptr;  // owned, made at the first composition
    float m_roll = 0.0f;
    float m_pitch = 0.0f;
    float m_drawnRoll = -1000.0f;
    float m_drawnPitch = -1000.0f;
    int m_centreX = 0;
    int m_centreY = 0;
    int m_radius = 0;
    bool m_draggingA = false;
    int m_aX = 0;
    int m_aY = 0;
    bool m_draggingB = false;
    int m_bX = 0;
    int m_bY = 0;
    bool m_draggingPitch = false;
    int m_pitchX = 0;
    int m_pitchY = 0;
    int m_lastDragX = 0;
    int m_lastDragY = 0;
    int m_p1X = 0;
    int m_p1Y = 0;
    int m_p2X = 0;
    int m_p2Y = 0;
    bool m_dragging = false;
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned
};

#endif
