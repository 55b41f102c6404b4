// The secrets of patron records: masked for displays, stripped from copies,
// hidden in the codec's trace.

#include <gtest/gtest.h>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/records/trace_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

// "\x1Fa..." subfields of a data field with blank indicators.
std::string Field(const std::string& subfields)
{
    // The two blanks are the indicators that open a data field. Each '$' then becomes the subfield
    // mark, so test data cannot contain a literal dollar sign: "$a9876" turns into two blanks, the
    // mark and "a9876".
    std::string data = "  ";
    for (char c : subfields) data += c == '$' ? kSubfieldMark : c;
    return data;
}

// Both kinds of record get identical fields, so a difference in results can only come from the
// leader.
TPartialPtr<TMARCRec> Record(char kind)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    // Six characters stand before kind, which puts it at index 6, the position that marks a patron
    // record; the whole string is the 24 characters of a MARC leader.
    record->SetLeader(std::string("00000n") + kind + "a  2200000   4500");
    record->InsertTagFromFieldData("015", Field("$aP0001$bplainpw$cenc1:aaaa$f20301231"));
    record->InsertTagFromFieldData("016", Field("$aA0001$cenc1:bbbb"));
    // $b is empty here on purpose, to show that masking does not fill it in.
    record->InsertTagFromFieldData("017", Field("$aA123$b$cenc1:cccc$o0"));
    record->InsertTagFromFieldData("019", Field("$a9876$benc1:dddd"));
    record->InsertTagFromFieldData("100", Field("$aReader$hAda"));
    return record;
}

// The non-empty secrets that Record() stores; the empty 017 $b has no text to search for.
const char* const kSecrets[] = {"plainpw", "enc1:aaaa", "enc1:bbbb", "enc1:cccc", "9876", "enc1:dddd"};

TEST(PatronSecrets, MaskAndStripOnlyPatronRecords)
{
    auto masked = Record('P');
    TPatronSecrets::Mask(*masked);
    EXPECT_EQ(masked->FindTag(15, 0)->GetSubfield('b', 0), "*****");
    EXPECT_EQ(masked->FindTag(19, 0)->GetSubfield('a', 0), "*****");
    EXPECT_EQ(masked->FindTag(17, 0)->GetSubfield('b', 0), "");  // an empty one stays empty
    EXPECT_EQ(masked->FindTag(15, 0)->GetSubfield('a', 0), "P0001");
    auto stripped = Record('P');
    TPatronSecrets::Strip(*stripped);
    const std::string octets = BuildRecordText(*stripped, false);
    for (const char* secret : kSecrets) EXPECT_EQ(octets.find(secret), std::string::npos) << secret;
    // Of $a $b $c $f only the two secret subfields go; the rest keep their order.
    EXPECT_EQ(stripped->FindTag(15, 0)->GetSubfieldCodes(), "af");
    // A bibliographic 015 is a national bibliography number.
    auto bib = Record('a');
    // Strip runs first, so the password still being there clears both calls: Mask could not bring
    // back a removed subfield.
    TPatronSecrets::Strip(*bib);
    TPatronSecrets::Mask(*bib);
    EXPECT_EQ(bib->FindTag(15, 0)->GetSubfield('b', 0), "plainpw");
}

TEST(PatronSecrets, RangesCoverTheSecretsOfAnISORecord)
{
    const std::string iso = BuildRecordText(*Record('P'), false);
    std::string hidden = iso;
    for (const auto& [from, to] : TPatronSecrets::FindSecretRanges(iso))
        for (size_t i = from; i < to; ++i) hidden[i] = '*';
    for (const char* secret : kSecrets) EXPECT_EQ(hidden.find(secret), std::string::npos) << secret;
    EXPECT_NE(hidden.find("P0001"), std::string::npos);
    EXPECT_NE(hidden.find("Reader"), std::string::npos);
    EXPECT_TRUE(TPatronSecrets::FindSecretRanges(BuildRecordText(*Record('a'), false)).empty());
    // A patron record whose directory does not hold together is hidden whole.
    std::string broken = iso;
    // After the 24-octet leader and a three-digit tag, offset 30 is the last digit of the first
    // directory entry's length.
    broken[30] = 'x';
    const auto whole = TPatronSecrets::FindSecretRanges(broken);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], (std::pair<size_t, size_t>{0, broken.size()}));
    // Cutting at 30 ends the record inside its first directory entry but keeps the leader's 'P',
    // so it is still hidden as a patron record.
    EXPECT_EQ(TPatronSecrets::FindSecretRanges(broken.substr(0, 30)).size(), 1u);
}

TEST(PatronSecrets, TraceHidesThemBothWays)
{
    const TTagEntry entry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};
    const std::string iso = BuildRecordText(*Record('P'), false);
    auto logger = std::make_shared<TMemoryLogger>();
    // The mask has to be in place before the first encode, because the trace is written while the
    // codec runs.
    TPatronSecrets::InstallTraceMask();
    SetLogger(logger);
    const std::string octets = EncodeValue(TBERValue::ExternalOctets(kMARC21RecordSyntax, iso), entry);
    const TBERValue decoded = DecodeValue(octets, entry);
    SetLogger(nullptr);
    // Only the trace is masked; the octets that travel still carry the secrets.
    EXPECT_EQ(decoded.GetContent().GetText(), iso);
    const std::string trace = logger->GetText();
    EXPECT_NE(trace.find("Encoded data:"), std::string::npos);
    EXPECT_NE(trace.find("Decoding data:"), std::string::npos);
    // Shows that the record's content reaches the trace at all, without which the absence of
    // secrets would prove nothing.
    EXPECT_TRUE(test::TraceShows(trace, "Reader"));
    for (const char* secret : kSecrets) EXPECT_FALSE(test::TraceShows(trace, secret)) << secret;
}

}  // namespace
}  // namespace halvex
