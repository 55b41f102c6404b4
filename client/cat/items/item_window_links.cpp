/*
 * Keeps one program-wide set of links, which SetItemWindowLinks replaces and GetItemWindowLinks
 * hands out, and decides from the scheme and what follows it whether an address may be opened.
 */
#include "client/cat/items/item_window_links.h"

#include <cctype>

#include "platform/ui/forms.h"

namespace halvex {

namespace {
std::shared_ptr<IItemWindowLinks>& InstalledLinks()
{
    static std::shared_ptr<IItemWindowLinks> links;
    return links;
}
}  // namespace

void TNoItemWindowLinks::OpenURL(const std::string& url) { ui::ShellOpen(url); }

void SetItemWindowLinks(std::shared_ptr<IItemWindowLinks> links) { InstalledLinks() = std::move(links); }

IItemWindowLinks& GetItemWindowLinks()
{
    static TNoItemWindowLinks none;
    // The reference does not own the links: a later SetItemWindowLinks may destroy the object, so
    // fetch it for each use.
    return InstalledLinks() ? *InstalledLinks() : none;
}

bool IsOpenableItemURL(const std::string& url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    // "mailto:" alone is refused, "mailto:a" passes.
    if (scheme == "mailto") return colon + 1 < url.size();
    if (scheme != "http" && scheme != "https" && scheme != "ftp") return false;
    // A host must follow "//".
    return url.compare(colon + 1, 2, "//") == 0 && colon + 3 < url.size();
}

}  // namespace halvex
