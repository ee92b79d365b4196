// A windowless button: a virtual control drawn from a state image set, on or
// off, that follows the mouse.
#ifndef VASKUI_VIRTUALBUTTON_H
#define VASKUI_VIRTUALBUTTON_H

#include "VaskImageCache.h"
#include "VirtualControl.h"

class VaskWindow;
class wxBitmap;
class wxDC;

class VirtualButton : public VirtualControl
{
public:
    VirtualButton();
    // Frees the cache when it was created owning it.
    ~VirtualButton() override;

    void OnDraw(wxDC *dc) override;
    void RecalcState() override;
    void OnMouseButton() override;

    virtual bool Create(VaskwxBitmapCache *cache, bool own, int x, int y, VirtualControl *parent, VaskWindow *host,
                        unsigned int id, VaskControlGroup *group);
    virtual bool Create(VaskwxBitmapCache *cache, bool own, int x, int y, int w, int h, VirtualControl *parent,
                        VaskWindow *host, unsigned int id, VaskControlGroup *group);
    virtual const wxBitmap *GetImage();
    // On a change records it, marks the button dirty and repaints.
    virtual void SetOn(bool on);
    virtual bool GetOn() const { return m_bOn; }
    virtual void SetButtonDown(bool down);
    virtual bool GetButtonDown() const { return m_bButtonDown; }
    virtual bool GetImage(VASKIMAGETYPE type, const VaskwxBitmapCache &cache, const wxBitmap *&image) const;
    virtual void OnButtonDown();

    const VaskwxBitmapCache *GetImageCache() const { return m_pImageCache; }

protected:
    VASKIMAGETYPE m_state = VIT_IMAGE;
    bool m_bOn = false;
    bool m_bButtonDown = false;
    VaskwxBitmapCache *m_pImageCache = nullptr;
    bool m_bOwnCache = false;
};

#endif
