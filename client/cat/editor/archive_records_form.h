#pragma once
// "View Archive Records": the archived versions of one bibliographic record
// (database "DEFAULT-ARCHIVE", use 12 + the record id, GRS-1 records of
// schema row 14), each shown as MARC (its MARC form fetched by use 6051 +
// its archive number) and, when it has one, as XML. "Restore" opens the
// chosen MARC version in the MARC editor, or the XML version in the
// configured outside XML editor, whose saved text goes back to the server
// as the record's XML.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/editor/xml_edit_utils.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TPageControl;
class TStringTree;
class TTabSheet;
class TTimer;
class TXmlView;
}  // namespace ui

class TConnection;
class TMARCRec;
class TMARCTag;
class TMessageString;

// An archived version (schema row 14): (4,1) archive number, (4,2) record
// id, (4,3) user, (4,4) date, (4,5) XML.
class TArchiveRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // 0 when absent.
    int32_t GetArchiveNumber() const;
    void SetArchiveNumber(int32_t number);
    std::string GetUser() const;
    std::string GetDate() const;
    std::string GetXML() const;
    // IRecordId: tag 2 as text; a text that is no number is stored as -1.
    std::string GetRecordId() override;
    void SetRecordId(const std::string& text) override;
};
// The class joins the schema table. Idempotent.
void RegisterArchiveRecordClass();

// The id of a record's archived versions: its 001 without the control-number
// prefix (the digits at its end).
std::string ArchiveRecordIdOf(const TMARCRec& record);

// The record syntax of a MARC form by the "BibliographicMARCFormat" setting.
std::string ArchiveMARCSyntax();

class TOPACViewArchiveRecordsForm : public THalvexForm {
public:
    explicit TOPACViewArchiveRecordsForm(ui::TComponent* owner);
    ~TOPACViewArchiveRecordsForm() override;

    // Searches the versions of the record id on the connection (nullptr: the
    // current one) and shows the window with the first version displayed;
    // a failed search lists its errors and shows no window (nullptr).
    static TOPACViewArchiveRecordsForm* ShowArchive(const std::string& recordId, TConnection* connection = nullptr);
    // The window's part of ShowArchive: true when the search succeeded.
    bool LoadArchive(const std::string& recordId);

    // The version of a tree row (from 0); nullptr when none.
    TArchiveRecord* GetVersion(int index) const;
    int GetVersionCount() const;
    // The MARC form shown; nullptr when none.
    TMARCRec* GetMARCForm() const { return marcForm_.get(); }
    const std::string& GetTempXMLFile() const { return tempXMLFile_; }
    TXMLEditWatch* GetXMLEditWatch() const { return watch_.get(); }
    // A cell of the MARC grid (columns tag, first and second indicator, text).
    std::string MARCText(int row, int column) const;
    int MARCRowCount() const;
    std::string VersionText(int index, int column) const;

    void DisplayVersion();
    void RestoreClick();
    void XMLEditTimerTick();

    ui::TLabel* RecordIdCaptionLabel;
    ui::TLabel* RecordIdLabel;
    ui::TStringTree* ViewArchiveRecordTree;
    ui::TButton* RestoreButton;
    ui::TButton* CloseButton;
    ui::TPageControl* PageControl;
    ui::TTabSheet* MARCSheet;
    ui::TTabSheet* XMLSheet;
    ui::TStringTree* MARCGrid;
    ui::TXmlView* XMLView;
    ui::TTimer* XMLEditTimer;
    TMessageString* NoRecord;

private:
    int FocusedIndex() const;
    // The MARC form of a version, bound to the window's connection.
    TPartialPtr<TMARCRec> FetchMARCForm(const TArchiveRecord& version);
    void OpenInEditor(TMARCRec& record);
    void ForgetTempFile();
    void EndXMLEdit(bool unlock);

    TAPISearchPtr search_;
    TPartialPtr<TMARCRec> marcForm_;
    std::vector<const TMARCTag*> marcTags_;
    bool noRecord_ = false;
    std::string tempXMLFile_;
    std::unique_ptr<TXMLEditWatch> watch_;
    // The record whose XML is out in the editor (its lock is held).
    TPartialPtr<TMARCRec> editedRecord_;
    bool busy_ = false;
};

}  // namespace halvex
