// The entries and the owner interface keep the list box's source name in
// their assertions.
#define VASK_SOURCE "src/VaskListBox"
#include "VaskListBoxCallback.h"

#include <cstddef>

#include <wx/dcclient.h>

#include "VaskAssert.h"
#include "VaskText.h"

// The height is one character line in the owner window's font, measured once here, so a later font
// change on the owner does not alter it.
VaskListBoxText::VaskListBoxText(wxWindow *owner, const VaskString &text, void *clientData)
    : VaskListBoxElement(0, clientData, true), m_text(text)
{
    VaskAssert(owner != nullptr);
    wxClientDC dc(owner);
    m_height = dc.GetCharHeight();
}

void VaskListBoxText::Draw(wxDC *dc, int x, int y)
{
    VaskAssert(dc != nullptr);
    dc->DrawText(ToWx(m_text), x, y);
}

void VaskListBoxSeperator::Draw(wxDC *dc, int x, int y)
{
    VaskAssert(dc != nullptr);
    wxCoord left = 0, top = 0, width = 0, height = 0;
    dc->GetClippingBox(&left, &top, &width, &height);
    // The line sits 4 pixels below the entry's top: an entry drawn at y = 20 gets its line at 24.
    dc->DrawLine(left, y + 4, x + width, y + 4);
}

void VaskListBoxCallback::CopySkin(const VaskListBoxInfo &info)
{
    bitmaps = info.bitmaps;
    textLeft = info.textLeft;
    textTop = info.textTop;
    textWidth = info.textWidth;
    textHeight = info.textHeight;
    textColour = info.textColour;
    maxListHeight = info.maxListHeight;
    selDot = info.selDot;
    listColour = info.listColour;
    highlightColour = info.highlightColour;
    highlightTextColour = info.highlightTextColour;
    scrollOffImage = info.scrollOffImage;
    scrollUpImage = info.scrollUpImage;
    scrollDownImage = info.scrollDownImage;
}

// Takes ownership of the entry. An open list is closed before the vector changes, so it never
// shows entries that no longer match.
void VaskListBoxCallback::AppendEntry(VaskListBoxElement *entry)
{
    CloseOpenList();
    elements.emplace_back(entry);
}

void VaskListBoxCallback::Append()
{
    AppendEntry(new VaskListBoxSeperator);
}

void VaskListBoxCallback::Append(const VaskString &text, void *data)
{
    AppendEntry(new VaskListBoxText(m_pEntryWindow, text, data));
}

// The range check shared by inserting, deleting by index and the item getters. With three entries
// 0 to 2 pass, while -1 and 3 fail, as does any index when there are no entries.
VaskListBoxElement &VaskListBoxCallback::EntryAt(int index) const
{
    if (!(index >= 0 && static_cast<size_t>(index) < elements.size()))
        VaskAssertFailed(m_pSource, __PRETTY_FUNCTION__, "index < elements.size()");
    return *elements[static_cast<size_t>(index)];
}

void VaskListBoxCallback::InsertEntry(int index, VaskListBoxElement *entry)
{
    // Owned from the first step, so the entry is freed if a later step throws before the vector
    // takes it.
    std::unique_ptr<VaskListBoxElement> owned(entry);
    // The index must name an existing entry, and the new one goes before it. An index equal to the
    // size fails, so adding at the end goes through Append.
    EntryAt(index);
    CloseOpenList();
    elements.insert(elements.begin() + index, std::move(owned));
}

void VaskListBoxCallback::Insert(int index)
{
    InsertEntry(index, new VaskListBoxSeperator);
}

void VaskListBoxCallback::Insert(int index, const VaskString &text, void *data)
{
    InsertEntry(index, new VaskListBoxText(m_pEntryWindow, text, data));
}

void VaskListBoxCallback::Delete(int index)
{
    // Called for its range check alone, before the list is closed or anything is erased.
    EntryAt(index);
    CloseOpenList();
    elements.erase(elements.begin() + index);
}

// Removes the first entry whose text matches and leaves later duplicates. An open list is closed
// only when there is a match.
bool VaskListBoxCallback::Delete(const VaskString &text)
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i]->GetString() == text)
        {
            CloseOpenList();
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

void *VaskListBoxCallback::GetItemData(int index) const
{
    return EntryAt(index).GetClientData();
}

VaskString VaskListBoxCallback::GetItemText(int index) const
{
    return EntryAt(index).GetString();
}
