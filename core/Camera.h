#pragma once
// The camera: a pose around the planet, a view plane at distance 1 and the
// mapping between image points, rays and world points.
//
// Right is q(1, 0, 0), up q(0, 1, 0) and the view direction q(0, 0, -1), q
// being the orientation. Image points run 0 to 1 left to right and bottom to
// top; pixel (i, j) of a W x H target is at ((i + 1/2) / W, (j + 1/2) / H).
// Queries write nothing, so render workers may share one camera.
#include <cstdint>
#include "ParamObj.h"
#include "PluginFactory.h"
#include "Vectors.h"

struct Ray {
  Vec3d origin;
  Vec3d dir;  // unit
};

class Camera : public ParamObj {
 public:
  static constexpr uint32_t kUniqueID = 0x20002;
  enum { kPosition = 0, kOrientation = 1, kFieldOfView = 2 };
  static constexpr double kDefaultFOV = 1.0471975511965976;  // pi / 3
  static constexpr double kMinFOV = 0.001;
  static constexpr double kMaxFOV = 3.1;

  // Written by callers, never stored.
  int imageWidth = 1024;
  int imageHeight = 466;
  double aspect;
  double viewWidth;  // view plane at distance 1
  double viewHeight;
  double nearClip = 1.0;
  double farClip = 1e9;
  int redraw = 1;  // raised by Invalidate and pose changes; the view clears it

  Camera();
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_CAMERA; }
  std::string ClassName() override { return "Camera"; }
  // Writes the field of view the view plane gives, then the parameters.
  int Save(VaskOutputStream &out) override;
  // A copy with the same fields as well as the same parameters.
  ParamObj *Clone() override;
  // 0, 1 and -1 re-read the pose; 2 sets the view plane from the field of view.
  void Update(int index, FunContext *ctx) override;

  virtual void Invalidate();
  virtual double GetAspect() const { return aspect; }
  // false (nothing changed) for a value that is not positive and finite.
  virtual bool SetAspect(double a, FunContext *ctx);
  // Horizontal, radians, from the view plane.
  virtual double GetFOV() const;
  // Clamped to kMinFOV..kMaxFOV; false for a non-finite value.
  virtual bool SetFOV(double fov, FunContext *ctx);

  // Pose. The getters answer the pose the setters or Update last gave (the
  // context is not read); the setters write the parameters and the pose
  // together and refuse (false, pose kept) what would give no valid pose.
  virtual Vec3d GetPosition(FunContext *ctx = nullptr) const;
  virtual Vec3d GetDirection(FunContext *ctx = nullptr) const;
  virtual Vec3d GetUpVector(FunContext *ctx = nullptr) const;
  virtual Vec3d GetRightVector(FunContext *ctx = nullptr) const;
  virtual Vec3d EyePosition(FunContext *ctx) const;
  virtual Quaternion GetOrientation(FunContext *ctx = nullptr) const;
  virtual bool SetPosition(const Vec3d &p, FunContext *ctx = nullptr);
  // The direction need not be unit; up is made perpendicular to it.
  virtual bool SetOrientation(const Vec3d &direction, const Vec3d &up, FunContext *ctx = nullptr);
  virtual bool SetOrientation(const Quaternion &q, FunContext *ctx = nullptr);
  // orientation = q * orientation: a turn in world space.
  virtual bool Rotate(const Quaternion &q, FunContext *ctx = nullptr);

  // Mapping.
  virtual Ray GetRay(double x, double y) const;
  // The image point of a world point; (-1, -1) at or behind the eye's plane.
  virtual Vec2d ViewPosition(const Vec3d &world) const;
  virtual void ViewRay(const Vec2d &view, Vec3d &origin, Vec3d &dir) const;
  // The size of one pixel at the point.
  virtual double SampleSpacing(const Vec3d &point) const;

  // Geography, in the planet frame at the position (PlanetFrame.h).
  // Longitude and latitude in radians; heading in turns from north towards
  // east (0 <= h < 1); pitch in quarter turns (positive up); roll in half
  // turns (positive lowers the right vector).
  virtual void GetLongLat(double &lon, double &lat) const;
  virtual bool SetLongLat(double lon, double lat, FunContext *ctx = nullptr);
  virtual double GetHeading() const;
  virtual bool SetHeading(double heading, FunContext *ctx = nullptr);
  virtual double GetPitch() const;
  virtual double GetRoll() const;
  virtual bool SetPitchRoll(double pitch, double roll, FunContext *ctx = nullptr);

 private:
  Vec3d position_;
  Quaternion orientation_;
  Vec3d right_, up_, direction_;
  double fovWidth_;  // view-plane width of the field of view, for an unusable viewWidth

  struct Attitude {
    double heading, pitch, roll;
  };
  Attitude GetAttitude() const;
  bool SetAttitude(const Vec3d &position, const Attitude &a, FunContext *ctx);
  void CachePose(const Vec3d &position, const Quaternion &unit);
  void WritePose(const Vec3d &position, const Quaternion &unit, FunContext *ctx);
  double PlaneWidth() const;
  double PlaneHeight() const;
  double EffectiveAspect() const;
};

class CameraPlug : public PluginFactory<Camera> {
 public:
  CameraPlug() : PluginFactory(OTYPE_CAMERA, "Camera") {}
};
