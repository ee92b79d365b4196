#define VASK_SOURCE "src/VUIControls"
#include "VUITreeSlider.h"

#include "AssetManager.h"
#include "GraphicsFunctions.h"
#include "VUIHintValue.h"
#include "VUISpanFraction.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "VaskEditInfo.h"

VUITreeSlider::VUITreeSlider(AssetManager *assetman, std::string name, bool functionable, double Max, double Min,
                             double Start, bool real)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_slider(new VUITreeSubSlider),
      m_box(new ScaleEditBox), m_max(Max), m_min(Min), m_start(Start), m_range(Max - Min), m_real(real),
      m_value(Start)
{
    VaskAssert(Max >= Min);
    VaskAssert(Start >= Min);
    VaskAssert(Start <= Max);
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

    VaskEditInfo info;
    m_assetman->LoadEditWidgetCached("vui_tree_control_text.sts", m_boxBackground, info);
    m_box->Create(m_boxBackground, info, A + 15, 0, this, -1, true, m_real ? VaskEdit::kReal : VaskEdit::kInteger,
                  &m_childGroup, 0);
    m_box->SetText(m_real ? MakeString(m_start) : MakeString(TruncToInt(m_start + 0.5)), false);

    m_slider->Show();
    m_box->Show();
    m_childGroup.Register(static_cast<VaskControl *>(this));
    return true;
}

int VUITreeSlider::GetMaxWidth()
{
    return GetAllignmentPt() + 143;
}

int VUITreeSlider::GetMaxHeight()
{
    return 32;
}

void VUITreeSlider::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    double fraction = 0.0;
    if (sender == this || !HintValue::Of(hint).Number(fraction))
        return;
    m_value = SpanValue(m_min, fraction, m_range);
    NotifyParentGroup(id, sender, hint);
}

void VUITreeSlider::GetValue(int &value)
{
    value = TruncToInt(m_value + 0.5);
}

void VUITreeSlider::SetValue(int value)
{
    SetVal(value, true, 0);
}

void VUITreeSlider::GetValue(double &value)
{
    value = m_value;
}

void VUITreeSlider::SetValue(double value)
{
    SetVal(value, true, 0);
}

void VUITreeSlider::SetVal(double v, bool, int)
{
    RealValChanged hint(SpanFraction(v, m_min, m_range));
    m_childGroup.Update(0, this, &hint);
    m_value = v;
}
