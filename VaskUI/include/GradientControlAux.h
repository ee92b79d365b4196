// What the parts of the gradient editor share: the base GradientControlComp
// (the bound gradient, the displayed range, the selected point and the
// reactions to the other parts' hints) and the gradient hints through which
// the parts keep each other up to date.
#ifndef VASKUI_GRADIENTCONTROLAUX_H
#define VASKUI_GRADIENTCONTROLAUX_H

#include <wx/event.h>

#include "VaskControl.h"
#include "VaskControlHint.h"

class Gradient;

class GradientControlHint : public VaskControlHint
{
public:
    ~GradientControlHint() override;
};

// A point was just added; sent with the adding part's control id.
class GradientHintAdd : public GradientControlHint
{
public:
    explicit GradientHintAdd(unsigned int id = 0) : id(id) {}
    ~GradientHintAdd() override;

    unsigned int id;
};

class GradientHintRange : public GradientControlHint
{
public:
    GradientHintRange(double min = 0.0, double max = 1.0) : min(min), max(max) {}
    ~GradientHintRange() override;

    double min;
    double max;
};

class GradientHintSelect : public GradientControlHint
{
public:
    explicit GradientHintSelect(unsigned int id = 0) : id(id) {}
    ~GradientHintSelect() override;

    unsigned int id;
};

class GradientHintMove : public GradientControlHint
{
public:
    GradientHintMove(double oldPosition = 0.0, double newPosition = 0.0)
        : oldPosition(oldPosition), newPosition(newPosition)
    {}
    ~GradientHintMove() override;

    double oldPosition;
    double newPosition;
};

// A colour or position edited.
class GradientHintValue : public GradientControlHint
{
public:
    ~GradientHintValue() override;
};

class GradientHintDelete : public GradientControlHint
{
public:
    explicit GradientHintDelete(unsigned int id = 0) : id(id) {}
    ~GradientHintDelete() override;

    unsigned int id;
};

// A dragged point sits at an end of the displayed range.
class GradientHintScroll : public GradientControlHint
{
public:
    GradientHintScroll(int atMaximum = 0, double amount = 0.0) : atMaximum(atMaximum), amount(amount) {}
    ~GradientHintScroll() override;

    int atMaximum; // 1 at the upper end, 0 at the lower
    double amount;
};

// Nothing sends it.
class GradientHintColSmooth : public GradientControlHint
{
public:
    ~GradientHintColSmooth() override;
};

class GradientControlComp : public VaskControl
{
public:
    GradientControlComp();
    ~GradientControlComp() override;

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseOver() override;

    // Not owned; may be null. (It hides the control's Bind for a group, so
    // that Bind(nullptr) unbinds the gradient.)
    virtual void Bind(Gradient *gradient);
    // Callers keep 0 <= min <= max <= 1; nothing is checked or redrawn here.
    virtual void SetDisplayRange(double min, double max);
    virtual void OnMouseDown();
    virtual void SetSelect(unsigned int id);

    Gradient *GetGradient() const { return m_pGradient; }
    double GetDisplayMin() const { return m_displayMin; }
    double GetDisplayMax() const { return m_displayMax; }
    unsigned int GetSelected() const { return m_selected; }

    void OnChar(wxKeyEvent &event);
    // A 22000 event, processed before this returns and then by the parents.
    void OnKeyDown(wxKeyEvent &event);
    // A 22001 event, queued for the event loop.
    void OnKeyUp(wxKeyEvent &event);
    // Takes the keyboard focus, so that the keys of the part clicked reach
    // the editor holding it.
    void OnPartLeftDown(wxMouseEvent &event);

protected:
    double m_displayMin = 0.0;
    double m_displayMax = 1.0;
    Gradient *m_pGradient = nullptr; // not owned
    unsigned int m_selected = 0;

private:
    void FillKeyEvent(VaskWindowKeyEvent &out, const wxKeyEvent &key);

    wxDECLARE_EVENT_TABLE();
};

#endif
