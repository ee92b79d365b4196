// Draws tree rows that carry an image button and tells the tree when it is pushed. A derived row
// picks its skin with UseSkin and then calls the base Create, which sizes the button from that
// skin. Pushes go through VUITreeSubPrimBaseCG to OnButtonPush and on to the row's group as a hint
// with the node's ID. Texture and function rows add a menu for switching the node to another mode.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeSubPrimBase.h"

#include <wx/dcmemory.h>

#include "AssetManager.h"
#include "CrispDC.h"
#include "GraphicsFunctions.h"
#include "VUINodeHints.h"
#include "VaskAssert.h"
#include "VaskVUITree.h"

// ---- VUITreeSubPrimBaseCG --------------------------------------------------------

VUITreeSubPrimBaseCG::VUITreeSubPrimBaseCG() = default;

void VUITreeSubPrimBaseCG::ControlSelected(unsigned int, VaskControl *)
{
    // The button group serves a single button, so the sender need not be checked.
    if (m_owner != nullptr)
        m_owner->OnButtonPush();
}

void VUITreeSubPrimBaseCG::ControlUnSelected(unsigned int, VaskControl *) {}

// ---- VUITreeSubPrimBase ------------------------------------------------------------

VUITreeSubPrimBase::VUITreeSubPrimBase(AssetManager *assetman, std::string name, bool functionable)
    : VUITreeControlBase(assetman, std::move(name), functionable)
{
    m_buttonGroup.m_owner = this;
}

VUITreeSubPrimBase::~VUITreeSubPrimBase()
{
    delete m_pRowImage;
    m_pRowImage = nullptr;
    delete m_pButton;
    m_pButton = nullptr;
}

void VUITreeSubPrimBase::SetImageCache(const VaskwxBitmapCache *cache)
{
    // The skin can be set once per row. Button size and row width both come from it, so a later
    // change would leave them out of step.
    VaskAssert(!this->m_ImageCache);
    m_ImageCache = cache;
}

void VUITreeSubPrimBase::UseSkin(const char *script)
{
    const VaskwxBitmapCache *val = nullptr;
    m_assetman->LoadImagesCached(script, val);
    VaskAssert(val != nullptr);
    SetImageCache(val);
}

bool VUITreeSubPrimBase::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VUITreeControlBase::Create(parent, id, group, style);
    // The skin has to be chosen before this point, which is why the derived Create methods call
    // UseSkin first.
    VaskAssert(m_ImageCache != nullptr);
    const int w = m_ImageCache->GetWidth();
    const int h = m_ImageCache->GetHeight();
    m_pButton = new VaskPushButton;
    // Centres the button vertically, rounding a half up: in the 32-pixel row an image 21 high
    // gives 5.5 + 0.5 = 6.
    m_pButton->Create(m_ImageCache, GetAllignmentPt() + 25, static_cast<int>((GetMaxHeight() - h) / 2.0 + 0.5), w, h,
                      this, -1, &m_buttonGroup, 0);
    m_pButton->Show();
    return made;
}

int VUITreeSubPrimBase::GetMaxWidth()
{
    // The skin's width counts as soon as it is set, even before the button exists; without a skin
    // a small fallback is returned.
    if (m_ImageCache != nullptr)
        return GetAllignmentPt() + m_ImageCache->GetWidth() + 35;
    return GetAllignmentPt() + 5;
}

int VUITreeSubPrimBase::GetMaxHeight()
{
    return 32;
}

void VUITreeSubPrimBase::OnButtonPush()
{
    // A row outside any group has nobody to tell.
    if (GetGroup() == nullptr)
        return;
    NodeButtonPushHint hint;
    hint.m_nodeID = NodeID();
    GetGroup()->Update(0, this, &hint);
}

void VUITreeSubPrimBase::OnDraw(wxDC *dc)
{
    const int A = GetAllignmentPt();
    const int W = GetMaxWidth();
    const int H = GetMaxHeight();
    // The row's background is drawn once into a bitmap and copied from there on later paints.
    // Width, height and line colour are therefore those of the first paint.
    if (m_pRowImage == nullptr)
    {
        m_pRowImage = new wxBitmap(W, H, wxBITMAP_SCREEN_DEPTH);
        // This context ends with the block, which frees the bitmap for the second context below;
        // wxWidgets allows a bitmap in one memory context at a time.
        wxMemoryDC mdc(*m_pRowImage);
        MakeCrisp(mdc);
        VUITreeControlBase::OnDraw(&mdc);
        mdc.SetPen(wxPen(CtoWxC(GetLineCol()), 1, wxPENSTYLE_SOLID));
        // The connecting line runs at half height from the alignment point to the button's left
        // edge at A + 25.
        mdc.DrawLine(A + 3, H / 2, A + 25, H / 2);
    }
    wxMemoryDC source(*m_pRowImage);
    dc->Blit(0, 0, W, H, &source, 0, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}

// ---- VUITreeDriverButton -------------------------------------------------------------

namespace {
// Indexed by mode number, so the order must match the modes used in m_mode and OtherModes.
const char *const kModeNames[3] = {"Widget", "Texture", "Function"};
}

VUITreeDriverButton::VUITreeDriverButton(AssetManager *assetman, std::string name, bool functionable, int mode,
                                         const char *script)
    : VUITreeSubPrimBase(assetman, std::move(name), functionable), m_mode(mode), m_script(script)
{
    // Mode 0 has a name in the table but no driver button of its own.
    VaskAssert(mode == 1 || mode == 2);
}

VUITreeDriverButton::~VUITreeDriverButton() = default;

bool VUITreeDriverButton::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    UseSkin(m_script);
    return VUITreeSubPrimBase::Create(parent, id, group, style);
}

void VUITreeDriverButton::OtherModes(int &first, int &second) const
{
    // Gives the two modes that are not current, in ascending order: mode 1 yields 0 and 2, mode 2
    // yields 0 and 1.
    first = m_mode == 0 ? 1 : 0;
    second = m_mode == 2 ? 1 : 2;
}

void VUITreeDriverButton::UpDateData(VaskListButton *button)
{
    VaskAssert(this->m_functionable);
    int first = 0, second = 0;
    OtherModes(first, second);
    button->ClearAll();
    // The order fixes the indices that OnFunctionButtonPush decodes: 0 is the current mode, 1 the
    // entry without text, 2 and 3 the other modes.
    button->Append(kModeNames[m_mode], nullptr);
    button->Append();
    button->Append(kModeNames[first], nullptr);
    button->Append(kModeNames[second], nullptr);
}

void VUITreeDriverButton::OnFunctionButtonPush()
{
    VaskAssert(this->m_functionable);
    VaskAssert(m_funcButton != nullptr);
    int first = 0, second = 0;
    OtherModes(first, second);
    int newMode = m_mode;
    switch (m_funcButton->GetSelected())
    {
    case 0:
        newMode = m_mode;
        break;
    case 2:
        newMode = first;
        break;
    case 3:
        newMode = second;
        break;
    // Index 1 and a missing selection both end here, since neither stands for a mode.
    default:
        VaskAssert(0);
    }
    // Picking the current mode again changes nothing, so no hint is sent.
    if (newMode == m_mode || GetGroup() == nullptr)
        return;
    FunctionButtonPushHint hint;
    hint.m_nodeID = NodeID();
    hint.m_newMode = newMode;
    // The hint carries both the old and the new mode; m_mode itself is not changed here.
    hint.m_currentMode = m_mode;
    GetGroup()->Update(0, this, &hint);
}

VUITreeTextureButton::VUITreeTextureButton(AssetManager *assetman, std::string name, bool functionable)
    : VUITreeDriverButton(assetman, std::move(name), functionable, 1, "vui_tree_t.sts")
{}

VUITreeTextureButton::~VUITreeTextureButton() = default;

VUITreeFunctionButton::VUITreeFunctionButton(AssetManager *assetman, std::string name, bool functionable)
    : VUITreeDriverButton(assetman, std::move(name), functionable, 2, "vui_tree_f.sts")
{}

VUITreeFunctionButton::~VUITreeFunctionButton() = default;

// ---- the rows without a function button --------------------------------------------------

VUITreeCurveButton::VUITreeCurveButton(AssetManager *assetman, std::string name)
    : VUITreeSubPrimBase(assetman, std::move(name), false)
{}

VUITreeCurveButton::~VUITreeCurveButton() = default;

bool VUITreeCurveButton::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    UseSkin("vuitree_curvebtn.sts");
    return VUITreeSubPrimBase::Create(parent, id, group, style);
}

VUITreeGradientButton::VUITreeGradientButton(AssetManager *assetman, std::string name)
    : VUITreeSubPrimBase(assetman, std::move(name), false)
{}

VUITreeGradientButton::~VUITreeGradientButton() = default;

bool VUITreeGradientButton::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    UseSkin("vui_tree_gradbutton.sts");
    return VUITreeSubPrimBase::Create(parent, id, group, style);
}

VUITreeMaterialButton::VUITreeMaterialButton(AssetManager *assetman, std::string name)
    : VUITreeSubPrimBase(assetman, std::move(name), false)
{}

VUITreeMaterialButton::~VUITreeMaterialButton() = default;

bool VUITreeMaterialButton::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    UseSkin("vui_tree_m.sts");
    return VUITreeSubPrimBase::Create(parent, id, group, style);
}
