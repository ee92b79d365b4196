// The base of the bitmap-skinned buttons: on or off, drawn with the image of
// its current look from a borrowed skin. It knows nothing of what a press
// means; its subclasses call the group.
#ifndef VASKUI_VASKBUTTON_H
#define VASKUI_VASKBUTTON_H

#include "VaskControl.h"
#include "VaskImageCache.h"

class VaskButton : public VaskControl
{
public:
    VaskButton();
    // Sized to the skin's images when there is a skin.
    VaskButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
               long style);
    // Sized w x h whatever the skin.
    VaskButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
               VaskControlGroup *group, long style);
    ~VaskButton() override;

    void OnDraw(wxDC *dc) override;
    void RecalcState() override;
    void OnMouseButton() override;

    // Both forms size the button to the skin; w and h are not used.
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                        VaskControlGroup *group, long style);
    // On a change: dirty and repaint. No group is told.
    virtual void SetOn(bool on);
    virtual bool GetOn() const { return m_bOn; }
    virtual void SetButtonDown(bool down);
    virtual bool GetButtonDown() const { return m_bButtonDown; }
    virtual void OnButtonDown();

    // Where the image of the current look lies, after the fallbacks. A button
    // without a skin, or a skin without an off or on image to fall back to,
    // stops the program.
    bool GetImageInfo(WallpaperImageInfo<wxBitmap> &info);
    const VaskwxBitmapCache *GetImageCache() const { return m_pImageCache; }
    // Keeps the button's size.
    void SetImageCache(const VaskwxBitmapCache *cache);

protected:
    VASKIMAGETYPE m_imageType = VIT_IMAGE;
    bool m_bOn = false;
    bool m_bButtonDown = false;
    const VaskwxBitmapCache *m_pImageCache = nullptr; // owned by the asset manager

private:
    void SizeToCache();
};

#endif
