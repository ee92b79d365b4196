// A radio button drawn as a segment with an arrow at each end, which the user drags inside its
// parent: by an end to resize it, by the middle to move it. A press selects it in its set,
// captures the mouse and picks one of three drag flags from where it landed; OnMouseMove then
// calls the matching method until the release clears the flags. The resizing methods renew the
// offscreen bitmap, which OnDraw paints and copies to the window. Only moving the whole segment
// reports a drag to the value group.
#define VASK_SOURCE "src/VaskRingButton"
#include "VaskRingButton.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskValueControlGroup1ofN.h"

namespace {

constexpr int kArrowW = 7;
constexpr int kArrowH = 9;
// An end dragged inwards below this width pushes the segment instead.
constexpr int kNarrowest = 12;

// A wedge from the two corners of one side to the middle of the other.
wxImage *MakeArrow(const wxColour &background, const wxColour &line, bool pointsRight)
{
    // The caller owns the image. It is filled first, so that the smoothed lines have the
    // background to blend with.
    auto *image = new wxImage(kArrowW, kArrowH);
    {
        std::unique_ptr<Filter> plain = CreateFilter(*image);
        Clear(*plain, WxCtoCA(background));
    }
    std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(*image));
    const ColorA colour = WxCtoCA(line);
    const int tip = pointsRight ? 7 : 0;
    const int base = pointsRight ? 0 : 7;
    DrawLine(*smooth, base, 0, tip, 4, colour);
    DrawLine(*smooth, base, 9, tip, 5, colour);
    return image;
}

} // namespace

VaskRingButton::VaskRingButton() = default;

VaskRingButton::VaskRingButton(wxColour background, wxColour line, wxColour fill, int x, int y, int width, int height,
                               wxWindow *parent, int id, VaskValueControlGroup1ofN *group, long style)
    : VaskRadioButton(nullptr, x, y, width, height, parent, id, group, style)
{
    Init(background, line, fill, group);
    MakeOffscreen();
}

VaskRingButton::~VaskRingButton()
{
    delete m_pLeftArrow;
    delete m_pRightArrow;
    delete m_pOffscreen;
}

bool VaskRingButton::Create(wxColour background, wxColour line, wxColour fill, int x, int y, int width, int height,
                            wxWindow *parent, int id, VaskValueControlGroup1ofN *group, long style)
{
    // The skinless base makes the window at the GUI library's size.
    const bool made = VaskRadioButton::Create(nullptr, x, y, width, height, parent, id, group, style);
    if (made)
        SetSize(width, height);
    Init(background, line, fill, group);
    // Comes after SetSize, since the bitmap takes its size from the window.
    MakeOffscreen();
    return made;
}

void VaskRingButton::Init(wxColour background, wxColour line, wxColour fill, VaskValueControlGroup1ofN *group)
{
    m_backgroundColour = background;
    m_lineColour = line;
    m_fillColour = fill;
    m_pValueGroup = group;
    m_bDragLeft = m_bDragRight = m_bDragBody = false;
    MakeArrows();
}

void VaskRingButton::MakeArrows()
{
    // Init can run more than once for a button, so the images of the last run go first.
    delete m_pLeftArrow;
    delete m_pRightArrow;
    m_pLeftArrow = MakeArrow(m_backgroundColour, m_lineColour, true);
    m_pRightArrow = MakeArrow(m_backgroundColour, m_lineColour, false);
}

void VaskRingButton::MakeOffscreen()
{
    delete m_pOffscreen;
    // The GUI library makes no bitmap without pixels.
    m_pOffscreen = new wxBitmap(std::max(GetWidth(), 1), std::max(GetHeight(), 1), -1);
}

// A set destroyed first lets its members go; its value side went with it.
VaskValueControlGroup1ofN *VaskRingButton::GetValueGroup() const
{
    VaskControlGroup1ofN *set = GetGroup();
    return m_pValueGroup != nullptr && set == static_cast<VaskControlGroup1ofN *>(m_pValueGroup) ? m_pValueGroup
                                                                                                 : nullptr;
}

void VaskRingButton::OnMouseButton()
{
    if (!GetMouseDown())
    {
        m_bDragLeft = m_bDragRight = m_bDragBody = false;
        ReleaseMouse();
        return;
    }
    int x = 0, y = 0;
    GetLastMousePos(x, y);
    CaptureMouse();
    // Selection happens at the press, not at the release as in the base class, and a press on a
    // segment that is already on is reported again.
    SetOn(true);
    if (VaskControlGroup1ofN *set = GetGroup())
    {
        set->SetOnAll(this, false, nullptr);
        set->ControlSelected(static_cast<unsigned int>(GetId()), this);
    }
    Repaint();
    m_bDragLeft = m_bDragRight = m_bDragBody = false;
    // In a segment 100 wide, x up to 5 takes the left end, 95 and up the right end, and 6 to 94
    // the body.
    if (x <= 5)
        m_bDragLeft = true;
    else if (x > GetWidth() - 6)
    {
        m_bDragRight = true;
        // For the right end m_anchorX is the pointer's last x inside the button; for the body it
        // is the segment's left edge on the screen.
        m_anchorX = x;
        m_anchorY = y;
    }
    else
    {
        m_bDragBody = true;
        // The grab keeps the same spot of the segment under the pointer. m_anchorY holds the top
        // edge on the screen for the whole drag, so the segment moves sideways only.
        m_grabX = x;
        m_anchorX = 0;
        m_anchorY = 0;
        ClientToScreen(&m_anchorX, &m_anchorY);
    }
}

void VaskRingButton::OnMouseMove(int x, int y)
{
    // The move methods use the parent without a test of their own.
    if (!GetMouseDown() || GetParent() == nullptr)
        return;
    if (m_bDragLeft)
        OnMoveLeft(x, y);
    else if (m_bDragRight)
        OnMoveRight(x, y);
    else if (m_bDragBody)
        OnMoveRing(x, y);
}

// The pushes keep the size; they go through SetWindowPos so that a place of
// -1 is taken as one and not as "keep".
void VaskRingButton::OnMoveLeft(int x, int)
{
    const int parentW = GetParent()->GetClientSize().GetWidth();
    const int w = GetWidth(), h = GetHeight(), left = GetPosX(), top = GetPosY();
    // x counts from the present left edge. With left at 100 and w at 80, x = 10 gives a left of
    // 110 and a width of 70, so the right end stays at 180.
    const int width = w - x;
    // Both branches bring the left edge to the pointer. The first resizes down to a width of 13;
    // at 12 or less the second slides the segment at its present size, while its right end stays
    // inside the parent. If neither fits, nothing moves.
    if (width > kNarrowest && left + x > 0)
    {
        SetWindowPos(left + x, top, width, h);
        Repaint();
    }
    else if (width <= kNarrowest && left + x + w < parentW)
    {
        SetWindowPos(left + x, top, w, h);
        Repaint();
    }
    MakeOffscreen();
}

void VaskRingButton::OnMoveRight(int x, int)
{
    const int parentW = GetParent()->GetClientSize().GetWidth();
    const int w = GetWidth(), h = GetHeight(), left = GetPosX(), top = GetPosY();
    // The width changes by the pointer's step since the last move: w = 80, an anchor of 78 and x =
    // 83 give 85.
    const int width = w + x - m_anchorX;
    if (width > kNarrowest && left + width < parentW)
    {
        // The left edge stays put here, so the anchor has to follow the pointer. In the push below
        // the window itself moves by the step, which brings the pointer back to the old anchor, so
        // that branch leaves it alone.
        m_anchorX = x;
        SetWindowPos(left, top, width, h);
        Repaint();
    }
    // Pushed, the left end must stay right of the parent's border too: half
    // the width left of the pointer alone would take it past 0.
    else if (width <= kNarrowest && left + x - w / 2 > 0 && left + x - m_anchorX > 0)
    {
        SetWindowPos(left + x - m_anchorX, top, w, h);
        Repaint();
    }
    MakeOffscreen();
}

void VaskRingButton::OnMoveRing(int x, int y)
{
    wxWindow *parent = GetParent();
    const int parentW = parent->GetClientSize().GetWidth();
    const int w = GetWidth();
    int screenX = x, screenY = y;
    ClientToScreen(&screenX, &screenY);
    // The way goes through screen coordinates because x counts from a window that is itself
    // moving. A pointer at 530 on the screen with a grab of 30 puts the left edge at 500; in a
    // parent whose client area starts at 400 that is 100.
    m_anchorX = screenX - m_grabX;
    int left = m_anchorX, top = m_anchorY;
    parent->ScreenToClient(&left, &top);
    // Keeps the segment inside the parent: 80 wide in 200, it can go from 0 to 120.
    left = std::min(std::max(left, 0), parentW - w);
    SetWindowPos(left, top, w, GetHeight());
    // Reported after the move, so that the group finds the button at its new place.
    if (VaskValueControlGroup1ofN *group = GetValueGroup())
        group->ValueSide().ControlDrag(static_cast<unsigned int>(GetId()), this);
}

void VaskRingButton::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    if (m_pOffscreen == nullptr || m_pLeftArrow == nullptr || m_pRightArrow == nullptr)
        return;
    const int w = GetWidth(), h = GetHeight();
    wxMemoryDC picture(*m_pOffscreen);
    picture.SetBackground(wxBrush(m_backgroundColour, wxBRUSHSTYLE_SOLID));
    picture.SetBrush(wxBrush(m_backgroundColour, wxBRUSHSTYLE_SOLID));
    const wxPen line(m_lineColour, 1, wxPENSTYLE_SOLID);
    picture.SetPen(line);
    picture.Clear();
    picture.DrawBitmap(wxBitmap(*m_pLeftArrow), 0, 0, false);
    picture.DrawBitmap(wxBitmap(*m_pRightArrow), w - kArrowW, 0, false);
    // When on, the sides run down to the bottom edge and the space between them is filled; when
    // off, they stop at the line at 24.
    if (GetOn())
    {
        picture.DrawLine(6, 4, 6, h - 1);
        picture.DrawLine(6, h - 1, w - 7, h - 1);
        picture.DrawLine(w - 7, 4, w - 7, h - 1);
        picture.DrawLine(0, 24, w, 24);
        picture.SetBrush(wxBrush(m_fillColour, wxBRUSHSTYLE_SOLID));
        picture.DrawRectangle(6, 15, w - 12, h - 4);
        // The fill has covered the lines at 24 and at the bottom, so they are drawn again over it.
        picture.SetPen(line);
        picture.DrawLine(0, 24, w - 7, 24);
        picture.DrawLine(6, h - 1, w - 6, h - 1);
    }
    else
    {
        picture.DrawLine(6, 4, 6, 24);
        picture.DrawLine(0, 24, w, 24);
        picture.DrawLine(w - 7, 4, w - 7, 24);
    }
    dc->Blit(0, 0, m_pOffscreen->GetWidth(), m_pOffscreen->GetHeight(), &picture, 0, 0, wxCOPY, false);
    // The bitmap outlives this DC, and must be free of it before it is drawn on again or deleted.
    picture.SelectObject(wxNullBitmap);
}
