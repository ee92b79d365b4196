// An angle dial drawn from images: a background (the face) fills the control
// and a sprite from a state image cache rides on the dial's circle at the
// handle, turning clockwise two full turns for a value change of 1. The picture
// is composed in a backing bitmap and recomposed only when the value or the
// sprite's picture changed; otherwise a paint is one bitmap copy. The cache and
// the background are the caller's and must outlive the dial.
#ifndef VASKUI_VASKTIMECONTROL_H
#define VASKUI_VASKTIMECONTROL_H

#include <wx/bitmap.h>

#include "Bitmap.h"
#include "VaskAngleControl.h"
#include "VaskImageCache.h"

class VaskTimeControl : public VaskAngleControl
{
public:
    // No images; a Create must follow.
    VaskTimeControl();
    // The control takes the background's size.
    VaskTimeControl(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY, int radius,
                    int x, int y, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    // Note the height before the width.
    VaskTimeControl(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY, int radius,
                    int x, int y, int height, int width, wxWindow *parent, int id, VaskControlGroupValue *group,
                    long style);
    ~VaskTimeControl() override;
    VaskTimeControl(const VaskTimeControl &) = delete;
    VaskTimeControl &operator=(const VaskTimeControl &) = delete;

    // Drawing without a background stops the program; without a sprite image
    // nothing is drawn.
    void OnDraw(wxDC *dc) override;
    // Off, hovered or pressed from the mouse; clears the dirty flag.
    void RecalcState() override;

    using VaskAngleControl::Create;
    bool Create(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY, int radius, int x,
                int y, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    bool Create(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY, int radius, int x,
                int y, int height, int width, wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    // The sprite of the current state, or null.
    const BitmapA *GetImage();
    // The state's image, falling back 4 to 3, 5 to 2, 6 to 3, 7 to 2, 8 to 4,
    // 9 to 5, 2 and 3 to none; false when none is found.
    bool GetImage(VASKIMAGETYPE state, const VaskBitmapACache &cache, const BitmapA *&image) const;

    VASKIMAGETYPE GetImageState() const { return m_state; }
    // How many paints composed the picture (the others only copied it).
    int GetCompositions() const { return m_compositions; }

private:
    void Reset(const VaskBitmapACache *sprites, const BitmapA *background);

    const BitmapA *m_BgMap = nullptr;             // the caller's
    wxBitmap *m_pBgBitmap = nullptr;              // owned, made at the first composition
    wxBitmap *BackingStore = nullptr;             // owned, made at the first composition
    const VaskBitmapACache *m_pSprites = nullptr; // the caller's
    float m_lastValue = -1000.0f;
    const BitmapA *m_pLastSprite = nullptr;
    VASKIMAGETYPE m_state = static_cast<VASKIMAGETYPE>(0);
    int m_compositions = 0;
};

#endif
