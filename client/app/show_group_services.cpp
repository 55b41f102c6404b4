/*
 * Passes the desk's request for an item group on to ShowItemGroupOfBarcode, through an adapter
 * that is registered on install and replaced by null on removal.
 */
#include "client/app/show_group_services.h"

#include <memory>

#include "client/circ/desk/circ_desk_services.h"

namespace halvex {

namespace {

class TDeskShowGroup : public IDeskItemGroup {
public:
    void ShowItemGroup(const std::string& itemBarcode) override { ShowItemGroupOfBarcode(itemBarcode); }
};

}  // namespace

void InstallShowGroupServices() { SetShowGroupManager(std::make_shared<TDeskShowGroup>()); }

void RemoveShowGroupServices() { SetShowGroupManager(nullptr); }

}  // namespace halvex
