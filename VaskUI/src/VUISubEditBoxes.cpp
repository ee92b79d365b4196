// Edit boxes that show the value hints of their group as text. Each OnUpdate skips the box's own
// reports, unpacks the hint with HintValue and formats it by the box's style or purpose. The scale
// box also converts between a fraction on the group's side and a number in its own range on the
// user's side, in both directions. The date and time boxes share one template and are held
// read-only at every entry that takes an editable flag.
#define VASK_SOURCE "src/VUISubControls"
#include "VUISubEditBoxes.h"

#include "VUIHintValue.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskNumbers.h"
#include "VaskStrings.h"

namespace {

std::string Real6(double v)
{
    return CFormat("%.6f", v);
}

// Adds a half before cutting off the fraction: 2.6 becomes 3.1 and shows as 3.
std::string Rounded(double v)
{
    return MakeString(TruncToInt(v + 0.5));
}

} // namespace

// ---- VUITreeSubEditBox -----------------------------------------------------------

VUITreeSubEditBox::VUITreeSubEditBox() = default;

VUITreeSubEditBox::VUITreeSubEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent,
                                     int id, bool editable, int style, VaskControlGroup *group, long windowStyle)
    : VaskEdit(background, info, x, y, parent, id, editable, style, group, windowStyle)
{}

// The style wins over the hint's type: a real 2.6 shows as 3 in an integer box, and an integer 3
// shows as 3.000000 in a real box. With another style the hint's own type decides. Text is shown
// unchanged.
void VUITreeSubEditBox::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    const HintValue v = HintValue::Of(hint);
    std::string shown;
    switch (v.kind)
    {
    case HintValue::kNone:
        // Leaving here keeps the present text; going on would replace it with an empty one.
        return;
    case HintValue::kReal:
        shown = style == kInteger ? Rounded(v.real) : Real6(v.real);
        break;
    case HintValue::kInt:
        shown = style == kReal ? Real6(v.integer) : MakeString(v.integer);
        break;
    case HintValue::kText:
        shown = v.text;
        break;
    }
    SetText(shown, false);
}

// ---- ScaleEditBox ----------------------------------------------------------------

ScaleEditBox::ScaleEditBox() = default;

ScaleEditBox::ScaleEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id,
                           bool editable, int style, VaskControlGroup *group, long windowStyle)
    : VaskEdit(background, info, x, y, parent, id, editable, style, group, windowStyle)
{}

void ScaleEditBox::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    const HintValue v = HintValue::Of(hint);
    if (v.kind == HintValue::kNone)
        return;
    // Text is taken as ready to show and is not scaled.
    if (v.kind == HintValue::kText)
    {
        SetText(v.text, false);
        return;
    }
    // The hint is a share of the range, so an integer 0 means m_min and 1 means m_max. With a
    // range of 10 to 30, a real 0.25 becomes 10 + 20 * 0.25 = 15.
    const double fraction = v.kind == HintValue::kReal ? v.real : static_cast<double>(v.integer);
    const double x = m_min + (m_max - m_min) * fraction;
    std::string shown;
    if (style == kInteger)
        shown = Rounded(x);
    else if (style == kReal)
        shown = Real6(x);
    else
        shown = v.kind == HintValue::kReal ? Real6(x) : Rounded(x);
    SetText(shown, false);
}

// The way back from OnUpdate's scaling, done in place on the outgoing text: in a range of 10 to
// 30, "15" becomes (15 - 10) / 20, sent as "0.250000". An empty range would divide by zero and
// sends 0 instead.
void ScaleEditBox::DoSendTranslation(std::string &value)
{
    const double num = MakeDouble(value);
    const double range = m_max - m_min;
    value = CFormat("%f", range == 0.0 ? 0.0 : (num - m_min) / range);
}

// ---- DateEditBox and TimeEditBox -------------------------------------------------

namespace {

// The date or time text of a value hint; an integer hint is a caller's fault.
template <class Make>
void ShowAsText(VaskEdit &box, VaskControl *sender, VaskControlHint *hint, Make make)
{
    if (sender == &box)
        return;
    const HintValue v = HintValue::Of(hint);
    if (v.kind == HintValue::kInt)
        VaskFail("no integer hint to a date or time box");
    double value = 0.0;
    // A text hint is read as a number and then formatted by make, not shown as it came. A hint
    // without a value leaves the box alone.
    if (v.Number(value))
        box.SetText(make(value), false);
}

} // namespace

DateEditBox::DateEditBox() = default;

// The editable flag has no name because it is ignored; the base class gets false whatever the
// caller passes.
DateEditBox::DateEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool,
                         int style, VaskControlGroup *group, long windowStyle)
    : VaskEdit(background, info, x, y, parent, id, false, style, group, windowStyle)
{}

// Two-step creation needs the same fixed false as the constructor, or a default-built box could
// become editable.
bool DateEditBox::Create(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool,
                         int style, VaskControlGroup *group, long windowStyle)
{
    return VaskEdit::Create(background, info, x, y, parent, id, false, style, group, windowStyle);
}

// Closes the last way in: a request for true also ends as false.
void DateEditBox::SetEditable(bool)
{
    VaskEdit::SetEditable(false);
}

void DateEditBox::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    ShowAsText(*this, sender, hint, [](double v) { return MakeDate(v); });
}

TimeEditBox::TimeEditBox() = default;

TimeEditBox::TimeEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool,
                         int style, VaskControlGroup *group, long windowStyle)
    : VaskEdit(background, info, x, y, parent, id, false, style, group, windowStyle)
{}

// Ignores the editable flag just as the date box does.
bool TimeEditBox::Create(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool,
                         int style, VaskControlGroup *group, long windowStyle)
{
    return VaskEdit::Create(background, info, x, y, parent, id, false, style, group, windowStyle);
}

void TimeEditBox::SetEditable(bool)
{
    VaskEdit::SetEditable(false);
}

// Differs from the date box only in the formatter, MakeTime, handed to the shared template.
void TimeEditBox::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    ShowAsText(*this, sender, hint, [](double v) { return MakeTime(v); });
}
