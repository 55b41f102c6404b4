/*
 * A letter test gets a server, a logged-in session and the fixture look-ups from
 * TStandInLetterTest, builds its data with Vendor and Money, and passes generator and data set to
 * Generate. The letter comes back as plain lines, which are compared directly or searched with
 * Contains and Count. The answers of the look-ups sit in public tables and switches, reached
 * through installed_.Services, so a test can change them before it generates.
 */
#pragma once
// What the tests of the letters to vendors share: a text layout that marks
// page breaks, the letters' look-ups answered from tables, and vendor
// records of the acquisitions module built in memory. Header only: for
// *_test.cpp files.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/letters/acqz_letter_services.h"
#include "client/output/export/format_generator.h"
#include "client/output/formatters/text_formatter.h"
#include "utilities/int_unit.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/partial_interface.h"

namespace halvex::letter_test {

// Inline gives the test files that include this header one shared object. Compare with this
// constant instead of repeating its text.
inline const std::string kPageBreak = "<new page>";

// The letters' lines without trailing blanks; a page break as its own line.
class TLetterLines : public TTextLinesFormatter {
public:
    // The mark is written as an ordinary line, so it stands in order between the last line of one
    // page and the first of the next.
    void NewPage() override { WriteLine(kPageBreak); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        // Each line is copied because it is trimmed. Empty lines stay in the result, so the
        // spacing of a letter can be checked by position.
        for (std::string line : GetLines()) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
};

// Runs the generator over the data set with its own progress window.
inline std::vector<std::string> Generate(TFormatGenerator& generator, TExportDataSet& dataSet)
{
    // A new layout for each call keeps lines of an earlier letter out of the result. The local
    // pointer is kept so the lines can be read after the run. The data set is passed on by
    // address, so it has to outlive the generator's use of it.
    auto lines = std::make_shared<TLetterLines>();
    generator.SetDataSet(&dataSet);
    generator.SetFormatter(lines);
    generator.Generate();
    return lines->Lines();
}

// Whether a line holds the text; how many do.
inline bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    // The text must lie within one line; a phrase that the layout wraps over two lines is not
    // found.
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

inline int Count(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    // The comparison adds 0 or 1, so lines are counted and not occurrences: a line holding the
    // text twice counts once.
    for (const std::string& line : lines) count += line.find(text) != std::string::npos;
    return count;
}

// Answers depend on the number alone; the connection is ignored, so the look-ups work without
// parameters from the server. A number that is not in a table gives an empty name.
class TFixtureLetterServices : public IAcqzLetterServices {
public:
    // Codes and names of accounts are made from the number, so account 12 is "A-12" and "Account
    // 12" and no table has to be filled for them.
    std::string GetAccountCode(TConnection*, int32_t accountId, int32_t) override
    {
        return "A-" + std::to_string(accountId);
    }
    std::string GetAccountName(TConnection*, int32_t accountId, int32_t) override
    {
        return "Account " + std::to_string(accountId);
    }
    std::string GetFiscalYearName(TConnection*, int32_t year) override { return "FY" + std::to_string(year); }
    std::string GetLocationName(TConnection*, int32_t id) override { return Find(Locations, id); }
    std::string GetAddressName(TConnection*, int32_t id) override { return Find(Addresses, id); }
    std::string GetSourceOfSelectionName(TConnection*, int32_t id) override { return Find(Sources, id); }
    int32_t GetStatusType(TConnection*, int32_t statusId) override
    {
        const auto found = StatusTypes.find(statusId);
        // An unknown status can't be answered with 0, because 0 is the type that status 1 has in
        // the table below.
        return found == StatusTypes.end() ? -1 : found->second;
    }
    std::string GetInvoiceStatusName(TConnection*, int32_t id) override { return Find(InvoiceStatuses, id); }
    std::string GetPaymentMethodName(TConnection*, int32_t id) override { return Find(PaymentMethods, id); }
    std::string GetClaimReasonText(TConnection*, int32_t reason) override { return Find(Reasons, reason); }
    bool AllowsMultipleLocations(TConnection*) override { return MultipleLocations; }
    bool PrintsVoucherSAPCode(TConnection*) override { return VoucherSAPCodes; }
    std::string GetSAPCodeText(TConnection*, int32_t code) override { return Find(SAPCodes, code); }
    bool IsCustomerDatabase() override { return CustomerDatabase; }

    // The tables and switches are public and not const so that a test can add entries or flip a
    // switch for its own case.
    std::map<int32_t, std::string> Locations{{1, "Main Library"}, {2, "Science Library"}};
    std::map<int32_t, std::string> Addresses{{10, "Receiving Dock"}, {11, "Science Mail Room"}};
    std::map<int32_t, std::string> Sources{{3, "Faculty Request"}};
    // Line statuses 1 ordered, 6 cancelled, 7 cancelled at the vendor.
    std::map<int32_t, int32_t> StatusTypes{{1, 0}, {6, 6}, {7, 7}};
    std::map<int32_t, std::string> InvoiceStatuses{{1, "Approved"}};
    std::map<int32_t, std::string> PaymentMethods{{2, "Check"}};
    std::map<int32_t, std::string> Reasons{{4, "Not yet received"}};
    std::map<int32_t, std::string> SAPCodes{{8, "SAP 8 Books"}};
    bool MultipleLocations = true;
    bool VoucherSAPCodes = false;
    bool CustomerDatabase = false;

private:
    static std::string Find(const std::map<int32_t, std::string>& names, int32_t id)
    {
        // A find and not operator[], which would add an entry for the unknown number and can't be
        // called on a const map.
        const auto found = names.find(id);
        return found == names.end() ? std::string() : found->second;
    }
};

// The amount is given as text, so a test states its exact digits, such as "12.50", without a
// floating-point value in between. The caller owns the result.
inline std::unique_ptr<TCurrencyUnit> Money(const std::string& value, const std::string& code = "USD")
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(code);
    unit->SetValue(TDecimalAmount::Parse(value));
    return unit;
}

struct TVendorNote {
    int32_t Type;
    bool Print;
    std::string Text;
};

// A vendor with an order address (type 1) and a claim address (type 3).
inline TPartialPtr<TVendorRecord> Vendor(int32_t id, const std::string& name,
                                         const std::vector<TVendorNote>& notes = {},
                                         const std::string& language = "eng")
{
    // Registration comes before the record is made and is repeated with each vendor, so a test
    // needs no setup of its own for it.
    RegisterVendorRecordClasses();
    auto vendor = MakePartial<TVendorRecord>();
    vendor->SetVendorId(id);
    vendor->SetName(name);
    vendor->SetLanguage(language);
    for (int32_t type : {1, 3}) {
        auto addresses = vendor->GetAddresses();
        // Append comes first because the setters below work on the current address, which has to
        // be the new one. The street names differ by type while the city is the same, so a letter
        // shows by its street which address was chosen.
        addresses->Append();
        TVendorAddress* address = addresses->GetCurrentAddress();
        address->SetAddressType(type);
        address->SetAddressLine1(type == 1 ? "1 Order Street" : "3 Claims Lane");
        address->SetCity("Springfield");
        address->SetState("IL");
        address->SetPostalCode("62701");
    }
    for (const TVendorNote& note : notes) {
        auto list = vendor->GetNotes();
        // The same pattern as for the addresses: append, then fill the current note. Without notes
        // the vendor's list is not touched.
        list->Append();
        list->GetCurrentNote()->SetNoteType(note.Type);
        list->GetCurrentNote()->SetPrintNote(note.Print);
        list->GetCurrentNote()->SetText(note.Text);
    }
    return vendor;
}

// Installs the fixture look-ups for a test's lifetime.
class TInstalledServices {
public:
    TInstalledServices() : Services(std::make_shared<TFixtureLetterServices>()) { SetAcqzLetterServices(Services); }
    // The destructor sets nullptr and does not bring back earlier look-ups, so two of these must
    // not overlap: the end of one would leave the other without services.
    ~TInstalledServices() { SetAcqzLetterServices(nullptr); }
    std::shared_ptr<TFixtureLetterServices> Services;
};

// A stand-in server with alice logged in for each test, and the fixture
// look-ups installed.
class TStandInLetterTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The server comes first because the session logs in on its port; TearDown closes them in
        // the opposite order.
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A failed login is fatal here, so GoogleTest skips the test body and Connection() is not
        // used on a session that never started. TearDown still runs.
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return session_->Connection(); }

    // Held by value and declared first: the look-ups are in place before SetUp and are removed
    // only after the session and the server are gone.
    TInstalledServices installed_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

}  // namespace halvex::letter_test
