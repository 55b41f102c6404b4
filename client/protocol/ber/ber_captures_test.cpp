// Every captured PDU decodes, re-encodes to definite-length octets that an
// independent decoder accepts, and reads back to the same tree.

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "utilities/exceptions.h"
#include "client/protocol/ber/z3950_tables.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace halvex {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no exception, so callers that need the
// octets check for that. Binary mode keeps the octets as they are.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> CaptureFiles()
{
    std::vector<fs::path> files;
    const fs::path dir = fs::path(HALVEX_SHARED_DATA) / "z3950";
    // Without the folder the list is empty, so no capture test is made and the program still runs.
    if (!fs::exists(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".ber") files.push_back(entry.path());
    // A directory is listed in no defined order; sorting gives the tests the same order on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Runs a program (argument vector, no shell); its exit status, -1 when it
// could not be started.
int RunProgram(const std::vector<std::string>& args, std::string* output, bool withErrors = true)
{
    // The child writes into pipefd[1] and the parent reads from pipefd[0].
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    // From here to _exit the code runs in the child, which must not return into the test program.
    if (pid == 0) {
        dup2(pipefd[1], 1);
        if (withErrors) {
            dup2(pipefd[1], 2);
        } else {
            // Keeps warnings out of an output that is going to be searched. Should the device not
            // open, the child keeps the parent's error stream.
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
        }
        // The streams now refer to the pipe through their own descriptors, so the child no longer
        // needs the original pair.
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the arguments by this null pointer. The other pointers refer to
        // the strings in args, which stay alive until the program is replaced.
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached when execvp fails, so a program that is not found comes back as status 127, as
        // from a shell; -1 is left for a failed pipe or fork and for a child that did not exit
        // normally. _exit skips the exit handlers and stream buffers that the child inherited from
        // the test program.
        _exit(127);
    }
    // The parent has to close its own write end, or read would never report the end of the output.
    close(pipefd[1]);
    char buf[4096];
    ssize_t n;
    // The output is read to its end before waitpid. A child that writes more than the pipe holds
    // would otherwise block while the parent waits for it. A null output is still drained.
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
        if (output) output->append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The name is passed as $0 and not pasted into the script, so the shell does not parse it. The
// test asks for both a zero status and some output, since "command -v" prints what it found.
bool HaveProgram(const std::string& name)
{
    std::string out;
    return RunProgram({"sh", "-c", "command -v \"$0\"", name}, &out) == 0 && !out.empty();
}

// Wireshark's Z39.50 dissection of PDUs, each carried in a TCP segment to
// port 210: for each, the lines from "Z39.50 Protocol" on; empty when the
// tools failed. One tshark run reads them all (its start is the slow part).
std::vector<std::string> Dissect(const std::vector<std::string>& pdus, const fs::path& dir)
{
    // The folder has to exist already; callers create it and remove it together with these two
    // files.
    const fs::path text = dir / "pdu.txt";
    const fs::path pcap = dir / "pdu.pcap";
    {
        // The inner block closes the stream, so the whole text is on disk before text2pcap opens
        // it.
        std::ofstream out(text);
        static const char digits[] = "0123456789abcdef";
        // text2pcap starts a new packet where the offset goes back to 0.
        for (const std::string& octets : pdus)
            for (size_t i = 0; i < octets.size(); i += 16) {
                char offset[32];
                std::snprintf(offset, sizeof offset, "%06zx", i);
                out << offset;
                for (size_t k = i; k < std::min(i + 16, octets.size()); ++k) {
                    // A plain char may be negative, and its shifted value would then index before
                    // the digits.
                    const unsigned char c = static_cast<unsigned char>(octets[k]);
                    out << ' ' << digits[c >> 4] << digits[c & 15];
                }
                out << '\n';
            }
    }
    // Sized before any tool runs, so every way out returns one entry per PDU and callers can index
    // by PDU.
    std::vector<std::string> fields(pdus.size());
    std::string ignored;
    // Wraps each packet in made-up TCP headers, with 210 as the source port and 40000 as the
    // destination.
    if (RunProgram({"text2pcap", "-q", "-T", "210,40000", text.string(), pcap.string()}, &ignored) != 0) return fields;
    std::string report;
    // Error output is left out here because the report is split by searching for headings.
    if (RunProgram({"tshark", "-r", pcap.string(), "-d", "tcp.port==210,z3950", "-O", "z3950", "-V"}, &report, false) != 0)
        return fields;
    for (size_t n = 0; n < pdus.size(); ++n) {
        // Frame n+1 runs up to the next frame's heading.
        const size_t frame = report.find("Frame " + std::to_string(n + 1) + ":");
        if (frame == std::string::npos) continue;
        // The newline ties the match to the start of a line. The last frame has no successor and
        // runs to the end of the report.
        const size_t next = report.find("\nFrame " + std::to_string(n + 2) + ":", frame);
        const std::string one = report.substr(frame, next == std::string::npos ? std::string::npos : next + 1 - frame);
        const size_t start = one.find("Z39.50 Protocol");
        // The lines above the protocol's heading are cut off, since they describe the carrying
        // packet; a frame without the heading leaves an empty entry.
        if (start != std::string::npos) fields[n] = one.substr(start);
    }
    return fields;
}

// A capture's test name: "c" and the first three characters of its file name.
std::string CaptureName(const fs::path& capture)
{
    // Test names may hold just letters, digits and underscores, so "01-initRequest" becomes "c01_"
    // and "z01-initResponse" becomes "cz01". The first three characters must therefore differ
    // between captures.
    std::string name = capture.stem().string().substr(0, 3);
    std::replace(name.begin(), name.end(), '-', '_');
    return "c" + name;
}

// Wireshark's dissection of each capture and of our re-encoding of it, made
// by one tshark run for all the captures whose tests run (each run takes over
// a second to start).
class CaptureTest : public ::testing::TestWithParam<fs::path> {
protected:
    static void SetUpTestSuite()
    {
        Dissections.clear();
        // Leaves the map empty; the tests check for the same two programs and skip before they
        // look anything up.
        if (!HaveProgram("tshark") || !HaveProgram("text2pcap")) return;
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        std::vector<std::string> running;
        // Collects the names of the tests that the filter lets run, so a run of one capture
        // dissects just that one.
        for (int i = 0; suite && i < suite->total_test_count(); ++i)
            if (suite->GetTestInfo(i)->should_run()) running.push_back(suite->GetTestInfo(i)->name());
        std::vector<std::string> files;
        std::vector<std::string> pdus;
        for (const fs::path& capture : CaptureFiles()) {
            // Has to match the name the framework gives the test: the name in TEST_P, a slash and
            // the result of the name function. If one changes without the other, no capture is
            // found here and the lookup in the test fails.
            const std::string name = "DecodeReencodeAndReadBack/" + CaptureName(capture);
            if (std::find(running.begin(), running.end(), name) == running.end()) continue;
            // A capture that does not decode fails in its own test.
            try {
                const std::string octets = ReadFile(capture);
                const TBERValue pdu = DecodePDU(octets);
                // The test itself asserts both conditions and reports them; here such a capture is
                // just passed over.
                if (octets.empty() || !pdu.IsPresent()) continue;
                pdus.push_back(octets);
                pdus.push_back(EncodePDU(pdu));
                files.push_back(capture.string());
            } catch (const std::exception&) {
            }
        }
        if (files.empty()) return;
        // The process id keeps test programs that run at the same time out of each other's files.
        const fs::path dir = fs::temp_directory_path() / ("halvex-ber-" + std::to_string(getpid()));
        fs::create_directories(dir);
        const std::vector<std::string> fields = Dissect(pdus, dir);
        fs::remove_all(dir);
        // The PDUs went in as pairs, the captured octets first and our encoding second, so file 3
        // has entries 6 and 7.
        for (size_t i = 0; i < files.size(); ++i) Dissections[files[i]] = {fields[2 * i], fields[2 * i + 1]};
    }
    static void TearDownTestSuite() { Dissections.clear(); }

    // By capture: the dissection of its octets and of our encoding.
    static inline std::map<std::string, std::pair<std::string, std::string>> Dissections;
};

// The checks that need nothing else come first, because GTEST_SKIP leaves the test at once:
// without openssl the comparison by Wireshark is not reached either.
TEST_P(CaptureTest, DecodeReencodeAndReadBack)
{
    const std::string octets = ReadFile(GetParam());
    ASSERT_FALSE(octets.empty());
    const TBERValue pdu = DecodePDU(octets);
    ASSERT_TRUE(pdu.IsPresent());
    const std::string encoded = EncodePDU(pdu);
    // Trees are compared, not octets: a capture with indefinite lengths comes back with definite
    // ones, so its octets may differ while its content is equal.
    EXPECT_EQ(DecodePDU(encoded), pdu);
    int64_t total;
    EXPECT_TRUE(BERElementComplete(octets, total));
    // The one element spans the whole file, so nothing follows the PDU in the capture.
    EXPECT_EQ(total, static_cast<int64_t>(octets.size()));
    // No indefinite lengths (YAZ's 0x80) remain when the source had them.
    EXPECT_TRUE(BERElementComplete(encoded, total));
    EXPECT_EQ(total, static_cast<int64_t>(encoded.size()));

    if (!HaveProgram("openssl")) GTEST_SKIP() << "openssl is not installed";
    const fs::path tmp = fs::temp_directory_path() / ("halvex-ber-" + std::to_string(getpid()) + ".der");
    {
        std::ofstream out(tmp, std::ios::binary);
        out << encoded;
    }
    std::string report;
    // RunProgram also collects the error stream by default, so the report holds openssl's
    // complaints. Both the status and the text are checked.
    const int rc = RunProgram({"openssl", "asn1parse", "-inform", "DER", "-i", "-in", tmp.string()}, &report);
    fs::remove(tmp);
    EXPECT_EQ(rc, 0) << report;
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;

    // Wireshark reads the same fields from our octets as from YAZ's.
    if (!HaveProgram("tshark") || !HaveProgram("text2pcap")) GTEST_SKIP() << "tshark is not installed";
    const auto dissected = Dissections.find(GetParam().string());
    // A capture has no entry when SetUpTestSuite passed it over or could not decode it.
    ASSERT_NE(dissected, Dissections.end());
    const std::string& original = dissected->second.first;
    const std::string& ours = dissected->second.second;
    // The tables hold addinfo as one text, written in its v3 form.
    auto v3 = [](std::string text) {
        // Each search starts again at the front and ends because the replacement no longer
        // contains the searched text. The number in brackets has to change with the name, as
        // Wireshark prints both.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"v2Addinfo (0)", "v3Addinfo (1)"},
                                       {"v2Addinfo:", "v3Addinfo:"}})
            for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
        return text;
    };
    // Wireshark labels some EXTERNAL wrappers "0 items" depending on the
    // length form; the fields below it are what counts.
    auto label = [](std::string text) {
        const std::string from = "retrievalRecord 0 items\n";
        for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), "retrievalRecord\n");
        return text;
    };
    // Just the captured side needs the v3 rewriting, since our encoding is already in that form.
    // The label can differ on either side, so both are adjusted.
    EXPECT_EQ(label(ours), label(v3(original)));
}

// Gives the part of the test's name after the slash; SetUpTestSuite builds the same name from
// CaptureName.
std::string Name(const ::testing::TestParamInfo<fs::path>& info)
{
    return CaptureName(info.param);
}

// Key fields as YAZ prints them in the apdulog files of the same folder.
TBERValue Decode(const char* name)
{
    // Names are relative to the capture folder. The tests below skip when that folder does not
    // exist.
    return DecodePDU(ReadFile(fs::path(HALVEX_SHARED_DATA) / "z3950" / name));
}

// Returns a value, because the decoded PDU it comes from ends with this call. A caller may bind
// the whole result to a const reference, which keeps it alive, but should not keep a reference to
// a part of an unnamed result.
TBERValue Apdu(const char* name)
{
    return Decode(name).GetAlternative();
}

// Gives the condition through the second argument and returns the added information. The result
// refers into the diagnostic passed in and lives no longer than that.
const TBERValue& Diag(const TBERValue& defaultFormat, int64_t& condition)
{
    condition = defaultFormat[1].GetInt();
    return defaultFormat[2];
}

TEST(CaptureFields, InitializeExchange)
{
    if (!fs::exists(fs::path(HALVEX_SHARED_DATA) / "z3950")) GTEST_SKIP();
    const TBERValue request = Decode("01-initRequest-idPass-alice-secret.ber");
    ASSERT_EQ(request.GetChoice(), 20);
    const TBERValue& init = request.GetAlternative();
    // Slots follow the standard's field order with the optional reference id at 0, so the protocol
    // version is slot 1. A bit string reads as one letter per bit, y for set: here versions 1 to
    // 3.
    EXPECT_EQ(init[1].GetText(), "yyynnnnn");
    // The preferred message size, 64 MiB: 64 * 1024 * 1024.
    EXPECT_EQ(init[3].GetInt(), 67108864);
    EXPECT_EQ(init[5].GetChoice(), -16);
    // In the id and password form the user id comes second, after the group id.
    EXPECT_EQ(init[5].GetAlternative()[1].GetText(), "alice");
    EXPECT_EQ(init[7].GetText(), "YAZ");

    const TBERValue& response = Apdu("02-initResponse-accept-v3.ber");
    // Slot 5 of the response is the result: 1 for accepted here, 0 for rejected in the Zebra
    // capture below.
    EXPECT_EQ(response[5].GetInt(), 1);
    EXPECT_EQ(response[7].GetText(), "GFS/YAZ");
    EXPECT_EQ(Apdu("04-initResponse-k8.ber")[3].GetInt(), 8192);
    const TBERValue zebra = Decode("z01-initResponse-rejected-diag1011-otherInfo.ber");
    EXPECT_EQ(zebra.GetAlternative()[5].GetInt(), 0);
    const TBERValue& userInfo = zebra.GetAlternative()[9][0];
    EXPECT_EQ(userInfo.GetDirectReference(), "1.2.840.10003.10.3");
    // userInfo-1 is other information: Zebra's refusal reads as its
    // diagnostic-format external.
    EXPECT_FALSE(userInfo.IsRawContent());
    // Two externals are nested here. The outer content is a list of other information whose slot 1
    // holds the information; alternative 4 is an external again, and its content is the list of
    // diagnostics. Both must have been decoded and not kept raw for the indexing to work.
    ASSERT_EQ(userInfo.GetContent().GetCount(), 1u);
    const TBERValue& information = userInfo.GetContent()[0][1];
    ASSERT_EQ(information.GetChoice(), 4);
    const TBERValue& format = information.GetAlternative();
    EXPECT_EQ(format.GetDirectReference(), "1.2.840.10003.4.2");
    ASSERT_FALSE(format.IsRawContent());
    ASSERT_EQ(format.GetContent().GetCount(), 1u);
    const TBERValue& diagnostic = format.GetContent()[0][0];
    ASSERT_EQ(diagnostic.GetChoice(), 1);
    const TBERValue& defaultDiagRec = diagnostic.GetAlternative();
    EXPECT_EQ(defaultDiagRec[0].GetText(), "1.2.840.10003.4.1");
    EXPECT_EQ(defaultDiagRec[1].GetInt(), 1011);
    EXPECT_EQ(defaultDiagRec[2].GetText(), "staff");
}

TEST(CaptureFields, DeleteResultSet)
{
    if (!fs::exists(fs::path(HALVEX_SHARED_DATA) / "z3950")) GTEST_SKIP();
    const TBERValue request = Decode("35-deleteResultSetRequest.ber");
    ASSERT_EQ(request.GetChoice(), 26);
    const TBERValue& del = request.GetAlternative();
    // The optional reference id was not sent, so its slot is absent but still counted.
    EXPECT_FALSE(del[0].IsPresent());
    EXPECT_EQ(del[1].GetInt(), 0);  // deleteFunction list
    ASSERT_EQ(del[2].GetCount(), 1u);
    EXPECT_EQ(del[2][0].GetText(), "1");
    EXPECT_FALSE(del[3].IsPresent());

    const TBERValue response = Decode("36-deleteResultSetResponse.ber");
    ASSERT_EQ(response.GetChoice(), 27);
    const TBERValue& status = response.GetAlternative();
    EXPECT_EQ(status[1].GetInt(), 0);  // deleteOperationStatus success
    ASSERT_EQ(status[2].GetCount(), 1u);
    // Each entry of the list pairs a result set's id with its own status.
    EXPECT_EQ(status[2][0][0].GetText(), "1");
    EXPECT_EQ(status[2][0][1].GetInt(), 0);
    // These slots include the number not deleted, the bulk statuses and the message, which a
    // complete deletion has no need to send.
    for (size_t absent : {3u, 4u, 5u, 6u}) EXPECT_FALSE(status[absent].IsPresent()) << absent;

    // Wireshark reads the same from our octets.
    if (!HaveProgram("tshark") || !HaveProgram("text2pcap")) GTEST_SKIP() << "tshark is not installed";
    const fs::path dir = fs::temp_directory_path() / ("halvex-ber-delete-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Both PDUs go through one run, and the results come back in the same order.
    const std::vector<std::string> both = Dissect({EncodePDU(request), EncodePDU(response)}, dir);
    const std::string& requestFields = both[0];
    const std::string& responseFields = both[1];
    fs::remove_all(dir);
    for (const char* line : {"deleteResultSetRequest", "deleteFunction: list (0)", "ResultSetId: 1"})
        EXPECT_NE(requestFields.find(line), std::string::npos) << line << "\n" << requestFields;
    for (const char* line : {"deleteResultSetResponse", "deleteOperationStatus: success (0)", "id: 1", "status: success (0)"})
        EXPECT_NE(responseFields.find(line), std::string::npos) << line << "\n" << responseFields;
}

TEST(CaptureFields, SearchAndPresent)
{
    if (!fs::exists(fs::path(HALVEX_SHARED_DATA) / "z3950")) GTEST_SKIP();
    const TBERValue& search = Apdu("05-searchRequest-title-computer.ber");
    EXPECT_EQ(search[5].GetText(), "1");
    ASSERT_EQ(search[6].GetCount(), 1u);
    EXPECT_EQ(search[6][0].GetText(), "Default");
    // Slot 10 is the query; its alternative holds the attribute set's identifier and then the
    // query tree.
    const TBERValue& rpn = search[10].GetAlternative();
    EXPECT_EQ(rpn[0].GetText(), "1.2.840.10003.3.1");
    // The first step enters the operand, the second the attributes with their term.
    const TBERValue& apt = rpn[1].GetAlternative().GetAlternative();
    // An attribute is its set, its type and its value. Type 1 with value 4 is the title in the
    // Bib-1 set, which fits the search in the file's name.
    EXPECT_EQ(apt[0][0][1].GetInt(), 1);
    EXPECT_EQ(apt[0][0][2].GetAlternative().GetInt(), 4);
    EXPECT_EQ(apt[1].GetChoice(), 45);
    EXPECT_EQ(apt[1].GetAlternative().GetText(), "computer");
    EXPECT_EQ(Apdu("z03-searchRequest-title-computer-db-bib.ber")[6][0].GetText(), "bib");

    const TBERValue& hits = Apdu("06-searchResponse-23hits-no-records.ber");
    // 23 hits, no record returned, and the next position to fetch is 1.
    EXPECT_EQ(hits[1].GetInt(), 23);
    EXPECT_EQ(hits[2].GetInt(), 0);
    EXPECT_EQ(hits[3].GetInt(), 1);
    EXPECT_EQ(Apdu("z04-searchResponse-10hits-searchResult1-info.ber")[1].GetInt(), 10);

    const TBERValue& piggy = Apdu("09-searchResponse-piggyback-3-usmarc-indefinite.ber");
    EXPECT_EQ(piggy[1].GetInt(), 3);
    // Alternative 28 holds returned records; Diagnostics below meets 130 in the same place when
    // the search failed.
    ASSERT_EQ(piggy[7].GetChoice(), 28);
    const TBERValue& records = piggy[7].GetAlternative();
    ASSERT_EQ(records.GetCount(), 3u);
    for (const TBERValue& npr : records.Items()) {
        EXPECT_EQ(npr[0].GetText(), "Default");
        ASSERT_EQ(npr[1].GetChoice(), 1);
        // The record sits in a wrapper of one slot, so the external itself is its element 0.
        const TBERValue& external = npr[1].GetAlternative()[0];
        EXPECT_EQ(external.GetDirectReference(), "1.2.840.10003.5.10");
        EXPECT_EQ(external.GetEncoding(), 1);
        // ISO 2709: the record length leads, the record terminator ends.
        const std::string& marc = external.GetContent().GetText();
        // A leader of 24 characters opens each record, and the next check reads its first five.
        ASSERT_GT(marc.size(), 24u);
        // The length is padded with zeros to five digits, so they are stripped before comparing:
        // "00714" becomes "714".
        EXPECT_EQ(std::to_string(marc.size()), marc.substr(0, 5).erase(0, marc.substr(0, 5).find_first_not_of('0')));
        EXPECT_EQ(marc.back(), '\x1D');
    }

    const TBERValue& present = Apdu("12-presentRequest-1+2-usmarc.ber");
    EXPECT_EQ(present[1].GetText(), "1");
    // The file's name gives the same range: from position 1, two records.
    EXPECT_EQ(present[2].GetInt(), 1);
    EXPECT_EQ(present[3].GetInt(), 2);
    EXPECT_EQ(present[5].GetText(), "1.2.840.10003.5.10");
}

// The same kind of diagnostic turns up at different depths, depending on the response that carries
// it.
TEST(CaptureFields, Diagnostics)
{
    if (!fs::exists(fs::path(HALVEX_SHARED_DATA) / "z3950")) GTEST_SKIP();
    struct Case {
        const char* file;
        int64_t condition;
        const char* addinfo;
    } cases[] = {
        {"11-searchResponse-diag-109-database-unavailable.ber", 109, "Nonexistent"},
        {"20-presentResponse-diag-13-out-of-range.ber", 13, "40"},
        {"21-presentResponse-diag-239-syntax-unsupported.ber", 239, "1.2.840.10003.5.9999"},
        {"22-presentResponse-diag-30-no-such-set.ber", 30, "5"},
        {"z05-searchResponse-diag-114-unsupported-use.ber", 114, "9999"},
    };
    for (const auto& c : cases) {
        const TBERValue pdu = Decode(c.file);
        const TBERValue& apdu = pdu.GetAlternative();
        // The records are in slot 7 of a search response, which is alternative 23, and in slot 4
        // of a present response.
        const TBERValue& records = pdu.GetChoice() == 23 ? apdu[7] : apdu[4];
        ASSERT_EQ(records.GetChoice(), 130) << c.file;
        int64_t condition;
        // Diag sets the condition during this call, so the check of the condition has to follow
        // it.
        EXPECT_EQ(Diag(records.GetAlternative(), condition).GetText(), c.addinfo);
        EXPECT_EQ(condition, c.condition);
        EXPECT_EQ(records.GetAlternative()[0].GetText(), "1.2.840.10003.4.1");
    }
    const TBERValue& scan = Apdu("25-scanResponse-entry-with-diag-233.ber");
    // Slot 5 holds the entries and its element 0 is the list, so this is the third scanned term.
    // Its alternative 2 is a diagnostic in place of the term's data; the other entries are not
    // affected.
    const TBERValue& entry = scan[5][0][2];
    ASSERT_EQ(entry.GetChoice(), 2);
    int64_t condition;
    EXPECT_EQ(Diag(entry.GetAlternative().GetAlternative(), condition).GetText(), "SD for Scan Term");
    EXPECT_EQ(condition, 233);
    EXPECT_EQ(Apdu("24-scanResponse-5-entries.ber")[5][0].GetCount(), 5u);

    for (const auto& [file, code] : {std::pair{"34-esResponse-diag-401.ber", 401}, {"z15-esResponse-diag-223-permission-denied.ber", 223}}) {
        const TBERValue& es = Apdu(file);
        // Just the condition is wanted here, so the returned text is dropped.
        Diag(es[2][0].GetAlternative(), condition);
        EXPECT_EQ(condition, code) << file;
    }
    EXPECT_EQ(Apdu("37-close-request-finished.ber")[1].GetInt(), 0);
}

TEST(CaptureFields, UpdateTaskPackage)
{
    if (!fs::exists(fs::path(HALVEX_SHARED_DATA) / "z3950")) GTEST_SKIP();
    const TBERValue& es = Apdu("32-esResponse-update-done-taskpackage.ber");
    // The operation status 1 says done, while the package's own task status below is still 0.
    EXPECT_EQ(es[1].GetInt(), 1);
    const TBERValue& package = es[3].GetContent();
    EXPECT_EQ(es[3].GetDirectReference(), "1.2.840.10003.5.106");
    EXPECT_EQ(package[0].GetText(), "1.2.840.10003.9.5.1.1");
    EXPECT_EQ(package[8].GetInt(), 0);
    // The task's parameters are an external inside the package's external. GetContent works on
    // both because the decoder has read them into trees.
    const TBERValue& update = package[10].GetContent();
    ASSERT_EQ(update.GetChoice(), 2);
    EXPECT_EQ(update.GetAlternative()[0][0][1].GetText(), "Default");
}

// The APDUs no capture holds: Wireshark reads the fields we write where the
// standard puts them.
TEST(OtherAPDUs, WiresharkReadsTheirFields)
{
    using namespace ber_tables;
    // An identifier to fill the fields that name a report format; the tests look for it in
    // Wireshark's output.
    const std::string report = "1.2.840.10003.7.1";
    auto explicitExternal = [&report] {
        TBERValue wrapper = TBERValue::Sequence(ExplicitExternal);
        // The two octets "xy" show up in the dissection as their hexadecimal values, 7879.
        wrapper[0] = TBERValue::ExternalOctets(report, "xy");
        return wrapper;
    };
    auto listStatus = [](const char* id, int status) {
        TBERValue entry = TBERValue::Sequence(ListStatus);
        entry[0] = TBERValue::Text(id);
        entry[1] = TBERValue::Integer(status);
        return entry;
    };
    // The discriminant is the APDU's alternative in the PDU. Each line is searched for as a part
    // of the dissection, so order and indentation do not matter.
    struct TCase {
        int Discriminant;
        TBERValue APDU;
        std::vector<std::string> Lines;
    };
    std::vector<TCase> cases;
    {
        TBERValue v = TBERValue::Sequence(ResourceControlRequest);
        // Of the resource control cases just this one sends a reference id, in slot 0; the others
        // start at slot 1 and leave it absent.
        v[0] = TBERValue::Text("ref", TTagKind::TTbOctets);
        v[1] = TBERValue::Boolean(true);
        v[2] = explicitExternal();
        v[3] = TBERValue::Integer(2);
        v[4] = TBERValue::Boolean(true);
        v[5] = TBERValue::Boolean(false);
        cases.push_back({30, v, {"resourceControlRequest", "referenceId: ref", "suspendedFlag: True",
                                 "direct-reference: " + report, "octet-aligned: 7879",
                                 "partialResultsAvailable: interim (2)", "responseRequired: True",
                                 "triggeredRequestFlag: False"}});
    }
    {
        TBERValue v = TBERValue::Sequence(ResourceControlResponse);
        v[1] = TBERValue::Boolean(true);
        v[2] = TBERValue::Boolean(false);
        cases.push_back({31, v, {"resourceControlResponse", "continueFlag: True", "resultSetWanted: False"}});
    }
    {
        TBERValue v = TBERValue::Sequence(TriggerResourceControlRequest);
        v[1] = TBERValue::Integer(3);
        v[2] = TBERValue::Text(report, TTagKind::TTbPOID);
        v[3] = TBERValue::Boolean(true);
        cases.push_back({32, v, {"triggerResourceControlRequest", "requestedAction: cancel (3)",
                                 "prefResourceReportFormat: " + report, "resultSetWanted: True"}});
    }
    {
        TBERValue v = TBERValue::Sequence(ResourceReportRequest);
        // Wireshark prints this id in hexadecimal, so "op" is expected as 6f70, while the
        // reference id above is expected as text.
        v[1] = TBERValue::Text("op", TTagKind::TTbOctets);
        v[2] = TBERValue::Text(report, TTagKind::TTbPOID);
        cases.push_back({33, v, {"resourceReportRequest", "opId: 6f70", "prefResourceReportFormat: " + report}});
    }
    {
        TBERValue v = TBERValue::Sequence(ResourceReportResponse);
        v[1] = TBERValue::Integer(1);
        v[2] = explicitExternal();
        cases.push_back({34, v, {"resourceReportResponse", "resourceReportStatus: partial (1)", "direct-reference: " + report}});
    }
    {
        TBERValue npr = TBERValue::Sequence(NamePlusRecord);
        // Two choices are nested: the record is a starting fragment, and the fragment is plain
        // octets without an external around them. "pa" is expected as 7061.
        npr[1] = TBERValue::Choice(3, TBERValue::Choice(-4, TBERValue::Text("pa", TTagKind::TTbOctets)));
        TBERValue v = TBERValue::Sequence(Segment);
        v[1] = TBERValue::Integer(1);
        v[2] = TBERValue::SequenceOf({npr});
        cases.push_back({45, v, {"segmentRequest", "numberOfRecordsReturned: 1", "record: startingFragment (3)",
                                 "startingFragment: notExternallyTagged (1)", "notExternallyTagged: 7061"}});
    }
    {
        TBERValue v = TBERValue::Sequence(DeleteResultSetRequest);
        v[0] = TBERValue::Text("ref", TTagKind::TTbOctets);
        v[1] = TBERValue::Integer(1);
        v[2] = TBERValue::SequenceOf({TBERValue::Text("x")});
        cases.push_back({26, v, {"deleteResultSetRequest", "deleteFunction: all (1)", "ResultSetId: x"}});
    }
    {
        TBERValue v = TBERValue::Sequence(DeleteResultSetResponse);
        // The status 9 stands for an incomplete deletion, so this case also fills the count, the
        // second list and the message, which are absent from the captured response.
        v[1] = TBERValue::Integer(9);
        v[2] = TBERValue::SequenceOf({listStatus("a", 1)});
        v[3] = TBERValue::Integer(2);
        v[4] = TBERValue::SequenceOf({listStatus("b", 10)});
        v[5] = TBERValue::Text("gone");
        cases.push_back({27, v, {"deleteResultSetResponse", "deleteOperationStatus: notAllRequestedResultSetsDeleted (9)",
                                 "id: a", "numberNotDeleted: 2", "id: b", "deleteMessage: gone"}});
    }

    // The tools are optional: the round trip below runs without them, and just the dissection is
    // left out.
    const bool dissect = HaveProgram("tshark") && HaveProgram("text2pcap");
    const fs::path dir = fs::temp_directory_path() / ("halvex-ber-other-" + std::to_string(getpid()));
    if (dissect) fs::create_directories(dir);
    std::vector<std::string> encoded;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Discriminant);
        const TBERValue pdu = TBERValue::Choice(c.Discriminant, c.APDU);
        encoded.push_back(EncodePDU(pdu));
        EXPECT_EQ(DecodePDU(encoded.back()), pdu);
    }
    // Without the tools the vector is empty and the loop does nothing. Otherwise entry i belongs
    // to case i, because the PDUs were encoded in the order of the cases.
    const std::vector<std::string> dissected = dissect ? Dissect(encoded, dir) : std::vector<std::string>();
    for (size_t i = 0; i < dissected.size(); ++i) {
        SCOPED_TRACE(cases[i].Discriminant);
        const std::string& fields = dissected[i];
        for (const std::string& line : cases[i].Lines)
            EXPECT_NE(fields.find(line), std::string::npos) << line << "\n" << fields;
    }
    if (dissect) fs::remove_all(dir);
    // The skip comes last, after every round trip has been checked.
    if (!dissect) GTEST_SKIP() << "tshark is not installed";
}

INSTANTIATE_TEST_SUITE_P(All, CaptureTest, ::testing::ValuesIn(CaptureFiles()), Name);
// With no captures the list of parameters is empty, which the framework would otherwise report as
// a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CaptureTest);

}  // namespace
}  // namespace halvex
