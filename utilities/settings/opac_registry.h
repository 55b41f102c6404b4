#pragma once
// Sections "OPAC" (toolbars, heading display, e-mail options, the per-run
// switches, the OPAC result list), "Directionality" (reading order),
// "Controls" (hyperlinks) and "SerialsCheckin" (sorting of its lists).

#include <cstdint>

#include "utilities/settings/registry_interface.h"

namespace halvex {

struct TRegistryPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TRegistryPoint&) const = default;
};

class TOPACRegistryInterface : public TRegistryInterface {
public:
    TOPACRegistryInterface() : TRegistryInterface("OPAC") {}

    // Toolbars: "<name>ToolBarXPosition" and "...YPosition" (0, 0), docked and
    // visible by default.
    TRegistryPoint GetOPACToolBarPosition() const { return ReadPoint("OPACToolBar"); }
    void SetOPACToolBarPosition(TRegistryPoint value) { WritePoint("OPACToolBar", value); }
    bool GetOPACToolBarDocked() const { return ReadBool("OPACToolBarDocked", true); }
    void SetOPACToolBarDocked(bool value) { WriteBool("OPACToolBarDocked", value); }
    bool GetOPACToolBarVisible() const { return ReadBool("OPACToolBarVisible", true); }
    void SetOPACToolBarVisible(bool value) { WriteBool("OPACToolBarVisible", value); }
    TRegistryPoint GetCatToolBarPosition() const { return ReadPoint("CatToolBar"); }
    void SetCatToolBarPosition(TRegistryPoint value) { WritePoint("CatToolBar", value); }
    bool GetCatToolBarDocked() const { return ReadBool("CatToolBarDocked", true); }
    void SetCatToolBarDocked(bool value) { WriteBool("CatToolBarDocked", value); }
    bool GetCatToolBarVisible() const { return ReadBool("CatToolBarVisible", true); }
    void SetCatToolBarVisible(bool value) { WriteBool("CatToolBarVisible", value); }
    TRegistryPoint GetCircToolBarPosition() const { return ReadPoint("CircToolBar"); }
    void SetCircToolBarPosition(TRegistryPoint value) { WritePoint("CircToolBar", value); }
    bool GetCircToolBarDocked() const { return ReadBool("CircToolBarDocked", true); }
    void SetCircToolBarDocked(bool value) { WriteBool("CircToolBarDocked", value); }
    bool GetCircToolBarVisible() const { return ReadBool("CircToolBarVisible", true); }
    void SetCircToolBarVisible(bool value) { WriteBool("CircToolBarVisible", value); }
    TRegistryPoint GetAcqzToolBarPosition() const { return ReadPoint("AcqzToolBar"); }
    void SetAcqzToolBarPosition(TRegistryPoint value) { WritePoint("AcqzToolBar", value); }
    bool GetAcqzToolBarDocked() const { return ReadBool("AcqzToolBarDocked", true); }
    void SetAcqzToolBarDocked(bool value) { WriteBool("AcqzToolBarDocked", value); }
    bool GetAcqzToolBarVisible() const { return ReadBool("AcqzToolBarVisible", true); }
    void SetAcqzToolBarVisible(bool value) { WriteBool("AcqzToolBarVisible", value); }

    bool GetShowBlindReferences() const { return ReadBool("ShowBlindReferences", false); }
    void SetShowBlindReferences(bool value) { WriteBool("ShowBlindReferences", value); }
    bool GetShowHeadingTypes() const { return ReadBool("ShowHeadingTypes", false); }
    void SetShowHeadingTypes(bool value) { WriteBool("ShowHeadingTypes", value); }
    bool GetShowAuthoritySource() const { return ReadBool("ShowAuthoritySource", false); }
    void SetShowAuthoritySource(bool value) { WriteBool("ShowAuthoritySource", value); }
    bool GetFilterHoldingsFlag() const { return ReadBool("FilterHoldingsFlag", false); }
    void SetFilterHoldingsFlag(bool value) { WriteBool("FilterHoldingsFlag", value); }
    bool GetMapEmailToISO8859() const { return ReadBool("MapEmailToISO8859", false); }
    void SetMapEmailToISO8859(bool value) { WriteBool("MapEmailToISO8859", value); }
    bool GetMapEmailToISO885915() const { return ReadBool("MapEmailToISO885915", false); }
    void SetMapEmailToISO885915(bool value) { WriteBool("MapEmailToISO885915", value); }
    bool GetSendDataAsAttachment() const { return ReadBool("SendDataAsAttachment", false); }
    void SetSendDataAsAttachment(bool value) { WriteBool("SendDataAsAttachment", value); }

    std::int32_t GetLOTHeight() const { return ReadInteger("LOTHeight", 0); }
    void SetLOTHeight(std::int32_t value) { WriteInteger("LOTHeight", value); }
    std::int32_t GetLOTWidth() const { return ReadInteger("LOTWidth", 0); }
    void SetLOTWidth(std::int32_t value) { WriteInteger("LOTWidth", value); }

    // The per-run switches "HalvexInternal-1" to "-3" (compatibility, and the
    // two patron-editor switches) say what this run's command line said. They
    // live in this process only, so that a second copy of the program started
    // with other options does not change this one; false until set.
    bool GetHalvexInternal1() const;
    void SetHalvexInternal1(bool value);
    bool GetHalvexInternal2() const;
    void SetHalvexInternal2(bool value);
    bool GetHalvexInternal3() const;
    void SetHalvexInternal3(bool value);

private:
    TRegistryPoint ReadPoint(const std::string& toolBar) const;
    // X and Y in one transaction.
    void WritePoint(const std::string& toolBar, TRegistryPoint value);
};

class TDirectionalityRegistryInterface : public TRegistryInterface {
public:
    TDirectionalityRegistryInterface() : TRegistryInterface("Directionality") {}
    // 0 left to right, 1 left to right (soft), 2 right to left; the main
    // window takes any other value as 2.
    std::int32_t GetDirection() const { return ReadInteger("Direction", 0); }
    void SetDirection(std::int32_t value) { WriteInteger("Direction", value); }
};

// No accessors of its own: its users read and write these keys through the
// base class.
class TControlRegistryInterface : public TRegistryInterface {
public:
    TControlRegistryInterface() : TRegistryInterface("Controls") {}
    static constexpr const char* HyperlinkColorKey = "HyperlinkColor";
    // A Windows colour value 0x00BBGGRR: pure blue.
    static constexpr std::int32_t DefaultHyperlinkColor = 0xFF0000;
    static constexpr const char* HyperlinkUnderlineKey = "HyperlinkUnderline";
    static constexpr bool DefaultHyperlinkUnderline = true;
};

class TSerialsCheckinRegistryInterface : public TRegistryInterface {
public:
    TSerialsCheckinRegistryInterface() : TRegistryInterface("SerialsCheckin") {}
    bool GetExpectedSortDescending() const { return ReadBool("ExpectedSortDescending", false); }
    void SetExpectedSortDescending(bool value) { WriteBool("ExpectedSortDescending", value); }
    bool GetReceivedSortDescending() const { return ReadBool("ReceivedSortDescending", false); }
    void SetReceivedSortDescending(bool value) { WriteBool("ReceivedSortDescending", value); }
    std::int32_t GetExpectedSortColumn() const { return ReadInteger("ExpectedSortColumn", 4); }
    void SetExpectedSortColumn(std::int32_t value) { WriteInteger("ExpectedSortColumn", value); }
    std::int32_t GetReceivedSortColumn() const { return ReadInteger("ReceivedSortColumn", 6); }
    void SetReceivedSortColumn(std::int32_t value) { WriteInteger("ReceivedSortColumn", value); }
};

}  // namespace halvex
