// Draws the header of a tree branch and carries the button that expands or collapses it. A
// released click flips the button, stores the new state in the branch node and refreshes the tree
// from its root, so that the rows are laid out again. The header's size follows from that state:
// collapsed it has a fixed height, expanded it also spans the branch's tree. The expanded look is
// drawn into a bitmap kept between paints, while the collapsed look is left to the base class.
#define VASK_SOURCE "src/VaskVUITree"
#include "VaskVUIBranchControl.h"

#include <algorithm>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "AssetManager.h"
#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskImageCache.h"
#include "VaskText.h"
#include "VaskVUITree.h"

// ---- VaskBranchToggleButton ------------------------------------------------------

VaskBranchToggleButton::VaskBranchToggleButton(VaskVUIBranchControl *header) : m_pHeader(header)
{
    VaskAssert(header != nullptr);
}

VaskBranchToggleButton::VaskBranchToggleButton(VaskVUIBranchControl *header, const VaskwxBitmapCache *images, int x,
                                               int y, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskButton(images, x, y, parent, id, group, style), m_pHeader(header)
{
    VaskAssert(header != nullptr);
}

VaskBranchToggleButton::VaskBranchToggleButton(VaskVUIBranchControl *header, const VaskwxBitmapCache *images, int x,
                                               int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                                               long style)
    : VaskButton(images, x, y, w, h, parent, id, group, style), m_pHeader(header)
{
    VaskAssert(header != nullptr);
}

VaskBranchToggleButton::~VaskBranchToggleButton() = default;

bool VaskBranchToggleButton::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                                    VaskControlGroup *group, long style)
{
    return VaskButton::Create(cache, x, y, parent, id, group, style);
}

bool VaskBranchToggleButton::Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent,
                                    int id, VaskControlGroup *group, long style)
{
    return VaskButton::Create(cache, x, y, w, h, parent, id, group, style);
}

void VaskBranchToggleButton::OnMouseButton()
{
    VaskButton::OnMouseButton();
    VaskBranchNode *branch = m_pHeader->GetBranch();
    if (branch->GetTree() == nullptr)
    {
        // A branch without a tree has nothing to open, so its button must still be off.
        VaskAssert(GetOn() == false);
        return;
    }
    if (branch->GetNull())
        return;
    // A click acts when the mouse button is released.
    if (GetMouseDown() || GetButtonDown())
        return;
    const bool expand = !GetOn();
    SetOn(expand);
    // The new state is stored before the callbacks and the root's refresh, because the header's
    // measures in that layout depend on it.
    branch->SetExpandedVal(expand);
    if (expand)
        branch->OnExpand();
    else
        branch->OnCollapse();
    branch->GetRoot()->Refresh();
    Refresh(false);
}

// ---- VaskVUIBranchControl ----------------------------------------------------------

namespace {

// Takes the branch as an argument because it runs while the base class is being built, before
// m_pBranch is set.
AssetManager *AssetsOf(VaskBranchNode *branch)
{
    VaskAssert(branch != nullptr);
    return branch->GetRoot()->GetAssetManager();
}

} // namespace

VaskVUIBranchControl::VaskVUIBranchControl(VaskBranchNode *branch, std::string name)
    : VUITreeControlBase(AssetsOf(branch), std::move(name), false), m_pBranch(branch)
{}

VaskVUIBranchControl::~VaskVUIBranchControl()
{
    // The button is a child window of this control. Deleting it here takes it off the child list,
    // so the window's own destructor does not delete it again.
    delete m_pToggle;
    m_pToggle = nullptr;
    delete m_pExpanded;
    m_pExpanded = nullptr;
}

// Callers use the branch's tree only after this returned true, which rules out a null tree.
bool VaskVUIBranchControl::ShowsChildren() const
{
    return m_pBranch->IsExpanded() && m_pBranch->GetTree() != nullptr;
}

int VaskVUIBranchControl::GetTreeOffsetX()
{
    return GetAllignmentPt() + m_childIndent;
}

// This is GetMaxHeight of an expanded header less the height of the tree, so the two sums must
// change together.
int VaskVUIBranchControl::GetTreeOffsetY()
{
    return m_connectorDrop + 18 + m_expGap;
}

int VaskVUIBranchControl::GetMaxWidth()
{
    const int collapsed = GetAllignmentPt() + m_childIndent + m_extraCollapseWidth;
    if (!ShowsChildren())
        return collapsed;
    // The header never gets narrower than its collapsed width. With an alignment point of 30, an
    // indent of 20 and an extra width of 150, a tree 260 wide gives 310, but one 100 wide leaves
    // 200.
    return std::max(collapsed, GetAllignmentPt() + m_childIndent + m_pBranch->GetTree()->GetWidth());
}

int VaskVUIBranchControl::GetMaxHeight()
{
    if (!ShowsChildren())
        return 36;
    return m_pBranch->GetTree()->GetHeight() + m_connectorDrop + 18 + m_expGap;
}

bool VaskVUIBranchControl::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    // The colours come from the root's control and are set before the window is made.
    VaskVUIControl *rootControl = m_pBranch->GetRoot()->GetVaskVUIControl();
    SetBackgroundCol(rootControl->GetBackgroundCol());
    SetLineCol(rootControl->GetLineCol());
    const bool made = VUITreeControlBase::Create(parent, id, group, style);
    const int h = GetMaxHeight();
    m_pBranch->SetDisplay(0, 0, GetMaxWidth(), h);
    Show(m_pBranch->IsVisible());
    const int g = m_pBranch->IsExpanded() ? m_expGap : 0;
    const VaskwxBitmapCache *images = nullptr;
    m_assetman->LoadImagesCached("Vuitree_branchtog.sts", images);
    const int A = GetAllignmentPt();
    // Centres the image near the guide line. An image 11 by 11 with A = 50 and no gap lands at x =
    // 45 (45.5 cut down) and y = 13; an expanded gap of 4 moves y to 17.
    const int x = static_cast<int>(A - images->GetWidth() * 0.5 + 1);
    const int y = static_cast<int>(19 - images->GetHeight() * 0.5 + g);
    // The button has this control as its parent window, so it can be made only after the base
    // Create.
    m_pToggle = new VaskBranchToggleButton(this, images, x, y, this, -1, nullptr, 0);
    m_pToggle->SetOn(m_pBranch->IsExpanded());
    return made;
}

void VaskVUIBranchControl::OnDraw(wxDC *dc)
{
    if (!ShowsChildren())
    {
        VUITreeControlBase::OnDraw(dc);
        return;
    }
    const int H = GetMaxHeight();
    const int W = GetMaxWidth();
    const int A = GetAllignmentPt();
    const int t = m_pBranch->GetTree()->GetAllignmentPoint();
    const int g = m_expGap;
    // The kept picture is reused while it is large enough and drawn for the same gap and column.
    if (m_pExpanded == nullptr || g != m_picGap || t != m_picChildAllign || H > m_picHeight || W > m_picWidth)
        DrawExpandedPicture(W, H, A, t, g);
    wxMemoryDC source(*m_pExpanded);
    // The kept picture may be larger than needed, and only its top left part is copied. One drawn
    // 400 high still serves when the tree shrinks to 300.
    dc->Blit(0, 0, W, H, &source, 0, 0, wxCOPY, false);
}

void VaskVUIBranchControl::DrawExpandedPicture(int W, int H, int A, int t, int g)
{
    delete m_pExpanded;
    m_pExpanded = new wxBitmap(W, H);
    // A bitmap can be selected into only one DC at a time. This one lets go when the method
    // returns, before OnDraw selects the picture into its own DC.
    wxMemoryDC mdc(*m_pExpanded);
    const wxColour background = CtoWxC(GetBackgroundCol());
    const wxColour line = CtoWxC(GetLineCol());
    mdc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    mdc.SetBrush(wxBrush(background));
    mdc.SetBackground(wxBrush(background));
    mdc.Clear();
    mdc.SetPen(wxPen(line, 1, wxPENSTYLE_SOLID));
    // The guide line through the header and its contents, and the connector.
    mdc.DrawLine(A, 0, A, H);
    // The straight part stops where the curve image begins. With A = 30 and t = 25 it runs from 30
    // to 35, and the image's last column, 30, falls on 65.
    mdc.DrawLine(A, 18 + g, A + t - 20, 18 + g);

    // The connector's curved end, down to the top of the child rows' column.
    wxImage curve(31, 20);
    {
        const ColorA ink = CtoCA(GetLineCol());
        // Both filters draw on the same image, the straight piece plain and the arc smoothed. The
        // block ends their life before the image is turned into a bitmap.
        std::unique_ptr<Filter> plain = CreateFilter(curve);
        ::Clear(*plain, CtoCA(m_pBranch->GetRoot()->GetVaskVUIControl()->GetBackgroundCol()));
        ::DrawLine(*plain, 0, 0, 10, 0, ink);
        std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(curve));
        ::DrawArc(*smooth, 10, 0, 30, 20, ink);
    }
    mdc.DrawBitmap(wxBitmap(curve), A + t - 20, 18 + g, false);

    mdc.SetFont(m_nameFont);
    mdc.SetTextForeground(m_nameColour);
    std::string text;
    int x = 0;
    // The call supplies the text and its x; when it returns false no name is drawn. A name 14 high
    // starts at 11 plus the gap, which centres it on the connector line.
    if (GetCoolMushName(m_name, text, x, &mdc))
        mdc.DrawText(ToWx(text), x, static_cast<int>(18 - m_nameHeight * 0.5 + g));
    // These four values are what OnDraw compares to decide whether the picture can be used again.
    m_picHeight = H;
    m_picWidth = W;
    m_picChildAllign = t;
    m_picGap = g;
}
