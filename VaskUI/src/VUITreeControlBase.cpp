// Provides what the tree rows share: the name label, the vertical line with its circle, an
// optional function button and the reporting of changes to the parent group. Sub-controls talk
// over m_childGroup; a derived row's OnUpdate hands their hints to NotifyParentGroup, which sends
// the parent a hint carrying the node's number. The function button has a group of its own,
// m_funcCG, whose selection leads to OnFunctionButtonPush. The name is measured in the
// constructor, and its width sets the column where the line and the derived rows' controls stand.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeControlBase.h"

#include <memory>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "AssetManager.h"
#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VUINodeHints.h"
#include "VUITextConversions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "VaskEdit.h"
#include "VaskEditInfo.h"
#include "VaskListBoxInfo.h"
#include "VaskText.h"
#include "VaskVUITree.h"

// ---- VUITreeFuncCG -------------------------------------------------------------

VUITreeFuncCG::VUITreeFuncCG() = default;

void VUITreeFuncCG::ControlSelected(unsigned int, VaskControl *)
{
    if (m_owner != nullptr)
        m_owner->OnFunctionButtonPush();
}

void VUITreeFuncCG::ControlUnSelected(unsigned int, VaskControl *) {}

// ---- VUITreeControlBase ----------------------------------------------------------

VUITreeControlBase::VUITreeControlBase(AssetManager *assetman, std::string name, bool functionable)
    : m_functionable(functionable), m_name(std::move(name)), m_assetman(assetman)
{
    VaskAssert(assetman != nullptr);
    m_assetman->GetFont("vuiedit_tree_contname", m_nameFont);
    m_assetman->GetColour("vuiedit_tree_ContNameCol", m_nameColour);
    m_assetman->GetColour("vuiedit_tree_texthilite", m_hiliteColour);
    SetNameTextSizes();
    m_funcCG.m_owner = this;
}

VUITreeControlBase::~VUITreeControlBase()
{
    // A row that listens to its sub-controls' group, once the derived row has
    // let its sub-controls go. A row never created was never a listener, and
    // the group asserts on one it does not hold.
    if (m_childGroup.CurrentlyRegistered(static_cast<VaskControl *>(this)))
        m_childGroup.DeRegister(static_cast<VaskControl *>(this));
    delete m_labelBitmap;
    m_labelBitmap = nullptr;
    delete m_funcButton;
    m_funcButton = nullptr;
}

void VUITreeControlBase::SetNameTextSizes()
{
    wxBitmap scratch(1000, 200);
    wxMemoryDC dc(scratch);
    dc.SetFont(m_nameFont);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(ToWx(m_name), &w, &h);
    m_nameWidth = w;
    m_nameHeight = h;
}

bool VUITreeControlBase::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    VaskVUIControl::Create(parent, id, group, style);
    if (m_functionable)
    {
        wxFont font;
        m_assetman->GetFont("vuiedit_tree_lbfont", font);
        VaskListBoxInfo info;
        const bool loaded = m_assetman->LoadListBoxCached("vui_tree_funcbutn.lbs", info);
        VaskAssert(loaded && info.bitmaps != nullptr);
        const int w = info.bitmaps->GetWidth();
        const int h = info.bitmaps->GetHeight();
        // A 16-pixel button in a 32-pixel row sits at 16 - 8 + 1 = 9, and its right edge meets the
        // alignment point.
        m_funcButton = new VaskListButton;
        m_funcButton->Create(info, GetAllignmentPt() - w, static_cast<int>(0.5 * GetMaxHeight() - 0.5 * h + 1.0), this,
                             font, -1, &m_funcCG, 0);
        m_funcButton->SetDisplayCallback(this);
        m_funcButton->Show();
    }
    m_created = true;
    return true;
}

int VUITreeControlBase::GetAllignmentPt()
{
    return m_nameWidth + 20;
}

int VUITreeControlBase::GetMaxWidth()
{
    return GetAllignmentPt() + 103;
}

int VUITreeControlBase::GetMaxHeight()
{
    return 32;
}

// The position of an entry is its meaning, as OnFunctionButtonPush switches on the index. The
// blank Append takes index 1, which makes Texture 2 and Function 3, so a new or moved entry needs
// the switch changed too.
void VUITreeControlBase::UpDateData(VaskListButton *button)
{
    VaskAssert(m_functionable);
    button->ClearAll();
    button->Append("Widget", nullptr);
    button->Append();
    button->Append("Texture", nullptr);
    button->Append("Function", nullptr);
}

// Sets up a box the caller has allocated and still owns, with m_childGroup as its group. An
// integer box gets the value rounded by adding a half: 89.6 becomes 90.1 and shows 90.
void VUITreeControlBase::CreateNumberBox(VaskEdit &box, const wxBitmap *&skin, int x, int y, bool real, double value)
{
    VaskEditInfo info;
    m_assetman->LoadEditWidgetCached("vui_tree_control_text.sts", skin, info);
    box.Create(skin, info, x, y, this, -1, true, real ? VaskEdit::kReal : VaskEdit::kInteger, &m_childGroup, 0);
    box.SetText(real ? MakeString(value) : MakeString(TruncToInt(value + 0.5)), false);
}

int VUITreeControlBase::NodeID() const
{
    VaskVUIControlNode *node = GetVUIControlNode();
    return node ? node->GetNodeID() : -1;
}

void VUITreeControlBase::OnFunctionButtonPush()
{
    VaskAssert(m_functionable && m_funcButton != nullptr);
    FunctionButtonPushHint hint;
    hint.m_nodeID = NodeID();
    // The current mode is given as 0, so choosing Widget changes nothing and sends no hint.
    hint.m_currentMode = 0;
    switch (m_funcButton->GetSelected())
    {
    case 0:
        hint.m_newMode = 0;
        break;
    case 2:
        hint.m_newMode = 1;
        break;
    case 3:
        hint.m_newMode = 2;
        break;
    default:
        VaskFail("a function-button entry of 0, 2 or 3");
    }
    if (hint.m_newMode != hint.m_currentMode && GetGroup() != nullptr)
        GetGroup()->Update(0, this, &hint);
}

// Translates a control's hint for the tree: a VUIControlChanging becomes a NodeChangingHint, a
// VUIControlChanged a NodeChangedHint, and other hints stop here. The parent sees the row as
// sender, not the sub-control. The new hints live on the stack, so a listener must not keep the
// pointer.
void VUITreeControlBase::NotifyParentGroup(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this || GetGroup() == nullptr || hint == nullptr)
        return;
    const int nodeID = NodeID();
    if (dynamic_cast<VUIControlChanging *>(hint) != nullptr)
    {
        NodeChangingHint changing;
        changing.m_nodeID = nodeID;
        GetGroup()->Update(0, this, &changing);
    }
    else if (dynamic_cast<VUIControlChanged *>(hint) != nullptr)
    {
        NodeChangedHint changed;
        changed.m_nodeID = nodeID;
        GetGroup()->Update(0, this, &changed);
    }
}

void VUITreeControlBase::ChangeName(std::string name)
{
    // The measured width stays as it was, so the columns do not move; OnDraw notices the new name
    // and rebuilds the label.
    m_name = std::move(name);
    if (m_created)
        Refresh(false);
}

// Fits the name into what is left of its column when the row is scrolled off to the left, keeping
// the text at the visible edge. With m_nameWidth 100 and the row at -40, x is 40 and 60 pixels
// remain. False means that even the alignment point is out of view. The device context must
// already have m_nameFont selected, or its widths do not match m_nameWidth.
bool VUITreeControlBase::GetCoolMushName(std::string name, std::string &text, int &x, wxDC *dc)
{
    const int p = GetPosX();
    if (p + GetAllignmentPt() < 0)
        return false;
    if (p >= 0)
    {
        text = name;
        x = 0;
        return true;
    }
    x = -p;
    const int visible = p + m_nameWidth;
    auto width = [dc](const std::string &s) {
        wxCoord w = 0, h = 0;
        dc->GetTextExtent(ToWx(s), &w, &h);
        return static_cast<int>(w);
    };
    // A name shorter than the measured one (after ChangeName) may fit whole.
    if (width(name) <= visible)
    {
        text = name;
        return true;
    }
    // A negative width lands here too: with the same name and the row at -110, visible is -10 and
    // the text comes out empty.
    if (width(".") > visible)
        text.clear();
    else if (width("..") > visible)
        text = ".";
    else if (width("...") > visible)
        text = "..";
    else
    {
        text = "...";
        // Prefixes end on character boundaries, never inside a UTF-8 sequence.
        const std::vector<int> bounds = CharBounds(name);
        // Tries longer prefixes until one is too wide, and keeps the last that fitted.
        for (size_t k = 1; k < bounds.size(); ++k)
        {
            const std::string candidate = name.substr(0, bounds[k]) + "...";
            if (width(candidate) > visible)
                break;
            text = candidate;
        }
    }
    return true;
}

void VUITreeControlBase::OnDraw(wxDC *dc)
{
    const int W = GetMaxWidth();
    const int H = GetMaxHeight();
    if (W < 1 || H < 1)
        return;
    // The position is part of the test because the shortened name depends on it, so scrolling
    // sideways rebuilds the picture.
    const bool current = m_labelBitmap != nullptr && m_labelX == GetPosX() && m_labelName == m_name &&
                         m_labelWidth == W && m_labelHeight == H;
    if (!current)
    {
        delete m_labelBitmap;
        m_labelBitmap = nullptr;
        m_labelX = GetPosX();
        m_labelName = m_name;
        m_labelWidth = W;
        m_labelHeight = H;

        const int A = GetAllignmentPt();
        const ColorA line = CtoCA(GetLineCol());
        wxImage image(W, H);
        {
            // Scoped so that the filter is gone before the bitmap is made from the image it draws
            // on.
            std::unique_ptr<Filter> f = CreateFilter(image);
            ::Clear(*f, CtoCA(GetBackgroundCol()));
            ::DrawCircle(*f, A, H / 2, 3, line, false);
            ::DrawLine(*f, A, 0, A, H / 2 - 3, line);
            ::DrawLine(*f, A, H / 2 + 3, A, H, line);
        }
        m_labelBitmap = new wxBitmap(image);
        wxMemoryDC mdc(*m_labelBitmap);
        mdc.SetFont(m_nameFont);
        mdc.SetTextForeground(m_nameColour);
        std::string text;
        int x = 0;
        if (GetCoolMushName(m_name, text, x, &mdc))
            mdc.DrawText(ToWx(text), x, static_cast<int>((H - m_nameHeight) / 2.0));
    }
    wxMemoryDC source(*m_labelBitmap);
    dc->Blit(0, 0, W, H, &source, 0, 0, wxCOPY, false);
}
