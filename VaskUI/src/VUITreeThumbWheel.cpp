// Combines a thumb wheel and a number box in one tree row for a value with limits and a step. Both
// children are allocated in the constructor but become usable windows in Create, which also joins
// the row to their group. ResetVals later replaces the wheel's limits and current value and the
// text in the box.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeThumbWheel.h"

#include <algorithm>

#include "VUITextConversions.h"

namespace {

// Sits below the box, at half the row's height.
const int kWidgetY = 16;

} // namespace

VUITreeThumbWheel::VUITreeThumbWheel(AssetManager *assetman, std::string name, bool functionable, double Max,
                                     double Min, double Start, double step, bool real)
    : VUITreeNumberRow(assetman, std::move(name), functionable, Max, Min, Start, real),
      m_wheel(new VUITreeSubThumbWheel), m_box(new VUITreeSubEditBox), m_step(step)
{
    CheckLimits(__PRETTY_FUNCTION__, Max, Min, Start);
}

VUITreeThumbWheel::~VUITreeThumbWheel()
{
    delete m_wheel;
    delete m_box;
}

bool VUITreeThumbWheel::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    VUITreeControlBase::Create(parent, id, group, style);
    const int A = GetAllignmentPt();

    m_wheel->CreateInRow(m_assetman, A + 4, kWidgetY, this, &m_childGroup, m_max, m_min, m_start, m_step);
    CreateNumberBox(*m_box, m_boxBackground, A + 15, 0, m_real, m_start);

    m_wheel->Show();
    m_box->Show();
    // Registered after both children are set up, so the row starts listening once they show the
    // start value.
    m_childGroup.Register(static_cast<VaskControl *>(this));
    // A value set before Create is replaced by the start value, which is what the children show.
    m_value = m_start;
    return true;
}

int VUITreeThumbWheel::GetMaxWidth()
{
    const int A = GetAllignmentPt();
    // A fixed estimate serves until the children can be measured; after that the wider of the two
    // decides.
    if (!m_created)
        return A + 153;
    return A + 3 + std::max(m_wheel->GetWidth(), m_box->GetWidth());
}

void VUITreeThumbWheel::ResetVals(double min, double max, double start)
{
    m_wheel->SetCurrentValue(ToFloat(start));
    m_wheel->SetMaxValue(ToFloat(max));
    m_wheel->SetMinValue(ToFloat(min));
    // The text can be written only once the box exists as a window.
    if (m_created)
        m_box->SetText(MakeString(start), false);
}
