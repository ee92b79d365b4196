// One named block of interface bytes (skin, script, text) with its four look-up
// keys. The keys are stored lower-case; an empty key is specific to nothing and
// matches only an empty key.
#ifndef VASKUI_ASSET_H
#define VASKUI_ASSET_H

#include <string>

class Asset
{
public:
    virtual ~Asset() = default;
    // Users call Open, then GetDataPtr with GetSize or GetTextPtr, then Close.
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual unsigned char *GetDataPtr() = 0;
    // The bytes as NUL-terminated text with CR LF and lone CR turned into LF.
    virtual const char *GetTextPtr() = 0;
    virtual int GetSize() = 0;

    // True when the four keys, lower-cased, equal the stored ones.
    bool IsEqual(const char *name, const char *platform, const char *language, const char *sublanguage) const;

    // A key given as a null pointer reads as the empty key.
    static const char *OrEmpty(const char *key) { return key ? key : ""; }

    // The text form of a block: CR LF and a lone CR (also the last byte) become
    // LF; every other byte, NUL included, is kept.
    static std::string TextFromBytes(const unsigned char *data, int size);

    std::string name;
    std::string platform;
    std::string language;
    std::string sublanguage;
};

#endif
