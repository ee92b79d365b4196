// Shows an opening of 0 to 180 degrees as a dial beside an edit box, both in one child group the
// row also listens to. The state is a fraction of a half turn: hints between the controls carry
// that fraction, while callers of the real GetValue and SetValue deal in radians. User changes
// arrive in OnUpdate, are stored and go on to the parent group.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeAngleClippers.h"

#include "AssetManager.h"
#include "VUIHintValue.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"

namespace {

const double kPi = 3.141592653589793;
// Openings the dial tells apart: one report per step crossed.
const int kDialSteps = 100;

} // namespace

VUITreeAngleClippers::VUITreeAngleClippers(AssetManager *assetman, std::string name, bool functionable, bool real)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_real(real)
{
    const bool found = m_assetman->GetColour("vuiedit_tree_callipers_middlecol", m_middleColour);
    VaskAssert(found);
}

VUITreeAngleClippers::~VUITreeAngleClippers()
{
    delete m_dial;
    delete m_box;
}

bool VUITreeAngleClippers::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VUITreeControlBase::Create(parent, id, group, style);
    const int A = GetAllignmentPt();
    const int height = GetMaxHeight();

    m_dial = new VUITreeSubAngleClippers(CtoCA(GetBackgroundCol()), CtoCA(GetLineCol()), CtoCA(m_middleColour),
                                         kDialSteps, A + 4, height / 2 - m_dialHeight / 2, m_dialWidth, m_dialHeight,
                                         this, -1, &m_childGroup, 0);
    m_dial->Show();

    m_box = new ScaleEditBox;
    m_box->m_max = 180.0;
    m_box->m_min = 0.0;
    // The dial's fraction is shown in degrees: a reading of 0.25 gives 45.
    CreateNumberBox(*m_box, m_boxBackground, A + m_dialWidth + m_gap, static_cast<int>(height * 0.5 - 5), m_real,
                    180.0 * m_dial->GetValue());

    m_box->Show();
    m_childGroup.Register(static_cast<VaskControl *>(this));
    m_opening = ToFloat(m_dial->GetValue());
    return made;
}

int VUITreeAngleClippers::GetMaxWidth()
{
    return GetAllignmentPt() + 118;
}

int VUITreeAngleClippers::GetMaxHeight()
{
    return m_dialHeight + m_gap;
}

void VUITreeAngleClippers::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    double opening = 0.0;
    // The row listens to its own group, so SetValue's hint comes back here; dropping it keeps a
    // change made by code from being reported to the parent.
    if (sender == this || !HintValue::Of(hint).Number(opening))
        return;
    m_opening = ToFloat(opening);
    NotifyParentGroup(id, sender, hint);
}

void VUITreeAngleClippers::GetValue(int &)
{
    VaskFail("the calipers have no integer value");
}

void VUITreeAngleClippers::SetValue(int)
{
    VaskFail("the calipers have no integer value");
}

void VUITreeAngleClippers::GetValue(double &value)
{
    // An opening of 0.5 reads as about 1.5708 radians.
    value = kPi * m_opening;
}

void VUITreeAngleClippers::SetValue(double value)
{
    // Stored directly, because OnUpdate ignores hints the row itself sends.
    m_opening = ToFloat(value / kPi);
    RealValChanged hint(m_opening);
    m_childGroup.Update(0, this, &hint);
}
