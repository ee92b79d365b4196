// A skinned wheel rolled with the mouse to change an unbounded real value.
// Dragging along the wheel's axis scrolls a texture strip inside a window of
// the face and changes the value by the distance times a step fixed at the
// press from the value's magnitude (ten times finer with Alt or Shift). The
// press, every drag step and the release go to the value group, the steps
// with a RealValChanging hint, the release with a RealValChanged one. The
// wheel does not show its value.
#ifndef VASKUI_VASKTHUMBWHEELCONTROL_H
#define VASKUI_VASKTHUMBWHEELCONTROL_H

#include "VaskControl.h"
#include "VaskControlGroup.h"

class BitmapA;

class VaskThumbWheelControl : public VaskControl
{
public:
    // No window; Create must follow.
    VaskThumbWheelControl();
    // The face gives the control its size and is drawn over the texture; the
    // window image is the size of the texture's visible window. The three
    // stay the caller's. wrap is the texture's period in pixels.
    VaskThumbWheelControl(const BitmapA *face, const BitmapA *texture, const BitmapA *window, int x, int y,
                          bool vertical, int wrap, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskThumbWheelControl() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskControl::Create;
    virtual bool Create(const BitmapA *face, const BitmapA *texture, const BitmapA *window, int x, int y, bool vertical,
                        int wrap, wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    // The value is held to the limits at the next drag step, not at once.
    void SetMinValue(float minimum) { m_minimum = minimum; }
    void SetMaxValue(float maximum) { m_maximum = maximum; }
    // The next press replaces it.
    void SetStepAmount(float step) { m_step = step; }
    // No clamping, no redraw, no report. 0 until first set.
    void SetCurrentValue(float value) { m_value = value; }
    float GetCurrentValue() const { return m_value; }
    // Null once the group has let the wheel go.
    VaskControlGroupValue *GetGroup() const;
    // They do nothing.
    void MoveLeft() {}
    void MoveRight() {}
    // One drag step to the pointer's coordinate along the axis.
    void SetValue(int coordinate);

    double GetStepAmount() const { return m_step; }
    double GetMinValue() const { return m_minimum; }
    double GetMaxValue() const { return m_maximum; }
    // In tenths of a pixel, 0 to GetWrapLength().
    int GetTexturePosition() const { return m_position; }
    int GetWrapLength() const { return m_wrapLength; }
    bool IsVertical() const { return m_bVertical; }

private:
    void Init(const BitmapA *face, const BitmapA *texture, const BitmapA *window, bool vertical, int wrap,
              VaskControlGroupValue *group);

    const BitmapA *m_pFace = nullptr; // the caller's
    const BitmapA *m_pTexture = nullptr;
    const BitmapA *m_pWindow = nullptr;
    int m_position = 0;
    int m_wrapLength = 0;
    int m_subSteps = 10;
    int m_lastCoordinate = 0;
    bool m_bVertical = false;
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned
    float m_value = 0.0f;
    double m_maximum = 1e50;
    double m_minimum = -1e50;
    double m_step = 10.0;
};

#endif
