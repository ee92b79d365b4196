// The interpreter's stops are those of the asset manager that runs it: a
// broken first line is a broken required resource of the manager.
#define VASK_SOURCE "src/AssetManager"
#include "ImageScriptParser.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <locale>

#include "AssetManager.h"
#include "Bitmap.h"
#include "Color.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskEditInfo.h"
#include "VaskImageCache.h"
#include "VaskListBoxInfo.h"
#include "VaskOhNo.h"

namespace {

// Ties the word of an assign line to its cache slot and to the name of the colour that fills the
// slot after a failed run.
struct StateRow
{
    const char *word;
    VASKIMAGETYPE slot;
    const char *placeholder;
};

// Also the order in which the placeholders are made.
const StateRow kStates[] = {
    {"on", VIT_ON, "pink"},
    {"off", VIT_OFF, "red"},
    {"on_down", VIT_ON_DOWN, "blue"},
    {"off_down", VIT_OFF_DOWN, "purple"},
    {"on_mouse_over", VIT_ON_MOUSE_OVER, "brown"},
    {"off_mouse_over", VIT_OFF_MOUSE_OVER, "green"},
    {"disabled_on", VIT_DISABLED_ON, "orange"},
    {"disabled_off", VIT_DISABLED_OFF, "lightblue"},
};

const char *const kImagePlaceholder = "pink";

// Ends the run of the script: the exception passes through ParseFile to the catch of the entry
// method that started it. [[noreturn]] lets ParseFile end in a Raise without a return value.
[[noreturn]] void Raise(const std::string &message)
{
    throw ParseError(message);
}

// The next word of a command line; without one, the script error message.
std::string Operand(std::istringstream &words, const std::string &message)
{
    std::string word;
    if (!(words >> word))
        Raise(message);
    return word;
}

} // namespace

// Both targets are set on each call, one of them to null, because OnError chooses by them between
// a single image and a cache, and the same parser may have run a script of the other sort before.
bool ImageScriptParser::CreateImage(std::string &script, BitmapA &image)
{
    targetCache = nullptr;
    targetImage = &image;
    return Run(script, nullptr, &image);
}

bool ImageScriptParser::CreateImageCache(std::string &script, VaskBitmapACache &cache)
{
    targetImage = nullptr;
    targetCache = &cache;
    return Run(script, &cache, nullptr);
}

// True comes back after a failed script too. The failure shows in the placeholders of OnError and,
// for a ParseError, in a warning; other exceptions give no message here.
bool ImageScriptParser::Run(std::string &script, VaskBitmapACache *cache, BitmapA *image)
{
    try
    {
        ParseFile(script, cache, image, nullptr);
    }
    catch (ParseError &error)
    {
        OnError();
        std::string message = error.message;
        const std::string &name = owner->GetCurrentScriptName();
        if (!name.empty())
            message += " [" + name + "]";
        WarningMessage("Image Script Parser", message);
    }
    catch (...)
    {
        OnError();
    }
    return true;
}

// The stops stay in ParseFile: a broken size line names it.
bool ImageScriptParser::ParseFile(std::string &script, VaskBitmapACache *cache, BitmapA *image, VaskEditInfo *editInfo)
{
    std::istringstream text(script);
    std::string line;
    std::getline(text, line);
    std::istringstream first(line);
    // The size line must be the very first: a blank line or a # line before it counts as broken.
    const std::string broken = ReadSizeLine(first);
    if (!broken.empty())
    {
        WarningMessage("Error", broken);
        VaskFail(broken.c_str());
    }
    // "gui8" works on the same four-channel image as "rgb". New pixels are
    // transparent black.
    workingImage = new BitmapA(width, height, 3, 0);
    VaskAssert(!workingImage->Empty());

    while (text.good())
    {
        std::getline(text, line);
        std::istringstream words(line);
        std::string command;
        // A command runs before the end of the text is tested, so a last line "finish" without a
        // line break still counts. Blank lines give no command and are passed over.
        if (words >> command && RunCommand(command, words, cache, image, editInfo))
            return Finish();
        if (!text.good())
            Raise("We've ended without a finish..");
    }
    Raise("We've ended without a finish..");
}

// An empty answer means success, with kind, width and height set; otherwise the answer is the
// error text. "size rgba 32 16" gives kRgba, 32 and 16.
std::string ImageScriptParser::ReadSizeLine(std::istringstream &words)
{
    std::string word;
    if (!(words >> word))
        return "cannot get first word off first line...";
    if (word != "size")
        return "first line not size...";
    if (!(words >> word))
        return "cannot get second arg off first line...";
    if (word != "rgb" && word != "rgba" && word != "gui8")
        return "token not rgb,rgba or gui8";
    kind = word == "rgb" ? kRgb : word == "rgba" ? kRgba : kGui8;
    if (!(words >> width) || !(words >> height))
        return "Image not same size as specified by Size command";
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return "Image size out of range on first line";
    return std::string();
}

// Runs one command and answers true for finish alone; errors leave by Raise. A comment needs # as
// a word of its own: "# note" is skipped, "#note" raises. Words after the operands are not read.
bool ImageScriptParser::RunCommand(const std::string &command, std::istringstream &words, VaskBitmapACache *cache,
                                   BitmapA *image, VaskEditInfo *editInfo)
{
    if (command == "clear")
    {
        std::string colour = Operand(words, "missing arg for clear");
        Clear(colour);
    }
    else if (command == "copy")
    {
        std::string name = Operand(words, "missing arg for copy");
        Copy(name);
    }
    else if (command == "copya")
    {
        std::string name = Operand(words, "missing arg for copya");
        CopyA(name);
    }
    else if (command == "map" || command == "mapmask")
    {
        // Commands that set alpha from a mask are allowed for kRgba alone, although the working
        // image has an alpha channel for all three kinds.
        if (command == "mapmask" && kind != kRgba)
            Raise("Cannot use mapmask on an image type other than rgba");
        std::string colour = Operand(words, "Missing 1st arg for " + command);
        std::string name = Operand(words, "Missing 2nd arg for " + command);
        if (command == "map")
            Map(colour, name);
        else
            MapMask(colour, name);
    }
    else if (command == "setalphafromgrey")
    {
        if (kind != kRgba)
            Raise("Cannot use setalphafromgrey on an image type other than rgba");
        std::string name = Operand(words, "Missing 1st arg for setalphafromgrey");
        SetAlphaFromGrey(name);
    }
    else if (command == "assign")
    {
        std::string state = Operand(words, "missing arg for assign");
        Assign(state, cache, image);
    }
    else if (command == "edit")
    {
        if (!editInfo)
            Raise("Found edit line without an edit class");
        if (!EditLine(words, editInfo))
            Raise("Missing arguments for edit line");
    }
    else if (command == "lbText" || command == "lbExpand" || command == "lbSelDot")
        ListBoxLine(command, words);
    else if (command == "finish")
        return true;
    else if (command != "#")
        Raise("we got something that was not a command in the file...");
    return false;
}

void ImageScriptParser::ListBoxLine(const std::string &command, std::istringstream &words)
{
    // The cast is unchecked, so the owner's special info must be an OldVaskListBoxInfo whenever a
    // script has list box lines. CreateListBox looks for the results in its own info argument, so
    // that must be the same object.
    auto *info = static_cast<OldVaskListBoxInfo *>(owner->GetSpecialInfo());
    if (!info)
        Raise("No list box info set up for " + command);
    if (command == "lbText" && !HandleLBTextLine(words, info))
        Raise("Error parsing list box text line");
    if (command == "lbExpand" && !HandleLBExpandLine(words, info))
        Raise("Error parsing list box expand line");
    if (command == "lbSelDot" && !HandleLBSelDotLine(words, info))
        Raise("Error parsing list box selDot line");
}

// Does not raise for an unknown name, because OnError calls it while an error is already being
// handled; Clear tests the name itself first.
void ImageScriptParser::ClearTo(const std::string &colour)
{
    ColorA c;
    // A colour the database lacks leaves its fallback colour in c.
    owner->GetColour(colour, c);
    // An rgba image starts out fully transparent in the given colour; later commands such as
    // mapmask or setalphafromgrey make parts of it visible.
    if (kind == kRgba)
        c.a = 0;
    const bool cleared = ClearBitmap(*workingImage, c);
    VaskAssert(cleared);
}

bool ImageScriptParser::Clear(std::string &colour)
{
    ColorA c;
    if (!owner->GetColour(colour, c))
        Raise("unrecognised colour => " + colour);
    ClearTo(colour);
    return true;
}

void ImageScriptParser::CheckSize(const std::string &word, int sourceWidth, int sourceHeight) const
{
    if (sourceWidth == width && sourceHeight == height)
        return;
    Raise("File [" + word + "] is of size [" + std::to_string(sourceWidth) + "," + std::to_string(sourceHeight) +
          "] but should be of size [" + std::to_string(width) + "," + std::to_string(height) + "].  Cannot load..");
}

namespace {

const wxImage &GuiSource(AssetManager &owner, const std::string &word)
{
    const wxImage *source = nullptr;
    if (!owner.LoadImageCached(word.c_str(), source) || !source)
        Raise("Cannot load image => " + word);
    return *source;
}

Color ColourOf(AssetManager &owner, const std::string &word)
{
    ColorA c;
    if (!owner.GetColour(word, c))
        Raise("Could not get colour => " + word);
    return CAtoC(c);
}

} // namespace

// Replaces the pixels and sets alpha to 255 everywhere, so in a script setalphafromgrey has to
// come after copy, not before it.
bool ImageScriptParser::Copy(std::string &image)
{
    const wxImage &source = GuiSource(*owner, image);
    CheckSize(image, source.GetWidth(), source.GetHeight());
    const bool converted = ConvertTo(*workingImage, source);
    VaskAssert(converted);
    return true;
}

// Unlike Copy, this asks the owner for a BitmapA, so the alpha of the source comes along.
bool ImageScriptParser::CopyA(std::string &image)
{
    const BitmapA *source = nullptr;
    if (!owner->LoadImageCached(image.c_str(), source) || !source)
        Raise("Cannot load image => " + image);
    CheckSize(image, source->width, source->height);
    const bool copied = ::Copy(*workingImage, *source);
    VaskAssert(copied);
    return true;
}

// Blends the colour over what earlier lines drew, by the grey of the mask. Grey 51 weighs 51 / 255
// = 0.2, so a component of 0 under a colour component of 1 becomes 0.2; a black mask pixel keeps
// the old colour and a white one replaces it.
bool ImageScriptParser::Map(std::string &colour, std::string &image)
{
    const Color c = ColourOf(*owner, colour);
    const wxImage &source = GuiSource(*owner, image);
    CheckSize(image, source.GetWidth(), source.GetHeight());
    const bool mapped = MapColoursFromGrey(*workingImage, source, c);
    VaskAssert(mapped);
    return true;
}

// Blends as Map does and sets alpha as well: 255 where the mask's grey is above 0, else 0. Grey 1
// already gives full alpha, and a black mask pixel hides what an earlier line drew there.
bool ImageScriptParser::MapMask(std::string &colour, std::string &image)
{
    const Color c = ColourOf(*owner, colour);
    const wxImage &source = GuiSource(*owner, image);
    CheckSize(image, source.GetWidth(), source.GetHeight());
    const bool mapped = MapAllFromGrey(*workingImage, source, c);
    VaskAssert(mapped);
    return true;
}

bool ImageScriptParser::SetAlphaFromGrey(std::string &image)
{
    const wxImage &source = GuiSource(*owner, image);
    CheckSize(image, source.GetWidth(), source.GetHeight());
    const bool set = ::SetAlphaFromGrey(*workingImage, source);
    VaskAssert(set);
    return true;
}

// Stores a copy of the working image, so a script can draw on and assign further states from the
// same pixels. The callers pass either a cache or an image, which decides whether state words or
// "image" are accepted.
bool ImageScriptParser::Assign(std::string &word, VaskBitmapACache *cache, BitmapA *image)
{
    if (word == "image")
    {
        if (!image)
            Raise("Image being assigned to a ButtonCache. Cannot do that!!");
        const bool copied = ::Copy(*image, *workingImage);
        VaskAssert(copied);
        return true;
    }
    if (!cache)
        Raise("Either trying to assign a buttonstate to an image, or spelled 'assign image' wrong.");
    for (const StateRow &row : kStates)
        if (word == row.word)
        {
            auto &slot = cache->m_images[row.slot];
            // A state assigned again in the same script: the later copy wins.
            if (slot.pVal)
            {
                if (slot.bOwn)
                    delete slot.pVal;
                slot.pVal = nullptr;
                slot.bOwn = false;
            }
            cache->AssignImageOwn(row.slot, new BitmapA(*workingImage));
            return true;
        }
    Raise("unrecognisez button state [" + word + "]");
}

// Puts placeholders of the script's size where the result would have gone. Without a working image
// there is no size to use, and the target stays as it is.
bool ImageScriptParser::OnError()
{
    if (!workingImage || (!targetImage && !targetCache))
        return true;
    if (targetImage)
    {
        ClearTo(kImagePlaceholder);
        const bool copied = ::Copy(*targetImage, *workingImage);
        VaskAssert(copied);
        return true;
    }
    // States assigned before the error are dropped, so that the cache holds placeholders alone and
    // no mix of both.
    targetCache->Clear();
    for (const StateRow &row : kStates)
    {
        ClearTo(row.placeholder);
        targetCache->AssignImageOwn(row.slot, new BitmapA(*workingImage));
    }
    return true;
}

namespace {

// Numbers of the skin lines are read as a C++ stream reads them, whatever the
// user's locale; a value that cannot be read leaves its field alone.
bool ReadInt(std::istringstream &line, int &field)
{
    line.imbue(std::locale::classic());
    // A failed read can write 0 into its variable; the local one keeps that out of the field.
    int value = 0;
    if (!(line >> value))
        return false;
    field = value;
    return true;
}

void ColourInto(AssetManager &owner, const std::string &name, wxColour &field)
{
    // A name the database lacks leaves its fallback colour in the field.
    if (!owner.GetColour(name, field))
        Raise("Could not get colour => " + name);
}

// The field keeps a pointer, not a copy, so the bitmap has to live as long as the field is used.
// On failure the field is unchanged.
void BitmapInto(AssetManager &owner, const char *name, const wxBitmap *&field)
{
    const wxBitmap *bitmap = nullptr;
    if (!owner.LoadImageCached(name, bitmap) || !bitmap)
        Raise(std::string("Cannot load image => ") + name);
    field = bitmap;
}

} // namespace

// Parses as CreateImage does, but lets edit lines fill info. After an error during parsing the
// answer is still true; a script that reaches finish without an edit line gives false. The mark
// for that is left = -999, so no edit line can use this number as a position.
bool ImageScriptParser::CreateEditWidget(std::string &script, BitmapA &image, VaskEditInfo *info)
{
    targetImage = &image;
    targetCache = nullptr;
    VaskAssert(info);
    info->left = -999;
    bool result = true;
    try
    {
        result = ParseFile(script, nullptr, &image, info);
    }
    catch (ParseError &error)
    {
        OnError();
        WarningMessage("Image Script Parser", error.message);
        return true;
    }
    catch (...)
    {
        OnError();
        return true;
    }
    if (info->left == -999)
    {
        OnError();
        WarningMessage("Create Edit Widget", "Didn't find any edit widget data");
        return false;
    }
    return result;
}

// Collects the states in a local cache and replaces info's bitmaps after the checks have passed,
// so a failed script leaves the old ones in place. The other fields of info are written while
// parsing and may have changed by then.
bool ImageScriptParser::CreateListBox(std::string &script, OldVaskListBoxInfo *info)
{
    VaskAssert(info && info->bitmaps);
    // A failed run leaves no placeholders anywhere.
    targetImage = nullptr;
    targetCache = nullptr;
    VaskBitmapACache working;
    info->textLeft = -999;
    try
    {
        ParseFile(script, &working, nullptr, nullptr);
    }
    catch (ParseError &error)
    {
        WarningMessage("Image Script Parser", error.message);
        return false;
    }
    catch (...)
    {
        return false;
    }
    if (info->textLeft == -999)
    {
        WarningMessage("Create List Box", "Didn't find any text widget data");
        return false;
    }
    info->bitmaps->Clear();
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        const BitmapA *state = working.m_images[i].pVal;
        if (!state)
            continue;
        wxImage image;
        // This conversion drops alpha, so the list box bitmaps show the colours of transparent
        // pixels too.
        const bool converted = ConvertTo(image, *state);
        VaskAssert(converted);
        info->bitmaps->AssignImageOwn(static_cast<VASKIMAGETYPE>(i), new wxBitmap(image));
    }
    return true;
}

// Takes four numbers, two colour names and an optional font name, as in "edit 4 4 120 16 red
// blue"; without a font name, info's font stays as it was. Too few words give false, an unknown
// name raises.
bool ImageScriptParser::EditLine(std::istringstream &line, VaskEditInfo *info)
{
    if (!ReadInt(line, info->left) || !ReadInt(line, info->top) || !ReadInt(line, info->width) ||
        !ReadInt(line, info->height))
        return false;
    std::string text, selection;
    if (!(line >> text) || !(line >> selection))
        return false;
    ColourInto(*owner, text, info->textColour);
    ColourInto(*owner, selection, info->selectColour);
    std::string font;
    if (!(line >> font))
        return true;
    if (!owner->GetFont(font, info->font))
    {
        info->font = wxNullFont;
        Raise("Could not get font => " + font);
    }
    return true;
}

// Expects left, top, width, height and a colour name. The change of textLeft is what tells
// CreateListBox that there was a text line.
bool ImageScriptParser::HandleLBTextLine(std::istringstream &line, OldVaskListBoxInfo *info)
{
    if (!ReadInt(line, info->textLeft) || !ReadInt(line, info->textTop) || !ReadInt(line, info->textWidth) ||
        !ReadInt(line, info->textHeight))
        return false;
    std::string colour;
    if (!(line >> colour))
        return false;
    ColourInto(*owner, colour, info->textColour);
    return true;
}

bool ImageScriptParser::HandleLBExpandLine(std::istringstream &line, OldVaskListBoxInfo *info)
{
    if (!ReadInt(line, info->maxListHeight))
        return false;
    std::string list, highlight, highlightText;
    if (!(line >> list) || !(line >> highlight) || !(line >> highlightText))
        return false;
    ColourInto(*owner, list, info->listColour);
    ColourInto(*owner, highlight, info->highlightColour);
    ColourInto(*owner, highlightText, info->highlightTextColour);
    // The scroll images have fixed names, so a script with an lbExpand line fails if the owner
    // cannot load one of them.
    BitmapInto(*owner, "blender_scroll_off.sts", info->scrollOffImage);
    BitmapInto(*owner, "blender_scroll_up.sts", info->scrollUpImage);
    BitmapInto(*owner, "blender_scroll_down.sts", info->scrollDownImage);
    return true;
}

bool ImageScriptParser::HandleLBSelDotLine(std::istringstream &line, OldVaskListBoxInfo *info)
{
    std::string name;
    if (!(line >> name))
        return false;
    BitmapInto(*owner, name.c_str(), info->selDot);
    return true;
}
