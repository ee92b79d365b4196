// Shows an on/off toggle at the end of a short line from the row's circle. The toggle itself holds
// the state: GetValue reads it, SetValue sends an integer hint through the child group, and a
// user's change comes back through OnUpdate to the parent group. Until Create has made the toggle,
// reads give 0 and writes are dropped.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeCheckBox.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "AssetManager.h"
#include "GraphicsFunctions.h"
#include "VUIHintValue.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"

VUITreeCheckBox::VUITreeCheckBox(AssetManager *assetman, std::string name, bool functionable)
    : VUITreeControlBase(assetman, std::move(name), functionable)
{
    // Registered from construction on, so the base destructor finds the row in the group even if
    // Create never ran.
    m_childGroup.Register(static_cast<VaskControl *>(this));
}

VUITreeCheckBox::~VUITreeCheckBox()
{
    delete m_toggle;
    delete m_rowImage;
}

bool VUITreeCheckBox::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    VUITreeControlBase::Create(parent, id, group, style);
    const VaskwxBitmapCache *images = nullptr;
    const bool loaded = m_assetman->LoadImagesCached("vui_tree_x.sts", images);
    VaskAssert(loaded && images != nullptr);
    const int w = images->GetWidth();
    const int h = images->GetHeight();
    // Centred in the row's height.
    const int y = static_cast<int>(32 * 0.5 - h * 0.5);
    m_toggle = new VUITreeSubButtonToggle;
    m_toggle->Create(images, GetAllignmentPt() + 18, y, w, h, this, -1, &m_childGroup, 0);
    m_toggle->Show();
    return true;
}

int VUITreeCheckBox::GetMaxWidth()
{
    return GetAllignmentPt() + 103;
}

int VUITreeCheckBox::GetMaxHeight()
{
    return 32;
}

void VUITreeCheckBox::OnDraw(wxDC *dc)
{
    wxMemoryDC mdc;
    // The row's picture is painted once and copied on later calls.
    if (m_rowImage == nullptr)
    {
        m_rowImage = new wxBitmap(GetMaxWidth(), GetMaxHeight());
        mdc.SelectObject(*m_rowImage);
        VUITreeControlBase::OnDraw(&mdc);
        const int A = GetAllignmentPt();
        const int middle = GetMaxHeight() / 2;
        mdc.SetPen(wxPen(CtoWxC(GetLineCol()), 1, wxPENSTYLE_SOLID));
        // Runs from the edge of the base class's circle of radius 3 to the toggle, which Create
        // puts at A + 18.
        mdc.DrawLine(A + 3, middle, A + 18, middle);
    }
    else
        mdc.SelectObject(*m_rowImage);
    dc->Blit(0, 0, m_rowImage->GetWidth(), m_rowImage->GetHeight(), &mdc, 0, 0, wxCOPY, false);
    // Lets go of m_rowImage, since a bitmap may be selected into only one device context at a
    // time.
    mdc.SelectObject(wxNullBitmap);
}

void VUITreeCheckBox::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    if (HintValue::Of(hint).kind != HintValue::kInt)
        return;
    NotifyParentGroup(id, sender, hint);
}

void VUITreeCheckBox::GetValue(int &value)
{
    value = m_toggle != nullptr && m_toggle->GetOn() ? 1 : 0;
}

void VUITreeCheckBox::SetValue(int value)
{
    if (m_toggle == nullptr)
        return;
    // A toggle has two states, so 5 is sent as 1 and -3 as 0.
    IntValChanged hint(std::clamp(value, 0, 1));
    m_childGroup.Update(0, this, &hint);
}
