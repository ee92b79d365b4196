#define VASK_SOURCE "src/VUIControls"
#include "VUITreeThumbWheel.h"

#include <algorithm>

#include "AssetManager.h"
#include "VUIHintValue.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "VaskEditInfo.h"

namespace {

// Sits below the box, at half the row's height.
const int kWidgetY = 16;

} // namespace

VUITreeThumbWheel::VUITreeThumbWheel(AssetManager *assetman, std::string name, bool functionable, double Max,
                                     double Min, double Start, double step, bool real)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_wheel(new VUITreeSubThumbWheel),
      m_box(new VUITreeSubEditBox), m_max(Max), m_min(Min), m_start(Start), m_step(step), m_real(real),
      m_value(Start)
{
    VaskAssert(Max >= Min);
    VaskAssert(Start >= Min);
    VaskAssert(Start <= Max);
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

    const BitmapA *face = nullptr;
    const BitmapA *words = nullptr;
    const BitmapA *over = nullptr;
    m_assetman->LoadImageCached("vui_thumbwheel_bg.sts", face);
    m_assetman->LoadImageCached("vui_thumbwheel_words.sts", words);
    m_assetman->LoadImageCached("vui_thumbwheel_over.sts", over);
    m_wheel->Create(face, words, over, A + 4, kWidgetY, false, 300, this, -1, &m_childGroup, 0);
    m_wheel->SetMaxValue(ToFloat(m_max));
    m_wheel->SetMinValue(ToFloat(m_min));
    m_wheel->SetCurrentValue(ToFloat(m_start));
    m_wheel->SetStepAmount(ToFloat(m_step));

    VaskEditInfo info;
    m_assetman->LoadEditWidgetCached("vui_tree_control_text.sts", m_boxBackground, info);
    m_box->Create(m_boxBackground, info, A + 15, 0, this, -1, true, m_real ? VaskEdit::kReal : VaskEdit::kInteger,
                  &m_childGroup, 0);
    m_box->SetText(m_real ? MakeString(m_start) : MakeString(TruncToInt(m_start + 0.5)), false);

    m_wheel->Show();
    m_box->Show();
    m_childGroup.Register(static_cast<VaskControl *>(this));
    m_value = m_start;
    return true;
}

int VUITreeThumbWheel::GetMaxWidth()
{
    const int A = GetAllignmentPt();
    if (!m_created)
        return A + 153;
    return A + 3 + std::max(m_wheel->GetWidth(), m_box->GetWidth());
}

int VUITreeThumbWheel::GetMaxHeight()
{
    return 32;
}

void VUITreeThumbWheel::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this || !HintValue::Of(hint).Number(m_value))
        return;
    NotifyParentGroup(id, sender, hint);
}

void VUITreeThumbWheel::GetValue(int &value)
{
    value = TruncToInt(m_value + 0.5);
}

void VUITreeThumbWheel::SetValue(int value)
{
    SetVal(value, true, 0);
}

void VUITreeThumbWheel::GetValue(double &value)
{
    value = m_value;
}

void VUITreeThumbWheel::SetValue(double value)
{
    SetVal(value, true, 0);
}

void VUITreeThumbWheel::SetVal(double v, bool, int)
{
    // Sent as the row's own, so the row itself stays silent.
    RealValChanged hint(v);
    m_childGroup.Update(0, this, &hint);
    m_value = v;
}

void VUITreeThumbWheel::ResetVals(double min, double max, double start)
{
    m_wheel->SetCurrentValue(ToFloat(start));
    m_wheel->SetMaxValue(ToFloat(max));
    m_wheel->SetMinValue(ToFloat(min));
    if (m_created)
        m_box->SetText(MakeString(start), false);
}
