// The gradient editor's summary strip: the whole gradient from 0 at the left
// margin to 1 at the right one, a dot for every control point and a larger
// red one for the selected point. It takes no input and sends nothing.
#ifndef VASKUI_GRADIENTSUMMARY_H
#define VASKUI_GRADIENTSUMMARY_H

#include <vector>

#include "Color.h"
#include "GradientControlAux.h"

class GradientSummary : public GradientControlComp
{
public:
    GradientSummary();
    ~GradientSummary() override;

    void OnDraw(wxDC *dc) override;
    using GradientControlComp::Create;
    bool Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    virtual void SetSpace(int left, int right);

    // Client width less both margins, never below 0.
    int GetActiveWidth() const;
    void RecalcColours();
    // The column of a control point's position.
    int PositionToPixel(double position) const;

    const std::vector<Color> &GetColourCache() const { return m_colours; }

private:
    std::vector<Color> m_colours;
    int m_spaceLeft = 0;
    int m_spaceRight = 0;
};

#endif
