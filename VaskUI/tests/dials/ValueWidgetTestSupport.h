// Helpers of the value widgets' tests, on top of ControlTestSupport.h: a value
// group that logs its callbacks and the value hints of its broadcasts in
// order, and small pixel helpers.
#ifndef VASKUI_VALUE_WIDGET_TEST_SUPPORT_H
#define VASKUI_VALUE_WIDGET_TEST_SUPPORT_H

#include "ControlTestSupport.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/window.h>

// Colours print as their components in failure messages.
inline void PrintTo(const wxColour &c, std::ostream *os)
{
    *os << "(" << int(c.Red()) << ", " << int(c.Green()) << ", " << int(c.Blue()) << ")";
}

// One entry per call: "Selected", "UnSelected", "Drag", "Changing" (an Update
// with a RealValChanging), "Changed" (with a RealValChanged), "Update" (any
// other hint or none). The hints' values go to `values` in the same order;
// `programmatic` holds each RealValChanged's flag.
class ValueLogGroup : public VaskControlGroupValue
{
public:
    void ControlSelected(unsigned int id, VaskControl *) override { Log("Selected", id); }
    void ControlUnSelected(unsigned int id, VaskControl *) override { Log("UnSelected", id); }
    void ControlDrag(unsigned int id, VaskControl *) override { Log("Drag", id); }
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        if (auto *changing = dynamic_cast<RealValChanging *>(hint))
        {
            Log("Changing", id);
            values.push_back(changing->m_dValue);
        }
        else if (auto *changed = dynamic_cast<RealValChanged *>(hint))
        {
            Log("Changed", id);
            values.push_back(changed->m_dValue);
            programmatic.push_back(changed->m_bProgrammatic);
        }
        else
            Log("Update", id);
        VaskControlGroupValue::Update(id, sender, hint);
    }

    // Forgets what was logged.
    void Forget()
    {
        log.clear();
        ids.clear();
        values.clear();
        programmatic.clear();
    }

    std::vector<std::string> log;
    std::vector<unsigned int> ids;
    std::vector<double> values;
    std::vector<bool> programmatic;

private:
    void Log(const char *what, unsigned int id)
    {
        log.push_back(what);
        ids.push_back(id);
    }
};

using Log = std::vector<std::string>;

// A shown frame with a small sibling window in it, so that the frame does not
// stretch a control under test as its sole child.
class ValueFrame : public ShownFrame
{
public:
    ValueFrame() : ShownFrame(wxSize(400, 300))
    {
        new wxWindow(frame, wxID_ANY, wxPoint(390, 290), wxSize(2, 2));
        Pump();
    }
};

// A solid w x h bitmap.
inline wxBitmap SolidBitmap(const wxColour &c, int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return wxBitmap(image);
}

inline wxColour ImagePixel(const wxImage &image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Pixels of the image that are not `c`.
inline int CountNot(const wxImage &image, const wxColour &c)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (ImagePixel(image, x, y) != c)
                ++n;
    return n;
}

#endif
