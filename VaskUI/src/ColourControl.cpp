// Shows a gradient's points as draggable markers above a tree of four slider rows, which edit the
// selected point's position and colour. The gradient holds the data: an edit by mouse or row
// copies a point out, changes it, stores it with SetPoint and tells the control group with a hint.
// m_selected, where 0 means no point, ties the markers, the rows and the colour dot together.
// Pixels and gradient positions are converted through the display range and the two side margins.
// OnUpdate skips hints whose sender is this control, so sending one does not repaint the bar.
#define VASK_SOURCE "src/ColourControl"
#include "ColourControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "CrispDC.h"
#include "GradientControl.h"
#include "GraphicsFunctions.h"
#include "VUINodeHints.h"
#include "VUITreeSlider.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskVUIControl.h"
#include "VaskVUITree.h"
#include "dprintf.h"

namespace {
const int kDotTop[3] = {16, 28, 40};

// Pixel positions come from quotients that may be huge: they are clamped a
// few pixels beyond the window before they become ints.
int ToPixel(double x, int width)
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(x))
        return 0;
    // With a width of 400 the result lies between -8 and 408, so a quotient of 1e12 becomes 408
    // instead of overflowing the int.
    return static_cast<int>(std::min(std::max(x, -8.0), width + 8.0));
}

// The point's colour without the channels it does not set.
wxColour MarkerColour(const Gradient::CONTROL_POINT &p)
{
    return CtoWxC(Color(p.hasRed ? p.colour.r : 0.0, p.hasGreen ? p.colour.g : 0.0, p.hasBlue ? p.colour.b : 0.0));
}

// Sets the row only when it shows something else, so that an unchanged row
// keeps what its edit box holds.
void ShowInRow(VUITreeSlider *row, double value)
{
    double shown = 0.0;
    row->GetValue(shown);
    if (shown != value)
        row->SetValue(value);
}

// Gives the channel, 0 to 2, whose row of dots contains y, or -1 between and outside the rows. The
// rows cover 16 to 22, 28 to 34 and 40 to 46, both ends included: y = 30 gives 1 and y = 25 gives
// -1.
int DotBand(int y)
{
    for (int c = 0; c < 3; ++c)
        if (y >= kDotTop[c] && y <= kDotTop[c] + 6)
            return c;
    return -1;
}

// Below a point's marker at x, a dot in the channel's grey for each channel
// it sets and a dash for each it leaves, in the pen the caller set.
void DrawChannelDots(wxDC *dc, const Gradient::CONTROL_POINT &p, int x)
{
    const bool has[3] = {p.hasRed, p.hasGreen, p.hasBlue};
    const double value[3] = {p.colour.r, p.colour.g, p.colour.b};
    for (int c = 0; c < 3; ++c)
    {
        if (has[c])
        {
            dc->SetBrush(wxBrush(CtoWxC(Color(value[c], value[c], value[c]))));
            dc->DrawEllipse(x - 3, kDotTop[c], 6, 6);
        }
        else
            dc->DrawLine(x - 3, kDotTop[c] + 3, x + 3, kDotTop[c] + 3);
    }
}
} // namespace

ColourControl::ColourControl() = default;

ColourControl::~ColourControl()
{
    if (m_bDragSelected)
        ReleaseMouse();
    if (m_pTree != nullptr)
    {
        // The group is reached through the tree, so this control has to leave it before the tree
        // is deleted.
        m_pTree->GetTreeControlGroup()->DeRegister(static_cast<VaskControl *>(this));
        // The tree deletes its rows.
        delete m_pTree;
        m_pTree = nullptr;
    }
}

bool ColourControl::Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id,
                           VaskControlGroup *group, long style)
{
    // Create may run only once per object; m_bInit is set at its end.
    VaskAssert(!m_bInit);
    VaskControl::Create(x, y, w, h, parent, id, group, style);

    m_pTree = new VaskMainVUITreeControl;
    m_pTree->SetLineCol(WxCtoC(GetFgColour()));
    m_pTree->SetBackgroundCol(res.treeBackground);
    // The tree starts at y = 93, where the colour dot drawn by DrawColourDot ends (78 + 15).
    m_pTree->Create(200, res.assets, 0, 93, 400, 500, this, -1, nullptr, 0);

    m_pNodePos = new VUITreeSlider(res.assets, "Gradient Position", false, 1.0, 0.0, 0.5, true);
    m_pNodeRed = new VUITreeSlider(res.assets, "Red", false, 1.0, 0.0, 0.5, true);
    m_pNodeGreen = new VUITreeSlider(res.assets, "Green", false, 1.0, 0.0, 0.5, true);
    m_pNodeBlue = new VUITreeSlider(res.assets, "Blue", false, 1.0, 0.0, 0.5, true);
    // Node ids 1 to 4 in this order.
    ::AddToBegin(m_pTree, m_pNodePos);
    ::AddToEnd(m_pTree, m_pNodeRed);
    ::AddToEnd(m_pTree, m_pNodeGreen);
    ::AddToEnd(m_pTree, m_pNodeBlue);
    ::AddToEnd(m_pTree, new VaskTerminatorControl);
    ::GetTree(m_pTree)->Refresh();

    // The rows' node hints reach the bar through the tree's group.
    m_pTree->GetTreeControlGroup()->Register(static_cast<VaskControl *>(this));
    m_bInit = true;
    return true;
}

void ColourControl::SetSpace(int left, int right)
{
    m_spaceLeft = left;
    m_spaceRight = right;
}

int ColourControl::GetActiveWidth() const
{
    // Zero or negative when the window is narrower than both margins together; CalcLogicalPosition
    // checks for that before it divides.
    return GetClientSize().x - m_spaceLeft - m_spaceRight;
}

// Turns a pixel column into a gradient position; columns in the margins give the nearest end of
// the range. With a width of 432, margins of 16 and a range of 0 to 1, the active width is 400 and
// x = 116 gives 100 / 400 = 0.25.
double ColourControl::CalcLogicalPosition(int x) const
{
    const int w = GetClientSize().x;
    if (x < m_spaceLeft)
        return m_displayMin;
    if (x > w - m_spaceRight)
        return m_displayMax;
    const int a = GetActiveWidth();
    if (a <= 0)
        return m_displayMin;
    return m_displayMin + static_cast<double>(x - m_spaceLeft) / a * (m_displayMax - m_displayMin);
}

// The inverse of CalcLogicalPosition, rounded to the nearest pixel by the added 0.5. An empty
// range has no scale to divide by and gives the left margin. The mouse code uses this for hit
// tests.
int ColourControl::CalcPixelPosition(double p) const
{
    const double span = m_displayMax - m_displayMin;
    if (span == 0.0)
        return m_spaceLeft;
    return ToPixel(m_spaceLeft + (p - m_displayMin) / span * GetActiveWidth() + 0.5, GetClientSize().x);
}

// Column at which a marker is drawn. It truncates where CalcPixelPosition rounds, so the two can
// differ by one pixel: 116.8 is drawn at 116 but hit-tested around 117.
int ColourControl::MarkerX(double p) const
{
    const double span = m_displayMax - m_displayMin;
    if (span == 0.0)
        return m_spaceLeft;
    return ToPixel(m_spaceLeft + GetActiveWidth() * (p - m_displayMin) / span, GetClientSize().x);
}

// Markers are read from the gradient at every paint, so there is no cached colour to rebuild and
// only the flag is cleared.
void ColourControl::RecalcColours()
{
    ClearDirty();
}

void ColourControl::SetBgColour(const Color &colour)
{
    VaskWindow::SetBgColour(colour);
    // The tree is null until Create makes it. The qualified call runs the VaskWindow version
    // directly, not an override in the tree's class.
    if (m_pTree != nullptr)
        m_pTree->VaskWindow::SetBgColour(colour);
}

void ColourControl::SetFgColour(const Color &colour)
{
    VaskWindow::SetFgColour(colour);
    if (m_pTree != nullptr)
        m_pTree->VaskWindow::SetFgColour(colour);
}

bool ColourControl::GetTree(Gradient::CONTROL_POINT &point)
{
    bool changed = false;
    // The row is read before changed is tested; the other way round, || would skip the remaining
    // rows after the first change.
    for (unsigned int node = 1; node <= 4; ++node)
        changed = GetTree(point, node) || changed;
    return changed;
}

// Copies one row's value into the matching field of the point and returns true only if that
// altered it. An unknown node id leaves the point alone.
bool ColourControl::GetTree(Gradient::CONTROL_POINT &point, unsigned int node)
{
    VUITreeSlider *row = nullptr;
    double *field = nullptr;
    // These ids follow the order in which Create adds the rows, so the two must be changed
    // together.
    switch (node)
    {
    case 1:
        row = m_pNodePos;
        field = &point.position;
        break;
    case 2:
        row = m_pNodeRed;
        field = &point.colour.r;
        break;
    case 3:
        row = m_pNodeGreen;
        field = &point.colour.g;
        break;
    case 4:
        row = m_pNodeBlue;
        field = &point.colour.b;
        break;
    default:
        return false;
    }
    if (row == nullptr)
        return false;
    double value = 0.0;
    row->GetValue(value);
    if (value == *field)
        return false;
    *field = value;
    return true;
}

void ColourControl::SetTree(const Gradient::CONTROL_POINT &point)
{
    VaskAssert(m_bInit);
    VaskAssert(m_pTree != nullptr);
    VaskAssert(m_pNodePos != nullptr);
    VaskAssert(m_pNodeRed != nullptr);
    VaskAssert(m_pNodeGreen != nullptr);
    VaskAssert(m_pNodeBlue != nullptr);
    ShowInRow(m_pNodePos, point.position);
    ShowInRow(m_pNodeRed, point.colour.r);
    ShowInRow(m_pNodeGreen, point.colour.g);
    ShowInRow(m_pNodeBlue, point.colour.b);
}

// Compares the two points rather than the rows, and writes only the rows whose field differs.
// During a drag only the position row is touched.
void ColourControl::SetTree(const Gradient::CONTROL_POINT &newPoint, const Gradient::CONTROL_POINT &oldPoint)
{
    VaskAssert(m_bInit);
    VaskAssert(m_pTree != nullptr);
    VaskAssert(m_pNodePos != nullptr);
    VaskAssert(m_pNodeRed != nullptr);
    VaskAssert(m_pNodeGreen != nullptr);
    VaskAssert(m_pNodeBlue != nullptr);
    if (newPoint.position != oldPoint.position)
        m_pNodePos->SetValue(newPoint.position);
    if (newPoint.colour.r != oldPoint.colour.r)
        m_pNodeRed->SetValue(newPoint.colour.r);
    if (newPoint.colour.g != oldPoint.colour.g)
        m_pNodeGreen->SetValue(newPoint.colour.g);
    if (newPoint.colour.b != oldPoint.colour.b)
        m_pNodeBlue->SetValue(newPoint.colour.b);
}

// Applies one edited row to the selected point. Only that row is read, so the other rows cannot
// disturb the point. The result is false only without a selection or a gradient; true does not
// mean that something changed.
bool ColourControl::TreeChanged(unsigned int node)
{
    if (m_selected == 0 || m_pGradient == nullptr)
        return false;
    Gradient::CONTROL_POINT point;
    if (m_pGradient->GetPoint(m_selected, point) && GetTree(point, node))
    {
        m_pGradient->SetPoint(m_selected, point);
        // From the tree, so that the bar repaints with the other parts.
        if (m_pControlGroup != nullptr)
        {
            GradientHintValue hint;
            m_pControlGroup->Update(0, m_pTree, &hint);
        }
    }
    return true;
}

void ColourControl::SetSelect(unsigned int id)
{
    if (id == m_selected || m_pGradient == nullptr)
        return;
    // Set before SetTree, so that a row hint arriving while the rows are filled is applied to the
    // new point and not to the old one.
    m_selected = id;
    Gradient::CONTROL_POINT point;
    if (m_pGradient->GetPoint(id, point))
        SetTree(point);
    if (m_pControlGroup != nullptr)
    {
        GradientHintSelect hint(id);
        m_pControlGroup->Update(0, this, &hint);
    }
}

void ColourControl::RepaintNow()
{
    // Refresh only marks the window, without erasing it; Update then paints at once, so a drag
    // does not wait for the event loop.
    Refresh(false);
    Update();
}

void ColourControl::EndDrag()
{
    m_bDragSelected = false;
    m_bDragPending = false;
    ReleaseMouse();
}

// Handles both the press and the release of the left button, told apart by GetMouseDownLeft. A
// press selects a point, prepares a drag, arms a channel dot or opens the colour picker; a release
// finishes the drag or toggles the armed channel.
void ColourControl::OnMouseDownLeft()
{
    if (GetMouseDownLeft())
    {
        if (m_pGradient == nullptr)
            return;
        int dx = 0, dy = 0;
        GetLastDownPos(dx, dy);
        // Gives OnMouseCaptureLost a valid position even if the mouse never moves after the press.
        m_lastMotionX = dx;
        m_lastMotionY = dy;
        Gradient::CONTROL_POINT closest;
        if (!m_pGradient->GetClosest(CalcLogicalPosition(dx), closest))
        {
            m_selected = 0;
            dprintf("No closest gradient point\n");
            return;
        }
        const int px = CalcPixelPosition(closest.position);
        // A marker reacts up to 6 pixels to either side and down to y = 49, just below the last
        // row of dots. Down to y = 15 it is the marker head; below that, the dots.
        if (std::abs(px - dx) <= 6 && dy <= 49)
        {
            if (dy <= 15)
            {
                // A press on another point selects it and lets it follow the next motion. A press
                // on the selected point only prepares a drag, which OnMouseMove starts after the
                // delay.
                if (closest.id != m_selected)
                {
                    SetSelect(closest.id);
                    m_bDragSelected = true;
                    m_bDragPending = true;
                    m_dragWatch.Start();
                    dprintf("Start mouse drag\n");
                }
                else
                {
                    m_bDragSelected = false;
                    m_bDragPending = true;
                    m_dragWatch.Start();
                    dprintf("Prepare mouse drag\n");
                }
                m_bDotArmed[0] = m_bDotArmed[1] = m_bDotArmed[2] = false;
            }
            else
            {
                if (closest.id != m_selected)
                {
                    SetSelect(closest.id);
                    m_bDragSelected = false;
                    m_bDragPending = false;
                }
                const int band = DotBand(dy);
                if (band >= 0)
                {
                    // Only armed here: the release toggles the channel if it falls in the same
                    // row, within 3 pixels of the marker's column.
                    m_bDotArmed[band] = true;
                    m_dotArmedX = px;
                }
            }
            return;
        }
        // Tests the squared distance to the middle of the colour dot, a radius of about 7.2
        // pixels. (205, 90) gives 25 + 25 = 50 and hits; (206, 90) gives 36 + 25 = 61 and misses.
        if (m_selected != 0 && (dx - 200) * (dx - 200) + (dy - 85) * (dy - 85) <= 52)
        {
            dprintf("Colour dot click - try lauching the ColourPicker from (%d,%d)\n", dx, dy);
            auto *editor = dynamic_cast<GradientControl *>(GetParent());
            Gradient::CONTROL_POINT point;
            if (editor != nullptr && m_pGradient->GetPoint(m_selected, point))
            {
                int sx = dx, sy = dy;
                ClientToScreen(&sx, &sy);
                editor->PickColour(sx, sy, point.colour);
                m_pGradient->SetPoint(m_selected, point);
                m_pNodeRed->SetValue(point.colour.r);
                m_pNodeGreen->SetValue(point.colour.g);
                m_pNodeBlue->SetValue(point.colour.b);
                if (m_pControlGroup != nullptr)
                {
                    GradientHintValue hint;
                    m_pControlGroup->Update(0, this, &hint);
                }
                Repaint();
            }
        }
        return;
    }

    int mx = 0, my = 0;
    GetLastMousePos(mx, my);
    if (m_bDragSelected)
    {
        // m_bDragSelected must still be set here, because TrackDrag returns early without it; this
        // call stores the final position.
        TrackDrag(CalcLogicalPosition(mx));
        m_bDragSelected = false;
        ReleaseMouse();
        if (m_pControlGroup != nullptr)
            m_pControlGroup->Update(0, nullptr, nullptr);
    }
    const int band = DotBand(my);
    if (std::abs(m_dotArmedX - mx) <= 3 && band >= 0 && m_bDotArmed[band] && m_selected != 0 && m_pGradient != nullptr)
    {
        Gradient::CONTROL_POINT point;
        if (m_pGradient->GetPoint(m_selected, point))
        {
            // A reference to the channel's flag, so the toggle changes the point itself; band 1,
            // for example, flips hasGreen. The colour value is kept and returns when the channel
            // is switched on again.
            bool &flag = band == 0 ? point.hasRed : band == 1 ? point.hasGreen : point.hasBlue;
            flag = !flag;
            m_pGradient->SetPoint(m_selected, point);
            if (m_pControlGroup != nullptr)
            {
                // The point has not moved, but a move hint makes listeners such as the colour
                // strip sample the gradient again.
                GradientHintMove hint(point.position, point.position);
                m_pControlGroup->Update(0, this, &hint);
            }
            Refresh(true);
        }
    }
    // Every release disarms the dots, including one that missed, so an old press cannot toggle a
    // channel later.
    m_bDotArmed[0] = m_bDotArmed[1] = m_bDotArmed[2] = false;
    m_bDragPending = false;
}

void ColourControl::OnMouseMove(int x, int y)
{
    m_lastMotionX = x;
    m_lastMotionY = y;
    if (m_bDragPending)
    {
        // A prepared drag starts with the first motion more than 100 ms after the press. Earlier
        // motion of more than one pixel in either direction cancels it, while smaller jitter
        // leaves it pending.
        if (m_dragWatch.Time() > 100)
        {
            m_bDragSelected = true;
            m_bDragPending = false;
            // With the mouse captured, motion outside the window still arrives, and
            // CalcLogicalPosition holds the point at the end of the range.
            CaptureMouse();
            dprintf("Tracking mouse drag\n");
        }
        else
        {
            dprintf("Cancelled mouse drag\n");
            int dx = 0, dy = 0;
            GetLastDownPos(dx, dy);
            if (std::abs(x - dx) > 1 || std::abs(y - dy) > 1)
                m_bDragPending = false;
        }
    }
    if (m_bDragSelected)
        TrackDrag(CalcLogicalPosition(x));
}

void ColourControl::OnMouseCaptureLost()
{
    // Puts back the last position seen by a press or motion before the base class handles the
    // loss; the release code reads its position from GetLastMousePos.
    if (GetMouseDownLeft())
        SetLastMousePos(m_lastMotionX, m_lastMotionY);
    GradientControlComp::OnMouseCaptureLost();
}

void ColourControl::TrackDrag(double p)
{
    // A caller-set range outside [0, 1] must not carry a point out of it.
    p = std::isnan(p) ? 0.0 : std::min(std::max(p, 0.0), 1.0);
    if (!m_bDragSelected || m_selected == 0)
        return;
    // Exact comparison works because CalcLogicalPosition returns the bound itself for a pointer in
    // a margin. With a range of 0.2 to 0.6, a pointer left of the bar gives exactly 0.2 and asks
    // for scrolling in direction 0; the right end asks for direction 1.
    if ((p == m_displayMin || p == m_displayMax) && m_displayMin >= 0.0 && m_pControlGroup != nullptr)
    {
        GradientHintScroll hint(p != m_displayMin ? 1 : 0, m_displayMax - 0.1 * m_displayMin);
        m_pControlGroup->Update(0, this, &hint);
    }
    Gradient::CONTROL_POINT point;
    if (m_pGradient != nullptr && m_pGradient->GetPoint(m_selected, point))
    {
        // The old point is needed twice: SetTree compares against it, and the move hint carries
        // its position.
        const Gradient::CONTROL_POINT before = point;
        point.position = p;
        m_pGradient->SetPoint(m_selected, point);
        SetTree(point, before);
        if (m_pControlGroup != nullptr)
        {
            GradientHintMove hint(before.position, p);
            m_pControlGroup->Update(0, this, &hint);
        }
    }
    RepaintNow();
}

void ColourControl::DeleteKeyPressed()
{
    dprintf("Colour control delete key\n");
    if (m_selected == 0 || m_pGradient == nullptr)
        return;
    Gradient::CONTROL_POINT point;
    if (!m_pGradient->GetPoint(m_selected, point))
        return;
    // A selected point scrolled out of the visible range is not deleted.
    if (point.position < m_displayMin || point.position > m_displayMax)
        return;
    m_pGradient->DeletePoint(m_selected);
    // Kept for the hint, since m_selected is cleared before the listeners are told and they then
    // find no selection.
    const unsigned int deleted = m_selected;
    // A drag of the deleted point has nothing left to move.
    EndDrag();
    m_selected = 0;
    RepaintNow();
    if (m_pControlGroup != nullptr)
    {
        GradientHintDelete hint(deleted);
        m_pControlGroup->Update(0, this, &hint);
    }
}

void ColourControl::CCOnKeyDown(wxKeyEvent &)
{
    // The event is not examined: each call counts as a request to delete.
    dprintf("Colour controls caught the key press\n");
    DeleteKeyPressed();
}

void ColourControl::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    if (auto *add = dynamic_cast<GradientHintAdd *>(hint))
    {
        // A point added elsewhere becomes the selection, which fills the rows and sends a select
        // hint in turn.
        SetSelect(add->id);
        m_bDragSelected = false;
        SetDirty();
        Repaint();
    }
    else if (dynamic_cast<GradientHintMove *>(hint) != nullptr)
    {
        SetDirty();
        Repaint();
    }
    else if (auto *changing = dynamic_cast<NodeChangingHint *>(hint))
    {
        // Node ids are checked while still signed; a negative one would turn into a huge unsigned
        // number.
        if (dynamic_cast<VUITreeSlider *>(sender) != nullptr && changing->m_nodeID > 0)
            TreeChanged(static_cast<unsigned int>(changing->m_nodeID));
    }
    else if (auto *changed = dynamic_cast<NodeChangedHint *>(hint))
    {
        if (dynamic_cast<VUITreeSlider *>(sender) != nullptr && changed->m_nodeID > 0)
            TreeChanged(static_cast<unsigned int>(changed->m_nodeID));
    }
    else
    {
        // The deleted point may be the one being dragged.
        if (dynamic_cast<GradientHintDelete *>(hint) != nullptr)
            EndDrag();
        GradientControlComp::OnUpdate(id, sender, hint);
    }
}

void ColourControl::DrawUnselected(wxDC *dc)
{
    if (m_pGradient == nullptr)
        return;
    const wxPen fgPen(GetFgColour());
    dc->SetPen(fgPen);
    for (const Gradient::CONTROL_POINT &p : m_pGradient->GetSortedPoints())
    {
        if (p.id == m_selected || p.position < m_displayMin || p.position > m_displayMax)
            continue;
        const int x = MarkerX(p.position);
        dc->SetBrush(wxBrush(MarkerColour(p)));
        dc->DrawEllipse(x - 4, 6, 8, 8);
        DrawChannelDots(dc, p, x);
    }
    // Takes the local pen and brush out of the DC again.
    dc->SetPen(wxNullPen);
    dc->SetBrush(wxNullBrush);
}

void ColourControl::DrawSelected(wxDC *dc)
{
    Gradient::CONTROL_POINT p;
    if (m_selected == 0 || m_pGradient == nullptr || !m_pGradient->GetPoint(m_selected, p) ||
        p.position < m_displayMin || p.position > m_displayMax)
        return;
    const int x = MarkerX(p.position);
    const wxColour marker = MarkerColour(p);
    const wxPen fgPen(GetFgColour());
    dc->SetPen(fgPen);
    dc->SetBrush(wxBrush(marker));
    dc->DrawLine(x, 0, x, 50);
    // Leads from the marker to the middle of the colour dot; OnDraw paints the dot afterwards,
    // over the end of this line.
    dc->DrawLine(x, 50, 200, 85);
    dc->DrawRectangle(x - 5, 0, 10, 7);
    dc->DrawEllipse(x - 5, 2, 10, 10);
    dc->SetPen(wxPen(marker));
    // Painted in the marker's own colour, this covers the outlines where the box and the circle
    // overlap, so that they look like one shape.
    dc->DrawRectangle(x - 4, 2, 8, 5);
    // DrawChannelDots draws its outlines and dashes in the current pen, which was the marker's
    // colour until here.
    dc->SetPen(fgPen);
    DrawChannelDots(dc, p, x);
    dc->SetPen(wxNullPen);
    dc->SetBrush(wxNullBrush);
}

void ColourControl::DrawColourDot(wxDC *dc)
{
    Gradient::CONTROL_POINT p;
    // Without a selected point the dot is filled with the background and shows as an empty ring.
    // Otherwise it shows the full colour, including channels the point does not set, unlike the
    // marker.
    wxColour fill = GetBgColour();
    if (m_selected != 0 && m_pGradient != nullptr && m_pGradient->GetPoint(m_selected, p))
        fill = CtoWxC(p.colour);
    dc->SetBrush(wxBrush(fill));
    dc->SetPen(wxPen(GetFgColour()));
    // The hit test in OnMouseDownLeft uses the middle of this circle, (200, 85); move both
    // together.
    dc->DrawEllipse(193, 78, 15, 15);
    dc->SetPen(wxNullPen);
    dc->SetBrush(wxNullBrush);
}

void ColourControl::OnDraw(wxDC *dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    if (IsDirty())
        RecalcColours();
    if (w <= 0 || h <= 0)
        return;
    // Drawn into a bitmap first to avoid flicker. The order matters: background, other markers,
    // then the selected marker above them, and the colour dot last.
    PaintOffScreen(dc, w, h, [&](wxMemoryDC &memory) {
        const wxColour bg = GetBgColour();
        memory.SetPen(wxPen(bg));
        memory.SetBrush(wxBrush(bg));
        memory.DrawRectangle(0, 0, w, h);
        DrawUnselected(&memory);
        DrawSelected(&memory);
        DrawColourDot(&memory);
    });
}
