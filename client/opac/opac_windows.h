#pragma once
// The windows the OPAC's searches open that live in other modules or come
// later (record view, holdings view and list, patron windows, serials
// check-in, purchase requests, item information, vendors, the browse window,
// and output of result lists). Searches reach them through this seam; the
// default opens nothing until those windows plug themselves in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

class ISearchManager;
class TConnection;
class TMARCRec;
class TXarRecord;
struct TCrossReferenceStart;

class IOPACWindows {
public:
    virtual ~IOPACWindows() = default;

    // The single View Record window, shown on the manager at a position.
    virtual void ShowRecordView(const std::shared_ptr<ISearchManager>& manager, int position) = 0;
    // Whether it is open; clearing its record and hiding it.
    virtual bool IsRecordViewOpen() = 0;
    virtual void HideRecordView() = 0;
    virtual void CloseRecordView() = 0;
    // The holdings list of an ASN search, and the patron results.
    virtual void ShowHoldingsList(const std::shared_ptr<ISearchManager>& manager) = 0;
    virtual void ShowPatronResults(const std::shared_ptr<ISearchManager>& manager) = 0;
    // The ISSN register's list of titles.
    virtual void ShowISSNListOfTitles(const std::shared_ptr<ISearchManager>& manager) = 0;
    // The single View Holdings Record window, receiver of a holdings search
    // (it runs the search and shows itself when the record arrives).
    virtual void ShowHoldingsSearch(TConnection* connection, TAPISearchPtr search) = 0;
    // A new Patron Information window: an extended patron record, or the
    // patron with an internal record number.
    virtual void ShowPatronRecord(TConnection* connection, TXarRecord& record) = 0;
    virtual void ShowPatronByRecordNumber(TConnection* connection, const std::string& number) = 0;
    // Serials check-in on copies of a title and its one holdings record.
    virtual void ShowSerialsCheckIn(TConnection* connection, TPartialPtr<TMARCRec> bibliographic,
                                    TPartialPtr<TMARCRec> holdings) = 0;
    // A purchase-order request for a copy of the record (the window copies it).
    virtual void OpenPurchaseRequest(TConnection* connection, const TMARCRec& record) = 0;
    // Item Information for an item id of a type ("127" barcode, "128" ...).
    virtual void ShowItem(TConnection* connection, const std::string& id, const std::string& idType) = 0;
    virtual void OpenVendor(TConnection* connection, int vendorId, int mode) = 0;
    // The browse window on a term.
    virtual void OpenBrowse(TConnection* connection, const std::string& term, const std::string& displayText,
                            int useAttribute) = 0;
    // The Refine Search window on a result set.
    virtual void OpenRefineSearch(TConnection* connection, const std::string& queryText,
                                  const std::string& resultSetName) = 0;
    // The heading list window on a heading search of a type, with the
    // filters the search carries.
    struct THeadingListFlags {
        bool FiltersUsed = false;
        bool FondsFilter = false;
        bool CircularStatusFilter = false;
        bool NoOrdersFilter = false;
        bool NoCircularsFilter = false;
        bool CollectionGroupFilter = false;
        bool ItemClassFilter = false;
    };
    virtual void ShowHeadingList(TConnection* connection, TAPISearchPtr search, int useAttribute,
                                 const THeadingListFlags& flags) = 0;

    // What the Browse window opens elsewhere: the cross references of a
    // line; the course reserves of a term by reserve search attribute; the
    // record being edited as heading target (whether there is one, whether
    // it can take a replacement, and the heading search it is to receive);
    // a heading merge on the server, `completed` once answered; and the
    // registration office's letters (0 undelivered periodical, 1
    // undelivered book, 2 missing or incorrect book) for a line.
    virtual void ShowCrossReferences(TConnection* connection, const TCrossReferenceStart& start) = 0;
    virtual void ShowCourseReserves(TConnection* connection, const std::string& term, int reserveAttribute) = 0;
    virtual bool HasHeadingTarget() = 0;
    virtual bool CanReplaceHeading() = 0;
    virtual void SendHeadingToTarget(TConnection* connection, TAPISearchPtr search, bool replace,
                                     int useAttribute) = 0;
    virtual void MergeHeadings(TConnection* connection, const std::string& databaseName, const std::string& copiedId,
                               int mergeKind, const std::string& currentId, std::function<void()> completed) = 0;
    virtual void OpenRegistrationLetter(TConnection* connection, int letter, const std::string& term,
                                        const std::string& displayText) = 0;
    // Notes of items and holdings: the note found by the manager in a View
    // Record window on its "MARC" page (the one already showing it brought
    // forward; a new one over the holdings view for a holdings note, over
    // the item's Item Information for an item note with an id).
    virtual void ShowNoteRecord(const std::shared_ptr<ISearchManager>& manager, bool holdingsNote, int itemId) = 0;
};

// Opens nothing but the record view, browse, heading list, cross-references
// and holdings windows, which live in this module.
class TNoOPACWindows : public IOPACWindows {
public:
    // The shared View Record window of this module.
    void ShowRecordView(const std::shared_ptr<ISearchManager>& manager, int position) override;
    bool IsRecordViewOpen() override;
    void HideRecordView() override;
    void CloseRecordView() override;
    // The Holdings List of this module.
    void ShowHoldingsList(const std::shared_ptr<ISearchManager>& manager) override;
    void ShowPatronResults(const std::shared_ptr<ISearchManager>&) override {}
    // The ISSN register's list, which its module installs.
    void ShowISSNListOfTitles(const std::shared_ptr<ISearchManager>& manager) override;
    // The View Holdings Record window of this module.
    void ShowHoldingsSearch(TConnection* connection, TAPISearchPtr search) override;
    void ShowPatronRecord(TConnection*, TXarRecord&) override {}
    void ShowPatronByRecordNumber(TConnection*, const std::string&) override {}
    void ShowSerialsCheckIn(TConnection*, TPartialPtr<TMARCRec>, TPartialPtr<TMARCRec>) override {}
    // The acquisitions windows' order request.
    void OpenPurchaseRequest(TConnection* connection, const TMARCRec& record) override;
    // The installed item window service ("Item Information").
    void ShowItem(TConnection* connection, const std::string& id, const std::string& idType) override;
    // The item window's acquisitions lookup opens vendors for both.
    void OpenVendor(TConnection* connection, int vendorId, int mode) override;
    // The Browse window of this module.
    void OpenBrowse(TConnection* connection, const std::string& term, const std::string& displayText,
                    int useAttribute) override;
    // The Refine Search dialog of this module.
    void OpenRefineSearch(TConnection* connection, const std::string& queryText,
                          const std::string& resultSetName) override;

    // The List of Headings and the Cross References windows of this module.
    void ShowHeadingList(TConnection* connection, TAPISearchPtr search, int useAttribute,
                         const THeadingListFlags& flags) override;

    void ShowCrossReferences(TConnection* connection, const TCrossReferenceStart& start) override;
    // The installed course reserves opener.
    void ShowCourseReserves(TConnection* connection, const std::string& term, int reserveAttribute) override;
    // The record open in the MARC editor (heading_seams.h's manager).
    bool HasHeadingTarget() override;
    bool CanReplaceHeading() override;
    void SendHeadingToTarget(TConnection* connection, TAPISearchPtr search, bool replace, int useAttribute) override;
    // TMerger on the connection; completed once the server answered.
    void MergeHeadings(TConnection* connection, const std::string& databaseName, const std::string& copiedId,
                       int mergeKind, const std::string& currentId, std::function<void()> completed) override;
    // The registration office's letter window for the heading.
    void OpenRegistrationLetter(TConnection* connection, int letter, const std::string& term,
                                const std::string& displayText) override;
    void ShowNoteRecord(const std::shared_ptr<ISearchManager>&, bool, int) override {}
};

// What the cross references of a browse line start from: the carried
// locations (up to the first 0), whether item classes and collection groups
// were carried, the fonds flag, the line's term and display text.
struct TCrossReferenceStart {
    std::vector<int> LocationValues;
    bool ItemClasses = false;
    bool CollectionGroups = false;
    bool Fonds = false;
    std::string Term;
    std::string DisplayText;
};

// nullptr restores TNoOPACWindows.
void SetOPACWindows(std::shared_ptr<IOPACWindows> windows);
// What TNoOPACWindows opens for ISSN-variant title searches; nullptr opens
// nothing.
using TISSNListOpener = std::function<void(const std::shared_ptr<ISearchManager>& manager)>;
void SetISSNListOfTitlesOpener(TISSNListOpener opener);
// What TNoOPACWindows opens for a browse line's course reserves (the
// circulation module's "View Reserves"); nullptr opens nothing.
using TCourseReservesOpener = std::function<void(TConnection* connection, const std::string& term, int reserveAttribute)>;
void SetCourseReservesOpener(TCourseReservesOpener opener);
IOPACWindows& GetOPACWindows();

}  // namespace halvex
