// The toolkit's horizontal slider: a knob dragged along a track, its value the
// knob's place from 0 (left end) to 1 (right end). Positions are held in tenths
// of a pixel, so that a fine drag (Shift or Alt held) moves the knob a tenth as
// fast as the pointer. The base draws a plain blue disc; the skins
// VaskSliderA, VaskSliderB and VaskSliderC give it its looks.
//
// Reports to the value group: a press ControlSelected (beside the knob also a
// ControlDrag after the knob's jump, without hint), a drag step that moves the
// knob ControlDrag and a RealValChanging, the release ControlUnSelected and a
// RealValChanged.
#ifndef VASKUI_VASKSLIDER_H
#define VASKUI_VASKSLIDER_H

#include "VaskControl.h"
#include "VaskControlGroup.h"

class VaskSlider : public VaskControl
{
public:
    // No window; Create must follow.
    VaskSlider();
    // Note the height before the width.
    VaskSlider(int x, int y, int height, int width, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskSlider() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;
    virtual VaskControlGroupValue *GetGroup() const;

    using VaskControl::Create;
    bool Create(int x, int y, int height, int width, wxWindow *parent, int id, VaskControlGroupValue *group,
                long style);

    // For the skins, once the window exists: the knob's left edge travels from
    // pixel start to width - knobWidth - endMargin (a margin of -1 counts as 0).
    void SetupSlider(int start, int knobWidth, int knobHeight, int endMargin);

    // Clamped to 0..1; a value that is not finite counts as 0. With notify the
    // change is reported like a drag.
    void SetValue(double value, bool notify);
    // One drag step to the pointer's x.
    void SetValue(int x, int y);
    // 0 for a slider without travel.
    double GetValue() const;
    // The knob's left edge in pixels.
    int GetCurPosition() const;
    // The knob's top: the knob is centred vertically.
    int GetGap() const;

    int GetKnobWidth() const { return m_knobWidth; }
    int GetKnobHeight() const { return m_knobHeight; }
    // The knob's travel in pixels.
    int GetTravelStart() const { return m_start / m_stepsPerPixel; }
    int GetTravelEnd() const { return m_end / m_stepsPerPixel; }
    bool IsDragging() const { return m_bDragging; }

protected:
    int KnobX() const;

    int m_end = 0;           // the knob's greatest position, in steps
    double m_position = 0.0; // the knob's left edge, in steps
    int m_lastX = 0;         // dragging: the last step's pointer x; at rest: the knob x
    int m_knobWidth = 10;
    int m_knobHeight = 10;
    int m_start = 0; // the knob's least position, in steps
    bool m_bDragging = false;
    int m_sliderWidth = 0; // the track's length
    int m_sliderHeight = 0;
    int m_stepsPerPixel = 10;
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned

private:
    void Init(int height, int width, VaskControlGroupValue *group);
    void ReportDrag(bool withValue);
};

#endif
