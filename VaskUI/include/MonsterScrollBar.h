// The multi-column list's scroll bar: the code-drawn bar with its edge line
// on the left, passing every value change to its list. Unless the list is
// plain, its top arrow is redrawn so its outline joins the list's own.
#ifndef VASKUI_MONSTERSCROLLBAR_H
#define VASKUI_MONSTERSCROLLBAR_H

#include "VaskSimpleScrollBar.h"

class VaskMonsterBox;
class VaskControlGroupValue;

class MonsterScrollBar : public VaskSimpleScrollBar
{
public:
    // The three bitmaps are not used; the colours are line, fill, highlight.
    MonsterScrollBar(const wxBitmap *handle1, const wxBitmap *handle2, const wxBitmap *handle3, wxColour first,
                     wxColour second, wxColour third, int x, int y, int height, wxWindow *parent, int id,
                     VaskControlGroupValue *group, bool plain);
    ~MonsterScrollBar() override;

    void SetBox(VaskMonsterBox *list) { box = list; }
    VaskMonsterBox *GetBox() const { return box; }
    bool IsPlain() const { return plain; }

    void OnSliderChange() override;
    void MakeButtonImages() override;

private:
    VaskMonsterBox *box = nullptr; // borrowed
    bool plain = false;
};

#endif
