/*
 * Turns a patron's loans between two days into a file of MARC records, and appends the patron's
 * address to a label file. The caller sets the connection and the items and loads the patron
 * before the window is shown. OK checks the days, narrows the items to the range and asks for a
 * file name; then each item's title is searched and saved in turn, and the address line follows
 * once. The counters belong to a single run, and the saved count also decides when an old file
 * gives way.
 */
#include "client/circ/circ_record_extraction_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "client/output/labels/label_file_handler.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kExtractPatronSyntax = "1.2.840.10003.5.1000.24.31";
constexpr int kExtractPatronUse = 126, kExtractTitleUse = 12101;

// A missing tag reads as empty text, so AddressLine can ask for any subfield without checking
// first.
std::string ExtractSubfield(const TMARCTag* tag, char code) { return tag ? tag->GetSubfield(code, 0) : std::string(); }

std::string ExtractWithoutCommas(const std::string& text) { return TStringWizard::RemoveChar(text, ','); }

}  // namespace

TCircRecordExtractionDialog::TCircRecordExtractionDialog(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircRecordExtractionDialog");
    SetCaption("Check Out Date Range");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    StartDateLabel = new TLabel(this);
    StartDateLabel->SetName("StartDateLabel");
    StartDateLabel->SetCaption("Start Date:");
    StartDate = new TDateTimePicker(this);
    StartDate->SetName("StartDate");
    StartDate->SetHelpContext(730);
    StartDateLabel->SetFocusControl(StartDate);
    EndDateLabel = new TLabel(this);
    EndDateLabel->SetName("EndDateLabel");
    EndDateLabel->SetCaption("End Date:");
    EndDate = new TDateTimePicker(this);
    EndDate->SetName("EndDate");
    EndDate->SetHelpContext(731);
    EndDateLabel->SetFocusControl(EndDate);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetHelpContext(732);
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetHelpContext(733);
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->Title = "Save Record File";
    SaveDialog->Filter = "Record Files|*.REC";
    SaveDialog->DefaultExt = "REC";
    // The user confirms replacing an existing file here, since ExtractOne removes it without
    // asking again.
    SaveDialog->Options |= ofOverwritePrompt;

    // Both days start as today, so OK pressed at once selects today's loans only.
    StartDate->SetDate(Date());
    EndDate->SetDate(Date());
    // Enter moves from the first day to the second, and runs OK there.
    StartDate->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        // Zero marks the key as handled, so Enter gets no further treatment after the move.
        key = 0;
        SelectNext(StartDate, true);
    };
    EndDate->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        key = 0;
        OKButtonClick();
    };

    auto& column = SetColumnLayout();
    auto& start = column.AddRow();
    start.Add(StartDateLabel);
    start.Add(StartDate);
    auto& end = column.AddRow();
    end.Add(EndDateLabel);
    end.Add(EndDate);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(StartDate);
}

TCircRecordExtractionDialog::~TCircRecordExtractionDialog() = default;

void TCircRecordExtractionDialog::LoadPatron(const std::string& barcode)
{
    // Dropped before anything can fail: without a connection, or after a failed search, no earlier
    // patron's record is left, and the address line then consists of its 20 commas.
    patronMARC_.reset();
    if (!Connection) return;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), ":PATINFO", barcode,
                                                      kExtractPatronUse, kExtractPatronSyntax);
    search->Execute();
    if (search->ShowErrors()) {
        MessageDlg("Patron Record: Search request has failed.", TMsgDlgType::mtError, mbOK);
        return;
    }
    // The cast yields null for no record or one of another class, and the patron then stays empty
    // without a message.
    if (auto* patron = dynamic_cast<TXarRecExt2709*>(search->FindRecord(1)))
        patronMARC_ = TMARCRecFactory::CreateRecord(patron->RecordData(), kMARC21RecordSyntax);
}

std::vector<TXarPatActivItem*> TCircRecordExtractionDialog::SelectInRange(const std::vector<TXarPatActivItem*>& items,
                                                                          TDateTime start, TDateTime end)
{
    std::vector<TXarPatActivItem*> selected;
    // A date's whole part is the day and its fraction the time, so rounding down compares days
    // only. With start 100.9 and end 102.1 the range is days 100 to 102, and a loan at 100.5 is in
    // it.
    const double first = std::floor(start), last = std::floor(end);
    for (TXarPatActivItem* item : items) {
        if (!item) continue;
        const double day = std::floor(item->GetCheckoutDate());
        if (first <= day && day <= last) selected.push_back(item);
    }
    return selected;
}

void TCircRecordExtractionDialog::OKButtonClick()
{
    // Compared as whole days too, so the same day in both fields is a valid range whatever times
    // the pickers carry.
    if (std::floor(EndDate->GetDate()) < std::floor(StartDate->GetDate())) {
        MessageDlg("Start date occurs after end date", TMsgDlgType::mtError, mbOK);
        SetActiveControl(StartDate);
        return;
    }
    // Chosen afresh on each OK: after a cancelled save the same items would
    // otherwise be listed, and saved, twice.
    selected_ = SelectInRange(items_, StartDate->GetDate(), EndDate->GetDate());
    if (selected_.empty()) {
        MessageDlg("Sorry, there were no items checked out between the dates selected", TMsgDlgType::mtError, mbOK);
        SetActiveControl(StartDate);
        return;
    }
    if (!SaveDialog->Execute()) return;
    Extract(SaveDialog->FileName);
}

void TCircRecordExtractionDialog::Extract(const std::string& fileName)
{
    // The saved count has to start at 0 in each run, because ExtractOne recognises the first
    // record by its becoming 1.
    processedCount_ = 0;
    savedCount_ = 0;
    closeAsked_ = false;
    for (TXarPatActivItem* item : selected_) ExtractOne(*item, fileName);
    WriteAddressLine();
    MessageDlg(std::to_string(savedCount_) + " MARC bibliographic record(s)" + " saved to " + fileName,
               TMsgDlgType::mtInformation, mbOK);
    SetModalResult(mrOk);
}

// Searches the title by the item's bibliographic id and appends it to the file. An item whose
// search fails or whose title has no MARC record is passed over, so the number reported at the end
// can be lower than the number selected.
void TCircRecordExtractionDialog::ExtractOne(const TXarPatActivItem& item, const std::string& fileName)
{
    ++processedCount_;
    if (!Connection) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection),
                                                        Connection->GetDefaultDatabase(), 1, kExtractTitleUse,
                                                        std::to_string(item.GetBibId()));
    search->Execute();
    if (search->ShowErrors()) return;
    TXarRecord* found = search->GetResultCount() > 0 ? search->FindRecord(1) : nullptr;
    // A title comes as an OPAC record holding its MARC record.
    auto* opac = dynamic_cast<IOPACRecord*>(found);
    TMARCRec* marc = opac ? opac->GetMARCRecord() : found ? found->GetMARCRecord() : nullptr;
    if (!marc) {
        closeAsked_ = true;
        return;
    }
    ++savedCount_;
    marc->AppendTag("876", "  ", "");
    // Tags are counted from 0, so the last 876 is the one just appended. In a record that already
    // had two, the count is now 3 and index 2 is the new one; the older fields keep their
    // barcodes.
    marc->FindTag(876, marc->CountTags(876) - 1)->SetSubfield('p', 0, item.GetItemBarcode());
    // The first record of a run replaces a file chosen over an old one.
    std::error_code error;
    // Done only once a title is ready to be saved, so a run that saves none leaves the old file as
    // it was.
    if (savedCount_ == 1 && std::filesystem::exists(fileName, error)) std::filesystem::remove(fileName);
    AppendToFile(*marc, fileName);
}

std::string TCircRecordExtractionDialog::AddressFileName()
{
    return (std::filesystem::path(TLabelFileHandler::GetLabelFolder()) / "addrlab.txt").string();
}

// Commas separate the fields of the line, so those inside the name and the address parts are taken
// out. A null patron gives empty fields.
std::string TCircRecordExtractionDialog::AddressLine(const TMARCRec* patron)
{
    std::string name, address;
    if (patron) {
        const TMARCTag* person = patron->FindTag(100, 0);
        // The 110 name is used only when there is no 100.
        if (!person) person = patron->FindTag(110, 0);
        if (person) {
            // The blank between the subfields stays even when $b is empty, and ends up between the
            // names: "Lund, Erik " becomes " Erik ,Lund" and then " Erik Lund".
            name = ExtractSubfield(person, 'a') + " " + ExtractSubfield(person, 'b');
            // "surname, forename" reads forename first on a label.
            name = ExtractWithoutCommas(TStringWizard::MoveField(name, ',', 2, 1));
        }
        if (const TMARCTag* where = patron->FindTag(270, 0))
            address = ExtractWithoutCommas(ExtractSubfield(where, 'a')) + "," + ExtractWithoutCommas(ExtractSubfield(where, 'b')) + "," +
                      ExtractWithoutCommas(ExtractSubfield(where, 'd')) + "," + ExtractWithoutCommas(ExtractSubfield(where, 'e'));
    }
    std::string line = name + "," + address;
    // An address brings 3 commas and the name 1, so 16 are added; without an address it is 19. The
    // line thus has at least 20 commas either way.
    for (auto commas = std::count(line.begin(), line.end(), ','); commas < 20; ++commas) line += ',';
    return line;
}

// Appends, so the file gathers one line per run. The mode passed to open counts only when the file
// is created; the separate fchmod covers a file that already exists.
void TCircRecordExtractionDialog::WriteAddressLine()
{
    const std::string line = AddressLine(patronMARC_.get()) + "\r\n";
    const std::string fileName = AddressFileName();
    // Patrons' names and addresses: readable by the user alone.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw EFileError("Cannot open " + fileName);
    ::fchmod(fd, 0600);
    const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    // Checked after the descriptor is closed, so the exception leaves none open. A partial write
    // counts as a failure too.
    if (written != static_cast<ssize_t>(line.size())) throw EFileError("Cannot write " + fileName);
}

// The connection must be set before LoadPatron, which does nothing without one. A failed patron
// search shows its message first, and the window still opens. The dialog keeps only pointers to
// the items, so they must stay alive until the window closes.
void ShowCircRecordExtraction(TConnection* connection, const std::vector<TXarPatActivItem*>& items,
                              const std::string& patronBarcode)
{
    auto* dialog = Create<TCircRecordExtractionDialog>(&Application());
    dialog->SetConnection(connection);
    dialog->SetItems(items);
    dialog->LoadPatron(patronBarcode);
    dialog->ShowModal();
    TComponent::Free(dialog);
}

}  // namespace halvex
