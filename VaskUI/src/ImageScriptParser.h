// The interpreter of image scripts (".sts"): a size line declares one working
// image, the command lines fill it from colours and image assets and hand
// copies of it to button states or to one output image. One object serves
// one run; its creator deletes the working image afterwards.
#ifndef VASKUI_IMAGESCRIPTPARSER_H
#define VASKUI_IMAGESCRIPTPARSER_H

#include <sstream>
#include <string>

class AssetManager;
class BitmapA;
class VaskBitmapACache;
struct VaskEditInfo;
struct OldVaskListBoxInfo;

// A script error after the first line; the entries answer it with placeholders.
struct ParseError
{
    explicit ParseError(std::string text) : message(std::move(text)) {}
    std::string message;
};

class ImageScriptParser
{
public:
    enum Kind
    {
        kNone = 0,
        kRgb = 1,
        kRgba = 2,
        kGui8 = 3
    };

    // Both answer true: a script error is shown under "Image Script Parser"
    // and the output becomes placeholders.
    bool CreateImage(std::string &script, BitmapA &image);
    bool CreateImageCache(std::string &script, VaskBitmapACache &cache);

    // An edit-box skin: the background goes to image, the "edit" line to
    // info. False, with the pink placeholder, when no edit line was read; a
    // script error gives the placeholder and true.
    bool CreateEditWidget(std::string &script, BitmapA &image, VaskEditInfo *info);
    // A list-box description: its "assign" lines refill info's bitmaps (as
    // bitmaps without alpha) only when the run succeeds and read an "lbText"
    // line; a failure leaves the bitmaps alone and answers false. The owner's
    // special info must point to info.
    bool CreateListBox(std::string &script, OldVaskListBoxInfo *info);

    // True at "finish"; throws ParseError for an error after the first line;
    // a broken first line is shown under "Error" and stops the program.
    bool ParseFile(std::string &script, VaskBitmapACache *cache, BitmapA *image, VaskEditInfo *editInfo);

    bool Clear(std::string &colour);
    bool Copy(std::string &image);
    bool CopyA(std::string &image);
    bool Map(std::string &colour, std::string &image);
    bool MapMask(std::string &colour, std::string &image);
    bool SetAlphaFromGrey(std::string &image);
    bool Assign(std::string &word, VaskBitmapACache *cache, BitmapA *image);
    bool Finish() { return true; }

    // Placeholder images in fixed colours for the target image or cache.
    bool OnError();

    // The skin lines; false when a word is missing or is not a number.
    bool EditLine(std::istringstream &line, VaskEditInfo *info);
    bool HandleLBTextLine(std::istringstream &line, OldVaskListBoxInfo *info);
    bool HandleLBExpandLine(std::istringstream &line, OldVaskListBoxInfo *info);
    bool HandleLBSelDotLine(std::istringstream &line, OldVaskListBoxInfo *info);

    AssetManager *owner = nullptr;
    int kind = kNone;
    int width = 0;
    int height = 0;
    BitmapA *workingImage = nullptr;
    VaskBitmapACache *targetCache = nullptr;
    BitmapA *targetImage = nullptr;

    // Larger sides are refused on the size line, before anything is allocated.
    static constexpr int kMaxSide = 8192;

private:
    // Reads kind, width and height off the size line; what is wrong with the
    // line, empty when nothing.
    std::string ReadSizeLine(std::istringstream &words);
    // One command line after its command word; true for "finish".
    bool RunCommand(const std::string &command, std::istringstream &words, VaskBitmapACache *cache, BitmapA *image,
                    VaskEditInfo *editInfo);
    void ListBoxLine(const std::string &command, std::istringstream &words);
    void ClearTo(const std::string &colour);
    void CheckSize(const std::string &word, int sourceWidth, int sourceHeight) const;
    bool Run(std::string &script, VaskBitmapACache *cache, BitmapA *image);
};

#endif
