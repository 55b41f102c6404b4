/*
 * Gathers the counts for one printed binding list and hands them out mostly as ready-made text. A
 * caller builds one TBindingListNames first and shares it with a TBindingListFields, whose titles
 * and records keep ids and need the tables to name them. Entries come in through AddTitle; the
 * summary counts come in apart from them, through FindOrAddCountry and then AddTypeSize or
 * AddAttribute on the record it returns. The grand totals are derived from the country records
 * alone. New countries and pairs go to the end of their lists, so Sort belongs after the last
 * addition.
 */
#pragma once
// The in-memory model a binding list is printed from: the header with the
// binder, dates and copy total; one entry per title (per title and volume on
// monograph lists); per country the counts of each (binding type, size) pair
// and of each attribute; and the grand totals across the countries, built
// anew at every request. Every count exists for the customer's own copies
// (Qel) and the participants' copies. Nothing of it is stored.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

// Forward declarations are enough here, because the managers are held only through unique_ptr;
// code that includes this header does not need their definitions.
class IParameterSource;
class TQelBindingTypeManager;
class TQelBindingSizeManager;
class TQelBindingColorManager;
class TQelBindingAttributeManager;

// The four binding tables and the binder vendors, read once per print run
// from one connection (the current one when none is given). A table that
// lacks an id names it by the id in decimal; an unknown binder has no name.
class TBindingListNames {
public:
    explicit TBindingListNames(IParameterSource* connection = nullptr);
    // Declared here and defined elsewhere on purpose: destroying the unique_ptr members needs the
    // complete manager types, which this header only forward-declares. Defaulting it inline would
    // break every file that includes only this header.
    ~TBindingListNames();
    // An id missing from the table still yields printable text: type 46 comes back as "46". The
    // same holds for sizes, colors and attributes, so a caller cannot tell a missing entry from
    // one whose name is that number.
    std::string TypeName(int32_t id) const;
    std::string SizeName(int32_t id) const;
    std::string ColorName(int32_t id) const;
    std::string AttributeName(int32_t id) const;
    // Unlike the four lookups above, this one gives an empty string on a miss, both for an id
    // without a vendor and for a vendor that is not marked as a binder.
    std::string BinderName(int32_t vendorId) const;

private:
    std::unique_ptr<TQelBindingTypeManager> types_;
    std::unique_ptr<TQelBindingSizeManager> sizes_;
    std::unique_ptr<TQelBindingColorManager> colors_;
    std::unique_ptr<TQelBindingAttributeManager> attributes_;
    std::vector<std::pair<int32_t, std::string>> binders_;
};
using TBindingListNamesPtr = std::shared_ptr<const TBindingListNames>;

// One printed line of the list. Size and color apply to the whole title, while copies, type,
// attributes and issue counts are kept apart for the two sides. Counts are returned as decimal
// text, so zero prints as "0" and not as an empty field.
class IBindingListTitle : public virtual IInterface {
public:
    virtual std::string GetCountry() const = 0;
    virtual std::string GetOrderLineNumber() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetVolume() const = 0;
    virtual std::string GetLCCN() const = 0;
    virtual std::string GetSizeName() const = 0;
    virtual std::string GetColorName() const = 0;
    virtual std::string GetTotalCopies() const = 0;
    virtual std::string GetQelCopies() const = 0;
    virtual std::string GetQelTypeName() const = 0;
    // Every name is followed by "; ", the last one too, so two attributes read "Note Sheet; Map
    // Pocket; " and none gives an empty string. A caller that wants no trailing separator has to
    // cut it off.
    virtual std::string GetQelAttributeNames() const = 0;
    virtual std::string GetParticipantCopies() const = 0;
    virtual std::string GetParticipantTypeName() const = 0;
    virtual std::string GetParticipantAttributeNames() const = 0;
    virtual std::string GetRemarks() const = 0;
    virtual std::string GetIssues() const = 0;
    virtual std::string GetQelIssueCount() const = 0;
    virtual std::string GetParticipantIssueCount() const = 0;
    virtual std::string GetNoteSheetCount() const = 0;
    // Returns the zero-based position of the id just added on that side: the first call gives 0,
    // the second 1.
    virtual int AddQelAttribute(int32_t id) = 0;
    virtual int AddParticipantAttribute(int32_t id) = 0;
    // Fills in the figures that AddTitle has no parameters for. Until it is called the issue text
    // is empty and the three counts print as "0".
    virtual void SetSerialTotals(const std::string& issues, int32_t qelIssueCount, int32_t participantIssueCount,
                                 int32_t noteSheetCount) = 0;
};
using IBindingListTitlePtr = std::shared_ptr<IBindingListTitle>;

// The counts of one (type, size) pair. The two ids identify the record and have no setters; only
// the four counts can grow. The Add methods take increments, not new values, which is what lets
// several sources merge into one record.
class IBindingTypeSizeRecord : public virtual IInterface {
public:
    virtual int32_t GetTypeId() const = 0;
    virtual int32_t GetSizeId() const = 0;
    virtual int32_t GetQelCopies() const = 0;
    virtual int32_t GetParticipantCopies() const = 0;
    virtual std::string GetTotalCopies() const = 0;
    virtual std::string GetTypeName() const = 0;
    virtual std::string GetSizeName() const = 0;
    virtual int32_t GetQelIssues() const = 0;
    virtual int32_t GetParticipantIssues() const = 0;
    virtual void AddQelCopies(int32_t n) = 0;
    virtual void AddParticipantCopies(int32_t n) = 0;
    virtual void AddQelIssues(int32_t n) = 0;
    virtual void AddParticipantIssues(int32_t n) = 0;
};
using IBindingTypeSizeRecordPtr = std::shared_ptr<IBindingTypeSizeRecord>;

// The counts of one attribute, built like the pair record but with a single id as its key. Note
// sheets are a single number, not split between the two sides.
class IBindingAttributeRecord : public virtual IInterface {
public:
    virtual int32_t GetAttributeId() const = 0;
    virtual int32_t GetQelCopies() const = 0;
    virtual std::string GetTotalCopies() const = 0;
    virtual int32_t GetParticipantCopies() const = 0;
    virtual std::string GetAttributeName() const = 0;
    virtual int32_t GetQelIssues() const = 0;
    virtual int32_t GetParticipantIssues() const = 0;
    virtual int32_t GetNoteSheets() const = 0;
    virtual void AddQelCopies(int32_t n) = 0;
    virtual void AddParticipantCopies(int32_t n) = 0;
    virtual void AddQelIssues(int32_t n) = 0;
    virtual void AddParticipantIssues(int32_t n) = 0;
    virtual void AddNoteSheets(int32_t n) = 0;
};
using IBindingAttributeRecordPtr = std::shared_ptr<IBindingAttributeRecord>;

using TBindingTypeSizeList = std::vector<IBindingTypeSizeRecordPtr>;
using TBindingAttributeList = std::vector<IBindingAttributeRecordPtr>;

// The summary of one country, identified by its name. Its two lists are independent: adding an
// attribute count leaves the pair counts alone, and the reverse.
class ICountrySummaryRecord : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    // Hands out the list itself and not a copy, so reordering it or changing its records changes
    // the country, and with it the next grand totals.
    virtual TBindingTypeSizeList& GetTypeSizes() = 0;
    virtual TBindingAttributeList& GetAttributes() = 0;
    // Adds the counts to the record of the pair, appended when missing.
    virtual void AddTypeSize(int32_t typeId, int32_t sizeId, int32_t qelCopies, int32_t participantCopies,
                             int32_t qelIssues, int32_t participantIssues) = 0;
    virtual void AddAttribute(int32_t attributeId, int32_t qelCopies, int32_t participantCopies, int32_t qelIssues,
                              int32_t participantIssues, int32_t noteSheets) = 0;
};
using ICountrySummaryRecordPtr = std::shared_ptr<ICountrySummaryRecord>;

// The whole list as the printing code sees it. Reading the header, titles and countries is const;
// the two totals are not, because each call refills a list held in the object.
class IBindingListFields : public virtual IInterface {
public:
    virtual std::string GetListId() const = 0;
    virtual std::string GetBinderName() const = 0;
    virtual std::string GetTitleCount() const = 0;
    virtual std::string GetTotalCopies() const = 0;
    virtual std::string GetSentDate() const = 0;
    virtual std::string GetDueDate() const = 0;
    virtual const std::vector<IBindingListTitlePtr>& GetTitles() const = 0;
    virtual const std::vector<ICountrySummaryRecordPtr>& GetCountries() const = 0;
    // Rebuilt from empty at every call, in first-appearance order.
    virtual const TBindingTypeSizeList& GetTypeSizeTotals() = 0;
    // The reference stays the same but its contents are replaced by the next call, so copy the
    // vector to keep a result. With 3 copies of an attribute in one country and 1 in another, the
    // total shows 4 however often it is asked for.
    virtual const TBindingAttributeList& GetAttributeTotals() = 0;
    // Names are compared exactly: "Canada" and "canada" become two countries, and the empty name
    // is a country of its own. Asking again for a known name returns the same record, so counts
    // can be added to it in several steps.
    virtual ICountrySummaryRecordPtr FindOrAddCountry(const std::string& name) = 0;
    // Raises the title count by one and the copy total by the copies of both sides: titles with
    // 3+2 and 0+1 copies give 6. The entry is returned so that its attributes and serial totals
    // can be added afterwards.
    virtual IBindingListTitlePtr AddTitle(const std::string& country, const std::string& orderLineNumber,
                                          const std::string& title, const std::string& volume,
                                          const std::string& lccn, int32_t sizeId, int32_t colorId,
                                          int32_t qelCopies, int32_t qelTypeId, int32_t participantCopies,
                                          int32_t participantTypeId, const std::string& remarks) = 0;
    // Puts the countries in name order, and within each country its pairs and attributes; titles
    // stay in the order they were added. The grand totals are rebuilt from the countries, so their
    // order follows the new country order and need not be alphabetical.
    virtual void Sort() = 0;
};
using IBindingListFieldsPtr = std::shared_ptr<IBindingListFields>;

// Stores the ids it was given and the shared tables to name them by. The plain text fields are
// returned as they came in.
class TBindingListTitle : public IBindingListTitle {
public:
    TBindingListTitle(std::string country, std::string orderLineNumber, std::string title, std::string volume,
                      std::string lccn, int32_t sizeId, int32_t colorId, int32_t qelCopies, int32_t qelTypeId,
                      int32_t participantCopies, int32_t participantTypeId, std::string remarks,
                      TBindingListNamesPtr names);
    std::string GetCountry() const override { return country_; }
    std::string GetOrderLineNumber() const override { return orderLineNumber_; }
    std::string GetTitle() const override { return title_; }
    std::string GetVolume() const override { return volume_; }
    std::string GetLCCN() const override { return lccn_; }
    std::string GetSizeName() const override;
    std::string GetColorName() const override;
    std::string GetTotalCopies() const override;
    std::string GetQelCopies() const override;
    std::string GetQelTypeName() const override;
    std::string GetQelAttributeNames() const override;
    std::string GetParticipantCopies() const override;
    std::string GetParticipantTypeName() const override;
    std::string GetParticipantAttributeNames() const override;
    std::string GetRemarks() const override { return remarks_; }
    std::string GetIssues() const override { return issues_; }
    std::string GetQelIssueCount() const override;
    std::string GetParticipantIssueCount() const override;
    std::string GetNoteSheetCount() const override;
    int AddQelAttribute(int32_t id) override;
    int AddParticipantAttribute(int32_t id) override;
    void SetSerialTotals(const std::string& issues, int32_t qelIssueCount, int32_t participantIssueCount,
                         int32_t noteSheetCount) override;

private:
    // Shared by both sides, so that the separator and the handling of unknown ids cannot drift
    // apart between them.
    std::string AttributeNames(const std::vector<int32_t>& ids) const;

    std::string country_, orderLineNumber_, title_, volume_, lccn_;
    // None of these has a default value, so the constructor must set all six; left out, they would
    // hold indeterminate numbers.
    int32_t sizeId_, colorId_, qelCopies_, qelTypeId_, participantCopies_, participantTypeId_;
    std::string remarks_;
    // Kept in the order of adding, which is also the order the names are printed in.
    std::vector<int32_t> qelAttributeIds_, participantAttributeIds_;
    std::string issues_;
    // Zero by default, since the constructor takes no serial figures and a title may never get a
    // SetSerialTotals call.
    int32_t qelIssueCount_ = 0, participantIssueCount_ = 0, noteSheetCount_ = 0;
    // Shared ownership keeps the tables alive for as long as an entry exists, even if the list it
    // came from is gone.
    TBindingListNamesPtr names_;
};

// Used both for a country's own counts and for the grand totals, always as separate objects: a
// total that reused a country's record would add the other countries' copies into that country.
class TBindingTypeSizeRecord : public IBindingTypeSizeRecord {
public:
    TBindingTypeSizeRecord(int32_t typeId, int32_t sizeId, int32_t qelCopies, int32_t participantCopies,
                           int32_t qelIssues, int32_t participantIssues, TBindingListNamesPtr names);
    int32_t GetTypeId() const override { return typeId_; }
    int32_t GetSizeId() const override { return sizeId_; }
    int32_t GetQelCopies() const override { return qelCopies_; }
    int32_t GetParticipantCopies() const override { return participantCopies_; }
    std::string GetTotalCopies() const override;
    std::string GetTypeName() const override;
    std::string GetSizeName() const override;
    int32_t GetQelIssues() const override { return qelIssues_; }
    int32_t GetParticipantIssues() const override { return participantIssues_; }
    void AddQelCopies(int32_t n) override { qelCopies_ += n; }
    void AddParticipantCopies(int32_t n) override { participantCopies_ += n; }
    void AddQelIssues(int32_t n) override { qelIssues_ += n; }
    void AddParticipantIssues(int32_t n) override { participantIssues_ += n; }

private:
    // The constructor has to set all six, as there are no defaults. The two ids must not change
    // later, because lookups find the record by them.
    int32_t typeId_, sizeId_, qelCopies_, participantCopies_, qelIssues_, participantIssues_;
    TBindingListNamesPtr names_;
};

// Follows the same split as the pair record: country counts and grand totals live in different
// objects.
class TBindingAttributeRecord : public IBindingAttributeRecord {
public:
    TBindingAttributeRecord(int32_t attributeId, int32_t qelCopies, int32_t participantCopies, int32_t qelIssues,
                            int32_t participantIssues, int32_t noteSheets, TBindingListNamesPtr names);
    int32_t GetAttributeId() const override { return attributeId_; }
    int32_t GetQelCopies() const override { return qelCopies_; }
    std::string GetTotalCopies() const override;
    int32_t GetParticipantCopies() const override { return participantCopies_; }
    std::string GetAttributeName() const override;
    int32_t GetQelIssues() const override { return qelIssues_; }
    int32_t GetParticipantIssues() const override { return participantIssues_; }
    int32_t GetNoteSheets() const override { return noteSheets_; }
    void AddQelCopies(int32_t n) override { qelCopies_ += n; }
    void AddParticipantCopies(int32_t n) override { participantCopies_ += n; }
    void AddQelIssues(int32_t n) override { qelIssues_ += n; }
    void AddParticipantIssues(int32_t n) override { participantIssues_ += n; }
    void AddNoteSheets(int32_t n) override { noteSheets_ += n; }

private:
    int32_t attributeId_, qelCopies_, participantCopies_, qelIssues_, participantIssues_, noteSheets_;
    TBindingListNamesPtr names_;
};

// Holds the name tables only to pass them on, since each pair or attribute record it appends needs
// them in its constructor.
class TCountrySummaryRecord : public ICountrySummaryRecord {
public:
    TCountrySummaryRecord(std::string name, TBindingListNamesPtr names);
    std::string GetName() const override { return name_; }
    TBindingTypeSizeList& GetTypeSizes() override { return typeSizes_; }
    TBindingAttributeList& GetAttributes() override { return attributes_; }
    void AddTypeSize(int32_t typeId, int32_t sizeId, int32_t qelCopies, int32_t participantCopies,
                     int32_t qelIssues, int32_t participantIssues) override;
    void AddAttribute(int32_t attributeId, int32_t qelCopies, int32_t participantCopies, int32_t qelIssues,
                      int32_t participantIssues, int32_t noteSheets) override;

private:
    std::string name_;
    TBindingTypeSizeList typeSizes_;
    TBindingAttributeList attributes_;
    TBindingListNamesPtr names_;
};

// Owns the titles and countries through shared pointers, so an entry returned to a caller is the
// very one in the list, and later changes to it show up in print.
class TBindingListFields : public IBindingListFields {
public:
    TBindingListFields(std::string listId, int32_t binderId, TDateTime sentDate, TDateTime dueDate,
                       TBindingListNamesPtr names);
    std::string GetListId() const override { return listId_; }
    std::string GetBinderName() const override;
    std::string GetTitleCount() const override;
    std::string GetTotalCopies() const override;
    // Only the day is shown, in the short date format; a time of day is dropped. A date of 0 means
    // none was set and gives an empty string, independently of the due date.
    std::string GetSentDate() const override;
    std::string GetDueDate() const override;
    const std::vector<IBindingListTitlePtr>& GetTitles() const override { return titles_; }
    const std::vector<ICountrySummaryRecordPtr>& GetCountries() const override { return countries_; }
    const TBindingTypeSizeList& GetTypeSizeTotals() override;
    const TBindingAttributeList& GetAttributeTotals() override;
    ICountrySummaryRecordPtr FindOrAddCountry(const std::string& name) override;
    IBindingListTitlePtr AddTitle(const std::string& country, const std::string& orderLineNumber,
                                  const std::string& title, const std::string& volume, const std::string& lccn,
                                  int32_t sizeId, int32_t colorId, int32_t qelCopies, int32_t qelTypeId,
                                  int32_t participantCopies, int32_t participantTypeId,
                                  const std::string& remarks) override;
    void Sort() override;

private:
    std::string listId_;
    int32_t binderId_;
    TDateTime sentDate_, dueDate_;
    // Covers both sides of the titles, and is separate from the country counts: AddTypeSize and
    // AddAttribute do not feed it.
    int32_t totalCopies_ = 0;
    std::vector<IBindingListTitlePtr> titles_;
    std::vector<ICountrySummaryRecordPtr> countries_;
    // Members only so that the getters can return references. They hold the result of the latest
    // call and are not kept up to date when counts are added, so read them through the getters.
    TBindingTypeSizeList typeSizeTotals_;
    TBindingAttributeList attributeTotals_;
    TBindingListNamesPtr names_;
};

// Lookups of the model, over IInterface items of the matching kind.
class TCountryMatch : public IUnaryFunction {
public:
    explicit TCountryMatch(std::string name) : name_(std::move(name)) {}
    // IInterface is a virtual base of the records, so the way back from it to the record type
    // needs a dynamic cast; the compiler rejects a static one.
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    // An own copy, so the match does not depend on the lifetime of the caller's string.
    std::string name_;
};
// Both ids have to agree. Buckram/Large and Leather/Large share a size but are different pairs.
class TBindingTypeSizeMatch : public IUnaryFunction {
public:
    TBindingTypeSizeMatch(int32_t typeId, int32_t sizeId) : typeId_(typeId), sizeId_(sizeId) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t typeId_, sizeId_;
};
// Looks up by id and not by name, so two attributes that happen to print alike stay apart.
class TBindingAttributeMatch : public IUnaryFunction {
public:
    explicit TBindingAttributeMatch(int32_t attributeId) : attributeId_(attributeId) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t attributeId_;
};

// Orders, byte-wise: countries by name, attributes by name, type-size
// records by type name and then size name.
class TCountryCompare : public IBinaryPredicate {
public:
    // Byte order puts the empty name first, digits before letters and capitals before small
    // letters, so "Zambia" comes before "austria".
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};
class TBindingAttributeCompare : public IBinaryPredicate {
public:
    // The id plays no part: attribute 8, "Map Pocket", goes before attribute 7, "Note Sheet".
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};
class TBindingTypeSizeCompare : public IBinaryPredicate {
public:
    // Works on the printed names, so a type without a table entry sorts by its number as text: "9"
    // comes before "Buckram", and "10" would come before "9". The size name decides only between
    // equal type names.
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};

}  // namespace halvex
