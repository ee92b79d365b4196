// The toolkit's plain container window: a VaskWindow that paints its
// background colour (its parent's, from creation) and sends keys up as
// VaskWindow does.
#ifndef VASKUI_VASKPANEL_H
#define VASKUI_VASKPANEL_H

#include "VaskWindow.h"

class VaskPanel : public VaskWindow
{
public:
    VaskPanel();
    VaskPanel(int x, int y, wxWindow *parent, int id, long style);
    VaskPanel(int x, int y, int w, int h, wxWindow *parent, int id, long style);
    ~VaskPanel() override;

    bool Create(int x, int y, wxWindow *parent, int id, long style) override;
    bool Create(int x, int y, int w, int h, wxWindow *parent, int id, long style) override;
    // Does nothing.
    void Clear() override;

private:
    void Init();
};

#endif
