// What the pop-up and pop-side buttons share: a skinned button that owns a
// VaskMenu, places it at every opening (the subclass decides where), opens
// it on a press while off and closes it on Reset. The menu's entries report
// the choice; the owner calls Reset once it has handled one.
#ifndef VASKUI_VASKPOPBUTTON_H
#define VASKUI_VASKPOPBUTTON_H

#include <wx/event.h>
#include <wx/string.h>

#include "VaskButton.h"

class VaskMenu;

class VaskPopButton : public VaskButton
{
public:
    // Destroys the menu it owns.
    ~VaskPopButton() override;

    // Off and not pressed, the menu hidden and its capture given back when it
    // holds one. Without a menu only the button is switched off.
    void Reset() override;

    bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                long style) override;
    bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                VaskControlGroup *group, long style) override;
    // Takes the menu over (it may be null: the button then opens nothing).
    virtual bool Create(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y,
                        wxWindow *parent, int id, VaskControlGroup *group, long style);
    virtual bool Create(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w, int h,
                        wxWindow *parent, int id, VaskControlGroup *group, long style);

    // Places the menu; nothing without one.
    virtual void SetUpMenu() = 0;

    // The menu's, or nothing (0, -1) without a menu.
    void SetSelected(int id);
    int GetSelected() const;
    void AppendSelectItem(const wxString &text, int id, VaskControlGroup *group);
    void AppendRadioItem(const wxString &text, int id, VaskControlGroup *group);
    void AppendLineBreak();
    void DeleteItemID(int id);
    void DeleteItemPos(int position);
    void ClearAll();
    int FindItem(int id) const;
    void SetItemText(int id, const wxString &text);
    int GetCount() const;

    VaskMenu *GetMenu() const { return m_pMenu; }
    int GetAlign() const { return m_nAlign; }
    int GetUp() const { return m_nUp; }

protected:
    VaskPopButton();
    VaskPopButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, wxWindow *parent,
                  int id, VaskControlGroup *group, long style);
    VaskPopButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w, int h,
                  wxWindow *parent, int id, VaskControlGroup *group, long style);

    void TakeMenu(VaskMenu *menu, int align, int up);
    // The place (x, y) of the parent's client area on the screen.
    wxPoint OnScreen(int x, int y) const;
    // Shows the menu and hands it the mouse.
    void OpenMenu(bool raise);
    // A window the button keeps a pointer to, forgotten when something else
    // destroys it first (the parent destroys its children in order).
    void Watch(wxWindow *window);
    void Unwatch(wxWindow *window);
    virtual void OnWatchedDestroyed(wxWindow *window);

    VaskMenu *m_pMenu = nullptr;
    bool m_bOwnMenu = false;
    int m_nAlign = -1;
    int m_nUp = -1;

private:
    void OnDestroyed(wxWindowDestroyEvent &event);
};

#endif
