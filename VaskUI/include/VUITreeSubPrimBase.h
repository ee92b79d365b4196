// The sub-editor button rows: a row whose widget is one skinned push button
// that asks the tree's owner, by a NodeButtonPushHint, to open an editor of
// its own for the row's parameter. The texture and function rows stand for a
// parameter driven by a texture or a function: they park a value of every
// parameter type for the owner and offer the other modes on their function
// button. The curve, gradient and material rows only ask.
#ifndef VASKUI_VUITREESUBPRIMBASE_H
#define VASKUI_VUITREESUBPRIMBASE_H

#include <string>

#include <wx/bitmap.h>

#include "Color.h"
#include "VUITreeControlBase.h"
#include "ValueSlots.h"
#include "VaskControlGroup.h"
#include "VaskImageCache.h"
#include "VaskPushButton.h"
#include "Vectors.h"

class VUITreeSubPrimBase;

// Turns a press of the row's button into the row's OnButtonPush.
class VUITreeSubPrimBaseCG : public VaskControlGroup
{
public:
    VUITreeSubPrimBaseCG();

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

    VUITreeSubPrimBase *m_owner = nullptr; // not owned
};

class VUITreeSubPrimBase : public VUITreeControlBase
{
public:
    VUITreeSubPrimBase(AssetManager *assetman, std::string name, bool functionable);
    ~VUITreeSubPrimBase() override;

    // The row picture is made at the first draw and kept for the row's life.
    void OnDraw(wxDC *dc) override;
    using VUITreeControlBase::Create;
    // Needs the image cache: a row without one stops the program.
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;
    // Sends NodeButtonPushHint with the row's node id through the row's group.
    virtual void OnButtonPush();

    // Borrowed; once, before Create.
    void SetImageCache(const VaskwxBitmapCache *cache);
    const VaskwxBitmapCache *GetImageCache() const { return m_ImageCache; }
    VaskPushButton *GetPushButton() const { return m_pButton; }

protected:
    // The image set of the script as the row's image cache.
    void UseSkin(const char *script);

    VaskPushButton *m_pButton = nullptr;             // owned
    const VaskwxBitmapCache *m_ImageCache = nullptr; // borrowed
    VUITreeSubPrimBaseCG m_buttonGroup;
    wxBitmap *m_pRowImage = nullptr; // owned
};

// The shared frame of the texture and function rows: one store per parameter
// type, nothing converted between them, and the function button's list with
// the row's own mode first.
class VUITreeDriverButton : public VUITreeSubPrimBase, public ValueSlots
{
public:
    // mode: 1 Texture, 2 Function.
    VUITreeDriverButton(AssetManager *assetman, std::string name, bool functionable, int mode, const char *script);
    ~VUITreeDriverButton() override;

    using VUITreeSubPrimBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    void OnFunctionButtonPush() override;
    void UpDateData(VaskListButton *button) override;

    int GetMode() const { return m_mode; }

private:
    // The two other modes, in mode order.
    void OtherModes(int &first, int &second) const;

    int m_mode;
    const char *m_script; // a literal
};

class VUITreeTextureButton : public VUITreeDriverButton
{
public:
    VUITreeTextureButton(AssetManager *assetman, std::string name, bool functionable);
    ~VUITreeTextureButton() override;
};

class VUITreeFunctionButton : public VUITreeDriverButton
{
public:
    VUITreeFunctionButton(AssetManager *assetman, std::string name, bool functionable);
    ~VUITreeFunctionButton() override;
};

// Rows without a function button that only ask for their editor.
class VUITreeCurveButton : public VUITreeSubPrimBase
{
public:
    VUITreeCurveButton(AssetManager *assetman, std::string name);
    ~VUITreeCurveButton() override;
    using VUITreeSubPrimBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
};

class VUITreeGradientButton : public VUITreeSubPrimBase
{
public:
    VUITreeGradientButton(AssetManager *assetman, std::string name);
    ~VUITreeGradientButton() override;
    using VUITreeSubPrimBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
};

class VUITreeMaterialButton : public VUITreeSubPrimBase
{
public:
    VUITreeMaterialButton(AssetManager *assetman, std::string name);
    ~VUITreeMaterialButton() override;
    using VUITreeSubPrimBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
};

#endif
