#pragma once
// Holdings records moved to another title, and new holdings records started
// for a title in the MARC editor.
//
// The relinker (the record view's Relink Holdings and Release Holdings)
// collects holdings records by control number, then opens, locks, relinks
// (004 := the new title's 001) and saves each through a record manager. A
// record that cannot be opened or locked stays as it was, its reasons in the
// message window; a record whose save fails is unlocked again. It works on
// the connection of the records it was given: records of another connection
// start a new list, and a list whose connection has closed is dropped.

#include <memory>
#include <string>
#include <vector>

#include "utilities/message_interface.h"
#include "utilities/singleton.h"

namespace halvex {

class TConnection;
class TMARCRec;

class THoldingsRelinker : public TSingletonObject {
public:
    static THoldingsRelinker& Instance();

    // Assertion "HoldingsRelinker: invalid holdings" for nullptr. The
    // connection is the record's, else the given one (the holding window's),
    // else the current one.
    void AddHoldings(const TMARCRec* holdings, TConnection* connection = nullptr);
    // Moves every listed holdings record to parent, then empties the list.
    // Messages go to messages, or to a new message window when none is given.
    // Assertion "HoldingsRelinker: invalid parent" for nullptr.
    void Relink(TMARCRec* parent, std::shared_ptr<IMessageReporter> messages = nullptr);
    void Clear();
    bool HasHoldings();
    const std::vector<std::string>& GetHoldingsIds() const { return ids_; }

private:
    // Empties the list when its connection is no longer open.
    void DropClosedConnection();

    TConnection* connection_ = nullptr;
    std::vector<std::string> ids_;
};

class THoldingsRecordFactory {
public:
    // The record view's Create Holdings: when the active editor holds a
    // holdings record, asks "LinkHoldingsRecord" (Yes links that one to the
    // title, No starts a new one, Cancel does nothing); otherwise starts a
    // new one from the default holdings workform.
    static void CreateHoldingsForBib(TMARCRec* bibRecord);
    static void CreateHoldingsFromDefaultWorkform(TMARCRec* bibRecord);
    // A path that is empty or names no file asks for a workform first.
    static void CreateHoldingsFromWorkform(TMARCRec* bibRecord, const std::string& workformPath);
};

}  // namespace halvex
