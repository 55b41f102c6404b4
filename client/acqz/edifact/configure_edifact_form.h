#pragma once
// "Configure EDIFACT": a vendor's EDI exchanges, their FTP sub-directories
// and job schedules, and the MARC subfields of its enriched data. It edits
// the vendor record the vendor window holds; only that window's save makes
// the changes permanent, except a schedule deletion, which the server
// carries out at once.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/acqz/enriched_types.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TConfigureMARCOrdersFrame;
class TConfigureMARCRequestsFrame;
class TConnection;
class TMessageString;

namespace ui {
class TBoxLayout;
class TButton;
class TCheckBox;
class TEdit;
class TForm;
class TGroupBox;
class TLabel;
class TListView;
class TPageControl;
class TTabSheet;
}  // namespace ui

// The words of a schedule summary, in the window's language.
struct TScheduleSummaryWords {
    std::string Start = "Start: ";
    std::string Every = "Every ";
    std::array<std::string, 4> Units{"Minutes", "Hours", "Days", "Weeks"};
    std::string Between = "Between";
    std::string And = "And";
    std::string On = "On";
    std::array<std::string, 7> Days{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
};

// "Start: <first run>. Every <n> <unit> Between <from> And <to> On <days>",
// the days joined by ", " (nothing after "On" when none is ticked).
std::string ScheduleSummary(const TScheduleInformation& timing, const TScheduleSummaryWords& words);

class TConfigureEDIFACTForm : public THalvexForm {
public:
    explicit TConfigureEDIFACTForm(ui::TComponent* owner);

    // Modal, 50 pixels right of and 100 below the vendor window's corner;
    // the modal result.
    static int Execute(TVendorRecord* vendor, ui::TForm* vendorWindow, int top, int left);
    // The vendor shown and loaded (nothing loaded without a connection).
    void LoadVendor(TVendorRecord* vendor, TConnection* connection);

    // One exchange's group, indexed by TVendorSchedule.
    struct TExchange {
        TVendorSchedule Job;
        const char* Program;
        ui::TGroupBox* Group;
        ui::TCheckBox* Switch;
        ui::TLabel* SubDirectoryLabel;
        ui::TEdit* SubDirectoryEdit;
        ui::TEdit* ScheduleBox;
        ui::TButton* ScheduleButton;
        ui::TButton* UnScheduleButton;
    };
    std::array<TExchange, 6> Exchanges{};

    ui::TLabel* VendorLabel;
    ui::TLabel* VendorNameLabel;
    ui::TPageControl* Pages;
    ui::TTabSheet* FileTransferPage;
    ui::TTabSheet* MARCFileTransferPage;
    ui::TTabSheet* MARCOrdersPage;
    ui::TTabSheet* MARCRequestsPage;
    ui::TTabSheet* EnrichedDataPage;
    TConfigureMARCOrdersFrame* MARCOrdersFrame;
    TConfigureMARCRequestsFrame* MARCRequestsFrame;
    ui::TListView* ConfiguredList;
    ui::TListView* AvailableList;
    ui::TButton* AddButton;
    ui::TButton* RemoveButton;
    ui::TEdit* TagEdit;
    ui::TEdit* SubfieldEdit;
    ui::TButton* ApplyButton;
    ui::TButton* OKButton;
    ui::TButton* CloseButton;

    // The actions behind the controls.
    void SwitchClick(TVendorSchedule job);
    void ScheduleClick(TVendorSchedule job);
    void UnScheduleClick(TVendorSchedule job);
    void ConfiguredClick();
    void AddClick();
    void RemoveClick();
    void ApplyClick();
    // A MARC tab shown binds its frame to the vendor.
    void PageChange();
    // Writes the sub-directories and switches and closes when every check
    // passes.
    void OKClick();

    int GetAppliedCount() const { return applied_; }
    std::string GetScheduleText(TVendorSchedule job) const;

    TMessageString* NoSchedule;
    TMessageString* StartMsg;
    TMessageString* Every;
    TMessageString* Minutes;
    TMessageString* Hours;
    TMessageString* Days;
    TMessageString* Weeks;
    TMessageString* Between;
    TMessageString* AndMsg;
    TMessageString* OnMsg;
    std::array<TMessageString*, 7> DayNames{};
    TMessageString* ConfirmDelete;
    TMessageString* NoMatchMerge;
    TMessageString* SelectConfigured;
    TMessageString* NumericTag;
    TMessageString* AlphaNumericSubfield;
    TMessageString* UnconfiguredDataField;

private:
    void BuildExchange(ui::TBoxLayout& page, TVendorSchedule job, const char* caption, const char* program);
    void RefreshSchedule(TVendorSchedule job);
    void LoadEnriched();
    void RedrawEnriched();
    bool Switched(TVendorSchedule job) const;
    void WriteSwitch(TVendorSchedule job, bool on);
    std::string Message(const TMessageString* text) const;

    TVendorRecord* vendor_ = nullptr;
    TConnection* connection_ = nullptr;
    std::vector<IEnrichedTypePtr> configured_;
    std::vector<IEnrichedTypePtr> available_;
    int applied_ = 0;
};

}  // namespace halvex
