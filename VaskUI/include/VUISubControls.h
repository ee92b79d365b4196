// The value widgets a tree row hosts next to its edit box, kept in step with
// the value hints of the row's private group (set without notification, so
// no new hint comes of it), and the group that passes its members' press,
// release, drag and shape reports on to a parent control's group.
#ifndef VASKUI_VUISUBCONTROLS_H
#define VASKUI_VUISUBCONTROLS_H

#include "Color.h"
#include "VaskAngleClippers.h"
#include "VaskAngleControlB.h"
#include "VaskControlGroup.h"
#include "VaskSliderB.h"
#include "VaskThumbWheelControl.h"
#include "VaskToggleButton.h"

class AssetManager;

class BitmapA;

// On for any non-zero integer; reals and texts leave it alone.
class VUITreeSubButtonToggle : public VaskButtonToggle
{
public:
    VUITreeSubButtonToggle();
    VUITreeSubButtonToggle(const VaskwxBitmapCache *images, int x, int y, int w, int h, wxWindow *parent, int id,
                           VaskControlGroup *group, long style);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

// Clamps to 0..1 as its base does.
class VUITreeSubAngleClippers : public VaskAngleClippers
{
public:
    VUITreeSubAngleClippers();
    VUITreeSubAngleClippers(ColorA background, ColorA arms, ColorA outline, int steps, int x, int y, int w, int h,
                            wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

// Takes its value as a float, as its base does.
class VUITreeSubAngle : public VaskAngleControlB
{
public:
    VUITreeSubAngle();
    VUITreeSubAngle(ColorA background, ColorA lines, int x, int y, int w, int h, wxWindow *parent, int id,
                    VaskControlGroupValue *group, long style);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

// Reals and texts only: no row sends a slider an integer.
class VUITreeSubSlider : public VaskSliderB
{
public:
    VUITreeSubSlider();
    VUITreeSubSlider(wxColour ground, wxColour line, int x, int y, int w, int h, wxWindow *parent, int id,
                     VaskControlGroupValue *group, long style);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

// Stored as it comes, without clamping or redrawing.
class VUITreeSubThumbWheel : public VaskThumbWheelControl
{
public:
    VUITreeSubThumbWheel();
    VUITreeSubThumbWheel(const BitmapA *face, const BitmapA *texture, const BitmapA *window, int x, int y,
                         bool vertical, int span, wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;

    // A tree row's wheel: the tree's wheel images, across, 300 wide, at (x,
    // y) in the row, with its limits, value and step (as floats: beyond a
    // float the infinities they stand for).
    void CreateInRow(AssetManager *assets, int x, int y, wxWindow *row, VaskControlGroupValue *group, double max,
                     double min, double value, double step);
};

// Reports as its parent control's own, to the parent's group; drag and shape
// reach only a value group. Value hints stay with the members.
class ChildToParentControlGroup : public VaskControlGroupValue
{
public:
    ChildToParentControlGroup();
    explicit ChildToParentControlGroup(VaskControl *parent);
    ~ChildToParentControlGroup() override;

    void ControlSelected(unsigned int id, VaskControl *sender) override;
    void ControlUnSelected(unsigned int id, VaskControl *sender) override;
    void ControlDrag(unsigned int id, VaskControl *sender) override;
    void ControlShapeChanged(unsigned int id, VaskControl *sender) override;

    using VaskControlGroupValue::ControlSelected;
    using VaskControlGroupValue::ControlUnSelected;

private:
    VaskControlGroup *ParentGroup() const;

    VaskControl *m_pParent = nullptr; // not owned
};

#endif
