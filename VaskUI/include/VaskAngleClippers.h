// A code-drawn dial shaped like a pair of calipers: a horizontal shaft ends in
// a pivot near the control's right side, and two arms open symmetrically above
// and below it. The value, 0 to 1, is each arm's opening as a fraction of a
// quarter turn. Dragging down opens, dragging up closes, in steps: a drag of
// `resolution` pixels sweeps the whole range, ten times as far with Shift or
// Alt held. It reports the press, each change of step and the release to its
// value group. The drawing goes into an image of the control's size through
// the engine's filters and is redone on every paint.
#ifndef VASKUI_VASKANGLECLIPPERS_H
#define VASKUI_VASKANGLECLIPPERS_H

#include <wx/image.h>

#include "Color.h"
#include "VaskControl.h"
#include "VaskControlGroup.h"

class VaskAngleClippers : public VaskControl
{
public:
    // No window and no image; Create must follow.
    VaskAngleClippers();
    VaskAngleClippers(ColorA background, ColorA arms, ColorA outline, int resolution, int x, int y, int width,
                      int height, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskAngleClippers() override;
    VaskAngleClippers(const VaskAngleClippers &) = delete;
    VaskAngleClippers &operator=(const VaskAngleClippers &) = delete;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskControl::Create;
    bool Create(ColorA background, ColorA arms, ColorA outline, int resolution, int x, int y, int width, int height,
                wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    // Clamped to 0..1; a value that is not finite counts as 0. With notify a
    // change of the step number is reported.
    void SetValue(double value, bool notify);
    double GetValue() const { return m_value; }
    VaskControlGroupValue *GetGroup() const;
    // One drag step to the pointer's y.
    void SetValue(int y);

    int GetStepNumber() const { return m_stepNumber; }
    int GetSteps() const { return m_steps; }
    void GetPivot(int &x, int &y) const
    {
        x = m_pivotX;
        y = m_pivotY;
    }
    void GetArmEnd(int &x, int &y) const
    {
        x = m_armEndX;
        y = m_armEndY;
    }
    int GetRadius() const { return m_radius; }
    int GetArcRadius() const { return m_arcRadius; }
    // The picture of the last drawing; null before Create.
    const wxImage *GetImage() const { return m_pImage; }

private:
    void Setup(const ColorA &background, const ColorA &arms, const ColorA &outline, int resolution, int width,
               int height, VaskControlGroupValue *group);
    void ReportStep();

    ColorA m_armColour;
    ColorA m_backColour;
    ColorA m_outlineColour;
    wxImage *m_pImage = nullptr; // owned
    int m_arcRadius = 0;
    int m_armEndX = 0;
    int m_armEndY = 0;
    int m_pivotX = 0;
    int m_pivotY = 0;
    int m_radius = 0;
    double m_value = 0.0;
    int m_stepNumber = 0;
    int m_steps = 0;
    int m_subSteps = 10;
    int m_lastY = 0;
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned
};

#endif
