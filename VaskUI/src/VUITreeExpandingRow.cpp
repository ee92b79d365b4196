// Draws a row that opens to make room for content and closes again, with a toggle on the tree
// line. A released click flips the toggle and calls the row's SetExpanded. GetMaxWidth and
// GetMaxHeight follow m_expanded and GetContentSize, and OnDraw uses the base drawing while
// collapsed and a kept image of its own while expanded.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeExpandingRow.h"

#include <wx/dcmemory.h>

#include "AssetManager.h"
#include "CrispDC.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskText.h"
#include "VaskVUITree.h"

// ---- VaskRowToggleButton --------------------------------------------------------------

VaskRowToggleButton::VaskRowToggleButton() = default;

VaskRowToggleButton::~VaskRowToggleButton() = default;

bool VaskRowToggleButton::Create(const VaskwxBitmapCache *images, int x, int y, wxWindow *parent, int id,
                                 VaskControlGroup *group, long style)
{
    return VaskButton::Create(images, x, y, parent, id, group, style);
}

void VaskRowToggleButton::OnMouseButton()
{
    VaskButton::OnMouseButton();
    // A click acts when the mouse button is released.
    if (GetMouseDown() || GetButtonDown())
        return;
    const bool expand = !GetOn();
    SetOn(expand);
    Refresh(false);
    if (m_pOwner != nullptr)
        m_pOwner->SetExpanded(expand, false);
}

// ---- VUITreeExpandingRow -----------------------------------------------------------------

VUITreeExpandingRow::VUITreeExpandingRow(AssetManager *assetman, std::string name)
    : VUITreeControlBase(assetman, std::move(name), false)
{}

VUITreeExpandingRow::~VUITreeExpandingRow()
{
    delete m_pToggle;
    m_pToggle = nullptr;
}

// Takes ownership of a toggle allocated by the caller; the destructor deletes it. The toggle gets
// no group, as it reports to its owner directly. It is centred near the tree line: with A at 120,
// a 13-pixel skin starts at 120 - 6.5 + 1 = 114.5, cut to 114.
void VUITreeExpandingRow::CreateToggle(VaskRowToggleButton *toggle)
{
    VaskAssert(m_pToggle == nullptr);
    const VaskwxBitmapCache *skin = nullptr;
    m_assetman->LoadImagesCached("Vuitree_branchtog.sts", skin);
    VaskAssert(skin != nullptr);
    const int W = skin->GetWidth();
    const int H = skin->GetHeight();
    m_pToggle = toggle;
    m_pToggle->SetOwner(this);
    m_halfToggleWidth = static_cast<int>(W * 0.5);
    const int A = GetAllignmentPt();
    m_pToggle->Create(skin, static_cast<int>(A - W * 0.5 + 1), static_cast<int>(17 - H * 0.5), this, -1, nullptr, 0);
    m_pToggle->SetOn(m_expanded);
}

// Changes the toggle's picture only and leaves m_expanded alone.
void VUITreeExpandingRow::SetToggle(bool on)
{
    if (m_pToggle == nullptr)
        return;
    m_pToggle->SetOn(on);
    m_pToggle->Refresh(false);
}

void VUITreeExpandingRow::RelayTree()
{
    // The whole tree is refreshed from its root, not just the row; a row without a node does
    // nothing.
    if (VaskVUIControlNode *node = GetVUIControlNode())
        node->GetRoot()->Refresh();
}

int VUITreeExpandingRow::GetMaxWidth()
{
    int w = 0, h = 0;
    if (m_expanded && GetContentSize(w, h))
        return GetAllignmentPt() + m_halfToggleWidth + w;
    return GetAllignmentPt() + m_halfToggleWidth + 1;
}

int VUITreeExpandingRow::GetMaxHeight()
{
    int w = 0, h = 0;
    // Content 100 high makes the row 116; without content the expanded row keeps the collapsed
    // height.
    if (m_expanded && GetContentSize(w, h))
        return h + 16;
    return 32;
}

void VUITreeExpandingRow::OnDraw(wxDC *dc)
{
    const wxColour background = CtoWxC(GetBackgroundCol());
    dc->SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc->SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc->SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc->Clear();
    if (!m_expanded)
    {
        VUITreeControlBase::OnDraw(dc);
        return;
    }
    const int A = GetAllignmentPt();
    const int W = GetMaxWidth();
    const int H = GetMaxHeight();
    if (W < 1 || H < 1)
        return;
    // The image only grows. If the row shrinks from 200 to 150, the larger one is reused and the
    // copy below takes its top 150 pixels, which still fit because the line runs the full height.
    if (!m_keptImage.IsOk() || H > m_keptHeight || W > m_keptWidth)
    {
        m_keptImage = wxBitmap(W, H, wxBITMAP_SCREEN_DEPTH);
        // Declared inside the block so that it has released m_keptImage before source selects it.
        wxMemoryDC mdc(m_keptImage);
        MakeCrisp(mdc);
        mdc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
        mdc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
        mdc.SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
        mdc.Clear();
        mdc.SetPen(wxPen(CtoWxC(GetLineCol()), 1, wxPENSTYLE_SOLID));
        mdc.DrawLine(A, 0, A, H);
        mdc.SetFont(m_nameFont);
        mdc.SetTextForeground(m_nameColour);
        std::string text;
        int x = 0;
        // Centred on 16, half the collapsed height, so the name stays put when the row opens.
        if (GetCoolMushName(m_name, text, x, &mdc))
            mdc.DrawText(ToWx(text), x, static_cast<int>(16 - m_nameHeight * 0.5));
        m_keptHeight = H;
        m_keptWidth = W;
    }
    wxMemoryDC source(m_keptImage);
    dc->Blit(0, 0, W, H, &source, 0, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}
