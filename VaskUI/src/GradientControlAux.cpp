/*
 * Gradient controls share a bound gradient, a display range and a selected point id, and this code
 * keeps that state in step with other controls. Changes arrive in OnUpdate as hint objects: the
 * hint's dynamic type decides what is stored and whether the control is marked dirty before it
 * repaints. Key presses are copied into VaskWindowKeyEvent objects and sent on through wx event
 * handling, which needs the keyboard focus that a left click gives.
 */
#include "GradientControlAux.h"

#include "VaskOhNo.h"
#include "VaskWindowKeyEvent.h"

GradientControlHint::~GradientControlHint() = default;
GradientHintAdd::~GradientHintAdd() = default;
GradientHintRange::~GradientHintRange() = default;
GradientHintSelect::~GradientHintSelect() = default;
GradientHintMove::~GradientHintMove() = default;
GradientHintValue::~GradientHintValue() = default;
GradientHintDelete::~GradientHintDelete() = default;
GradientHintScroll::~GradientHintScroll() = default;
GradientHintColSmooth::~GradientHintColSmooth() = default;

wxBEGIN_EVENT_TABLE(GradientControlComp, VaskControl) EVT_CHAR(GradientControlComp::OnChar)
    EVT_KEY_DOWN(GradientControlComp::OnKeyDown) EVT_KEY_UP(GradientControlComp::OnKeyUp)
        EVT_LEFT_DOWN(GradientControlComp::OnPartLeftDown) wxEND_EVENT_TABLE()

            GradientControlComp::GradientControlComp() = default;

GradientControlComp::~GradientControlComp() = default;

// Keeps a raw pointer that nothing here deletes, so the gradient must outlive its use or be
// unbound with nullptr. No repaint follows; a null hint to OnUpdate brings one.
void GradientControlComp::Bind(Gradient *gradient)
{
    m_pGradient = gradient;
}

void GradientControlComp::SetDisplayRange(double min, double max)
{
    m_displayMin = min;
    m_displayMax = max;
}

void GradientControlComp::OnMouseDown() {}

void GradientControlComp::SetSelect(unsigned int id)
{
    m_selected = id;
}

void GradientControlComp::OnMouseOver() {}

void GradientControlComp::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    // dynamic_cast of a null hint gives null, so a null hint falls through to the full refresh in
    // the next branch.
    if (dynamic_cast<GradientHintColSmooth *>(hint) != nullptr)
    {
        ClearDirty();
        Repaint();
    }
    else if (hint == nullptr)
    {
        SetDirty();
        Repaint();
    }
    else if (auto *add = dynamic_cast<GradientHintAdd *>(hint))
    {
        SetSelect(add->id);
        SetDirty();
        Repaint();
    }
    else if (auto *range = dynamic_cast<GradientHintRange *>(hint))
    {
        SetDisplayRange(range->min, range->max);
        SetDirty();
        Repaint();
    }
    else if (auto *select = dynamic_cast<GradientHintSelect *>(hint))
    {
        // A new selection changes no colour, so the control repaints without being marked dirty.
        SetSelect(select->id);
        Repaint();
    }
    else if (dynamic_cast<GradientHintDelete *>(hint) != nullptr)
    {
        // Drops the remembered id, which may belong to the point just deleted.
        SetSelect(0);
        SetDirty();
        Repaint();
    }
    else if (dynamic_cast<GradientHintValue *>(hint) != nullptr)
    {
        SetDirty();
        Repaint();
    }
}

void GradientControlComp::OnChar(wxKeyEvent &)
{
    dprintf("OnChar\n");
}

void GradientControlComp::FillKeyEvent(VaskWindowKeyEvent &out, const wxKeyEvent &key)
{
    out.SetEventObject(this);
    out.SetId(0);
    out.m_keyCode = key.GetKeyCode();
    out.m_x = key.GetX();
    out.m_y = key.GetY();
    out.m_controlDown = key.ControlDown();
    out.m_shiftDown = key.ShiftDown();
    out.m_altDown = key.AltDown();
    out.m_metaDown = key.MetaDown();
}

void GradientControlComp::OnKeyDown(wxKeyEvent &event)
{
    dprintf("GC OnKeyDown - Posting a VaskWindowEvent\n");
    VaskWindowKeyEvent out(vaskEVT_WINDOW_KEY_DOWN);
    FillKeyEvent(out, event);
    // Handlers run before this returns, unlike the queued event in OnKeyUp.
    HandleWindowEvent(out);
}

void GradientControlComp::OnKeyUp(wxKeyEvent &event)
{
    dprintf("GC OnUp - Posting a VaskWindowEvent\n");
    VaskWindowKeyEvent out(vaskEVT_WINDOW_KEY_UP);
    FillKeyEvent(out, event);
    // wx queues a clone, so the local event may die here; handlers run later, from the event loop.
    GetEventHandler()->AddPendingEvent(out);
}

void GradientControlComp::OnPartLeftDown(wxMouseEvent &event)
{
    // wx sends key events to the focused window, so without this OnKeyDown and OnKeyUp would not
    // hear the keyboard after a click.
    if (m_bEnabled)
        SetFocus();
    OnLeftDown(event);
}
