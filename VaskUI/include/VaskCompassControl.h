// The heading strip: a strip image holding one full turn scrolls behind a
// window. The strip's window at the current offset, with an overlay of the
// window's size over it, goes under a frame image. The value is the offset
// as a fraction of a turn, 0 to 1. The user drags the strip sideways (ten
// times finer with Alt or Shift) and the owner's buttons step it; each of
// those changes tells the group ControlSelected, the owner's SetValue
// nothing. The strip wraps round: it is 321 pixels a turn, and its first
// window width must repeat from pixel 321 on.
#ifndef VASKUI_VASKCOMPASSCONTROL_H
#define VASKUI_VASKCOMPASSCONTROL_H

#include "VaskControl.h"

class BitmapA;
class wxBitmap;

class VaskCompassControl : public VaskControl
{
public:
    // No window; Create must follow.
    VaskCompassControl();
    // The three images stay the caller's and must outlive the control. The
    // frame's size is the picture's, the overlay's that of the window.
    VaskCompassControl(const BitmapA *frame, const BitmapA *strip, const BitmapA *overlay, int x, int y, int width,
                       int height, wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskCompassControl() override;

    // Drawing without a frame image stops the program.
    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskControl::Create;
    virtual bool Create(const BitmapA *frame, const BitmapA *strip, const BitmapA *overlay, int x, int y, int width,
                        int height, wxWindow *parent, int id, VaskControlGroup *group, long style);

    // One strip pixel; the content moves left / right. Both report.
    void MoveLeft();
    void MoveRight();
    // A fraction of a turn; never reports. A value that is not finite counts
    // as 0, one outside -1..2 is first taken by whole turns into 0..1.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    // One drag step to the pointer; only x counts.
    void SetValue(int x, int y);

    // In tenths of a strip pixel, 0 to GetStripWidth().
    int GetOffset() const { return m_offset; }
    int GetStripWidth() const { return m_stripWidth; }

private:
    void Init(const BitmapA *frame, const BitmapA *strip, const BitmapA *overlay);
    // Brings the offset into 0..strip width and the value after it.
    void SetOffset(long long offset);
    void Report();

    float m_value = 0.0f;
    const BitmapA *m_BgMap = nullptr; // the frame, the caller's
    const BitmapA *m_pStrip = nullptr;
    const BitmapA *m_pOverlay = nullptr;
    int m_offset = 0;
    int m_stripWidth = 3210;
    int m_zeroOffset = 0;
    int m_lastX = 0;
    int m_step = 10;
    wxBitmap *m_pComposed = nullptr; // owned
    float m_drawnPosition = -1000.0f;
};

#endif
