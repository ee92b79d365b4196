#pragma once
// A render-settings record: the eight quality settings the renderer draws an
// image with, each also an engine parameter the engine can show and edit.
// The built-in presets, the settings file's stored presets and every
// render-queue entry are such records.
#include <cstdint>
#include <string>

#include "ParamObj.h"

class FunContext;
class VaskInputStream;
class VaskOutputStream;

class VaskRenderEntry : public ParamObj
{
public:
    enum ParamIndex
    {
        kAntialiasing = 0,
        kBucketSize,
        kGeometryDetail,
        kSubPrimitiveThreshold,
        kShadows,
        kLandShadows,
        kWidth,
        kHeight,
        kParamCount
    };

    VaskRenderEntry();
    // Threshold 1.5, bucket size 20.
    VaskRenderEntry(double geometryDetail, int antialiasing, int shadows, int landShadows, int width, int height);
    ~VaskRenderEntry() override;

    uint32_t UniqueID() override { return 0x20019; }
    OTYPE ObjectType() override { return OTYPE_RENDERSETTINGS; }
    std::string ClassName() override { return "Render Entry"; }
    // Members from the parameters (which ones by index), then the base, then
    // the core's modified flag.
    void Update(int index, FunContext *context) override;

    // The stored form: name, then the nine values; no version and no id.
    // Loading brings each value into its parameter's range.
    virtual bool LoadEntryData(VaskInputStream &in);
    virtual bool SaveEntryData(VaskOutputStream &out);

    int GetSubPixel() const { return m_antialiasing; }
    double GetGeometryDetail() const { return m_geometryDetail; }
    // 0.19 x detail + 0.1.
    double GetDiceScale() const { return m_geometryDetail * 0.19 + 0.1; }
    double GetDiceThreshold() const { return m_threshold; }
    int GetBucketSize() const { return m_bucketSize; }
    int GetShadows() const { return m_shadows; }
    int GetLandShadows() const { return m_landShadows; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Member and parameter, then the base's notice; the modified flag stays.
    void SetShadows(int shadows);
    void SetWidth(int width);
    void SetHeight(int height);

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }

protected:
    // Every parameter to its member's value.
    void SetParamsFromMembers(FunContext *context);

    int32_t m_antialiasing = 1;
    double m_geometryDetail = 0.0;
    double m_threshold = 1.5;
    int32_t m_bucketSize = 20;
    int32_t m_shadows = 0;
    int32_t m_landShadows = 0;
    int32_t m_width = 1024;
    int32_t m_height = 468;
    int32_t m_id = 0;

private:
    void MakeParams();
    void SetAndNotify(int index, int value);
};
