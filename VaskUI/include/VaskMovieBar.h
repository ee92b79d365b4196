// The time bar of a camera movie: a coloured track with a start marker, an
// end marker and a play-position marker. The start and end markers select a
// span of the bar and the play position moves inside it; programs read and
// set all three as fractions from 0 to 1. The bar draws with device contexts
// only, sends no hints, and reports drags only to a VaskMovieBarCG group:
// the position marker's press and release as ControlSelected /
// ControlUnSelected with the fixed id 102, the drags through the three hooks
// with the bar's own id.
//
// A created bar is not laid out again when it is resized: its limits, track
// and off-screen bitmap stay as they were made.
#ifndef VASKUI_VASKMOVIEBAR_H
#define VASKUI_VASKMOVIEBAR_H

#include <wx/colour.h>

#include "VaskControl.h"
#include "VaskControlGroup.h"

class wxBitmap;

// The group a time bar reports its drags to; the hooks do nothing here.
class VaskMovieBarCG : public VaskControlGroup
{
public:
    // The play position moved by a drag.
    virtual void TimeDrag(unsigned int id, VaskControl *control);
    // The start / end marker is being dragged.
    virtual void StartTimeDrag(unsigned int id, VaskControl *control);
    virtual void EndTimeDrag(unsigned int id, VaskControl *control);
};

class VaskMovieBar : public VaskControl
{
public:
    // The id the position marker's press and release report with.
    static constexpr unsigned int kPositionMarkerId = 102;

    // No window; Create must follow.
    VaskMovieBar();
    // The three marker images stay the caller's.
    VaskMovieBar(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker, int x, int y,
                 int width, int height, wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskMovieBar() override;

    void OnDraw(wxDC *dc) override;
    // Ends a drag without giving back the capture and without a report.
    void Reset() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskControl::Create;
    bool Create(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker, int x, int y,
                int width, int height, wxWindow *parent, int id, VaskControlGroup *group, long style);

    // The setters clamp to 0..1 (not a number counts as 0) and report
    // nothing. Keeping start <= end is the caller's part.
    void SetValue(double value);
    // The play position within the span; 0 while the span has no width.
    double GetValue() const;
    void SetStart(double start);
    void SetEnd(double end);
    double GetStart() const { return m_startFraction; }
    double GetEnd() const { return m_endFraction; }
    double GetSubDuration() const { return m_endFraction - m_startFraction; }
    void SetColours(wxColour track, wxColour span, wxColour background);
    // The track's top and height in pixels.
    void SetUp(int top, int height);

    // Drag steps of the play position, the start and the end marker.
    void SetValue(int x, int y);
    void SetValueB(int x, int y);
    void SetValueC(int x, int y);

    // Pixel places: the position marker's left edge, the start marker's
    // right edge, the span's end, and the limits of all three.
    int GetPlayPosition() const { return m_playPos; }
    int GetStartPosition() const { return m_startPos; }
    int GetEndPosition() const { return m_endPos; }
    int GetLeftLimit() const { return m_leftLimit; }
    int GetRightLimit() const { return m_rightLimit; }
    int GetMarkerTop() const { return m_markerTop; }
    int GetTrackTop() const { return m_trackTop; }
    int GetTrackHeight() const { return m_trackHeight; }
    bool IsDraggingPosition() const { return m_bDragPlay; }
    bool IsDraggingStart() const { return m_bDragStart; }
    bool IsDraggingEnd() const { return m_bDragEnd; }

protected:
    // Clears to the background and fills the span; the track goes under the
    // span only when withTrack is set.
    void DrawBar(wxDC &dc, bool withTrack);
    // Puts the three markers in their places.
    void DrawMarkers(wxDC &dc);
    // The off-screen picture onto the window.
    void Present(wxDC *dc, wxDC &picture);
    // The group, when it is a time-bar group.
    VaskMovieBarCG *BarGroup() const;

    int m_grabOffset = 0;
    int m_rightLimit = 0;
    int m_leftLimit = 0;
    int m_playPos = 0;
    int m_startPos = 0;
    int m_endPos = 0;
    int m_markerTop = 0;
    bool m_bDragPlay = false;
    bool m_bDragStart = false;
    bool m_bDragEnd = false;
    double m_startFraction = 0.0;
    double m_endFraction = 1.0;
    wxColour m_trackColour;
    wxColour m_spanColour;
    wxColour m_backgroundColour;
    const wxBitmap *m_pStartMarker = nullptr; // the caller's
    const wxBitmap *m_pEndMarker = nullptr;
    const wxBitmap *m_pPositionMarker = nullptr;
    int m_trackTop = 0;
    int m_trackHeight = 0;
    wxBitmap *m_pOffscreen = nullptr; // owned

private:
    void Init(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker, int width,
              int height);
    double Fraction(int position) const;
};

// The same bar with an outlined track instead of a filled one.
class VaskVUIMovieBar : public VaskMovieBar
{
public:
    VaskVUIMovieBar();
    VaskVUIMovieBar(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker, int x,
                    int y, int width, int height, wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskVUIMovieBar() override;

    void OnDraw(wxDC *dc) override;
};

#endif
