#include "client/opac/record_view/record_view_placement.h"

namespace halvex {
namespace {

const char* const kSheetNames[rvpPageCount] = {"FullSheet",   "BriefSheet",     "HoldingsSheet", "MARCSheet",
                                               "StatusSheet", "CircularsSheet", "XMLTabSheet",   "ShipmentSheet"};

}  // namespace

const char* RecordViewSheetName(int page)
{
    return page >= 0 && page < rvpPageCount ? kSheetNames[page] : "";
}

int RecordViewPageOfName(const std::string& name)
{
    for (int page = 0; page < rvpPageCount; ++page)
        if (page != rvpCirculars && name == kSheetNames[page]) return page;
    return -1;
}

TStartTabChoice ChooseStartTab(const TStartTabFacts& facts)
{
    TStartTabChoice choice{facts.ActivePage, facts.StartTabChosen};
    const auto visible = [&](int page) { return page >= 0 && page < rvpPageCount && facts.Visible[page]; };
    if (facts.HasSearchManager) {
        if (facts.SearchKind == 1 && visible(rvpHoldings)) return {rvpHoldings, true};
        if ((facts.SearchKind == 0 || facts.SearchKind == 3) && visible(rvpItems))
            return {visible(facts.LastUserPage) ? facts.LastUserPage : rvpItems, true};
        return choice;
    }
    if (facts.StartTabChosen && visible(facts.ActivePage)) return choice;
    for (int page : {rvpItems, rvpFull, rvpHoldings, rvpMARC, rvpStatuses})
        if (visible(page)) return {page, true};
    return choice;
}

int RestoredPage(TPlacementKind kind, const std::string& storedTab, const std::array<bool, rvpPageCount>& visible,
                 int activePage)
{
    if (kind == TPlacementKind::Other) return activePage;
    int page = activePage;
    const int stored = RecordViewPageOfName(storedTab);
    if (stored >= 0 && visible[stored]) page = stored;
    if (kind == TPlacementKind::Bibliographic && visible[rvpItems]) page = rvpItems;
    return page;
}

std::string PlacementTabToStore(TPlacementKind kind, int activePage)
{
    switch (kind) {
    case TPlacementKind::Bibliographic:
        if (activePage == rvpCirculars) return {};
        return RecordViewSheetName(activePage);
    case TPlacementKind::Authority:
        if (activePage > rvpStatuses) return {};
        return RecordViewSheetName(activePage);
    case TPlacementKind::Other:
        break;
    }
    return {};
}

int MapHoldingsRow(int row, const std::vector<bool>& shown)
{
    int count = 0;
    for (size_t j = 0; j < shown.size(); ++j)
        if (shown[j] && ++count == row) return static_cast<int>(j) + 1;
    return row;
}

}  // namespace halvex
