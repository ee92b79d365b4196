// The entries of a drop-down list and the owner interface that the list box
// and the list button implement: the entries, a copy of the skin and the
// selection that the open list reads.
#ifndef VASKUI_VASKLISTBOXCALLBACK_H
#define VASKUI_VASKLISTBOXCALLBACK_H

#include <memory>
#include <string>
#include <vector>

#include <wx/colour.h>

#include "VaskListBoxInfo.h"

class ExpandedVaskListBox;
class VaskwxBitmapCache;
class wxBitmap;
class wxDC;
class wxWindow;

using VaskString = std::string;

// One row of a drop-down list; the list that holds it owns it.
class VaskListBoxElement
{
public:
    VaskListBoxElement(int height, void *clientData, bool selectable)
        : m_height(height), m_pClientData(clientData), m_bSelectable(selectable)
    {}
    virtual ~VaskListBoxElement() = default;

    virtual void Draw(wxDC *dc, int x, int y) = 0;
    virtual VaskString GetString() const { return VaskString(); }
    virtual void SetString(const VaskString &) {}

    int GetHeight() const { return m_height; }
    void *GetClientData() const { return m_pClientData; }
    bool IsSelectable() const { return m_bSelectable; }

protected:
    int m_height;
    void *m_pClientData; // the owner's; never freed here
    bool m_bSelectable;
};

class VaskListBoxText : public VaskListBoxElement
{
public:
    // The height is the owner window's character height now; a later font
    // change leaves it.
    VaskListBoxText(wxWindow *owner, const VaskString &text, void *clientData);

    void Draw(wxDC *dc, int x, int y) override;
    VaskString GetString() const override { return m_text; }
    void SetString(const VaskString &text) override { m_text = text; }

private:
    VaskString m_text;
};

// 8 pixels high, never highlighted or chosen; a line through its middle.
class VaskListBoxSeperator : public VaskListBoxElement
{
public:
    VaskListBoxSeperator() : VaskListBoxElement(8, nullptr, false) {}

    void Draw(wxDC *dc, int x, int y) override;
};

// The hook through which a list box or list button asks its owner to refill
// its entries each time before it opens its list.
template <class List>
class VaskListDisplayCallback
{
public:
    virtual ~VaskListDisplayCallback() = default;
    virtual void UpDateData(List *list) = 0;
};

// The owner of an open list: its entries, a copy of its skin and its
// selection. The open list reads them, clears m_pExpanded and calls Show(true)
// when it closes, and reports a choice through SetSelected(index, true). The
// list box and the list button share its entry operations.
class VaskListBoxCallback
{
public:
    VaskListBoxCallback() = default;
    virtual ~VaskListBoxCallback() = default;
    VaskListBoxCallback(const VaskListBoxCallback &) = delete;
    VaskListBoxCallback &operator=(const VaskListBoxCallback &) = delete;

    virtual int GetSelected() = 0;
    virtual void SetSelected(int index, bool notify) = 0;
    // Returns bool so that a window owner overrides this and its window's Show at once.
    virtual bool Show(bool show) = 0;

    void CopySkin(const VaskListBoxInfo &info);

    // Changing the entries closes an open list first, without a report. A
    // text entry is as high as the owner window's characters; an index out
    // of range stops the program, naming the owner's source.
    void Append();
    void Append(const VaskString &text, void *data);
    void Insert(int index);
    void Insert(int index, const VaskString &text, void *data);
    void Delete(int index);
    bool Delete(const VaskString &text);
    int GetCount() const { return static_cast<int>(elements.size()); }
    void *GetItemData(int index) const;
    VaskString GetItemText(int index) const;

    ExpandedVaskListBox *m_pExpanded = nullptr; // the open list, null when closed
    std::vector<std::unique_ptr<VaskListBoxElement>> elements;
    const VaskwxBitmapCache *bitmaps = nullptr;
    int textLeft = 0;
    int textTop = 0;
    int textWidth = 0;
    int textHeight = 0;
    wxColour textColour{0, 0, 0};
    int maxListHeight = 0;
    const wxBitmap *selDot = nullptr;
    wxColour listColour{0, 0, 0};
    wxColour highlightColour{0, 0, 0};
    wxColour highlightTextColour{0, 0, 0};
    const wxBitmap *scrollOffImage = nullptr;
    const wxBitmap *scrollUpImage = nullptr;
    const wxBitmap *scrollDownImage = nullptr;
    int selected = -1;

protected:
    // An owner window whose assertions name source (the window's base is made
    // before this one, so it is a window already).
    VaskListBoxCallback(wxWindow *entryWindow, const char *source) : m_pEntryWindow(entryWindow), m_pSource(source) {}

    VaskListBoxElement &EntryAt(int index) const;
    // Changing the entries closes an open list first; the list never outlives them.
    virtual void CloseOpenList() {}

private:
    void AppendEntry(VaskListBoxElement *entry);
    void InsertEntry(int index, VaskListBoxElement *entry);

    wxWindow *m_pEntryWindow = nullptr;        // the owner itself
    const char *m_pSource = "src/VaskListBox"; // named in the entries' assertions
};

#endif
