#pragma once
// The windows "Item Information" opens that live in other modules:
// circulation (patron activity, check-out, check-in, renew), requests, the
// audit trail and transaction log, bookings, closed-stack events, labels,
// output, the parent and bibliographic records, more notes and the shell's
// opening of an address. The program installs the modules' windows at start;
// until then each link does nothing (the address opens through the shell).

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TItemRecord;

class IItemWindowLinks : public virtual IInterface {
public:
    // "Patron Information" on the item's patron activity (use 128).
    virtual void ShowPatronActivity(TConnection* connection, int32_t itemId) = 0;
    // "Patron Information" on the activity of the requesting patron (use 105).
    virtual void ShowRequestingPatron(TConnection* connection, int32_t patronId) = 0;
    // The modal "Patron Access" in mode 4 for the item.
    virtual void CheckOut(TConnection* connection, const std::string& barcode) = 0;
    // The shared "Check In" window with the barcode in its item field.
    virtual void CheckIn(TConnection* connection, const std::string& barcode) = 0;
    // "Check Out/Renew" in renew mode for the barcode.
    virtual void Renew(TConnection* connection, const std::string& barcode) = 0;
    virtual void ShowItemRequests(TConnection* connection, const std::string& barcode) = 0;
    virtual void ShowBibRequests(TConnection* connection, int32_t bibId) = 0;
    virtual void ShowAuditTrail(TConnection* connection, const std::string& barcode) = 0;
    virtual void ShowTransactionLog(TConnection* connection, const std::string& barcode) = 0;
    virtual void ShowBookings(TConnection* connection, const std::string& barcode) = 0;
    // "ASR Event Details by Item" for the item's closed-stack events; false
    // when the item has none (the window then says so).
    virtual bool ShowASREvents(TConnection* connection, int32_t itemId) = 0;
    // "Append Label" for a spine or a property label; the label files emptied.
    virtual void ShowSpineLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib) = 0;
    virtual void ShowPropertyLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib) = 0;
    virtual void ClearSpineLabelFile() = 0;
    virtual void ClearPropertyLabelFile() = 0;
    // "View Holdings Record" for a holdings parent.
    virtual void ShowHoldingsRecord(TConnection* connection, int32_t holdingsId) = 0;
    // The title by its record id in a titles list; parentRecord: the search
    // is marked as the parent record's (search kind 3).
    virtual void ShowTitle(TConnection* connection, int32_t bibId, bool parentRecord) = 0;
    // The notes of the title and the item.
    virtual void ShowMoreNotes(TConnection* connection, const TMARCRec& bib, bool editing, int32_t itemId) = 0;
    // An address already checked to be http, https, ftp or mailto.
    virtual void OpenURL(const std::string& url) = 0;
};

// Opens nothing; the address goes to the shell.
class TNoItemWindowLinks : public IItemWindowLinks {
public:
    void ShowPatronActivity(TConnection*, int32_t) override {}
    void ShowRequestingPatron(TConnection*, int32_t) override {}
    void CheckOut(TConnection*, const std::string&) override {}
    void CheckIn(TConnection*, const std::string&) override {}
    void Renew(TConnection*, const std::string&) override {}
    void ShowItemRequests(TConnection*, const std::string&) override {}
    void ShowBibRequests(TConnection*, int32_t) override {}
    void ShowAuditTrail(TConnection*, const std::string&) override {}
    void ShowTransactionLog(TConnection*, const std::string&) override {}
    void ShowBookings(TConnection*, const std::string&) override {}
    bool ShowASREvents(TConnection*, int32_t) override { return false; }
    void ShowSpineLabel(TConnection*, TItemRecord&, const TMARCRec*) override {}
    void ShowPropertyLabel(TConnection*, TItemRecord&, const TMARCRec*) override {}
    void ClearSpineLabelFile() override {}
    void ClearPropertyLabelFile() override {}
    void ShowHoldingsRecord(TConnection*, int32_t) override {}
    void ShowTitle(TConnection*, int32_t, bool) override {}
    void ShowMoreNotes(TConnection*, const TMARCRec&, bool, int32_t) override {}
    void OpenURL(const std::string& url) override;
};

// nullptr restores TNoItemWindowLinks.
void SetItemWindowLinks(std::shared_ptr<IItemWindowLinks> links);
IItemWindowLinks& GetItemWindowLinks();

// http, https, ftp and mailto addresses (the scheme without regard to case).
bool IsOpenableItemURL(const std::string& url);

}  // namespace halvex
