// Holds the number behind a tree row and keeps it in step with the row's child controls. OnUpdate
// takes a child's number through FromChildren and passes the hint to the parent group, while
// SetVal sends a new number down through ToChildren.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeNumberRow.h"

#include "VUIHintValue.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"

VUITreeNumberRow::VUITreeNumberRow(AssetManager *assetman, std::string name, bool functionable, double Max, double Min,
                                   double Start, bool real)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_max(Max), m_min(Min), m_start(Start), m_real(real),
      m_value(Start)
{}

void VUITreeNumberRow::CheckLimits(const char *row, double Max, double Min, double Start)
{
    // Written as negated comparisons so that a NaN limit or start fails as well.
    if (!(Max >= Min))
        VaskAssertFailed(VASK_SOURCE, row, "Max >= Min");
    if (!(Start >= Min))
        VaskAssertFailed(VASK_SOURCE, row, "Start >= Min");
    if (!(Start <= Max))
        VaskAssertFailed(VASK_SOURCE, row, "Start <= Max");
}

void VUITreeNumberRow::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    double sent = 0.0;
    if (sender == this || !HintValue::Of(hint).Number(sent))
        return;
    m_value = FromChildren(sent);
    NotifyParentGroup(id, sender, hint);
}

void VUITreeNumberRow::GetValue(int &value)
{
    // Adding a half before truncation rounds a positive value to the nearest integer: 2.6 becomes
    // 3.1, then 3.
    value = TruncToInt(m_value + 0.5);
}

void VUITreeNumberRow::SetValue(int value)
{
    SetVal(value, true, 0);
}

void VUITreeNumberRow::GetValue(double &value)
{
    value = m_value;
}

void VUITreeNumberRow::SetValue(double value)
{
    SetVal(value, true, 0);
}

void VUITreeNumberRow::SetVal(double v, bool, int)
{
    RealValChanged hint(ToChildren(v));
    // Naming the row as sender makes its own OnUpdate ignore this broadcast.
    m_childGroup.Update(0, this, &hint);
    m_value = v;
}
