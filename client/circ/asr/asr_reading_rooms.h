#pragma once
// What the stack-request choosers offer: the reading rooms a patron may use
// for an item or holdings record (the placement record, schema
// 1.2.840.10003.13.1000.24.34, from "DEFAULT-READING_ROOM"), the seats of
// each reading room (general parameter 71), the slip codes (72) and the
// cancel reasons (75). The parameters are read anew by each object; a row
// that cannot be read is left out with a log line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;
class TConnection;

inline constexpr const char* kReadingRoomDatabase = "DEFAULT-READING_ROOM";

// One reading room of a placement record: (4,3) its location number (-1),
// (4,4) whether a seat must be chosen there (false).
class IReadingRoomRecord : public virtual IInterface {
public:
    virtual int32_t GetNumber() const = 0;
    virtual bool IsSeatRequired() const = 0;
    // Empty for -1; else the location's name in the current connection's
    // circulation parameters, the number as text when it has none.
    virtual void GetName(std::string& name) const = 0;
    virtual void SetNumber(int32_t value) = 0;
    virtual void SetSeatRequired(bool value) = 0;
};

// Owns a deep copy of its element, so it outlives the record and the search.
class TReadingRoomRecord : public IReadingRoomRecord {
public:
    // EXarInvalidData without an element.
    explicit TReadingRoomRecord(const TXarTaggedElement* element);
    ~TReadingRoomRecord() override;

    int32_t GetNumber() const override;
    bool IsSeatRequired() const override;
    void GetName(std::string& name) const override;
    void SetNumber(int32_t value) override;
    void SetSeatRequired(bool value) override;

private:
    std::unique_ptr<TXarTaggedElement> element_;
};

// The placement record: its reading rooms, the (4,2) children of the root in
// element order.
class TASRStackRequestRecord : public TXarGenericRecord {
public:
    TASRStackRequestRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    IListPtr GetReadingRooms() const { return readingRooms_; }

private:
    IListPtr readingRooms_;
};

class IASRReadingRoomManager : public virtual IInterface {
public:
    // Asks the server which reading rooms the patron may use for the record
    // (code "128" an item id, "104" a holdings record id), holds them and
    // adds each name with its number as object. An empty barcode changes
    // nothing, neither the held rooms nor the strings.
    virtual void GetReadingRooms(const std::string& patronBarcode, int32_t value, const std::string& code,
                                 ui::TStrings& strings) = 0;
    // The seat flag of the first held room with the number; false when none.
    virtual bool IsSeatRequired(int32_t room) const = 0;
    virtual int GetCount() const = 0;
};

// Asks on the connection it was made with (nullptr: the current one), so a
// window's chooser lists the rooms of the window's server.
class TASRReadingRoomManager : public IASRReadingRoomManager {
public:
    explicit TASRReadingRoomManager(TConnection* connection = nullptr) : connection_(connection) {}
    void GetReadingRooms(const std::string& patronBarcode, int32_t value, const std::string& code,
                         ui::TStrings& strings) override;
    bool IsSeatRequired(int32_t room) const override;
    int GetCount() const override { return rooms_ ? rooms_->Count() : 0; }

private:
    TConnection* connection_;
    IListPtr rooms_;
};

class ISeat : public virtual IInterface {
public:
    virtual int32_t GetNumber() const = 0;
    virtual std::string GetName() const = 0;
    virtual void SetNumber(int32_t value) = 0;
    virtual void SetName(const std::string& text) = 0;
};

class TSeat : public ISeat {
public:
    TSeat(int32_t number, std::string name) : number_(number), name_(std::move(name)) {}
    int32_t GetNumber() const override { return number_; }
    std::string GetName() const override { return name_; }
    void SetNumber(int32_t value) override { number_ = value; }
    void SetName(const std::string& text) override { name_ = text; }

private:
    int32_t number_;
    std::string name_;
};

class TSeatFactory {
public:
    static std::shared_ptr<ISeat> CreateSeat(int32_t number, const std::string& name);
};

// True for the seat with the number.
class TSeatMatch : public IUnaryFunction {
public:
    explicit TSeatMatch(int32_t number) : number_(number) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t number_;
};

// Adds a seat's name with its number as object; always true.
class TAssignSeats : public IUnaryFunction {
public:
    explicit TAssignSeats(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

// One row of parameter 71: the room and its seats in row order.
class TReadingRoomSeat : public TObject {
public:
    TReadingRoomSeat(int32_t room, IListPtr seats) : room_(room), seats_(std::move(seats)) {}
    int32_t GetRoom() const { return room_; }
    IListPtr GetSeats() const { return seats_; }
    // nullptr when the room has no such seat.
    std::shared_ptr<ISeat> FindSeat(int32_t number) const;

private:
    int32_t room_;
    IListPtr seats_;
};

class TReadingRoomSeats : public TObject {
public:
    // Parameter 71 of the connection, the window's; no connection or no
    // parameter: no rooms.
    explicit TReadingRoomSeats(IParameterSource* connection);
    int GetCount() const { return static_cast<int>(rooms_.size()); }
    // The first entry of the room; the fallback entry (room -1, no seats)
    // when there is none.
    const TReadingRoomSeat& FindRoom(int32_t room) const;
    // Appends each seat of the room's entry (name, number as object); nothing
    // for a room without an entry.
    void FillSeats(int32_t room, ui::TStrings& strings) const;

private:
    std::vector<std::unique_ptr<TReadingRoomSeat>> rooms_;
    TReadingRoomSeat fallback_;
};

class TSlipCodeParameter : public TObject {
public:
    TSlipCodeParameter(int32_t code, std::string name) : Code(code), Name(std::move(name)) {}
    int32_t Code;
    std::string Name;
};

// Parameter 72: [code, name], of the connection (none without one).
class TSlipCodeParameters : public TObject {
public:
    explicit TSlipCodeParameters(IParameterSource* connection);
    int GetCount() const { return static_cast<int>(codes_.size()); }
    // Every name with its TSlipCodeParameter as object; the objects stay
    // this list's.
    void FillStrings(ui::TStrings& strings) const;

private:
    std::vector<std::unique_ptr<TSlipCodeParameter>> codes_;
};

class TASRCancelReasonParameter : public TObject {
public:
    TASRCancelReasonParameter(int32_t code, std::string text, std::string description)
        : Code(code), Text(std::move(text)), Description(std::move(description))
    {
    }
    int32_t Code;
    std::string Text;  // column 1, which no window shows
    std::string Description;
};

// Parameter 75: [code, text, description], of the connection (none without one).
class TASRCancelReasonParameters : public TObject {
public:
    explicit TASRCancelReasonParameters(IParameterSource* connection);
    int GetCount() const { return static_cast<int>(reasons_.size()); }
    // Every description with its TASRCancelReasonParameter as object.
    void FillStrings(ui::TStrings& strings) const;
    // The first reason with the code; nullptr when none.
    const TASRCancelReasonParameter* FindReason(int32_t code) const;

private:
    std::vector<std::unique_ptr<TASRCancelReasonParameter>> reasons_;
};

}  // namespace halvex
