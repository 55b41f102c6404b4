#pragma once
// The record view's "Add Digital Content": a record already tied to a
// repository object (its first 856 1_ with a $w) opens that object's access
// page; a record without one gets a new object, an 856 1_ $i FENRA $w <PID>,
// is saved on the server, and then opens the page. Without a usable new PID
// the record is left as it was and the view shows "Sorry, digital content
// could not be added to the bibliographic record. Please check your FENRA
// parameter configuration.".

#include <functional>
#include <string>

#include "client/cat/fenra_object_manager.h"
#include "client/cat/record_updates.h"

namespace halvex {

class TMARCRec;

inline constexpr const char* kDigitalContentFailedText =
    "Sorry, digital content could not be added to the bibliographic record. Please check your FENRA parameter "
    "configuration.";

// The manager the routine uses; tests give one of their own repository.
using TFenraManagerFactory = std::function<TFenraObjectManager(const std::string& pid)>;
void SetFenraManagerFactory(TFenraManagerFactory factory);  // test hook
// The installed factory's manager, else the current connection's repository.
TFenraObjectManager MakeFenraObjectManager(const std::string& pid);

// reply: the view's response handler for the save (none: a refused save
// lists the server's messages); refresh: redraws the view.
// True when the record got a new link.
bool AddDigitalContent(TMARCRec& record, const TUpdateReplyHandler& reply, const std::function<void()>& refresh);

// The 856 of a repository object appended to the record.
void AddRepositoryLink(TMARCRec& record, const std::string& pid);

// The record's object is set inactive (its record was deleted).
void WithdrawRepositoryObjectOf(const std::string& pid);

}  // namespace halvex
