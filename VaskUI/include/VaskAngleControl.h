// A circular dial: a handle on a circle whose direction from the centre is the
// value, a fraction of a full turn counted counter-clockwise (on screen) from a
// zero direction set in degrees (0 straight right). Dragging puts the handle in
// the pointer's direction; with Shift or Alt held the dial turns ten times
// slower than the pointer and may carry past a full turn. It reports the press
// (ControlSelected), every drag step (ControlDrag and a RealValChanging, also
// when the value stays) and the release (ControlUnSelected and a
// RealValChanged). Its own drawing is a blue dot at the handle; the time dial
// and the code-drawn dial replace it.
#ifndef VASKUI_VASKANGLECONTROL_H
#define VASKUI_VASKANGLECONTROL_H

#include "VaskControl.h"
#include "VaskControlGroup.h"

class VaskAngleControl : public VaskControl
{
public:
    // No window; Create must follow.
    VaskAngleControl();
    VaskAngleControl(int centreX, int centreY, int radius, int x, int y, int width, int height, wxWindow *parent,
                     int id, VaskControlGroupValue *group, long style);
    // The window's default size.
    VaskAngleControl(int centreX, int centreY, int radius, int x, int y, wxWindow *parent, int id,
                     VaskControlGroupValue *group, long style);
    ~VaskAngleControl() override;

    // Only while the control is marked dirty.
    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskControl::Create;
    // Sets the value 0 also when the window could not be made.
    virtual bool Create(int centreX, int centreY, int radius, int x, int y, int width, int height, wxWindow *parent,
                        int id, VaskControlGroupValue *group, long style);
    virtual VaskControlGroupValue *GetGroup() const;

    // A value that is not finite counts as 0. With notify a drag step is
    // reported, also when the value stays.
    void SetValue(float value, bool notify);
    float GetValue() const;
    // One drag step towards the pointer. At the centre, which has no
    // direction, the handle stays; the step is still reported.
    void SetValue(int x, int y);
    // Moves the handle to the new zero direction: the value becomes 0.
    void SetZeroVal(double degrees);
    double GetZeroVal() const { return m_zeroOffset; }
    // There is no clockwise mode: both stop the program.
    void SetClockwiseVal(bool clockwise);
    bool GetClockwiseVal() const;
    void GetCurPosition(int &x, int &y) const;
    void GetCentre(int &x, int &y) const;
    // The handle's direction in turns from the right, the zero offset included;
    // a fine drag may carry it past 0 or 1.
    float GetDialPosition() const { return m_position; }

protected:
    void PlaceHandle();

    float m_position = 0.0f;
    int m_handleX = 0;
    int m_handleY = 0;
    int m_centreX = 0;
    int m_centreY = 0;
    int m_radius = 0;
    bool m_bClockwise = false;
    double m_zeroOffset = 0.0;
    double m_lastAngle = 0.0;                       // turns; what a fine step is measured from
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned

private:
    void Setup(int centreX, int centreY, int radius, VaskControlGroupValue *group);
    void ReportStep();
};

#endif
