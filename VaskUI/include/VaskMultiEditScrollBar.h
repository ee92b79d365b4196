#ifndef VASKUI_VASKMULTIEDITSCROLLBAR_H
#define VASKUI_VASKMULTIEDITSCROLLBAR_H

#include <wx/colour.h>
#include <wx/event.h>

#include "VaskSimpleScrollBar.h"

class VaskControlGroupValue;
class VaskMultiEdit;

// The box's vertical scroll bar, a child window of the box: its slider value
// is the view's place in the text, 1 showing the end.
class VaskMultiEditScrollBar : public VaskSimpleScrollBar
{
public:
    VaskMultiEditScrollBar(const wxColour &first, const wxColour &second, const wxColour &third, int x, int y,
                           int height, wxWindow *parent, int id, VaskControlGroupValue *group);
    ~VaskMultiEditScrollBar() override;

    void SetBox(VaskMultiEdit *scrolled) { box = scrolled; }
    int GetScrollHeight() const { return VaskSimpleScrollBar::GetScrollHeight(); }
    // Turns the slider value into a scroll step of the box.
    void OnSliderChange() override;
    void OnKillFocus(wxFocusEvent &event);

protected:
    VaskMultiEdit *box = nullptr; // the parent window
    int lastOffset = 0;           // pixels from the bottom of the text

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
