// The file-dialog lists of the formats the image-file handlers write: stills,
// movies and cube panoramas.
#define APP_SOURCE "app/VaskAppFormats"
#include <memory>

#include "AppAssert.h"
#include "Core.h"
#include "ImageFileHandler.h"
#include "VaskApp.h"
#include "VaskMessageDialog.h"

namespace {

// These three handlers are fetched by id so that their entries come first; the loop over the whole
// registry skips the same ids, otherwise their formats would be listed twice.
const uint32_t kStillHandler = 0xA0000;
const uint32_t kPanoramaHandler = 0xA0001;
const uint32_t kMovieHandler = 0xA0010;

// A handler made by a factory of the registry; null when the factory gives
// none or something that is not a handler.
std::unique_ptr<ImageFileHandler> MakeHandler(Plugin *factory)
{
    // Callers pass the result of GetByID straight in, so an id that is not registered ends here as
    // null.
    if (!factory)
        return nullptr;
    Plugged *made = factory->Create();
    auto *handler = dynamic_cast<ImageFileHandler *>(made);
    // The object is owned by nobody until the last line wraps it, so a product of the wrong type
    // has to be deleted here. A null product fails the cast too, and deleting null does nothing.
    if (!handler)
    {
        delete made;
        return nullptr;
    }
    return std::unique_ptr<ImageFileHandler>(handler);
}

// Builds one "description|pattern" pair as wxWidgets file dialogs expect it. With qtvrAsMov set, a
// "Panorama" format with extension "qtvr" gives "Panorama|*.mov"; other extensions pass through
// unchanged.
std::string Entry(const std::string &description, const std::string &extension, bool qtvrAsMov)
{
    return description + "|*." + (qtvrAsMov && extension == "qtvr" ? std::string("mov") : extension);
}

void Append(std::string &list, const std::string &entry)
{
    // The bar goes only between entries, since a leading one would shift the pairs: "A|*.a"
    // followed by "B|*.b" becomes "A|*.a|B|*.b".
    if (!list.empty())
        list += "|";
    list += entry;
}

// The entry of a handler's first format; false when it offers none.
bool FirstEntry(Plugin *factory, bool qtvrAsMov, std::string &entry)
{
    std::unique_ptr<ImageFileHandler> handler = MakeHandler(factory);
    if (!handler)
        return false;
    const std::vector<std::string> extensions = handler->GetExtensions();
    const std::vector<std::string> names = handler->GetDisplayNames();
    if (extensions.empty() || names.empty())
        return false;
    entry = Entry(names[0], extensions[0], qtvrAsMov);
    return true;
}

} // namespace

// Rebuilds the three lists from nothing, so it can be run again. m_qtSupported is settled first
// because it decides whether the movie and panorama handlers are offered at all.
void VaskApp::CreateImageExtension()
{
    Electrician &registry = globalCore->GetElectrician();
    m_qtSupported = false;
    if (Plugin *movie = registry.GetByID(kMovieHandler))
    {
        if (std::unique_ptr<ImageFileHandler> handler = MakeHandler(movie))
        {
            m_qtSupported = handler->IsQTAvailable() != 0;
            // The alert needs a movie handler that reports no QuickTime; when there is no such
            // handler the flag stays false without a message.
            if (!m_qtSupported)
            {
                VaskMessageDialog *box =
                    new VaskMessageDialog(nullptr, "Vaskglobe Requires QuickTime 5.0 or higher", "ALERT!", 0x104);
                box->ShowModal();
                box->Destroy();
            }
        }
    }
    const int count = registry.NumPlugins();
    m_movieFormats.clear();
    m_qtvrFormats.clear();
    m_stillFormats.clear();
    std::string entry;
    if (m_qtSupported)
    {
        if (FirstEntry(registry.GetByID(kMovieHandler), false, entry))
            Append(m_movieFormats, entry);
        if (FirstEntry(registry.GetByID(kPanoramaHandler), true, entry))
            Append(m_qtvrFormats, entry);
    }
    // The still format goes into all three lists. Without QuickTime it is therefore the first
    // entry of each.
    if (FirstEntry(registry.GetByID(kStillHandler), false, entry))
    {
        Append(m_movieFormats, entry);
        Append(m_stillFormats, entry);
        Append(m_qtvrFormats, entry);
    }
    for (int i = 0; i < count; ++i)
    {
        Plugin *factory = registry.GetByIndex(i);
        if (!factory)
            continue;
        const uint32_t id = factory->UniqueID();
        if (id == kStillHandler || id == kPanoramaHandler || id == kMovieHandler ||
            factory->Type() != OTYPE_IMAGEFILEHANDLER)
            continue;
        std::unique_ptr<ImageFileHandler> handler = MakeHandler(factory);
        if (!handler)
            continue;
        const std::vector<std::string> extensions = handler->GetExtensions();
        const std::vector<std::string> names = handler->GetDisplayNames();
        // The loop takes names by the index of the extensions, so both lists must have the same
        // length.
        AppAssert(extensions.size() == names.size());
        for (size_t j = 0; j < extensions.size(); ++j)
        {
            const std::string e = Entry(names[j], extensions[j], true);
            // The abilities belong to the handler, not to a single format: a handler that writes
            // stills and movies adds each of its formats to both lists.
            if (handler->CanWriteQTVR())
                Append(m_qtvrFormats, e);
            if (handler->CanWriteMovie())
                Append(m_movieFormats, e);
            if (handler->CanWriteStill())
                Append(m_stillFormats, e);
        }
    }
}
