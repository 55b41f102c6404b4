#pragma once
// Helpers of the patron tests: records made from (tag, data) rows, a text of
// every value of a fields object (two objects are equal when their texts
// are), and a parameter connection with the switches the builders read.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_converter.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "server/iso_record.h"
#include "utilities/date_formatter.h"

namespace halvex::patron_test {

using server::DataField;
using TFieldRows = std::vector<std::pair<std::string, std::string>>;

// A patron record of these fields (data fields from DataField).
inline TPartialPtr<TMARCRec> PatronRecord(const TFieldRows& rows, char kind = 'P')
{
    server::TIsoRecord iso;
    iso.Leader = "00000nPa  2200000   4500";
    iso.Leader[6] = kind;
    for (const auto& [tag, data] : rows) iso.Fields.push_back({tag, data});
    return TMARCRecFactory::CreateRecord(server::BuildIso(iso), kMARC21RecordSyntax);
}

inline std::string ControlTextOf(const TMARCRec& record, int number)
{
    const TMARCTag* tag = record.FindTag(number, 0);
    return tag ? patron_record::ControlText(*tag) : std::string();
}

inline std::string Octets(const TMARCRec& record) { return BuildRecordText(record, false); }

// The record's octets with the 008's date of the last write blanked.
inline std::string OctetsWithoutWriteDate(const TMARCRec& record)
{
    auto copy = record.Clone();
    if (TMARCTag* fixed = copy->FindTag(8, 0)) {
        std::string text = fixed->GetData();
        if (text.size() >= 8) text.replace(0, 8, "00000000");
        fixed->SetData(text);
    }
    return Octets(*copy);
}

inline std::string Describe(IPatronFields& f)
{
    std::ostringstream out;
    out.precision(17);
#define HALVEX_DESCRIBE(name) out << #name << "=" << f.Get##name() << "\n";
#define HALVEX_DESCRIBE_DATE(name, key) \
    out << #name << "=" << f.Get##name() << " [" << f.GetDateText(key) << "]\n";
    HALVEX_PATRON_TEXT_FIELDS(HALVEX_DESCRIBE)
    HALVEX_PATRON_BOOL_FIELDS(HALVEX_DESCRIBE)
    HALVEX_PATRON_INT_FIELDS(HALVEX_DESCRIBE)
    HALVEX_PATRON_DATE_FIELDS(HALVEX_DESCRIBE_DATE)
#undef HALVEX_DESCRIBE
#undef HALVEX_DESCRIBE_DATE
    for (const auto& line : f.GetPrimaryStreetLines()) out << "Primary street=" << line << "\n";
    for (const auto& line : f.GetSecondaryStreetLines()) out << "Secondary street=" << line << "\n";
    for (int i = 0; i < f.GetBarcodes()->Count(); ++i) {
        auto b = Supports<IPatronBarcode>(f.GetBarcodes()->GetItem(i));
        out << "Barcode=" << b->GetValue() << "|" << b->GetDisabledReason() << "|" << b->GetDisabledDate() << "|"
            << b->GetExpireDate() << "|" << b->GetDisabledDateText() << "|" << b->GetExpireDateText() << "\n";
    }
    for (int i = 0; i < f.GetBlocks()->Count(); ++i) {
        auto b = Supports<IPatronBlock>(f.GetBlocks()->GetItem(i));
        out << "Block=" << b->GetCode() << "|" << b->GetText() << "|" << b->GetDate() << "|" << b->GetDateText()
            << "\n";
    }
    for (int i = 0; i < f.GetNotes()->Count(); ++i) {
        auto n = Supports<IPatronNote>(f.GetNotes()->GetItem(i));
        out << "Note=" << n->GetTag() << "|" << n->GetFirstIndicatorValue() << n->GetSecondIndicatorValue() << "|"
            << n->GetContent() << "|" << n->GetSubfieldT() << "\n";
    }
    const IPatronHistoryPtr h = f.GetHistory();
#define HALVEX_DESCRIBE_HISTORY(name) out << #name << "=" << h->Get##name() << "\n";
    HALVEX_PATRON_HISTORY_VALUES(HALVEX_DESCRIBE_HISTORY)
#undef HALVEX_DESCRIBE_HISTORY
    return out.str();
}

// What a patron editor's load and save do to the two negated 008 flags:
// it shows ValidName negated and stores the box unchanged, stores the
// "Display name" box negated and shows NameDisplay unchanged. So the wire's
// 008/12 and 008/17 stay as they were across FromMARC and UpdateMARC.
inline void SaveAsTheEditorsDo(IPatronFields& fields)
{
    fields.SetValidName(!fields.GetValidName());
    fields.SetNameDisplay(!fields.GetNameDisplay());
}

// The lines where two descriptions differ, "-" for a's and "+" for b's;
// empty when they are equal.
inline std::string DescriptionDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r, out;
    while (true) {
        const bool hasLeft = static_cast<bool>(std::getline(left, l));
        const bool hasRight = static_cast<bool>(std::getline(right, r));
        if (!hasLeft && !hasRight) break;
        if (!hasLeft) l.clear();
        if (!hasRight) r.clear();
        if (l != r) out += "-" + l + "\n+" + r + "\n";
    }
    return out;
}

// A connection whose general parameters the builders read: 97 birth-date
// mode, 22 consortium, 7 institutions, 87 the value-list switch and the
// academic lists 76, 77 and 81.
class TPatronConnection : public testing_parameters::TFakeConnection {
public:
    explicit TPatronConnection(bool dateMode = true, bool consortium = false, bool controlledValues = false)
    {
        using namespace testing_parameters;
        General({Flat(97, dateMode ? 1 : 0), Flat(22, consortium ? 1 : 0), Flat(87, controlledValues ? 1 : 0),
                 Nested(7, {TItem{1, "HCL", "Halvex City Library"}, TItem{2, "HCO", "Halvex County Library"}}),
                 Nested(77, {TItem{"ART", "College of Arts"}, TItem{"SCI", "College of Science"}}),
                 Nested(76, {TItem{"HIS", "History"}, TItem{"PHY", "Physics"}}),
                 Nested(81, {TItem{"AFFSTU", "Student"}, TItem{"AFFFAC", "Faculty"}, TItem{"INSHCU", "Halvex University"}})});
    }
};

}  // namespace halvex::patron_test
