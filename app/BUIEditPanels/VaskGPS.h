// The navigation panel's globe: a wire sphere seen slightly from above, drawn
// over a map image, with a marker at a latitude and longitude. Dragging the
// globe turns it about its axis; dragging the marker moves it over the
// front half, and the value group hears ControlSelected at the pick-up,
// ControlDrag while it moves and ControlUnSelected at the release. Idle
// processing is stopped for the whole of a turn or a marker drag.
#pragma once

#include "Color.h"
#include "VaskControl.h"
#include "VaskControlGroup.h"

class wxBitmap;
class wxImage;

// A meridian from (x, y) down to (x, y + h), bulging by w (to the right for a
// positive w), as two quarter ellipses.
void DrawHalfEllipse(wxImage *image, int x, int y, int h, int w, Color colour);
// A parallel from (x1, y1) to (x2, y1) through the apex height y2.
void DrawHalfEllipseHoz(wxImage *image, int x1, int y1, int x2, int y2, Color colour);

class VaskGPS : public VaskControl
{
public:
    VaskGPS();
    ~VaskGPS() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;
    void OnMouseLeaving() override;

    using VaskControl::Create;
    // The map image stays the caller's and gives the control its size; the
    // globe's square is at (originX, originY) inside it.
    bool Create(const wxImage *BgMap, int numArcs, int numParallels, int originX, int originY, int radius, int x, int y,
                wxWindow *parent, int id, VaskControlGroupValue *group);

    // Fractions: longitude -1..1 (times pi gives radians), latitude -1..1
    // (times pi/2, 1 is north).
    float GetLong() const { return m_longitude; }
    float GetLat() const { return m_latitude; }
    // With notify, tells the group ControlDrag; never redraws.
    void SetLongLat(float longitude, float latitude, bool notify);
    bool CurrentlyDragging() const { return m_bDragging; }

    // The marker's screen point, and front 1 on the near half, -1 behind.
    void GetScreenVals(float &sx, float &sy, float &front);
    // The marker to the point of the front half under a screen point.
    void SetFromScreenVals(float x, float y);
    // The latitude circle's height whose front half passes closest to y at x.
    void GetFromScreenValsYChange(float x, float y, float &out);
    // Pulls a point outside the disc to one pixel inside the rim; true when it moved it.
    bool ClampToCircle(float &x, float &y);
    void RedrawGlobeImage();

    float GetRotation() const { return m_rotation; }
    void SetRotation(float rotation) { m_rotation = rotation; }
    bool IsRotating() const { return m_bRotating; }
    bool IsHovered() const { return m_bHover; }
    int GetRadius() const { return m_radius; }
    int GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }

private:
    // The marker's distance from a point when it is on the front, else a
    // value beyond any pick-up distance.
    float FrontMarkerDistance(float x, float y);
    void DrawNow();

    const wxImage *m_pMap = nullptr; // the caller's
    wxImage *m_pWork = nullptr;
    wxBitmap *m_pGlobe = nullptr;
    bool m_bRedraw = false;
    int m_originX = 0;
    int m_originY = 0;
    int m_NumArcs = 10;
    int m_numParallels = 0;
    int m_radius = 100;
    float m_rotation = 0.5f;
    float m_drawnRotation = -1000.0f;
    float m_drawnLongitude = -1000.0f;
    float m_drawnLatitude = -1000.0f;
    bool m_bDrawnHover = false;
    float m_longitude = 0.0f;
    float m_latitude = 0.0f;
    Color m_outlineColour{0.7, 0.7, 0.7};
    Color m_backColour{0.35, 0.35, 0.35};
    Color m_markerColour{0.0, 1.0, 0.0};
    Color m_backMarkerColour{0.0, 0.5, 0.0};
    Color m_dragMarkerColour{0.9, 0.0, 1.0};
    Color m_hoverMarkerColour{1.0, 0.0, 0.0};
    Color m_primeColour{1.0, 0.8, 0.0};
    Color m_backPrimeColour{0.5, 0.4, 0.0};
    Color m_markerLineColour{0.9, 0.0, 1.0};
    Color m_backMarkerLineColour{0.45, 0.0, 0.5};
    bool m_bRotating = false;
    bool m_bMarkerDragging = false;
    bool m_bHover = false;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_bFineDrag = false;
    bool m_bDragging = false;
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned
    bool m_bLastMeta = false;
    float m_fineX = -1000.0f;
    float m_fineY = -1000.0f;
};
