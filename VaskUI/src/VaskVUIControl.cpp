// Provides the windows of the tree view: the outer control with its scroll bar, the root control
// that holds the rows, a base for row controls and a small glyph. The outer control's Create
// builds the scroll bar, the root node and the root window, then hands its colours down. A slider
// change leads to Update, which compares the height of the rows with that of the root window,
// shows or hides the bar and scrolls by the difference from the last position. Row controls report
// their size through GetMaxWidth and GetMaxHeight, and their nodes place them.
#define VASK_SOURCE "src/VaskVUITree"
#include "VaskVUIControl.h"

#include <memory>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "AssetManager.h"
#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskVUITree.h"

namespace {

// A plain fill of the window in its background colour; the children draw themselves.
void FillBackground(wxDC *dc, const Color &background)
{
    const wxColour c = CtoWxC(background);
    const wxBrush brush(c, wxBRUSHSTYLE_SOLID);
    dc->SetBrush(brush);
    dc->SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
    // Clear paints with the background brush, so that one has to be set as well as the drawing
    // brush.
    dc->SetBackground(brush);
    dc->Clear();
}

} // namespace

// ---- VaskVUIControl ------------------------------------------------------------

VaskVUIControl::VaskVUIControl() = default;

VaskVUIControl::VaskVUIControl(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskControl(x, y, parent, id, group, style)
{}

VaskVUIControl::VaskVUIControl(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                               long style)
    : VaskControl(x, y, w, h, parent, id, group, style)
{}

VaskVUIControl::~VaskVUIControl() = default;

bool VaskVUIControl::Create(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    return VaskControl::Create(x, y, parent, id, group, style);
}

bool VaskVUIControl::Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    return VaskControl::Create(x, y, w, h, parent, id, group, style);
}

void VaskVUIControl::OnMouseMove(int, int) {}
void VaskVUIControl::OnMouseOver() {}
void VaskVUIControl::OnMouseDownLeft() {}
void VaskVUIControl::OnMouseDownRight() {}
void VaskVUIControl::OnMouseButton() {}
void VaskVUIControl::OnMouseEntering() {}
void VaskVUIControl::OnMouseLeaving() {}

// Makes the window at 0, 0 in the size the control asks for. The real place comes later, when the
// control's node is refreshed and calls SetWindowPos.
bool VaskVUIControl::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const int h = GetMaxHeight();
    const int w = GetMaxWidth();
    return VaskControl::Create(0, 0, w, h, parent, id, group, style);
}

// ---- VaskTreeRootScrollControl -------------------------------------------------

VaskTreeRootScrollControl::VaskTreeRootScrollControl() = default;
VaskTreeRootScrollControl::~VaskTreeRootScrollControl() = default;

void VaskTreeRootScrollControl::OnSliderChange()
{
    // The slider only signals a change; Update reads the value itself and does the scrolling.
    if (m_pTree != nullptr)
        m_pTree->Update();
}

// ---- VaskMainVUITreeControl ----------------------------------------------------

VaskMainVUITreeControl::VaskMainVUITreeControl() : m_pTreeGroup(new VaskControlGroupValue) {}

VaskMainVUITreeControl::~VaskMainVUITreeControl()
{
    if (m_pRoot != nullptr)
    {
        VaskVUITreeRootControl *control = m_pRoot->GetRootControl();
        // Hidden before the rows go, so their removal one after the other does not show. A control
        // whose window was not made has no handle and is left alone.
        if (control != nullptr && control->GetHandle() != nullptr)
            control->Show(false);
    }
    // The root goes before the group: deleting it deletes the rows in its lists, whose controls
    // were given this group.
    delete m_pRoot;
    m_pRoot = nullptr;
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
    delete m_pTreeGroup;
    m_pTreeGroup = nullptr;
}

void VaskMainVUITreeControl::OnDraw(wxDC *dc)
{
    FillBackground(dc, m_backgroundCol);
}

void VaskMainVUITreeControl::OnMouseMove(int, int) {}
void VaskMainVUITreeControl::OnMouseOver() {}
void VaskMainVUITreeControl::OnMouseDownLeft() {}
void VaskMainVUITreeControl::OnMouseDownRight() {}
void VaskMainVUITreeControl::OnMouseButton() {}
void VaskMainVUITreeControl::OnMouseEntering() {}
void VaskMainVUITreeControl::OnMouseLeaving() {}

bool VaskMainVUITreeControl::Create(int allign, AssetManager *assetManager, int x, int y, int w, int h,
                                    wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    // Create may run only once for an object, since a second run would replace the root and the
    // scroll bar.
    VaskAssert(m_pRoot == nullptr);
    const bool made = VaskControl::Create(x, y, w, h, parent, id, group, style);
    VaskAssert(assetManager != nullptr);
    m_pAssetManager = assetManager;

    wxColour barFg, barBg, barMo;
    assetManager->GetColour("vuiedit_scrollbar_fg", barFg);
    assetManager->GetColour("vuiedit_scrollbar_bg", barBg);
    assetManager->GetColour("vuiedit_scrollbar_mo", barMo);
    m_pScrollBar = new VaskTreeRootScrollControl;
    m_pScrollBar->Create(barFg, barBg, barMo, VUITREE_BAR_X, VUITREE_BAR_Y, h - 20, this, -1, nullptr, 0);
    m_pScrollBar->SetSliderVal(m_scrollPos, false);
    m_pScrollBar->Show();
    m_pScrollBar->SetRoot(this);

    const int rootX = VUITREE_BAR_WIDTH + VUITREE_BAR_GAP;
    // The caller measures allign from this control's left edge, the root from its own. With allign
    // = 120 and rootX = 20 the root gets 100.
    m_pRoot = new VaskTreeRootNode(allign - rootX, WxCtoC(barBg), assetManager);
    // Must come before the root control's Create, which shows the window according to this flag; a
    // new root node starts invisible.
    m_pRoot->SetVisible(true);
    m_pRoot->GetRootControl()->Create(rootX, 0, w, h, this, -1, nullptr, 0);
    m_pRoot->SetTreeControl(this);
    // The last two arguments are the right and bottom edges, not sizes. This replaces the
    // rectangle stored by the root control's Create, whose right edge was rootX + w, so that a
    // refresh ends the root window at this control's right edge.
    m_pRoot->SetDisplay(rootX, 0, w, h);

    Color line, background, mouseOver;
    assetManager->GetColour("vuiedit_tree_fg", line);
    assetManager->GetColour("vuiedit_tree_bg", background);
    assetManager->GetColour("vuiedit_tree_mo", mouseOver);
    // The root exists by now, so these setters reach its control too and replace the colours that
    // SetTreeControl copied earlier.
    SetBackgroundCol(background);
    SetLineCol(line);
    SetMouseOverCol(mouseOver);
    Update();
    return made;
}

// Brings the scroll bar and the scrolled position in line with the height of the rows. It does
// nothing but the base update until the root window exists, so it may be called early.
void VaskMainVUITreeControl::Update()
{
    if (m_pRoot != nullptr && m_pScrollBar != nullptr && m_pRoot->GetRootControl()->GetHandle() != nullptr)
    {
        VaskVUITreeRootControl *control = m_pRoot->GetRootControl();
        const int H = m_pRoot->GetHeight();
        const int V = control->GetHeight();
        if (H > V)
        {
            if (!m_pScrollBar->IsVisible())
            {
                // A bar that comes back starts at the top instead of at the value it had when it
                // was hidden.
                m_pScrollBar->SetSliderVal(0.0, false);
                m_pScrollBar->Show();
            }
            // The visible share of the rows: 400 of 1000 pixels gives 0.4.
            const double f = static_cast<double>(V) / static_cast<double>(H);
            if (f != m_pScrollBar->GetFractionVal())
                m_pScrollBar->SetFractionVal(f);
            // The slider runs over the part that does not fit. With H = 1000, V = 400 and a slider
            // at 0.5, p is 300; adding 0.5 rounds to the nearest pixel.
            const int p = static_cast<int>((H - V) * m_pScrollBar->GetSliderVal() + 0.5);
            if (p != m_scrollPos)
            {
                // Only the step since the last call is scrolled: from 100 to 300 the content moves
                // by -200, which is upwards. ScrollWindow moves the child windows along, so the
                // rows need no new layout.
                control->ScrollWindow(0, -(p - m_scrollPos));
                m_scrollPos = p;
            }
        }
        else if (m_pScrollBar->IsVisible())
            m_pScrollBar->Hide();
    }
    VaskControl::Update();
}

void VaskMainVUITreeControl::SetTreeSize(int w, int h)
{
    // Before Create there is nothing to size.
    if (GetHandle() == nullptr)
        return;
    SetSize(w, h);
    if (m_pScrollBar != nullptr)
    {
        // Read before the resize and put back after it, so the tree keeps its relative position.
        const double value = m_pScrollBar->GetSliderVal();
        m_pScrollBar->SetSize(VUITREE_BAR_WIDTH, h - 20);
        m_pScrollBar->SetSliderVal(value, false);
        m_pScrollBar->Refresh(false);
    }
    if (m_pRoot != nullptr)
    {
        // Stores the new rectangle only; RefreshTree below applies it to the window. As w is the
        // right edge, a width of 500 with the root starting at 20 gives a root window 480 wide.
        m_pRoot->SetDisplay(VUITREE_BAR_WIDTH + VUITREE_BAR_GAP, 0, w, h);
        Update();
        RefreshTree();
    }
}

void VaskMainVUITreeControl::RefreshTree()
{
    if (m_pRoot != nullptr)
        m_pRoot->Refresh();
}

// Before Create the colour is just kept here. Afterwards it also goes to the root control, but
// rows already built keep the colours they were given.
void VaskMainVUITreeControl::SetBackgroundCol(Color colour)
{
    m_backgroundCol = colour;
    if (m_pRoot != nullptr)
        m_pRoot->GetRootControl()->SetBackgroundCol(colour);
}

void VaskMainVUITreeControl::SetLineCol(Color colour)
{
    m_lineCol = colour;
    if (m_pRoot != nullptr)
        m_pRoot->GetRootControl()->SetLineCol(colour);
}

void VaskMainVUITreeControl::SetMouseOverCol(Color colour)
{
    m_mouseOverCol = colour;
    if (m_pRoot != nullptr)
        m_pRoot->GetRootControl()->SetMouseOverCol(colour);
}

// ---- VaskVUITreeRootControl ----------------------------------------------------

VaskVUITreeRootControl::VaskVUITreeRootControl(VaskTreeRootNode *root) : m_pRoot(root)
{
    VaskAssert(root != nullptr);
}

VaskVUITreeRootControl::~VaskVUITreeRootControl() = default;

void VaskVUITreeRootControl::OnDraw(wxDC *dc)
{
    FillBackground(dc, m_backgroundCol);
}

bool VaskVUITreeRootControl::Create(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    // The size of 10 by 10 is provisional, until the root node gets its rectangle and is
    // refreshed.
    return Create(x, y, 10, 10, parent, id, group, style);
}

bool VaskVUITreeRootControl::Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                                    long style)
{
    const bool made = VaskControl::Create(x, y, w, h, parent, id, group, style);
    // The root node asserts that this window has a handle, so its rectangle can be set only after
    // the window is made.
    m_pRoot->SetDisplay(x, y, x + w, y + h);
    Show(m_pRoot->IsVisible());
    return made;
}

void VaskVUITreeRootControl::OnMouseDownRight() {}

bool VaskVUITreeRootControl::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VaskVUIControl::Create(parent, id, group, style);
    m_pRoot->SetDisplay(GetPosX(), GetPosY(), GetPosX() + GetWidth(), GetPosY() + GetHeight());
    Show(m_pRoot->IsVisible());
    return made;
}

// For the root the measures run the other way round than for a row: the node works them out from
// its rows and the control asks the node.
int VaskVUITreeRootControl::GetAllignmentPt()
{
    return m_pRoot->GetAllignmentPoint();
}

int VaskVUITreeRootControl::GetMaxWidth()
{
    return m_pRoot->GetWidth();
}

int VaskVUITreeRootControl::GetMaxHeight()
{
    return m_pRoot->GetHeight();
}

// ---- VaskTerminatorControl -----------------------------------------------------

VaskTerminatorControl::VaskTerminatorControl() = default;
VaskTerminatorControl::~VaskTerminatorControl() = default;

void VaskTerminatorControl::OnDraw(wxDC *dc)
{
    // The glyph is drawn at the first paint and then kept, with the colours valid at that moment.
    if (!m_glyph.IsOk())
    {
        wxImage image(40, 40);
        const ColorA line = CtoCA(m_lineCol);
        {
            std::unique_ptr<Filter> plain = CreateFilter(image);
            ::Clear(*plain, CtoCA(m_backgroundCol));
            // The smoothed line and the plain circle share one image. The line ends at y = 15 and
            // the circle, with centre 21 and radius 5, begins at 16, so they meet. Both filters
            // are gone before the bitmap is made.
            std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(image));
            ::DrawLine(*smooth, 20, 0, 20, 15, line);
            ::DrawCircle(*plain, 20, 21, 5, line, false);
        }
        m_glyph = wxBitmap(image);
    }
    dc->DrawBitmap(m_glyph, 0, 0, false);
}
