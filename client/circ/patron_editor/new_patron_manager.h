#pragma once
// The duplicate check before a new patron record is saved the first time:
// a search of the patron database for people who may be the same (surname
// and forename, address, 020 and 021), the candidates listed modally, and
// the librarian's choice to save anyway or abandon the save.
//
// Two callers: the cataloguing editor's save (the seam's answer tells it to
// go on and send) and the patron editor record handler (which sends the
// record itself when the check says so). Both read Saved.

#include <memory>
#include <string>

#include "client/cat/catalogue_services.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/titles_search_manager.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;

class INewPatronManager : public virtual IInterface {
public:
    // Runs the check (or goes straight to Save) and answers Saved.
    virtual bool Execute() = 0;
    // The save is authorised: Saved becomes true.
    virtual void Save() = 0;
    // The candidates, modally.
    virtual void ShowDuplicates(const std::shared_ptr<ISearchManager>& results) = 0;
    virtual void SetSaved(bool value) = 0;
    virtual bool GetSaved() const = 0;
};
using INewPatronManagerPtr = std::shared_ptr<INewPatronManager>;

class TNewPatronManager : public INewPatronManager, public std::enable_shared_from_this<TNewPatronManager> {
public:
    // Neither record nor connection is owned.
    TNewPatronManager(TMARCRec* record, TConnection* connection, bool fromEditor);
    static std::shared_ptr<TNewPatronManager> Create(TMARCRec* record, TConnection* connection, bool fromEditor);

    bool Execute() override;
    void Save() override;
    void ShowDuplicates(const std::shared_ptr<ISearchManager>& results) override;
    void SetSaved(bool value) override { saved_ = value; }
    bool GetSaved() const override { return saved_; }
    bool GetFromEditor() const { return fromEditor_; }

    // The check runs when the OPAC patron search (95) and the duplicate
    // check of new patrons (99) are both set on the connection.
    static bool IsCheckOn(TConnection* connection);

private:
    TMARCRec* record_;
    TConnection* connection_;
    bool saved_ = false;
    bool fromEditor_;
};

// The duplicate search of a record on "DEFAULT-P": (surname AND forename),
// then OR the address, OR 020 $a, OR 021 $a; nullptr when the record has
// none of them. A forename without a surname is searched alone.
TAPISearchPtr BuildPatronDuplicateSearch(const TMARCRec& record, TConnection& connection);
// The same with the value of general parameter 141 given.
TAPISearchPtr BuildPatronDuplicateSearch(const TMARCRec& record, ISearchConnectionPtr connection,
                                         int editorParameter);
// Whether the address 270 $a takes part under general parameter 141: 0
// always; 1 unless it is the "To Be Entered" placeholder (any case); never
// otherwise.
bool IsAddressSearched(const std::string& address, int editorParameter);

class TPatronDuplicateCheckManager : public TTitlesSearchManager {
public:
    TPatronDuplicateCheckManager(TAPISearchPtr search, TMARCRec* record, INewPatronManagerPtr manager);

    // Builds the search and runs the check: no search saves at once; a
    // diagnostic is listed in a Messages window and nothing is saved; no hit
    // saves; hits open the modal list.
    static void Check(TMARCRec* record, INewPatronManagerPtr manager, TConnection* connection);

    void Execute();
    void ShowResults(bool showFlag) override;

private:
    TMARCRec* record_;
    INewPatronManagerPtr manager_;
};

// The patron parts of the cataloguing save: the barcode check and the
// duplicate check of a new patron (true: go on and send it). The program's
// catalogue services answer through these.
class TPatronCatalogueChecks {
public:
    static bool CheckPatronBarcodes(TMARCRec& record);
    static bool CheckNewPatron(TMARCRec& record);
};

// The catalogue services with the patron checks filled in (the rest as the
// stand-in answers), and the OPAC windows with the patron result list.
class TPatronCatalogueServices : public ICatalogueServices {
public:
    bool CheckPatronBarcodes(TMARCRec& record) override { return TPatronCatalogueChecks::CheckPatronBarcodes(record); }
    bool CheckNewPatron(ICatEditor&, TMARCRec& record) override { return TPatronCatalogueChecks::CheckNewPatron(record); }
};

class TPatronOPACWindows : public TNoOPACWindows {
public:
    void ShowPatronResults(const std::shared_ptr<ISearchManager>& manager) override;
};

}  // namespace halvex
