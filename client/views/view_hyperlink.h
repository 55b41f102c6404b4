#pragma once
// The link of a displayed value (IViewHyperlink), and the search link as the
// views see it: a term, a use attribute and a link type. The OPAC registers
// the factory whose links run the search; until it does, links are plain
// TSearchLink objects whose Execute does nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "utilities/object.h"

namespace halvex {

class IViewHyperlink : public virtual IInterface {
public:
    virtual void Execute() = 0;
};

class TSearchLink : public IViewHyperlink {
public:
    TSearchLink() = default;

    const std::string& GetTerm() const { return term_; }
    void SetTerm(const std::string& text) { term_ = text; }
    // The use attribute as given, and as a number: -1 when it is not one.
    const std::string& GetUseAttributeText() const { return useAttributeText_; }
    int GetUseAttribute() const { return useAttribute_; }
    void SetUseAttribute(const std::string& text);
    // "BR" browse, "KW" keyword, "CN" control number, "AU" authority heading;
    // other texts start nothing.
    const std::string& GetLinkType() const { return linkType_; }
    // Virtual: the OPAC's links also note the kind the type names.
    virtual void SetLinkType(const std::string& text) { linkType_ = text; }

    // Starts the search; nothing here (the OPAC's links override it).
    void Execute() override {}

private:
    std::string term_;
    std::string useAttributeText_;
    int useAttribute_ = -1;
    std::string linkType_;
};

// The link behind a displayed web address. Addresses come from records and
// the server, so Execute hands only http, https and mailto addresses to the
// shell; anything else is refused with the usual message and never started.
class TURLLink : public IViewHyperlink {
public:
    explicit TURLLink(std::string url) : url_(std::move(url)) {}
    const std::string& GetURL() const { return url_; }
    void Execute() override { Open(); }
    // An empty address does nothing.
    void Open();

private:
    std::string url_;
};

// Whether a link may open the address: http or https with a host, or mailto,
// without control characters.
bool IsWebLinkAddress(const std::string& url);

using TSearchLinkFactory = std::function<std::shared_ptr<TSearchLink>()>;
// nullptr goes back to plain links.
void SetSearchLinkFactory(TSearchLinkFactory factory);
// A new link from the registered factory, else a plain one.
std::shared_ptr<TSearchLink> CreateSearchLink();

// The text without its non-filing parts, cut at whole characters: each part
// runs from a begin mark U+0088 (the start of the text for the first part
// without one) through its end mark U+0089; the other non-filing marks
// (U+0098, U+009C) and unpaired marks go too. A text without an end mark
// only loses its marks.
std::string RemoveNonFilingPart(std::string_view text);

}  // namespace halvex
