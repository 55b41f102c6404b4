/*
 * Keeps the installed links in one static shared pointer; a later set replaces them, and the
 * getter gives nullptr until one is installed.
 */
#include "client/acqz/binding/binding_window_links.h"

#include <utility>

namespace halvex {

namespace {
std::shared_ptr<IBindingWindowLinks>& BindingLinks()
{
    static std::shared_ptr<IBindingWindowLinks> links;
    return links;
}
}  // namespace

void SetBindingWindowLinks(std::shared_ptr<IBindingWindowLinks> links) { BindingLinks() = std::move(links); }
IBindingWindowLinks* GetBindingWindowLinks() { return BindingLinks().get(); }

}  // namespace halvex
