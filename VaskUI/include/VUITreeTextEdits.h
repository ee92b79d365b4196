// The tree's text row: a value of any of the nine parameter types as typed
// text, one small edit field per component after the row's label. The value
// lives only in the fields' texts; each commit is a NodeChangedHint.
#ifndef VASKUI_VUITREETEXTEDITS_H
#define VASKUI_VUITREETEXTEDITS_H

#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "VUITreeControlBase.h"
#include "ValInterface.h"
#include "VaskEdit.h"
#include "VaskTypes.h"

class VUITreeSubEditBox;

// One text field of a row: its box and the box's own group (both owned by the
// row) and its skin (the asset manager's). A field has a group of its own
// since a box copies every text hint of its group into itself.
struct VUITreeEditEntry
{
    VUITreeSubEditBox *box = nullptr;
    VaskControlGroup *group = nullptr;
    const wxBitmap *skin = nullptr;
};

class VUITreeTextEdits : public VUITreeControlBase, public EveryVal
{
public:
    using editentry = VUITreeEditEntry;

    VUITreeTextEdits(AssetManager *assetman, std::string name, bool functionable, PTYPE type);
    ~VUITreeTextEdits() override;

    // Only before Create: the boxes keep the style they were made with.
    void ForceStyle(VaskEdit::EDITSTYLE style);
    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    void SetEditable(bool editable);
    int GetMaxWidth() override;
    int GetMaxHeight() override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;

    // Before Create a value read is the type's zero and a write does nothing.
    void GetValue(int &value) override;
    void SetValue(int value) override;
    void GetValue(double &value) override;
    void SetValue(double value) override;
    void GetValue(Vec2d &value) override;
    void SetValue(Vec2d value) override;
    void GetValue(Vec3d &value) override;
    void SetValue(Vec3d value) override;
    void GetValue(Vec4d &value) override;
    void SetValue(Vec4d value) override;
    void GetValue(Quaternion &value) override;
    void SetValue(Quaternion value) override;
    void GetValue(Color &value) override;
    void SetValue(Color value) override;
    void GetValue(ColorA &value) override;
    void SetValue(ColorA value) override;
    void GetValue(std::string &value) override;
    void SetValue(std::string value) override;

    PTYPE GetType() const { return m_type; }
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    // Null before Create.
    VUITreeSubEditBox *GetField(int index) const { return m_fields.at(index).box; }

private:
    template <class T>
    void ReadComponents(T &value);
    template <class T>
    void WriteComponents(const T &value);

    bool m_editable = true;
    PTYPE m_type;
    VaskEdit::EDITSTYLE m_style;
    bool m_created = false; // the row's own: still false while the base's Create measures the row
    std::vector<editentry> m_fields;
};

#endif
