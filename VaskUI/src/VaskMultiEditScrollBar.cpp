#define VASK_SOURCE "src/VaskMultiEditScrollBar"
#include "VaskMultiEditScrollBar.h"

#include "VaskMultiEdit.h"

wxBEGIN_EVENT_TABLE(VaskMultiEditScrollBar, VaskSimpleScrollBar) EVT_KILL_FOCUS(VaskMultiEditScrollBar::OnKillFocus)
    wxEND_EVENT_TABLE()

        VaskMultiEditScrollBar::VaskMultiEditScrollBar(const wxColour &first, const wxColour &second,
                                                       const wxColour &third, int x, int y, int height,
                                                       wxWindow *parent, int id, VaskControlGroupValue *group)
{
    // The track's border on the left edge, next to the text.
    SetLeft(false);
    SetEndButtons(true);
    Create(first, second, third, x, y, height, parent, id, group, 0);
}

VaskMultiEditScrollBar::~VaskMultiEditScrollBar() = default;

void VaskMultiEditScrollBar::OnSliderChange()
{
    if (box == nullptr)
        return;
    const int total = box->LineHeight() * box->LineCount();
    const int h = GetScrollHeight();
    if (total < h)
        return;
    // The view moves also with the caret, and starts at the top: measure from
    // where it is, so that a value of 1 always shows the end.
    lastOffset = static_cast<int>((total - h) - box->TopLine() * box->LineHeight() + 0.5);
    const int offset = static_cast<int>((total - h) * (1.0 - GetSliderVal()) + 0.5);
    if (offset != lastOffset)
    {
        const int delta = lastOffset - offset;
        lastOffset = offset;
        box->SetScrollPos(delta);
    }
}

void VaskMultiEditScrollBar::OnKillFocus(wxFocusEvent &) {}
