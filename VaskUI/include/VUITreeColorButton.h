// A colour parameter as a round swatch button in the tree: a press asks the
// owner for a colour editor (NodeButtonPushHint); the owner writes the chosen
// colour back through ColorVal and the swatch repaints in it.
#ifndef VASKUI_VUITREECOLORBUTTON_H
#define VASKUI_VUITREECOLORBUTTON_H

#include <memory>
#include <string>

#include "Color.h"
#include "GraphicsFunctions.h"
#include "VUITreeSubPrimBase.h"
#include "ValInterface.h"

class VUITreeColorButton : public VUITreeSubPrimBase, public ColorVal
{
public:
    VUITreeColorButton(AssetManager *assetman, std::string name, bool functionable, Color colour);
    ~VUITreeColorButton() override;

    using VUITreeSubPrimBase::Create;
    // The swatch in the row's colours of this moment and the stored colour.
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;

    void GetValue(Color &colour) override { colour = m_colour; }
    // Repaints the swatch; no hint.
    void SetValue(Color colour) override;

    const VaskColImageHolder *GetSwatch() const { return m_pSwatch.get(); }

private:
    std::unique_ptr<VaskColImageHolder> m_pSwatch;
    Color m_colour;
};

#endif
