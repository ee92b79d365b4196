// Pairs a slider with a number box in one tree row, both working on the same value. The children
// exchange a position within the span from m_min over m_range, and ToChildren and FromChildren
// convert between that and the real value for the base class.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeSlider.h"

#include "GraphicsFunctions.h"
#include "VUISpanFraction.h"

VUITreeSlider::VUITreeSlider(AssetManager *assetman, std::string name, bool functionable, double Max, double Min,
                             double Start, bool real)
    : VUITreeNumberRow(assetman, std::move(name), functionable, Max, Min, Start, real), m_slider(new VUITreeSubSlider),
      m_box(new ScaleEditBox), m_range(Max - Min)
{
    // Limits are checked before the box receives them; Max equal to Min passes and makes the range
    // zero.
    CheckLimits(__PRETTY_FUNCTION__, Max, Min, Start);
    m_box->m_max = Max;
    m_box->m_min = Min;
}

VUITreeSlider::~VUITreeSlider()
{
    delete m_slider;
    delete m_box;
}

bool VUITreeSlider::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    VUITreeControlBase::Create(parent, id, group, style);
    const int A = GetAllignmentPt();

    m_slider->Create(CtoWxC(GetBackgroundCol()), CtoWxC(GetLineCol()), A + 4, GetMaxHeight() / 2, 120, 12, this, -1,
                     &m_childGroup, 0);
    m_slider->SetValue(SpanFraction(m_start, m_min, m_range), false);
    CreateNumberBox(*m_box, m_boxBackground, A + 15, 0, m_real, m_start);

    m_slider->Show();
    m_box->Show();
    // The row joins the group last, once both children exist and hold the start value.
    m_childGroup.Register(static_cast<VaskControl *>(this));
    return true;
}

int VUITreeSlider::GetMaxWidth()
{
    return GetAllignmentPt() + 143;
}

double VUITreeSlider::ToChildren(double v) const
{
    return SpanFraction(v, m_min, m_range);
}

double VUITreeSlider::FromChildren(double sent) const
{
    return SpanValue(m_min, sent, m_range);
}
