#pragma once
// Where the View Record window was left and on which tab, per record kind,
// and the rules that pick the tab a newly shown record opens on.

#include <array>
#include <string>
#include <vector>

#include "utilities/settings/registry_interface.h"

namespace halvex {

// The pages of the View Record window, in page-index order.
enum TRecordViewPage : int {
    rvpFull = 0,
    rvpItems = 1,
    rvpHoldings = 2,
    rvpMARC = 3,
    rvpStatuses = 4,
    rvpCirculars = 5,
    rvpXML = 6,
    rvpShipment = 7,
    rvpPageCount = 8
};
// The tab sheets' component names ("FullSheet" ... "ShipmentSheet").
const char* RecordViewSheetName(int page);
// The page of a stored sheet name; -1 for none (the Circulars tab is never stored).
int RecordViewPageOfName(const std::string& name);

// "No place stored" for Top and Left.
inline constexpr int kNoStoredPlace = -1500;

// The per-user section "RecDispTabPosition".
class TRecDispTabPositionRegistry {
public:
    TRecDispTabPositionRegistry() : registry_("RecDispTabPosition") {}
    int GetBibTop() const { return registry_.ReadInteger("BibTop", kNoStoredPlace); }
    int GetBibLeft() const { return registry_.ReadInteger("BibLeft", kNoStoredPlace); }
    std::string GetBibTab() const { return registry_.ReadString("BibTab", ""); }
    int GetAuthTop() const { return registry_.ReadInteger("AuthTop", kNoStoredPlace); }
    int GetAuthLeft() const { return registry_.ReadInteger("AuthLeft", kNoStoredPlace); }
    std::string GetAuthTab() const { return registry_.ReadString("AuthTab", ""); }
    void SetBibTop(int value) { registry_.WriteInteger("BibTop", value); }
    void SetBibLeft(int value) { registry_.WriteInteger("BibLeft", value); }
    void SetBibTab(const std::string& value) { registry_.WriteString("BibTab", value); }
    void SetAuthTop(int value) { registry_.WriteInteger("AuthTop", value); }
    void SetAuthLeft(int value) { registry_.WriteInteger("AuthLeft", value); }
    void SetAuthTab(const std::string& value) { registry_.WriteString("AuthTab", value); }

private:
    TRegistryInterface registry_;
};

// What the start tab is chosen from.
struct TStartTabFacts {
    bool HasSearchManager = false;
    int SearchKind = 0;
    std::array<bool, rvpPageCount> Visible{};
    int ActivePage = rvpFull;
    int LastUserPage = -1;  // -1: none yet
    bool StartTabChosen = false;
};
struct TStartTabChoice {
    int Page = rvpFull;  // the active page afterwards
    bool Chosen = false;  // StartTabChosen afterwards
};
TStartTabChoice ChooseStartTab(const TStartTabFacts& facts);

// The record kinds whose place is kept.
enum class TPlacementKind { Bibliographic, Authority, Other };
// The page active after the stored tab of the kind (and, for a bibliographic
// record, a visible Items tab) had their say.
int RestoredPage(TPlacementKind kind, const std::string& storedTab, const std::array<bool, rvpPageCount>& visible,
                 int activePage);
// The sheet name SavePlacement stores for the active page; empty: leave the
// stored name alone.
std::string PlacementTabToStore(TPlacementKind kind, int activePage);

// The position j (from 1) of the row-th (from 1) holdings record that may
// be shown; row itself when fewer are shown.
int MapHoldingsRow(int row, const std::vector<bool>& shown);

}  // namespace halvex
