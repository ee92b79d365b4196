// Adapts stock controls for use inside a larger control, in both directions. Downwards, each
// OnUpdate override unpacks the hint through HintValue and sets the control, skipping hints the
// control itself sent. Upwards, ChildToParentControlGroup stands in as the children's group and
// passes their selection, drag and shape events to the parent's own group under the parent's name.
// The controls differ in the hint kinds they accept and in the precision they store.
#define VASK_SOURCE "src/VUISubControls"
#include "VUISubControls.h"

#include "AssetManager.h"
#include "VUIHintValue.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControl.h"

// ---- VUITreeSubButtonToggle ------------------------------------------------------

VUITreeSubButtonToggle::VUITreeSubButtonToggle() = default;

VUITreeSubButtonToggle::VUITreeSubButtonToggle(const VaskwxBitmapCache *images, int x, int y, int w, int h,
                                               wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskButtonToggle(images, x, y, w, h, parent, id, group, style)
{}

void VUITreeSubButtonToggle::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    // Never set from its own report coming back through the group.
    if (sender == this)
        return;
    // Only an integer hint switches the button: 0 is off, and other values, negative ones too, are
    // on. Real and text hints are ignored, even a text such as "1".
    const HintValue v = HintValue::Of(hint);
    if (v.kind == HintValue::kInt)
        SetOn(v.integer != 0);
}

// ---- VUITreeSubAngleClippers ----------------------------------------------------

VUITreeSubAngleClippers::VUITreeSubAngleClippers() = default;

VUITreeSubAngleClippers::VUITreeSubAngleClippers(ColorA background, ColorA arms, ColorA outline, int steps, int x,
                                                 int y, int w, int h, wxWindow *parent, int id,
                                                 VaskControlGroupValue *group, long style)
    : VaskAngleClippers(background, arms, outline, steps, x, y, w, h, parent, id, group, style)
{}

// Takes reals, integers and texts alike, since Number converts them all. A hint without a value
// makes it answer false, and the angle stays as it is.
void VUITreeSubAngleClippers::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    double value = 0.0;
    if (sender != this && HintValue::Of(hint).Number(value))
        SetValue(value, false);
}

// ---- VUITreeSubAngle -------------------------------------------------------------

VUITreeSubAngle::VUITreeSubAngle() = default;

VUITreeSubAngle::VUITreeSubAngle(ColorA background, ColorA lines, int x, int y, int w, int h, wxWindow *parent, int id,
                                 VaskControlGroupValue *group, long style)
    : VaskAngleControlB(background, lines, x, y, w, h, parent, id, group, style)
{}

// Works like the clippers' update, but the value is narrowed to float for this control.
void VUITreeSubAngle::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    double value = 0.0;
    if (sender != this && HintValue::Of(hint).Number(value))
        SetValue(ToFloat(value), false);
}

// ---- VUITreeSubSlider ------------------------------------------------------------

VUITreeSubSlider::VUITreeSubSlider() = default;

VUITreeSubSlider::VUITreeSubSlider(wxColour ground, wxColour line, int x, int y, int w, int h, wxWindow *parent, int id,
                                   VaskControlGroupValue *group, long style)
    : VaskSliderB(ground, line, x, y, w, h, parent, id, group, style)
{}

void VUITreeSubSlider::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    const HintValue v = HintValue::Of(hint);
    // Integers are refused here, unlike in the angle controls: a sender must use a real or a text
    // hint. The check stands before Number, which would otherwise accept an integer silently.
    if (v.kind == HintValue::kInt)
        VaskFail("no integer hint to a slider");
    double value = 0.0;
    if (v.Number(value))
        SetValue(value, false);
}

// ---- VUITreeSubThumbWheel --------------------------------------------------------

VUITreeSubThumbWheel::VUITreeSubThumbWheel() = default;

VUITreeSubThumbWheel::VUITreeSubThumbWheel(const BitmapA *face, const BitmapA *texture, const BitmapA *window, int x,
                                           int y, bool vertical, int span, wxWindow *parent, int id,
                                           VaskControlGroupValue *group, long style)
    : VaskThumbWheelControl(face, texture, window, x, y, vertical, span, parent, id, group, style)
{}

// The own-report test comes first, so a wheel's own hint is not even unpacked.
void VUITreeSubThumbWheel::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    double value = 0.0;
    if (sender != this && HintValue::Of(hint).Number(value))
        SetCurrentValue(ToFloat(value));
}

// Sets up a horizontal wheel with the shared skin images. Note the argument order: max comes
// before min, and as all four numbers are doubles the compiler will not notice a swap. The assets
// pointer must not be null.
void VUITreeSubThumbWheel::CreateInRow(AssetManager *assets, int x, int y, wxWindow *row, VaskControlGroupValue *group,
                                       double max, double min, double value, double step)
{
    // These start as null, so an image that the loader leaves unset reaches Create as a null
    // pointer. The images come from the asset manager's cache and are not deleted here.
    const BitmapA *face = nullptr;
    const BitmapA *words = nullptr;
    const BitmapA *over = nullptr;
    assets->LoadImageCached("vui_thumbwheel_bg.sts", face);
    assets->LoadImageCached("vui_thumbwheel_words.sts", words);
    assets->LoadImageCached("vui_thumbwheel_over.sts", over);
    Create(face, words, over, x, y, false, 300, row, -1, group, 0);
    SetMaxValue(ToFloat(max));
    SetMinValue(ToFloat(min));
    SetCurrentValue(ToFloat(value));
    SetStepAmount(ToFloat(step));
}

// ---- ChildToParentControlGroup ---------------------------------------------------

ChildToParentControlGroup::ChildToParentControlGroup() = default;

ChildToParentControlGroup::ChildToParentControlGroup(VaskControl *parent) : m_pParent(parent) {}

ChildToParentControlGroup::~ChildToParentControlGroup() = default;

// The group is looked up at every event, not stored, so a parent that changes its group later is
// followed. Without a parent or a group the answer is null and the event ends here.
VaskControlGroup *ChildToParentControlGroup::ParentGroup() const
{
    return m_pParent ? m_pParent->GetGroup() : nullptr;
}

// The child's id and pointer are dropped; the outer group sees the parent as the sender. m_pParent
// needs no test of its own, because ParentGroup answers null without it.
void ChildToParentControlGroup::ControlSelected(unsigned int, VaskControl *)
{
    if (VaskControlGroup *group = ParentGroup())
        group->ControlSelected(static_cast<unsigned int>(m_pParent->GetId()), m_pParent);
}

void ChildToParentControlGroup::ControlUnSelected(unsigned int, VaskControl *)
{
    if (VaskControlGroup *group = ParentGroup())
        group->ControlUnSelected(static_cast<unsigned int>(m_pParent->GetId()), m_pParent);
}

void ChildToParentControlGroup::ControlDrag(unsigned int, VaskControl *)
{
    // Drag and shape events need a VaskControlGroupValue. For a plain group, or none, the cast
    // gives null and the event is dropped.
    if (auto *group = dynamic_cast<VaskControlGroupValue *>(ParentGroup()))
        group->ControlDrag(static_cast<unsigned int>(m_pParent->GetId()), m_pParent);
}

void ChildToParentControlGroup::ControlShapeChanged(unsigned int, VaskControl *)
{
    if (auto *group = dynamic_cast<VaskControlGroupValue *>(ParentGroup()))
        group->ControlShapeChanged(static_cast<unsigned int>(m_pParent->GetId()), m_pParent);
}
