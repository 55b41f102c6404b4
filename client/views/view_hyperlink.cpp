/*
 * Makes the links behind displayed values and prepares text for them. Search links come from one
 * shared factory, which SetSearchLinkFactory replaces and CreateSearchLink asks for each new link,
 * so links made earlier keep their kind. A web link goes to the shell only after its scheme has
 * been checked.
 */
#include "client/views/view_hyperlink.h"

#include <cctype>

#include "client/protocol/records/typed_tags.h"
#include "client/views/view_tag_formats.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

TSearchLinkFactory& Factory() {
    static TSearchLinkFactory factory;
    return factory;
}

}  // namespace

void TSearchLink::SetUseAttribute(const std::string& text) {
    useAttributeText_ = text;
    // The text is kept even when it is no number; only the numeric form falls back to -1.
    if (!view_text::ParseWholeNumber(text, useAttribute_)) useAttribute_ = -1;
}

bool IsWebLinkAddress(const std::string& url) {
    if (!IsOpenableURL(url)) return false;
    const std::size_t colon = url.find(':');
    std::string scheme = url.substr(0, colon);
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

void TURLLink::Open() {
    if (url_.empty()) return;
    if (!IsWebLinkAddress(url_)) {
        ShowCannotPerformOperation();
        return;
    }
    ShellOpen(url_);
}

void SetSearchLinkFactory(TSearchLinkFactory factory) { Factory() = std::move(factory); }

std::shared_ptr<TSearchLink> CreateSearchLink() {
    // A factory that returns null also falls through to a plain link, so the result is never null.
    if (Factory())
        if (std::shared_ptr<TSearchLink> link = Factory()()) return link;
    return std::make_shared<TSearchLink>();
}

std::string RemoveNonFilingPart(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t partStart = 0;  // where the part an end mark closes began in out
    bool open = true;           // the text start opens the first part
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the marks are C2 followed by their own code, so each takes two octets and the
        // extra ++i skips the second.
        if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next == 0x88) {
                partStart = out.size();
                open = true;
                ++i;
                continue;
            }
            if (next == 0x89) {
                // With "The ", U+0089, "Bible", out holds "The " here and is cut back to 0,
                // leaving "Bible". Once closed, a further end mark without a begin mark cuts
                // nothing.
                if (open) out.resize(partStart);
                open = false;
                ++i;
                continue;
            }
            if (next == 0x98 || next == 0x9C) {
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace halvex
