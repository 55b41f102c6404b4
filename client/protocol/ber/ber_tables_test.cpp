// Every table of z3950.tables survives a round trip: a value filled from the
// table is encoded and read back to the same value.

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace halvex {
namespace {

using namespace ber_tables;

// Makes sample values by walking a table. With full_ false the optional entries are left out; with
// it true they are filled down to kMaxDepth. The depth handed from call to call is the only brake
// on tables that contain themselves.
class TFiller {
public:
    explicit TFiller(bool full) : full_(full) {}

    TBERValue Fill(const TTagEntry& e, int depth)
    {
        switch (e.Kind) {
        // Negative and two octets long (-300 is FE D4), so a lost sign would show up; adding depth
        // makes values at different levels differ.
        case TTagKind::TTbInt: return TBERValue::Integer(-300 + depth);
        // Needs more than 32 bits, so a decoder that narrowed it would fail the comparison.
        case TTagKind::TTbInt64: return TBERValue::Integer(1234567890123LL, e.Kind);
        case TTagKind::TTbBool: return TBERValue::Boolean(true);
        case TTagKind::TTbBigInt: return TBERValue::Text("-123456789012345678901234567890", e.Kind);
        // Six bits leave two unused ones in the last octet: EncodeBitStringContent gives 02 9C.
        case TTagKind::TTbBits: return TBERValue::Text("ynnyyy", e.Kind);
        case TTagKind::TTbOctets:
        case TTagKind::TTbOctStr:
        case TTagKind::TTbString:
        case TTagKind::TTbPChar: {
            std::string text = std::to_string(depth);
            text += 'v';
            return TBERValue::Text(std::move(text), e.Kind);
        }
        case TTagKind::TTbPOID:
        case TTagKind::TTbOID: return TBERValue::Text("1.2.840.10003.5.10", e.Kind);
        case TTagKind::TTbNull: return TBERValue::Null();
        case TTagKind::TTbExt: return TBERValue::ExternalOctets("1.2.840.10003.5.10", "00024");
        case TTagKind::TTbIntList: return TBERValue::IntList({1, -2});
        case TTagKind::TTbStrList: return TBERValue::StrList({"a", "b"});
        case TTagKind::TTbSeq: return FillTable(*e.Table, depth + 1);
        case TTagKind::TTBSeqOf:
            // Past depth 6 an empty list ends the recursion, whatever the element type is.
            if (depth > kMaxDepth) return TBERValue::SequenceOf();
            return TBERValue::SequenceOf({Fill(*e.Element, depth + 1)});
        // Pick sees the current depth and FillChoice the next one, so at depth 6 the first
        // alternative is still taken and at 7 a leaf is looked for.
        case TTagKind::TTbChoice: return FillChoice(*e.Table, depth + 1, Pick(*e.Table, depth));
        case TTagKind::TTbEnd: break;
        }
        return TBERValue();
    }

    // Mandatory entries are filled at any depth. A cycle of mandatory entries therefore has to
    // pass through a list, or a CHOICE with a leaf alternative, to come to an end.
    TBERValue FillTable(const TTagTable& table, int depth)
    {
        TBERValue v = TBERValue::Sequence(table);
        for (uint32_t i = 0; i < table.Count; ++i) {
            const TTagEntry& e = table[i];
            if (e.Optional && (!full_ || depth > kMaxDepth)) continue;
            v[i] = Fill(e, depth);
        }
        return v;
    }

    TBERValue FillChoice(const TTagTable& table, int depth, uint32_t alternative)
    {
        const TTagEntry& a = table[alternative];
        // Universal tags are negated to keep them apart from the other classes: universal 2
        // becomes -2, context 2 stays 2.
        const int32_t disc = a.TagClass == BER_UNIVERSAL ? -a.TagNumber : a.TagNumber;
        return TBERValue::Choice(disc, Fill(a, depth));
    }

private:
    static constexpr int kMaxDepth = 6;

    // Deep down, an alternative that does not recurse.
    uint32_t Pick(const TTagTable& table, int depth) const
    {
        if (depth <= kMaxDepth) return 0;
        for (uint32_t i = 0; i < table.Count; ++i)
            if (table[i].Kind != TTagKind::TTbSeq && table[i].Kind != TTagKind::TTbChoice &&
                table[i].Kind != TTagKind::TTBSeqOf)
                return i;
        // Without a leaf alternative the first one is taken, and the tables below it must end the
        // recursion.
        return 0;
    }

    bool full_;
};

TTagEntry AsSequence(const TTagTable& table)
{
    return TTagEntry{BER_SEQUENCE, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &table, nullptr, 0, 0};
}

TTagEntry AsChoice(const TTagTable& table)
{
    return TTagEntry{-1, 0, false, TTagKind::TTbChoice, false, &table, nullptr, 0, 0};
}

// Tables used as CHOICEs somewhere.
std::set<const TTagTable*> ChoiceTables()
{
    std::set<const TTagTable*> result;
    // The lambda is passed to itself because it cannot name itself, and the recursive call needs
    // the explicit return type. Nested tables are not entered: their entries are met in the loop
    // over AllTables. Only Element chains, such as a list of CHOICEs, are followed.
    auto visit = [&](const TTagEntry& e, auto& self) -> void {
        if (e.Kind == TTagKind::TTbChoice) result.insert(e.Table);
        if (e.Element) self(*e.Element, self);
    };
    for (size_t t = 0; t < TableCount; ++t)
        for (uint32_t i = 0; i < AllTables[t]->Count; ++i) visit((*AllTables[t])[i], visit);
    for (size_t x = 0; x < ExternalTypeCount; ++x) visit(ExternalTypes[x].Content, visit);
    return result;
}

TEST(BERTables, CountsAndRoots)
{
    EXPECT_EQ(TableCount, 504u);
    EXPECT_EQ(ExternalTypeCount, 80u);
    EXPECT_EQ(&PDUEntry(), &T492.Entries[0]);
    EXPECT_EQ(PDUEntry().Table, &APDU);
    EXPECT_EQ(FindExternalType("1.2.840.10003.5.102")->Content.Table, &OPACRecord);
    // Fill uses this OID for its EXTERNAL sample, which carries plain octets and so wants an OID
    // without a row.
    EXPECT_EQ(FindExternalType("1.2.840.10003.5.10"), nullptr);
}

TEST(BERTables, EveryTableRoundTrips)
{
    const std::set<const TTagTable*> choices = ChoiceTables();
    int checked = 0;
    for (size_t t = 0; t < TableCount; ++t) {
        const TTagTable& table = *AllTables[t];
        for (bool full : {false, true}) {
            TFiller filler(full);
            const TBERValue seq = filler.FillTable(table, 0);
            const TTagEntry entry = AsSequence(table);
            const std::string octets = EncodeValue(seq, entry);
            EXPECT_EQ(DecodeValue(octets, entry), seq) << table.Name << (full ? " full" : " minimal");
            ++checked;
        }
        // A table has been tested as a sequence by now; one that also serves as a CHOICE is tried
        // again with each alternative at the root.
        if (!choices.count(&table)) continue;
        for (uint32_t a = 0; a < table.Count; ++a) {
            TFiller filler(true);
            const TBERValue choice = filler.FillChoice(table, 0, a);
            const TTagEntry entry = AsChoice(table);
            const std::string octets = EncodeValue(choice, entry);
            EXPECT_EQ(DecodeValue(octets, entry), choice) << table.Name << " alternative " << a;
            ++checked;
        }
    }
    for (size_t x = 0; x < ExternalTypeCount; ++x) {
        TFiller filler(true);
        const TBERValue ext = TBERValue::ExternalValue(ExternalTypes[x].Oid, filler.Fill(ExternalTypes[x].Content, 0));
        const TTagEntry entry{BER_EXTERNAL, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};
        EXPECT_EQ(DecodeValue(EncodeValue(ext, entry), entry), ext) << ExternalTypes[x].Oid;
        ++checked;
    }
    // Guards against loops that ran over nothing: 504 tables filled twice make 1008 checks before
    // CHOICEs and EXTERNALs are added.
    EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace halvex
