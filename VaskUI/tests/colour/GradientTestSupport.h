// Helpers of the gradient editor tests: gradients built in code, a part
// that records its repaints and focus requests, and press / move / release
// through a window's own mouse handlers.
#ifndef VASKUI_GRADIENT_TEST_SUPPORT_H
#define VASKUI_GRADIENT_TEST_SUPPORT_H

#include "ControlTestSupport.h"

#include <initializer_list>

#include "Gradient.h"
#include "GradientControlAux.h"

struct PointSpec
{
    double position;
    Color colour;
    bool r = true, g = true, b = true;
};

// The points in order, so their ids are 1, 2, 3 ...
inline void AddPoints(Gradient &gradient, std::initializer_list<PointSpec> points)
{
    for (const PointSpec &wanted : points)
    {
        Gradient::CONTROL_POINT p;
        p.position = wanted.position;
        p.colour = wanted.colour;
        p.hasRed = wanted.r;
        p.hasGreen = wanted.g;
        p.hasBlue = wanted.b;
        gradient.AddPoint(p);
    }
}

// Counts focus requests besides what RecordingControlOf records.
template <class Base>
class RecordingPartOf : public RecordingControlOf<Base>
{
public:
    using RecordingControlOf<Base>::RecordingControlOf;

    void SetFocus() override
    {
        ++focusRequests;
        Base::SetFocus();
    }

    int focusRequests = 0;
};

inline void Press(wxWindow *w, int x, int y, bool alt = false)
{
    SendMouse(w, wxEVT_LEFT_DOWN, x, y, alt);
}
inline void Move(wxWindow *w, int x, int y, bool alt = false)
{
    wxMouseEvent event(wxEVT_MOTION);
    event.SetEventObject(w);
    event.m_x = x;
    event.m_y = y;
    event.m_altDown = alt;
    event.m_leftDown = true;
    w->ProcessWindowEvent(event);
}
inline void Release(wxWindow *w, int x, int y, bool alt = false)
{
    SendMouse(w, wxEVT_LEFT_UP, x, y, alt);
}

// A windowless listener (register it with Register(VaskControl *)) that keeps
// what the gradient hints of a group's broadcasts carried.
struct GradientHintRecord
{
    std::string type; // "Add", "Range", ..., "none" for an Update without a hint
    unsigned int updateId;
    VaskControl *sender;
    double a; // id, min, old position, atMaximum
    double b; // max, new position, amount
};

class HintSpy : public VaskControl
{
public:
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        GradientHintRecord r{"other", id, sender, 0, 0};
        if (hint == nullptr)
            r.type = "none";
        else if (auto *h = dynamic_cast<GradientHintAdd *>(hint))
            r = {"Add", id, sender, double(h->id), 0};
        else if (auto *h = dynamic_cast<GradientHintRange *>(hint))
            r = {"Range", id, sender, h->min, h->max};
        else if (auto *h = dynamic_cast<GradientHintSelect *>(hint))
            r = {"Select", id, sender, double(h->id), 0};
        else if (auto *h = dynamic_cast<GradientHintMove *>(hint))
            r = {"Move", id, sender, h->oldPosition, h->newPosition};
        else if (dynamic_cast<GradientHintValue *>(hint))
            r.type = "Value";
        else if (auto *h = dynamic_cast<GradientHintDelete *>(hint))
            r = {"Delete", id, sender, double(h->id), 0};
        else if (auto *h = dynamic_cast<GradientHintScroll *>(hint))
            r = {"Scroll", id, sender, double(h->atMaximum), h->amount};
        records.push_back(r);
    }

    std::vector<GradientHintRecord> Of(const std::string &type) const
    {
        std::vector<GradientHintRecord> out;
        for (const GradientHintRecord &r : records)
            if (r.type == type)
                out.push_back(r);
        return out;
    }

    std::vector<GradientHintRecord> records;
};

inline ::testing::AssertionResult SameRgb(const wxColour &a, const wxColour &b)
{
    if (a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(a.Red()) << "," << int(a.Green()) << "," << int(a.Blue())
                                         << ") is not (" << int(b.Red()) << "," << int(b.Green()) << ","
                                         << int(b.Blue()) << ")";
}

#endif
