// Keeps the settings of a render record twice, as members that the getters and the stream use and
// as engine parameters, and carries changes both ways. Update copies parameters into members after
// an engine-side edit, while loading fills the members first and then pushes them into the
// parameters. The setters write both sides themselves and notify the base directly. Both
// constructors build the parameters at once, because the later calls reach them by index.
#define APP_SOURCE "app/VaskRenderObj"
#include "VaskRenderObj.h"

#include <cmath>

#include "AppAssert.h"
#include "Core.h"
#include "ParamMaker.h"
#include "Scene.h"
#include "VaskStream.h"

namespace {

// Gives null while there is no core, and the callers pass that on as the context. Once there is a
// core, it must have a current scene.
FunContext *DefaultContext()
{
    return globalCore ? &globalCore->CurrentScene()->defaultContext : nullptr;
}

// These limits serve both the parameter ranges in MakeParams and the clamping in LoadEntryData, so
// a change here keeps the two in step.
constexpr int kMinAntialiasing = 1, kMaxAntialiasing = 6;
constexpr double kMinDetail = 0.0, kMaxDetail = 10.0;
constexpr int kMinSide = 1, kMaxSide = 10000000;

} // namespace

VaskRenderEntry::VaskRenderEntry()
{
    MakeParams();
}

VaskRenderEntry::VaskRenderEntry(double geometryDetail, int antialiasing, int shadows, int landShadows, int width,
                                 int height)
    : m_antialiasing(antialiasing), m_geometryDetail(geometryDetail), m_shadows(shadows), m_landShadows(landShadows),
      m_width(width), m_height(height)
{
    // The members must hold their values by now, because each parameter is made from its member.
    MakeParams();
}

VaskRenderEntry::~VaskRenderEntry() = default;

void VaskRenderEntry::MakeParams()
{
    name = "Render Entry";
    SetParamCount(kParamCount);
    // The editor kinds and the expert flags are stored with the record.
    MakeParam(*this, kAntialiasing, m_antialiasing, "Antialiasing",
              Attr().Editor(Param::kPlainNumberEditor).Range(kMinAntialiasing, kMaxAntialiasing));
    MakeParam(*this, kBucketSize, m_bucketSize, "Bucket Size", Attr().Auxiliary());
    MakeParam(*this, kGeometryDetail, m_geometryDetail, "Geometry Detail",
              Attr().Editor(Param::kPlainNumberEditor).Range(kMinDetail, kMaxDetail));
    MakeParam(*this, kSubPrimitiveThreshold, m_threshold, "Sub Primitive Threshold", Attr().Auxiliary());
    MakeParam(*this, kShadows, m_shadows, "Shadows", Attr().Editor(Param::kSwitchEditor));
    MakeParam(*this, kLandShadows, m_landShadows, "Land Shadows", Attr().Editor(Param::kSwitchEditor).Auxiliary());
    MakeParam(*this, kWidth, m_width, "Width", Attr().Editor(Param::kComponentEditor).Range(kMinSide, kMaxSide));
    MakeParam(*this, kHeight, m_height, "Height", Attr().Editor(Param::kComponentEditor).Range(kMinSide, kMaxSide));
}

// The reverse of Update's -1 case. A new setting has to be added to both, and to saving and
// loading.
void VaskRenderEntry::SetParamsFromMembers(FunContext *context)
{
    params[kAntialiasing]->Set(int(m_antialiasing), context);
    params[kBucketSize]->Set(int(m_bucketSize), context);
    params[kGeometryDetail]->Set(m_geometryDetail, context);
    params[kSubPrimitiveThreshold]->Set(m_threshold, context);
    params[kShadows]->Set(int(m_shadows), context);
    params[kLandShadows]->Set(int(m_landShadows), context);
    params[kWidth]->Set(int(m_width), context);
    params[kHeight]->Set(int(m_height), context);
}

// The first three indices refresh just their own member; the other five, and -1, reread all eight.
// An index outside the list leaves the members alone but still reaches the base and the modified
// flag.
void VaskRenderEntry::Update(int index, FunContext *context)
{
    switch (index)
    {
    case kAntialiasing:
        m_antialiasing = params[kAntialiasing]->GetInt(context);
        break;
    case kBucketSize:
        m_bucketSize = params[kBucketSize]->GetInt(context);
        break;
    case kGeometryDetail:
        m_geometryDetail = params[kGeometryDetail]->GetDouble(context);
        break;
    case -1:
    case kSubPrimitiveThreshold:
    case kShadows:
    case kLandShadows:
    case kWidth:
    case kHeight:
        m_antialiasing = params[kAntialiasing]->GetInt(context);
        m_bucketSize = params[kBucketSize]->GetInt(context);
        m_geometryDetail = params[kGeometryDetail]->GetDouble(context);
        m_threshold = params[kSubPrimitiveThreshold]->GetDouble(context);
        m_shadows = params[kShadows]->GetInt(context);
        m_landShadows = params[kLandShadows]->GetInt(context);
        m_width = params[kWidth]->GetInt(context);
        m_height = params[kHeight]->GetInt(context);
        break;
    default:
        break;
    }
    // Comes after the switch, so the members are already current when the base's Update runs.
    ParamObj::Update(index, context);
    // An engine-side change of a preset counts as an unsaved change of the planet.
    if (globalCore)
        globalCore->modified = 1;
}

// The order written here is the file format: LoadEntryData reads the same sequence, and nothing in
// the stream would reveal a changed one. It is not the order of ParamIndex, where the bucket size
// comes second instead of fourth.
bool VaskRenderEntry::SaveEntryData(VaskOutputStream &out)
{
    out << name << m_antialiasing << m_geometryDetail << m_threshold << m_bucketSize << m_shadows << m_landShadows
        << m_width << m_height;
    return out.good();
}

bool VaskRenderEntry::LoadEntryData(VaskInputStream &in)
{
    in >> name >> m_antialiasing >> m_geometryDetail >> m_threshold >> m_bucketSize >> m_shadows >> m_landShadows >>
        m_width >> m_height;
    // A damaged file must not hand the render paths a size of 0 or a NaN detail.
    if (!std::isfinite(m_geometryDetail))
        m_geometryDetail = 0.0;
    if (!std::isfinite(m_threshold))
        m_threshold = 1.5;
    // Runs after the finite checks, because a NaN compares false with both limits and could slip
    // through. Antialiasing 9 becomes 6 and width 0 becomes 1, while an infinite detail has
    // already become 0 and not 10.
    ExtremeHelper::ClampValue(kMinAntialiasing, kMaxAntialiasing, m_antialiasing);
    ExtremeHelper::ClampValue(kMinDetail, kMaxDetail, m_geometryDetail);
    ExtremeHelper::ClampValue(kMinSide, kMaxSide, m_width);
    ExtremeHelper::ClampValue(kMinSide, kMaxSide, m_height);
    // Done even when the read failed, so members and parameters still agree when false is
    // returned.
    SetParamsFromMembers(DefaultContext());
    return in.good();
}

void VaskRenderEntry::SetAndNotify(int index, int value)
{
    FunContext *context = DefaultContext();
    params[index]->Set(value, context);
    // The qualified call bypasses this class's own Update, which would reread the members and set
    // the modified flag.
    ParamObj::Update(index, context);
}

void VaskRenderEntry::SetShadows(int shadows)
{
    // The member is set here because the notice that follows does not copy the parameter back into
    // it.
    m_shadows = shadows;
    SetAndNotify(kShadows, shadows);
}

void VaskRenderEntry::SetWidth(int width)
{
    m_width = width;
    SetAndNotify(kWidth, width);
}

void VaskRenderEntry::SetHeight(int height)
{
    m_height = height;
    SetAndNotify(kHeight, height);
}
