// A push button that drops down a list of entries when pressed and keeps the index of the chosen
// one. Setup copies the look and resets the state, both for the constructors that take a skin
// record and for Create. The entries live in the callback base, and OnMouseButton opens the list
// with references to this object. SetSelected records a choice and can report it to the control
// group.
#define VASK_SOURCE "src/VaskListButton"
#include "VaskListButton.h"

#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskImageCache.h"

VaskListButton::VaskListButton() : VaskListBoxCallback(this, VASK_SOURCE) {}

// The comma expression checks info.bitmaps before the push button base receives it. A check in the
// body would come too late, because bases are built first.
VaskListButton::VaskListButton(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                               long style)
    : VaskPushButton((VaskAssert(info.bitmaps != nullptr), info.bitmaps), x, y, parent, id, group, style),
      VaskListBoxCallback(this, VASK_SOURCE)
{
    Setup(info);
}

VaskListButton::VaskListButton(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                               VaskControlGroup *group, long style)
    : VaskPushButton((VaskAssert(info.bitmaps != nullptr), info.bitmaps), x, y, parent, id, group, style),
      VaskListBoxCallback(this, VASK_SOURCE)
{
    Setup(info);
    // The font is stored after Setup, which clears m_bFontGiven.
    m_font = font;
    m_bFontGiven = true;
}

VaskListButton::~VaskListButton()
{
    // The open list was given references to this object, so it is closed before the entries are
    // destroyed.
    CloseOpenList();
    elements.clear();
}

void VaskListButton::Setup(VaskListBoxInfo &info)
{
    // A placeholder record (a failed skin script) has no images to make a button of.
    VaskAssert(info.bitmaps != nullptr);
    CopySkin(info);
    elements.clear();
    m_pExpanded = nullptr;
    selected = -1;
    m_bFontGiven = false;
    m_pDisplayCallback = nullptr;
}

bool VaskListButton::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                            long style)
{
    Setup(info);
    // Setup has already run at this point, so the button is created with its entries empty and its
    // selection at -1.
    return VaskPushButton::Create(info.bitmaps, x, y, parent, id, group, style);
}

bool VaskListButton::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                            VaskControlGroup *group, long style)
{
    Setup(info);
    m_font = font;
    m_bFontGiven = true;
    return VaskPushButton::Create(info.bitmaps, x, y, parent, id, group, style);
}

bool VaskListButton::Show(bool show)
{
    return VaskWindow::Show(show);
}

void VaskListButton::CloseOpenList()
{
    CloseExpandedList(m_pExpanded);
}

// The list shows the new text the next time it opens.
void VaskListButton::SetItemText(int index, const VaskString &text)
{
    EntryAt(index).SetString(text);
}

void VaskListButton::ClearAll()
{
    CloseOpenList();
    elements.clear();
    selected = -1;
    SetDirty();
    Repaint();
}

void VaskListButton::SetSelected(int index, bool notify)
{
    // An index of -1 fails here, so this call cannot clear the selection; ClearAll does that.
    EntryAt(index);
    selected = index;
    if (m_pControlGroup != nullptr && notify)
        m_pControlGroup->ControlSelected(static_cast<unsigned int>(GetId()), this);
    SetDirty();
    Repaint();
}

// Presses and releases report nothing here: the only report is a choice.
void VaskListButton::OnMouseButton()
{
    SetDirty();
    Repaint();
    // Only a press over the button goes on to open the list. A release, or a press while the list
    // is open, ends here after the repaint.
    if (m_pExpanded != nullptr || !GetMouseOver() || !GetMouseDown())
        return;
    // Runs before the list opens, so that changes it makes to the entries are there when the list
    // is shown.
    if (m_pDisplayCallback != nullptr)
        m_pDisplayCallback->UpDateData(this);
    ExpandedVaskListBox *list = OpenExpandedList(*this, *this, m_font, m_bFontGiven, textWidth);
    // Without a window manager a new top-level window gets no keyboard focus of its own.
    list->SetFocus();
}
