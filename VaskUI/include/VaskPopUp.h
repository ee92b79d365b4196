// The pop-up button: opens its menu below itself, or above it (with a
// one-row header frame between the two when `up` is exactly 1), its right
// edge at the button's right edge, or with `align` its left edge at the
// button's left edge. It reports nothing itself.
#ifndef VASKUI_VASKPOPUP_H
#define VASKUI_VASKPOPUP_H

#include "VaskPopButton.h"

class wxFrame;

class VaskPopUpButton : public VaskPopButton
{
public:
    VaskPopUpButton();
    VaskPopUpButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, wxWindow *parent,
                    int id, VaskControlGroup *group, long style);
    VaskPopUpButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w, int h,
                    wxWindow *parent, int id, VaskControlGroup *group, long style);
    // Destroys the header frame.
    ~VaskPopUpButton() override;

    void OnMouseButton() override;
    void Reset() override;
    void SetUpMenu() override;

    wxFrame *GetHeaderFrame() const { return m_pHeaderFrame; }

protected:
    void OnWatchedDestroyed(wxWindow *window) override;

private:
    wxFrame *m_pHeaderFrame = nullptr;
};

#endif
