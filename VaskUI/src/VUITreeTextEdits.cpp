// Shows a value as one to four text fields in a tree row and reads it back from their text. The
// PTYPE given at construction fixes the number of fields and the edit style, and the typed
// GetValue and SetValue overloads assert that they match it. Vectors, quaternions and colours
// share ReadComponents and WriteComponents, which go through FieldParts. Edits reach OnUpdate
// through a group per field and are passed on to the parent group.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeTextEdits.h"

#include <array>
#include <string>

#include "AssetManager.h"
#include "VUISubEditBoxes.h"
#include "VUITextConversions.h"
#include "VUITreeEditFields.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "VaskEditInfo.h"

// ---- The shared fields ----------------------------------------------------------

const wxBitmap *LoadFieldSkin(AssetManager *assetman, const char *skin, VaskEditInfo &info)
{
    const wxBitmap *bitmap = nullptr;
    const bool loaded = assetman->LoadEditWidgetCached(skin, bitmap, info);
    // A load that reports success can still leave a missing or invalid bitmap, and the callers
    // read its size straight away.
    if (!loaded || bitmap == nullptr || !bitmap->IsOk())
        VaskFail((std::string("the edit skin ") + skin + " loads").c_str());
    return bitmap;
}

void CreateEditFields(std::vector<VUITreeEditEntry> &fields, const char *skin, AssetManager *assetman, VaskControl *row,
                      int left, int rowHeight, bool editable, int style)
{
    for (size_t i = 0; i < fields.size(); ++i)
    {
        VUITreeEditEntry &f = fields[i];
        // Every field gets a group of its own with the row registered in it, so the row hears the
        // edits of each box.
        f.group = new VaskControlGroup;
        f.group->Register(row);
        VaskEditInfo info;
        f.skin = LoadFieldSkin(assetman, skin, info);
        const int W = f.skin->GetWidth();
        const int h = f.skin->GetHeight();
        f.box = new VUITreeSubEditBox;
        // Fields stand side by side with a gap of 8: with a skin 60 wide they start at left, left
        // + 68 and left + 136. Vertically each is centred in the row.
        f.box->Create(f.skin, info, left + static_cast<int>(i) * (W + 8), static_cast<int>(0.5 * rowHeight - 0.5 * h),
                      row, -1, editable, style, f.group, 0);
        f.box->Show();
    }
    for (VUITreeEditEntry &f : fields)
        f.box->SetText("", false);
}

void DestroyEditFields(std::vector<VUITreeEditEntry> &fields, VaskControl *row)
{
    for (VUITreeEditEntry &f : fields)
    {
        // Entries whose box was never created are skipped, so a row destroyed before Create is
        // handled too.
        if (f.box == nullptr)
            continue;
        // The row leaves the group first, and the box goes before the group it was created with.
        f.group->DeRegister(row);
        delete f.box;
        f.box = nullptr;
        delete f.group;
        f.group = nullptr;
    }
    fields.clear();
}

// ---- Components in the engine's storage order ----------------------------------------

namespace {

int FieldCount(PTYPE type)
{
    switch (type)
    {
    case PTYPE_INT:
    case PTYPE_DOUBLE:
    case PTYPE_STRING:
        return 1;
    case PTYPE_VEC2D:
        return 2;
    case PTYPE_VEC3D:
    case PTYPE_COLOR:
        return 3;
    case PTYPE_VEC4D:
    case PTYPE_QUATERNION:
    case PTYPE_COLORA:
        return 4;
    default:
        // A type without a field layout is a caller's error; the count falls back to zero.
        VaskAssert(0);
    }
    return 0;
}

VaskEdit::EDITSTYLE StyleOf(PTYPE type)
{
    if (type == PTYPE_INT)
        return VaskEdit::kInteger;
    if (type == PTYPE_STRING)
        return VaskEdit::kText;
    // Vector, quaternion and colour components are edited as real numbers, like a plain double.
    return VaskEdit::kReal;
}

} // namespace

// ---- VUITreeTextEdits -----------------------------------------------------------

VUITreeTextEdits::VUITreeTextEdits(AssetManager *assetman, std::string name, bool functionable, PTYPE type)
    : VUITreeControlBase(assetman, std::move(name), functionable), m_type(type), m_style(StyleOf(type)),
      m_fields(FieldCount(type))
{}

VUITreeTextEdits::~VUITreeTextEdits()
{
    DestroyEditFields(m_fields, this);
}

void VUITreeTextEdits::ForceStyle(VaskEdit::EDITSTYLE style)
{
    // Create hands the style to the boxes, so a change after that does not reach them.
    m_style = style;
}

bool VUITreeTextEdits::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    VUITreeControlBase::Create(parent, id, group, style);
    // Rows with several fields use a different skin from rows with one.
    CreateEditFields(m_fields, m_fields.size() > 1 ? "vui_tree_ntextedit.sts" : "vui_tree_textedit.sts", m_assetman,
                     this, GetAllignmentPt() + 15, GetMaxHeight(), m_editable, m_style);
    m_created = true;
    return true;
}

void VUITreeTextEdits::SetEditable(bool editable)
{
    // Create passes this flag to new boxes, while the loop below updates the existing ones.
    m_editable = editable;
    VaskAssert(this->m_created != false);
    for (editentry &f : m_fields)
        f.box->SetEditable(editable);
}

int VUITreeTextEdits::GetMaxWidth()
{
    if (!m_created)
        return GetAllignmentPt() + 50;
    const int n = static_cast<int>(m_fields.size());
    // One left margin plus a gap and a box width per field: three boxes 60 wide give 7 + 24 + 180
    // = 211 past the alignment point. The first box stands for the rest because they share a skin.
    return GetAllignmentPt() + 7 + 8 * n + n * m_fields[0].box->GetSize().GetWidth();
}

int VUITreeTextEdits::GetMaxHeight()
{
    return 32;
}

void VUITreeTextEdits::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    // Messages the row sent itself are dropped, or they would go round again.
    if (sender == this || hint == nullptr)
        return;
    // Other kinds of hint stop here. The original id and sender are kept, so the parent group sees
    // the edit box as the source.
    if (dynamic_cast<RealValMessage *>(hint) || dynamic_cast<IntValMessage *>(hint) ||
        dynamic_cast<StringValMessage *>(hint))
        NotifyParentGroup(id, sender, hint);
}

template <class T>
void VUITreeTextEdits::ReadComponents(T &value)
{
    // Starts at zero, so a row that is not created yet reads as zero, and parts beyond the field
    // count stay zero.
    FieldParts c{};
    if (m_created)
        for (size_t k = 0; k < m_fields.size(); ++k)
            c[k] = MakeDouble(GetText(m_fields[k].box));
    JoinFields(c, value);
}

template <class T>
void VUITreeTextEdits::WriteComponents(const T &value)
{
    // Before Create there are no boxes to hold the text, so the value is dropped and not
    // remembered.
    if (!m_created)
        return;
    const FieldParts c = SplitFields(value);
    for (size_t k = 0; k < m_fields.size(); ++k)
        m_fields[k].box->SetText(MakeString(c[k]), false);
}

void VUITreeTextEdits::GetValue(int &value)
{
    // The other overloads follow the same pattern: a type mismatch asserts, and without boxes a
    // default is returned.
    VaskAssert(m_type == PTYPE_INT);
    value = m_created ? MakeInt(GetText(m_fields[0].box)) : 0;
}

void VUITreeTextEdits::SetValue(int value)
{
    VaskAssert(m_type == PTYPE_INT);
    if (m_created)
        m_fields[0].box->SetText(MakeString(value), false);
}

void VUITreeTextEdits::GetValue(double &value)
{
    VaskAssert(m_type == PTYPE_DOUBLE);
    value = m_created ? MakeDouble(GetText(m_fields[0].box)) : 0.0;
}

void VUITreeTextEdits::SetValue(double value)
{
    VaskAssert(m_type == PTYPE_DOUBLE);
    if (m_created)
        m_fields[0].box->SetText(MakeString(value), false);
}

void VUITreeTextEdits::GetValue(Vec2d &value)
{
    VaskAssert(m_type == PTYPE_VEC2D);
    ReadComponents(value);
}

void VUITreeTextEdits::SetValue(Vec2d value)
{
    VaskAssert(m_type == PTYPE_VEC2D);
    WriteComponents(value);
}

void VUITreeTextEdits::GetValue(Vec3d &value)
{
    VaskAssert(m_type == PTYPE_VEC3D);
    ReadComponents(value);
}

void VUITreeTextEdits::SetValue(Vec3d value)
{
    VaskAssert(m_type == PTYPE_VEC3D);
    WriteComponents(value);
}

void VUITreeTextEdits::GetValue(Vec4d &value)
{
    VaskAssert(m_type == PTYPE_VEC4D);
    ReadComponents(value);
}

void VUITreeTextEdits::SetValue(Vec4d value)
{
    VaskAssert(m_type == PTYPE_VEC4D);
    WriteComponents(value);
}

void VUITreeTextEdits::GetValue(Quaternion &value)
{
    VaskAssert(m_type == PTYPE_QUATERNION);
    ReadComponents(value);
}

void VUITreeTextEdits::SetValue(Quaternion value)
{
    VaskAssert(m_type == PTYPE_QUATERNION);
    WriteComponents(value);
}

void VUITreeTextEdits::GetValue(Color &value)
{
    VaskAssert(m_type == PTYPE_COLOR);
    // Three fields, so a colour's text is read in the order JoinFields expects, the same way as a
    // Vec3d.
    ReadComponents(value);
}

void VUITreeTextEdits::SetValue(Color value)
{
    VaskAssert(m_type == PTYPE_COLOR);
    WriteComponents(value);
}

void VUITreeTextEdits::GetValue(ColorA &value)
{
    VaskAssert(m_type == PTYPE_COLORA);
    ReadComponents(value);
}

void VUITreeTextEdits::SetValue(ColorA value)
{
    VaskAssert(m_type == PTYPE_COLORA);
    WriteComponents(value);
}

void VUITreeTextEdits::GetValue(std::string &value)
{
    VaskAssert(m_type == PTYPE_STRING);
    // Text is handed over as it stands, with no number conversion.
    value = m_created ? GetText(m_fields[0].box) : std::string();
}

void VUITreeTextEdits::SetValue(std::string value)
{
    VaskAssert(m_type == PTYPE_STRING);
    if (m_created)
        m_fields[0].box->SetText(value, false);
}
