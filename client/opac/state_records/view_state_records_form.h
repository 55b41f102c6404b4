#pragma once
// "Records by State": the Update task packages a records-by-state search
// found, one grid row each (record id, date, user, state), the selected
// one's record as a MARC table and its XML when it has one; the record can
// be edited in the MARC editor or the outside XML editor, or the state
// record deleted, as the state's right and the user's permissions allow.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "components/variant.h"
#include "client/opac/state_records/search_by_state.h"

namespace halvex {

class TConnection;

class TConfigurationParameter;
class TCustomHalvexGrid;
class THalvexGrid;
class TMARCRec;
class TPersistentGrid;
class TXarTaskPackageRecord;
class TXarMessage;

namespace ui {
class TButton;
class TLabel;
class TMemo;
class TPageControl;
class TTabSheet;
class TTimer;
class TXmlView;
}  // namespace ui

// What the window uses of the XML edit routines and the MARC editor; the
// default is the cataloguing editor's outside-editor cycle (a private
// temporary file, a watched editor, the file sent once it settled and
// parses) and its "Warning" before a MARC edit of a record with XML.
class IStateRecordXmlEditor {
public:
    virtual ~IStateRecordXmlEditor() = default;
    // The file written; empty when it could not be.
    virtual std::string WriteTempXMLFile(const std::string& xml) = 0;
    // The file's age (modification time); -1 when it is gone.
    virtual int64_t FileAge(const std::string& file) = 0;
    // Starts the configured editor on the file (the record locked on
    // connection, the window's); false when none started. fileAge: the
    // file's age at the start.
    virtual bool OpenInXMLEditor(const std::string& file, TMARCRec& record, TConnection* connection,
                                 int64_t& fileAge) = 0;
    virtual std::string ReadXMLFile(const std::string& file) = 0;
    virtual void CloseEditorWindow(TMARCRec& record) = 0;
    virtual bool IsEditorClosed() = 0;
    virtual void UnlockRecord(TMARCRec& record) = 0;
    // The changed XML to the server; the reply goes to receiver.
    virtual void SendXMLUpdate(TMARCRec& record, const std::string& xml, THalvexForm& receiver) = 0;
    // The "Warning" before a MARC edit of a record with XML: true for Yes.
    virtual bool ConfirmMARCEditWithXML() = 0;
    virtual void OpenRecordInEditor(TMARCRec& record) = 0;
};
// nullptr restores the default.
void SetStateRecordXmlEditor(std::shared_ptr<IStateRecordXmlEditor> editor);
IStateRecordXmlEditor& GetStateRecordXmlEditor();

class TOPACViewStateRecordsForm : public THalvexForm {
public:
    explicit TOPACViewStateRecordsForm(ui::TComponent* owner);
    ~TOPACViewStateRecordsForm() override;

    // A new window on a copy of the parameters; it takes the search over,
    // handles it as a reply and shows itself.
    static TOPACViewStateRecordsForm* ShowResults(const TSearchByState& parameters, TAPISearchPtr search);

    void ReceiveSearch(TAPISearch* search);
    void HandleServerMessage(TXarPDU& pdu) override;
    // Any reply of a delete or an XML update.
    void ReceiveReply(std::unique_ptr<TXarMessage> reply);

    // The text of a grid cell (row 0 the titles).
    std::string CellText(int col, int row);
    void SelectRow(int row);
    void EditButtonClick();
    void DeleteButtonClick();
    void Refresh();
    void XMLEditTimerTimer();
    void FormResize();

    int GetRememberedRow() const { return rememberedRow_; }
    TAPISearch* GetSearch() const { return search_.get(); }
    TMARCRec* GetSelectedRecord() const { return selectedRecord_; }
    const std::string& GetXMLFileName() const { return xmlFile_; }

    ui::TLabel* CountCaptionLabel;
    ui::TLabel* RecordCountLabel;
    THalvexGrid* RecordListGrid;
    ui::TButton* EditButton;
    ui::TButton* DeleteButton;
    ui::TButton* CloseButton;
    ui::TMemo* DiagnosticsMemo;
    ui::TPageControl* BibPageControl;
    ui::TTabSheet* MARCTabSheet;
    TPersistentGrid* MARCGrid;
    ui::TTabSheet* XMLTabSheet;
    ui::TXmlView* XMLView;
    ui::TTimer* XMLEditTimer;

private:
    TXarTaskPackageRecord* PackageAt(int row) const;
    // The package's record and XML (Update packages only).
    TMARCRec* RecordOf(TXarTaskPackageRecord& package, std::string* xml, std::string* diagnostics) const;
    // The state table's row of a package's description; -1 when none.
    int StateRowOf(const TXarTaskPackageRecord& package) const;
    void ClearMARCTable();
    void AddMARCRow(const std::vector<TVariant>& values);
    void DeleteXMLFile();

    TAPISearchPtr search_{nullptr, ReleaseSearch};
    std::unique_ptr<TConfigurationParameter> states_;
    std::unique_ptr<TSearchByState> parameters_;
    int rememberedRow_ = 1;
    TMARCRec* selectedRecord_ = nullptr;
    std::string selectedXml_;
    std::string xmlFile_;
    int64_t xmlFileAge_ = -1;
    bool updateRunning_ = false;
    bool fetching_ = false;
    int marcRows_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace halvex
