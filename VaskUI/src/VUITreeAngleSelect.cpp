// Pairs a dial with a box that shows the same setting as an angle, a date or a time. The controls
// exchange a fraction of the range, and the row keeps m_value in the caller's units, converting
// with SpanValue on the way in and SpanFraction on the way out. SetDisplayStyle has to come before
// Create, which picks the box class from it, and before SetRangeVals, whose range it would
// overwrite. Edits reach the parent group through OnUpdate, while values set by code go to the
// child group alone.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeAngleSelect.h"

#include "AssetManager.h"
#include "VUIHintValue.h"
#include "VUISpanFraction.h"
#include "VUISubEditBoxes.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "VaskEditInfo.h"

namespace {

const double kTurn = 2.0 * 3.141592653589793;

} // namespace

VUITreeAngleSelect::VUITreeAngleSelect(AssetManager *assetman, std::string name, bool functionable, bool real,
                                       bool editable)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_max(kTurn), m_range(kTurn), m_editable(editable),
      m_real(real)
{}

VUITreeAngleSelect::~VUITreeAngleSelect()
{
    delete m_dial;
    delete anglecontrolval;
}

void VUITreeAngleSelect::SetDisplayStyle(int i)
{
    VaskAssert((i >= 0) && (i < 3));
    // A box already made keeps its class, so a later style would no longer match it.
    VaskAssert(this->anglecontrolval == nullptr);
    m_displayStyle = i;
    m_min = 0.0;
    // An angle spans a full turn in radians; a date or time spans 0 to 1.
    m_max = i == kAngle ? kTurn : 1.0;
    m_range = m_max - m_min;
}

// Leaves m_value and the dial as they are: the new range counts from the next hint or SetValue.
void VUITreeAngleSelect::SetRangeVals(double min, double max)
{
    m_min = min;
    m_max = max;
    m_range = max - min;
}

void VUITreeAngleSelect::SetZeroVal(double degrees)
{
    // Kept as well as passed on, so an offset set before the dial exists is applied by Create.
    m_zeroOffset = degrees;
    if (m_dial != nullptr)
        m_dial->SetZeroVal(degrees);
}

void VUITreeAngleSelect::SetClockwiseVal(bool)
{
    VaskFail("the dial turns only counter-clockwise");
}

bool VUITreeAngleSelect::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VUITreeControlBase::Create(parent, id, group, style);
    const int A = GetAllignmentPt();
    const int height = GetMaxHeight();

    m_dial = new VUITreeSubAngle(CtoCA(GetBackgroundCol()), CtoCA(GetLineCol()), A + 4, height / 2 - m_dialHeight / 2,
                                 m_dialWidth, m_dialHeight, this, -1, &m_childGroup, 0);
    m_dial->SetZeroVal(m_zeroOffset);
    m_dial->Show();

    VaskEditInfo info;
    m_assetman->LoadEditWidgetCached("vui_tree_control_text.sts", m_boxBackground, info);
    const int x = A + m_dialWidth + m_gap;
    const int y = static_cast<int>(height * 0.5 - 5);
    const int numberStyle = m_real ? VaskEdit::kReal : VaskEdit::kInteger;
    // A date or time is shown as made (a number style would rewrite it) and
    // has no way back to a value, so it takes no typing.
    switch (m_displayStyle)
    {
    case kAngle:
    {
        auto *box = new ScaleEditBox;
        box->m_max = 360.0;
        box->m_min = 0.0;
        anglecontrolval = box;
        box->Create(m_boxBackground, info, x, y, this, -1, m_editable, numberStyle, &m_childGroup, 0);
        break;
    }
    case kDate:
        anglecontrolval = new DateEditBox;
        anglecontrolval->Create(m_boxBackground, info, x, y, this, -1, false, VaskEdit::kText, &m_childGroup, 0);
        break;
    default:
        anglecontrolval = new TimeEditBox;
        anglecontrolval->Create(m_boxBackground, info, x, y, this, -1, false, VaskEdit::kText, &m_childGroup, 0);
        break;
    }
    // The box alone shows the text of 0; the row's value stays.
    RealValChanged zero(0.0);
    // Sent straight to the box, since an update through m_childGroup would go to the dial too.
    anglecontrolval->OnUpdate(0, this, &zero);

    anglecontrolval->Show();
    m_childGroup.Register(static_cast<VaskControl *>(this));
    return made;
}

int VUITreeAngleSelect::GetMaxWidth()
{
    return GetAllignmentPt() + m_dialWidth + 103;
}

int VUITreeAngleSelect::GetMaxHeight()
{
    return m_dialHeight + m_gap;
}

void VUITreeAngleSelect::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    double fraction = 0.0;
    // Hints without a number end here and do not reach the parent.
    if (sender == this || !HintValue::Of(hint).Number(fraction))
        return;
    m_value = SpanValue(m_min, fraction, m_range);
    NotifyParentGroup(id, sender, hint);
}

void VUITreeAngleSelect::GetValue(int &value)
{
    // Adding a half before truncating rounds a positive value to the nearest: 2.6 becomes 3.1,
    // then 3.
    value = TruncToInt(m_value + 0.5);
}

void VUITreeAngleSelect::SetValue(int value)
{
    m_value = value;
    IntValChanged hint(TruncToInt(SpanFraction(value, m_min, m_range)));
    m_childGroup.Update(0, this, &hint);
}

void VUITreeAngleSelect::GetValue(double &value)
{
    value = m_value;
}

void VUITreeAngleSelect::SetValue(double value)
{
    m_value = value;
    RealValChanged hint(SpanFraction(value, m_min, m_range));
    m_childGroup.Update(0, this, &hint);
}
