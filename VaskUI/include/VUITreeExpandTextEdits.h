// The tree's vector row with two forms, switched by a small push button at
// the alignment point: expanded, one text field per component; collapsed,
// one value for every component, edited with a thumb wheel and one field.
#ifndef VASKUI_VUITREEEXPANDTEXTEDITS_H
#define VASKUI_VUITREEEXPANDTEXTEDITS_H

#include <array>
#include <string>
#include <vector>

#include "VUITreeTextEdits.h"
#include "VaskControlGroup.h"
#include "VaskTypes.h"

class VUITreeSubEditBox;
class VUITreeSubThumbWheel;
class VaskPushButton;

class VUITreeExpandTextEdits : public VUITreeControlBase, public Vec2dVal, public Vec3dVal, public Vec4dVal
{
public:
    using editentry = VUITreeEditEntry;

    // The expand button's group: the release over the button switches the form.
    class YetAnotherControlGroupWrapper : public VaskControlGroup
    {
    public:
        ~YetAnotherControlGroupWrapper() override;
        void ControlUnSelected(unsigned int id, VaskControl *control) override;
        using VaskControlGroup::ControlUnSelected;

        VUITreeExpandTextEdits *m_owner = nullptr; // not owned
    };

    VUITreeExpandTextEdits(AssetManager *assetman, std::string name, bool functionable, PTYPE type);
    ~VUITreeExpandTextEdits() override;

    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    void OnExpandButton();
    int GetMaxWidth() override;
    int GetMaxHeight() override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;

    // Before Create a read is the zero vector and a write does nothing.
    void GetValue(Vec2d &value) override;
    void SetValue(Vec2d value) override;
    void GetValue(Vec3d &value) override;
    void SetValue(Vec3d value) override;
    void GetValue(Vec4d &value) override;
    void SetValue(Vec4d value) override;

    bool IsExpanded() const { return m_expanded; }
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    // Null before Create.
    VUITreeSubEditBox *GetField(int index) const { return m_fields.at(index).box; }
    VUITreeSubEditBox *GetCollapsedField() const { return m_collapsedBox; }
    VUITreeSubThumbWheel *GetWheel() const { return m_wheel; }
    VaskPushButton *GetExpandButton() const { return m_expandButton; }

private:
    // The components shown in the current form, four places whatever the type.
    std::array<double, 4> ReadParts();
    void WriteParts(const std::array<double, 4> &parts);
    void ShowForm();

    bool m_editable = true;
    PTYPE m_type;
    int m_count;
    bool m_created = false; // the row's own, as in the text row
    std::vector<editentry> m_fields;
    VUITreeSubThumbWheel *m_wheel;     // owned
    VUITreeSubEditBox *m_collapsedBox; // owned
    const wxBitmap *m_collapsedSkin = nullptr;
    const double m_wheelMax = 1e50;
    const double m_wheelMin = -1e50;
    const double m_wheelStart = 0.0;
    const double m_wheelStep = 20.0;
    double m_collapsed = 0.0;
    bool m_expanded = true;
    VaskPushButton *m_expandButton = nullptr; // owned: deleted before the groups go
    YetAnotherControlGroupWrapper m_buttonGroup;
};

#endif
