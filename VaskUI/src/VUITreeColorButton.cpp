// Gives a tree row a button showing a colour. The row owns the swatch whose images the button
// draws, so Create builds the swatch and hands over its cache before calling the base Create.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeColorButton.h"

VUITreeColorButton::VUITreeColorButton(AssetManager *assetman, std::string name, bool functionable, Color colour)
    : VUITreeSubPrimBase(assetman, std::move(name), functionable), m_colour(colour)
{}

VUITreeColorButton::~VUITreeColorButton()
{
    // The button draws from the swatch's cache: it goes first.
    delete m_pButton;
    m_pButton = nullptr;
    m_pSwatch.reset();
}

bool VUITreeColorButton::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    m_pSwatch = std::make_unique<VaskColImageHolder>(17, 17, GetBackgroundCol(), GetLineCol(), GetMouseOverCol(),
                                                     GetMouseOverCol(), m_colour);
    SetImageCache(m_pSwatch->GetImageCache());
    return VUITreeSubPrimBase::Create(parent, id, group, style);
}

void VUITreeColorButton::SetValue(Color colour)
{
    // Kept even before Create, which makes the first swatch from it.
    m_colour = colour;
    if (m_pSwatch != nullptr)
        m_pSwatch->ChangeColour(colour);
    // The swatch changes first, so that the repaint shows the new colour.
    if (m_pButton != nullptr)
        m_pButton->Refresh(false);
}
