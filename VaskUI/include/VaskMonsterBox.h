// The multi-column list: a row of column headings, a scrolling area of rows
// whose cells are small live controls (read-only text boxes, check boxes),
// an optional row of push buttons, a scroll bar shown while the rows do not
// fit, and a grip that drags the list taller or shorter. The cells report to
// the list's group themselves; the list reports only the grip's drag.
#ifndef VASKUI_VASKMONSTERBOX_H
#define VASKUI_VASKMONSTERBOX_H

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>

#include "Color.h"
#include "VaskControl.h"
#include "VaskImageCache.h"

// Cells are kept by column, not by row: the box holds columns, a column holds one heading and a
// vector of cells, and row n is position n in those vectors. A cell is a window on the row panel
// wrapped around one control, so it sits both in its column's vector and among the panel's
// children. Headings are no windows and draw on a device context handed to them. Entries name
// their column by index, so the column has to be added first. Caller data for rows lies in a
// separate vector, matched by position alone.
class MonsterColumn;
class MonsterScrollBar;
class VaskButtonToggle;
class VaskEdit;
class VaskMonsterBox;
class VaskPushButton;

class ColumnHeading
{
public:
    ColumnHeading() = default;
    // Virtual because a column owns its heading through a pointer to this base class, and deleting
    // it there must reach the derived destructor, which releases the text and font.
    virtual ~ColumnHeading();
    // With the origin at the headings' row.
    virtual void Draw(wxDC *dc) = 0;

    bool centred = false;
    MonsterColumn *column = nullptr;
};

class TextColumnHeading : public ColumnHeading
{
public:
    // Without a font the device context's font is used.
    TextColumnHeading(const std::string &text, const wxColour &colour);
    TextColumnHeading(const std::string &text, const wxColour &colour, const wxFont &font);
    // Sets the flag together with the font. Assigning the public font field directly leaves
    // fontSet false, which stands for drawing with the device context's font.
    void SetFont(const wxFont &f)
    {
        font = f;
        fontSet = true;
    }
    void Draw(wxDC *dc) override;

    std::string text;
    wxFont font;
    wxColour colour;
    bool fontSet = false;
};

class BitmapColumnHeading : public ColumnHeading
{
public:
    // Keeps the pointer and copies no pixels, so the image must outlive the heading.
    explicit BitmapColumnHeading(const wxBitmap *image) : bitmap(image) {}
    void Draw(wxDC *dc) override;

    const wxBitmap *bitmap = nullptr; // borrowed
};

// One cell: a child window of the row area holding one control.
class ColumnEntry : public wxWindow
{
public:
    // The panel is the wx parent and would destroy the cell with its other children, while the
    // column deletes it too. Cells must therefore go through their column before the panel is
    // destroyed, or the column is left with dangling pointers.
    explicit ColumnEntry(wxPanel *panel);
    void SetColumn(MonsterColumn *owner) { column = owner; }
    MonsterColumn *GetColumn() const { return column; }

    virtual void SetGeometry(int x, int y, int width, int height) = 0;
    virtual bool BelongsToMe(VaskControl *control) = 0;
    virtual VaskControl *GetControl() = 0;

    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

protected:
    MonsterColumn *column = nullptr;

private:
    // The cell classes below declare no event table of their own, so they take their paint and
    // erase handlers from this one. The macro changes the access level, which is why it stands
    // last in the class.
    wxDECLARE_EVENT_TABLE();
};

class StaticTextColumnEntry : public ColumnEntry
{
public:
    StaticTextColumnEntry(wxPanel *panel, const std::string &text, const wxColour &textColour,
                          const wxColour &background, bool centred, VaskControlGroup *group);
    void SetGeometry(int x, int y, int width, int height) override;
    bool BelongsToMe(VaskControl *control) override;
    VaskControl *GetControl() override;
    VaskEdit *GetEdit() const { return edit; }

    std::string text;
    VaskEdit *edit = nullptr; // child window
    bool centred = false;
};

class CheckBoxColumnEntry : public ColumnEntry
{
public:
    CheckBoxColumnEntry(wxPanel *panel, const VaskwxBitmapCache *cache, VaskControlGroup *group, bool on);
    void SetGeometry(int x, int y, int width, int height) override;
    bool BelongsToMe(VaskControl *control) override;
    VaskControl *GetControl() override;
    VaskButtonToggle *GetToggle() const { return toggle; }

    bool on = false;
    VaskButtonToggle *toggle = nullptr; // child window
};

class MonsterColumn
{
public:
    MonsterColumn(VaskMonsterBox *list, int left, int w, ColumnHeading *title);
    ~MonsterColumn();
    // A copy would hold the same heading and cell pointers, and both destructors would delete
    // them.
    MonsterColumn(const MonsterColumn &) = delete;
    MonsterColumn &operator=(const MonsterColumn &) = delete;

    // Stores both and places every cell unscrolled.
    void SetWidth(int left, int w);
    void DeleteEntry(int index);
    void ClearAll();
    // Before position index; an index equal to the count appends.
    void InsertEntry(int index, ColumnEntry *entry, int unused);
    int GetEntryCount() const { return static_cast<int>(entries.size()); }

    int x = 0;
    int width = 0;
    int requestedWidth = 0;
    ColumnHeading *heading = nullptr;   // owned
    std::vector<ColumnEntry *> entries; // child windows of the row area, deleted by the column
    VaskMonsterBox *box = nullptr;
};

class VaskMonsterBox : public VaskControl
{
public:
    // No outline, and the scroll bar's plain arrows.
    static constexpr long kPlain = 0x4;

    VaskMonsterBox();
    VaskMonsterBox(const wxBitmap *frame1, const wxBitmap *frame2, const wxBitmap *divider, int x, int y, int width,
                   int height, std::string &name, wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskMonsterBox() override;

    using VaskControl::Create;
    // The using line above keeps the inherited overloads callable, which this declaration would
    // otherwise hide. The name is a non-const reference, so a string literal cannot be passed; it
    // takes a string variable.
    virtual bool Create(const wxBitmap *frame1, const wxBitmap *frame2, const wxBitmap *divider, int x, int y,
                        int width, int height, std::string &name, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);

    using VaskControl::SetSize;
    void SetSize(int width, int height);

    // Only stores the number; cells already placed keep their position and height until something
    // places them again.
    void SetRowHeight(int h) { rowHeight = h; }
    int GetRowHeight() const { return rowHeight; }
    void Resizable(bool on) { resizable = on; }
    // Only stores the limit; a list that is already taller is not shrunk by this call.
    void SetMaxSize(int h) { maxHeight = h; }
    // The non-const references need named colour variables; a temporary or a constant such as
    // *wxWHITE does not compile.
    void SetColors(wxColour &background, wxColour &frame, wxColour &line);
    void SetSepColour(wxColour &colour) { separatorColour = colour; }
    // Stores a borrowed pointer and tells an existing scroll bar nothing. The image must stay
    // alive as long as the list may use it.
    void SetScrollHandle(const wxBitmap *handle) { scrollHandle = handle; }
    int GetColumnCount() const { return static_cast<int>(columns.size()); }

    void AddColumn(const wxBitmap *bitmap, int width, bool centred);
    void AddColumn(const std::string &text, const wxColour &colour, int width, bool centred);
    void AddColumn(const std::string &text, const wxColour &colour, const wxFont &font, int width, bool centred);
    void AddEntry(int column, const std::string &text, const wxColour &textColour, bool centred);
    void AddEntry(int column, const VaskwxBitmapCache *cache, bool on);
    void InsertEntry(int row, int column, const std::string &text, const wxColour &textColour, bool centred);
    void InsertEntry(int row, int column, const VaskwxBitmapCache *cache, bool on);
    void DeleteRow(int row);
    void ClearAll();
    int GetRowCount() const;
    void FindRowColumn(VaskControl *control, int &row, int &column);
    VaskControl *GetRowColumn(int row, int column);
    ColumnEntry *GetRowColumnEntry(int row, int column);
    // Appends at the next free position, whatever row was added last. With three rows and calls
    // made only for rows 0 and 2, the second pointer lands at index 1 and is taken for row 1's.
    // Call it once per row, in row order, with null where a row has no data. The list cannot
    // delete what a void pointer refers to, so that stays with the caller.
    void AddLineData(void *data) { lineData.push_back(data); }
    void *GetLineData(int row);
    void InsertLineData(int row, void *data);
    void AddButton(const VaskwxBitmapCache *cache, int id, const std::string &toolTip, VaskControlGroup *group);

    void CheckForScroll();
    // 0 top, 1 bottom.
    void SetScrollPos(double position);

    void OnDraw(wxDC *dc) override;
    // When the system takes the capture away no button release has to follow, so a grip drag
    // cannot count on LocalLeftUp alone to end it.
    void OnMouseCaptureLost() override;

    void LocalLeftDown(wxMouseEvent &event);
    void LocalLeftUp(wxMouseEvent &event);
    // wx sends this in place of the second press of a double click, so a quick second press on the
    // grip arrives here and not in LocalLeftDown.
    void LocalLeftDClick(wxMouseEvent &event);
    void LocalMotion(wxMouseEvent &event);

    // For the owner and tests.
    wxPanel *GetPanel() const { return panel; }
    MonsterScrollBar *GetScrollBar() const { return scrollBar; }
    // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned value
    // and throws as well.
    MonsterColumn *GetColumn(int c) const { return columns.at(c); }
    const std::vector<VaskPushButton *> &GetButtons() const { return buttons; }
    int GetScrollOffset() const { return scrollOffset; }
    int GetPanelHeight() const { return panelHeight; }
    int GetListHeight() const { return height; }
    int GetListWidth() const { return width; }
    bool IsDraggingGrip() const { return dragging; }
    const std::string &GetListName() const { return name; }
    const wxBitmap &GetBackBuffer() const { return backBuffer; }

    Color scrollColour{1, 1, 1};

private:
    void Defaults();
    void PlaceEntry(int row, int column, ColumnEntry *entry);
    bool OnGrip(int x, int y) const;
    void MakeCorners();

    std::vector<MonsterColumn *> columns;
    std::vector<VaskPushButton *> buttons;
    std::vector<void *> lineData;
    std::string name = "no name";
    int width = 0;
    int height = 0;
    int panelHeight = 0;
    int rowHeight = 15;
    int baseWidth = 0;
    wxBitmap backBuffer;
    wxColour backgroundColour;
    wxColour frameColour;
    wxColour cellLineColour;
    wxColour separatorColour;
    const wxBitmap *frameBitmaps[3] = {nullptr, nullptr, nullptr};
    const wxBitmap *scrollHandle = nullptr;
    wxPanel *panel = nullptr;
    MonsterScrollBar *scrollBar = nullptr;
    int rowCount = 0;
    bool dragging = false;
    int lastDragY = 0;
    bool resizable = true;
    // MonsterColumn::SetWidth places cells as if this were 0, so after it a scrolled list needs
    // its cells moved by the offset again.
    int scrollOffset = 0;
    int maxHeight = 9999;
    wxBitmap *cornerTopRight = nullptr;
    wxBitmap *cornerBottomRight = nullptr;
    bool plain = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
