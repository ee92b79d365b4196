// Edits a vector of two to four parts in one of two forms: collapsed, a wheel and one box set all
// parts to the same number; expanded, each part has its own field. m_expanded picks the form, and
// the value lives in a different place in each, in m_collapsed or in the field texts. ReadParts
// and WriteParts hide that difference from the typed GetValue and SetValue. The expand button
// reports to m_buttonGroup, apart from the value hints that reach OnUpdate.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeExpandTextEdits.h"

#include "AssetManager.h"
#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITextConversions.h"
#include "VUITreeEditFields.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "VaskEditInfo.h"
#include "VaskImageCache.h"
#include "VaskPushButton.h"

// ---- YetAnotherControlGroupWrapper ------------------------------------------------

VUITreeExpandTextEdits::YetAnotherControlGroupWrapper::~YetAnotherControlGroupWrapper() = default;

void VUITreeExpandTextEdits::YetAnotherControlGroupWrapper::ControlUnSelected(unsigned int, VaskControl *)
{
    if (m_owner != nullptr)
        m_owner->OnExpandButton();
}

// ---- VUITreeExpandTextEdits -------------------------------------------------------

namespace {

int ComponentCount(PTYPE type)
{
    switch (type)
    {
    case PTYPE_VEC2D:
        return 2;
    case PTYPE_VEC3D:
        return 3;
    case PTYPE_VEC4D:
        return 4;
    default:
        VaskAssert(0);
    }
    return 0;
}

} // namespace

// m_fields is sized from m_count, so m_count has to be declared before it in the class: members
// are initialised in declaration order. The wheel and box are only allocated here; Create sets
// them up inside the row.
VUITreeExpandTextEdits::VUITreeExpandTextEdits(AssetManager *assetman, std::string name, bool functionable, PTYPE type)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_type(type), m_count(ComponentCount(type)),
      m_fields(m_count), m_wheel(new VUITreeSubThumbWheel), m_collapsedBox(new VUITreeSubEditBox)
{}

VUITreeExpandTextEdits::~VUITreeExpandTextEdits()
{
    // The button is a child window registered in a group of this row: it
    // goes first, while that group is still there.
    delete m_expandButton;
    m_expandButton = nullptr;
    DestroyEditFields(m_fields, this);
    delete m_wheel;
    m_wheel = nullptr;
    delete m_collapsedBox;
    m_collapsedBox = nullptr;
}

bool VUITreeExpandTextEdits::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    VUITreeControlBase::Create(parent, id, group, style);
    const int A = GetAllignmentPt();
    CreateEditFields(m_fields, "vui_tree_ntextedit.sts", m_assetman, this, A + 23, GetMaxHeight(), m_editable,
                     VaskEdit::kReal);

    // ±1e50 lies beyond a float: the wheel gets the infinities it stands for.
    m_wheel->CreateInRow(m_assetman, A + 4, static_cast<int>(0.5 * 32), this, &m_childGroup, m_wheelMax, m_wheelMin,
                         m_wheelStart, m_wheelStep);

    VaskEditInfo info;
    m_collapsedSkin = LoadFieldSkin(m_assetman, "vui_tree_control_text.sts", info);
    m_collapsedBox->Create(m_collapsedSkin, info, A + 23, 0, this, -1, true, VaskEdit::kReal, &m_childGroup, 0);
    m_collapsedBox->SetText(MakeString(m_wheelStart), false);

    m_childGroup.Register(static_cast<VaskControl *>(this));
    m_buttonGroup.m_owner = this;
    // Agrees with the number just put into the box.
    m_collapsed = m_wheelStart;

    const VaskwxBitmapCache *images = nullptr;
    m_assetman->LoadImagesCached("vui_tree_expandtext_but.sts", images);
    m_expandButton = new VaskPushButton(images, A + 8, 2, this, -1, &m_buttonGroup, 0);
    ShowForm();
    m_created = true;
    return true;
}

void VUITreeExpandTextEdits::ShowForm()
{
    m_wheel->Show(!m_expanded);
    m_collapsedBox->Show(!m_expanded);
    for (editentry &f : m_fields)
        f.box->Show(m_expanded);
}

void VUITreeExpandTextEdits::OnExpandButton()
{
    if (!m_created)
        return;
    // Read before the flip, because ReadParts looks in the place m_expanded names. Only the first
    // part survives: 1, 2, 3 collapses to 1, and opening again gives 1, 1, 1.
    const double first = ReadParts()[0];
    m_expanded = !m_expanded;
    ShowForm();
    WriteParts({first, first, first, first});
}

int VUITreeExpandTextEdits::GetMaxWidth()
{
    // No field can be measured yet. After Create, three fields 40 wide give 15 + 24 + 120 = 159
    // past the alignment point.
    if (!m_created)
        return GetAllignmentPt() + 50;
    return GetAllignmentPt() + 15 + 8 * m_count + m_count * m_fields[0].box->GetSize().GetWidth();
}

int VUITreeExpandTextEdits::GetMaxHeight()
{
    return 32;
}

void VUITreeExpandTextEdits::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this || hint == nullptr)
        return;
    auto *real = dynamic_cast<RealValMessage *>(hint);
    auto *text = dynamic_cast<StringValMessage *>(hint);
    if (real == nullptr && text == nullptr)
        return;
    // While expanded, nothing is stored: ReadParts takes the parts from the field texts when
    // asked.
    if (!m_expanded)
        m_collapsed = real != nullptr ? real->m_dValue : MakeDouble(text->m_sValue);
    NotifyParentGroup(id, sender, hint);
}

// Parts beyond m_count stay 0 in the expanded form, and all are 0 before Create. Text for which
// CReadDouble returns 0 also counts as 0.
FieldParts VUITreeExpandTextEdits::ReadParts()
{
    FieldParts c{};
    if (m_created && m_expanded)
        for (int k = 0; k < m_count; ++k)
            c[k] = MakeDouble(GetText(m_fields[k].box));
    else if (m_created)
        c = {m_collapsed, m_collapsed, m_collapsed, m_collapsed};
    return c;
}

// Before Create the value is dropped. Expanded, it passes through text with six decimals, so
// 0.1234567 is written as 0.123457. Collapsed, only the first part is kept: setting 1, 2, 3 reads
// back as 1, 1, 1.
void VUITreeExpandTextEdits::WriteParts(const FieldParts &c)
{
    if (!m_created)
        return;
    if (m_expanded)
    {
        for (int k = 0; k < m_count; ++k)
            m_fields[k].box->SetText(MakeString(c[k]), false);
        return;
    }
    // The wheel and the field follow; the row hears its own word and keeps quiet.
    RealValChanged hint(c[0]);
    m_childGroup.Update(0, this, &hint);
    // OnUpdate skips the row's own hint, so the value is stored here.
    m_collapsed = c[0];
}

void VUITreeExpandTextEdits::GetValue(Vec2d &value)
{
    // The overload has to match the type given at construction; JoinFields then ignores the unused
    // parts.
    VaskAssert(m_type == PTYPE_VEC2D);
    JoinFields(ReadParts(), value);
}

void VUITreeExpandTextEdits::SetValue(Vec2d value)
{
    VaskAssert(m_type == PTYPE_VEC2D);
    WriteParts(SplitFields(value));
}

void VUITreeExpandTextEdits::GetValue(Vec3d &value)
{
    VaskAssert(m_type == PTYPE_VEC3D);
    JoinFields(ReadParts(), value);
}

void VUITreeExpandTextEdits::SetValue(Vec3d value)
{
    VaskAssert(m_type == PTYPE_VEC3D);
    WriteParts(SplitFields(value));
}

void VUITreeExpandTextEdits::GetValue(Vec4d &value)
{
    VaskAssert(m_type == PTYPE_VEC4D);
    JoinFields(ReadParts(), value);
}

void VUITreeExpandTextEdits::SetValue(Vec4d value)
{
    VaskAssert(m_type == PTYPE_VEC4D);
    WriteParts(SplitFields(value));
}
