#pragma once
// The "MARC Orders" and "MARC Requests" tabs of the EDIFACT configuration:
// which MARC tag and subfield of a vendor's order files holds each order
// datum, the order switches and the record-load options. They edit the
// MARC order or request configuration of the vendor record the dialog holds.

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/forms.h"

namespace halvex {

class TConnection;
class TMessageString;
class TVendorMARCConfig;
class TVendorRecord;

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
}  // namespace ui

class TConfigureMARCFrame : public ui::TFrame {
public:
    // One mapping row (elements 86 to 96).
    struct TMappingRow {
        int32_t Element;
        ui::TLabel* Label;
        ui::TEdit* TagEdit;
        ui::TEdit* SubfieldEdit;
    };
    std::array<TMappingRow, 11> Rows{};
    ui::TCheckBox* SeparateOrderCheckBox;
    // "Auto Receive" (orders) or "Order  Immediately" (requests).
    ui::TCheckBox* SecondCheckBox;
    ui::TEdit* MatchMergeEdit;
    ui::TButton* OptionsButton;
    TMessageString* LoadOptionsCaption;

    // Keeps both and loads the frame, unless the user has typed since.
    void Bind(TVendorRecord* vendor, TConnection* connection);
    // Writes the frame into the vendor record; whether every mapping and the
    // load options were given. A mapping whose tag is not a whole number
    // 1-999 or whose subfield is not one letter or digit keeps what is
    // stored and fails the frame.
    bool Validate();
    void OptionsClick();
    bool IsTyped() const { return typed_; }


protected:
    TConfigureMARCFrame(ui::TComponent* owner, bool requests);

private:
    TVendorMARCConfig* Config(bool create);
    void Load();
    TMappingRow& Row(int32_t element) { return Rows[static_cast<size_t>(element - 86)]; }

    const bool requests_;
    TVendorRecord* vendor_ = nullptr;
    TConnection* connection_ = nullptr;
    bool typed_ = false;
    bool loading_ = false;
};

class TConfigureMARCOrdersFrame : public TConfigureMARCFrame {
public:
    explicit TConfigureMARCOrdersFrame(ui::TComponent* owner);
};

class TConfigureMARCRequestsFrame : public TConfigureMARCFrame {
public:
    explicit TConfigureMARCRequestsFrame(ui::TComponent* owner);
};

}  // namespace halvex
