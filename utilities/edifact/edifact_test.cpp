/*
 * Tests the EDIFACT reader and writer against four sample interchanges, and against a Perl reader
 * as an outside judge. The samples are held as single strings without line ends, so what
 * WriteInterchange() makes of a parsed interchange can be compared with them byte for byte. Counts
 * and references inside the samples must agree, since the reader checks them: a changed segment
 * means a changed UNT count and changed indexes in the tests. The Perl comparison runs another
 * program and needs perl with Business::Edifact::Interchange installed.
 */
#include "utilities/edifact/edifact.h"
#include "utilities/edifact/edifact_perl_peer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace halvex::edifact {
namespace {

using peer_test::RunPerlPeer;

// Real-shaped interchanges as book vendors exchange them, one segment a line
// for reading here; the tests join them without line ends.
const char* const kOrders =
    "UNA:+.? '"
    "UNB+UNOC:3+5013546027856:14+5030670137480:14+261219:1530+ORD1042++ORDERS'"
    "UNH+1+ORDERS:D:96A:UN:EAN008'"
    "BGM+220+5501+9'"
    "DTM+137:20261219:102'"
    "NAD+BY+5013546027856::9'"
    "NAD+SU+5030670137480::9'"
    "CUX+2:GBP:9'"
    "LIN+1++9780141439518:EN'"
    "PIA+5+0141439513:IB'"
    "IMD+L+050+:::O?'Brien and the sea'"
    "QTY+21:2'"
    "PRI+AAE:12.99'"
    "RFF+LI:5501/1'"
    "LIN+2++9780199536566:EN'"
    "IMD+L+050+:::Tables?: a?+b'"
    "QTY+21:1'"
    "RFF+LI:5501/2'"
    "UNS+S'"
    "CNT+2:2'"
    "UNT+19+1'"
    "UNZ+1+ORD1042'";

// Two messages in one interchange: UNZ counts messages (2), while each UNT counts its own segments
// with UNH and UNT included (14 and 6) and repeats the reference of its UNH.
const char* const kInvoice =
    "UNA:+.? '"
    "UNB+UNOC:3+5030670137480:14+5013546027856:14+261219:1600+INV7510++INVOIC'"
    "UNH+7510+INVOIC:D:96A:UN:EAN008'"
    "BGM+380+INV-7510+43'"
    "DTM+137:20261219:102'"
    "RFF+ON:5501'"
    "NAD+SU+5030670137480::9'"
    "CUX+2:GBP:4'"
    "LIN+1++9780141439518:EN'"
    "QTY+47:2'"
    "MOA+203:25.98'"
    "PRI+AAA:12.99'"
    "RFF+LI:5501/1'"
    "UNS+S'"
    "MOA+79:25.98'"
    "UNT+14+7510'"
    "UNH+7511+INVOIC:D:96A:UN:EAN008'"
    "BGM+380+INV-7511+9'"
    "LIN+1++9780199536566:EN'"
    "QTY+47:1'"
    "UNS+S'"
    "UNT+6+7511'"
    "UNZ+2+INV7510'";

// Starts at UNB without a UNA, so it is read with the default service characters, and writing it
// back must not add an advice.
const char* const kOrderResponse =
    "UNB+UNOC:3+5030670137480:14+5013546027856:14+261219:1700+RSP33'"
    "UNH+33+ORDRSP:D:96A:UN:EAN005'"
    "BGM+231+5501+29'"
    "DTM+137:20261219:102'"
    "LIN+1+5+9780141439518:EN'"
    "QTY+21:2'"
    "QTY+83:1'"
    "FTX+LIN++01:8B:28+Back ordered, due in March'"
    "RFF+LI:5501/1'"
    "LIN+2+2+9780199536566:EN'"
    "RFF+LI:5501/2'"
    "UNS+S'"
    "UNT+12+33'"
    "UNZ+1+RSP33'";

// Its LIN has a single element and nothing after it, the shortest item line among the samples.
const char* const kStatusEnquiry =
    "UNA:+.? '"
    "UNB+UNOC:3+5013546027856:14+5030670137480:14+261219:1800+ENQ9'"
    "UNH+9+OSTENQ:D:96A:UN:EAN002'"
    "BGM+22E+ENQ9+9'"
    "LIN+1'"
    "RFF+ON:5501'"
    "UNT+5+9'"
    "UNZ+1+ENQ9'";

TEST(EdifactInterchange, RoundTripsOfVendorMessages) {
    // The segment counts leave out UNH and UNT, which the reader does not keep among a message's
    // segments: UNT says 19 in kOrders, and 17 are expected here.
    const struct {
        const char* text;
        std::vector<std::string> types;
        std::vector<size_t> segmentCounts;
        const char* control;
        bool advice;
    } cases[] = {
        {kOrders, {"ORDERS"}, {17}, "ORD1042", true},
        {kInvoice, {"INVOIC", "INVOIC"}, {12, 4}, "INV7510", true},
        {kOrderResponse, {"ORDRSP"}, {10}, "RSP33", false},
        {kStatusEnquiry, {"OSTENQ"}, {3}, "ENQ9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const TInterchange read = ReadInterchange(c.text);
        EXPECT_EQ(read.withAdvice, c.advice);
        EXPECT_EQ(read.ControlReference(), c.control);
        // Has to be an ASSERT: the loop below indexes messages by the expected count and would run
        // past the end if fewer were read.
        ASSERT_EQ(read.messages.size(), c.types.size());
        for (size_t m = 0; m < c.types.size(); ++m) {
            EXPECT_EQ(read.messages[m].Type(), c.types[m]);
            EXPECT_EQ(read.messages[m].segments.size(), c.segmentCounts[m]);
        }
        EXPECT_EQ(WriteInterchange(read), c.text);
        // Vendors' files break lines after segments; the reading is the same.
        const std::string broken = WriteInterchange(read, true);
        // Proves that the second argument really put line ends after terminators; without this the
        // two readings below could pass on unbroken text.
        EXPECT_NE(broken.find("'\n"), std::string::npos);
        EXPECT_EQ(ReadInterchange(broken), read);
        std::string crlf;
        // Turns each LF into CR LF, so both common line ends are shown to leave no trace in tags
        // or data.
        for (char ch : broken) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(ReadInterchange(crlf), read);
    }
}

TEST(EdifactInterchange, ElementsComponentsAndReleasedCharacters) {
    const TInterchange orders = ReadInterchange(kOrders);
    const TMessage& m = orders.messages.front();
    EXPECT_EQ(m.identifier, (TElement{"ORDERS", "D", "96A", "UN", "EAN008"}));
    // Indexes count from the segment after UNH: BGM is 0, CUX 4, the first LIN 5, its PIA 6 and
    // IMD 7, the second IMD 12. Value() takes the element after the tag, then the component, both
    // from 0.
    EXPECT_EQ(m.segments[4].tag, "CUX");
    EXPECT_EQ(m.segments[4].Value(0, 1), "GBP");
    EXPECT_EQ(m.segments[6].Value(1, 0), "0141439513");
    EXPECT_EQ(m.segments[7].Value(2, 3), "O'Brien and the sea");
    EXPECT_EQ(m.segments[12].Value(2, 3), "Tables: a+b");
    EXPECT_EQ(m.segments[5].Value(1, 0), "");  // LIN+1++...: the empty element kept
    EXPECT_EQ(m.segments[5].Value(2, 0), "9780141439518");
    // Asking beyond the last element gives an empty text, so callers need not check sizes before
    // reading optional parts.
    EXPECT_EQ(m.segments[5].Value(9, 9), "");
    EXPECT_EQ(orders.header[1], (TElement{"5013546027856", "14"}));

    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"O'Brien", "FTX+O?'Brien'"},
        {"a+b", "FTX+a?+b'"},
        {"?", "FTX+?" "?'"},
        {"??", "FTX+???" "?'"},
        {"x:y", "FTX+x?:y'"},
        {"1.5 and more", "FTX+1.5 and more'"},
        {"ends?", "FTX+ends?" "?'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is one component of one element, so a colon or plus inside it is data and must
        // come back unsplit.
        const TSegment ftx{"FTX", {{c.value}}};
        EXPECT_EQ(WriteSegment(ftx, TServiceCharacters()), c.written);
        const std::vector<TSegment> back = ReadSegments(c.written);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back.front(), ftx);
    }
}

TEST(EdifactInterchange, AnotherServiceStringAdvice) {
    // The advice lists component, element, decimal and release characters, a space, then the
    // terminator. In the FTX each of the four characters with a meaning here is released once, so
    // the second element is the single component c^d|e!f~g.
    const char* text =
        "UNA|^,! ~"
        "UNB^UNOC|3^SENDER^RECEIVER^261219|1530^REF7~"
        "UNH^1^ORDERS|D|96A|UN~"
        "FTX^a|b^c!^d!|e!!f!~g~"
        "UNT^3^1~"
        "UNZ^1^REF7~";
    const TInterchange read = ReadInterchange(text);
    EXPECT_EQ(read.characters.component, '|');
    EXPECT_EQ(read.characters.element, '^');
    EXPECT_EQ(read.characters.decimal, ',');
    EXPECT_EQ(read.characters.release, '!');
    EXPECT_EQ(read.characters.terminator, '~');
    const TSegment& ftx = read.messages.front().segments.front();
    EXPECT_EQ(ftx.elements, (std::vector<TElement>{{"a", "b"}, {"c^d|e!f~g"}}));
    // The default characters are plain text under this advice.
    EXPECT_EQ(WriteInterchange(read), text);
    // Written back under the default advice, the same interchange.
    TInterchange plain = read;
    // Only the characters change, not the parsed values, so the writer must now release a
    // different set of characters in the same data.
    plain.characters = TServiceCharacters();
    const std::string again = WriteInterchange(plain);
    EXPECT_EQ(again.substr(0, 9), "UNA:+.? '");
    TInterchange reread = ReadInterchange(again);
    // The two interchanges were read under different advices, so the characters are made the same
    // before the contents are compared.
    reread.characters = read.characters;
    EXPECT_EQ(reread, read);
}

TEST(EdifactInterchange, FaultsNameTheSegment) {
    // Segments are numbered from 1 at UNB. A fault that shows only when the text runs out is put
    // on the last segment read: without UNZ, the fourth segment, UNT, is named. Text holding
    // nothing but a line end gives number 1 and an empty tag.
    const struct {
        const char* name;
        const char* text;
        size_t number;
        const char* tag;
        const char* problemStart;
    } cases[] = {
        {"wrong UNT count", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'BGM+220+1'UNT+4+1'UNZ+1+R1'", 4,
         "UNT", "the message has 3 segments"},
        {"missing UNZ", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'BGM+220+1'UNT+3+1'", 4, "UNT",
         "the interchange ends without UNZ"},
        {"missing UNT", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'BGM+220+1'UNZ+1+R1'", 4, "UNZ",
         "message 1 has no UNT"},
        {"UNT of another message", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'UNT+2+2'UNZ+1+R1'", 3, "UNT",
         "UNT names message"},
        {"wrong UNZ count", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'UNT+2+1'UNZ+2+R1'", 4, "UNZ",
         "the interchange has 1 messages"},
        {"UNZ of another interchange", "UNB+UNOC:3+A+B+261219:1530+R1'UNZ+0+R2'", 2, "UNZ", "UNZ names interchange"},
        {"data outside a message", "UNB+UNOC:3+A+B+261219:1530+R1'BGM+220+1'UNZ+0+R1'", 2, "BGM",
         "segment outside a message"},
        {"no UNB", "UNH+1+ORDERS:D:96A:UN'UNT+2+1'", 1, "UNH", "an interchange must start with UNB"},
        {"no terminator", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'BGM+220", 3, "BGM",
         "the segment has no terminator"},
        {"release at the end", "UNB+UNOC:3+A+B+261219:1530+R1'FTX+a?", 2, "FTX", "the text ends after a release"},
        {"after UNZ", "UNB+UNOC:3+A+B+261219:1530+R1'UNZ+0+R1'UNH+1+ORDERS:D:96A:UN'", 3, "UNH", "segment after UNZ"},
        {"a count that is no number", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+X'UNT+two+1'UNZ+1+R1'", 3, "UNT",
         "the message has 2 segments"},
        {"not a tag", "UNB+UNOC:3+A+B+261219:1530+R1'bgm+1'", 2, "bgm", "not a segment tag"},
        {"empty", "\r\n", 1, "", "the interchange is empty"},
        {"ends inside a message", "UNB+UNOC:3+A+B+261219:1530+R1'UNH+1+ORDERS:D:96A:UN'BGM+220+1'", 3, "BGM",
         "message 1 has no UNT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadInterchange(c.text);
            // Reached only when nothing was thrown; ADD_FAILURE records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no fault reported";
        } catch (const TEdifactError& e) {
            EXPECT_EQ(e.SegmentNumber(), c.number);
            EXPECT_EQ(e.Tag(), c.tag);
            // A search by rfind() from position 0 can match only at the start, so this checks a
            // prefix and leaves the rest of the wording free.
            EXPECT_EQ(e.Problem().rfind(c.problemStart, 0), 0u) << e.Problem();
            EXPECT_EQ(std::string(e.what()).rfind("Segment " + std::to_string(c.number) + " (", 0), 0u) << e.what();
        }
    }
}

TEST(EdifactInterchange, WritingRefusesWhatCannotBeReleased) {
    TServiceCharacters none;
    // A space as release character means there is none. The question mark is then plain data, but
    // a terminator inside a value has no way to be written and must be refused.
    none.release = ' ';
    EXPECT_EQ(WriteSegment(TSegment{"FTX", {{"a?b"}}}, none), "FTX+a?b'");
    EXPECT_THROW(WriteSegment(TSegment{"FTX", {{"O'Brien"}}}, none), std::invalid_argument);
}

// What ours reads, in the peer's terms: messages and their LIN lines with the
// title (IMD L 050).
std::string OurReading(const TInterchange& interchange) {
    std::string out;
    for (const TMessage& m : interchange.messages) {
        out += "MSG\t" + m.Type() + "\t" + m.reference + "\t";
        for (const TSegment& s : m.segments)
            if (s.tag == "BGM") out += s.Value(0);
        out += "\n";
        bool inLine = false;
        std::string line, title;
        // A line is held back until the next LIN, UNS or the end of the message, because its title
        // comes in a later IMD. An item without such an IMD still gets its tab and an empty title,
        // as the items of kInvoice do.
        auto flush = [&] {
            if (inLine) out += line + "\t" + title + "\n";
        };
        for (const TSegment& s : m.segments) {
            if (s.tag == "LIN") {
                flush();
                inLine = true;
                line = "LIN\t" + s.Value(0) + "\t" + s.Value(2);
                title.clear();
            } else if (s.tag == "IMD" && s.Value(0) == "L" && s.Value(1) == "050") {
                title = s.Value(2, 3);
            } else if (s.tag == "UNS") {
                // UNS ends the item lines. Clearing inLine keeps the flush after the loop from
                // printing the last item twice; that flush serves messages without UNS.
                flush();
                inLine = false;
            }
        }
        flush();
    }
    return out;
}

TEST(EdifactInterchange, ThePerlPeerReadsOurs) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("halvex-edifact-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const char* text : {kOrders, kInvoice}) {
        const TInterchange read = ReadInterchange(text);
        // Ours written afresh from what ours read, with line ends as vendors' files.
        const std::string written = WriteInterchange(read, true);
        const std::string file = (folder / "peer.edi").string();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before Perl opens it. Binary mode keeps the line ends as written.
        std::ofstream(file, std::ios::binary) << written;
        const std::string peer = RunPerlPeer(file);
        SCOPED_TRACE(peer);
        // A failed Perl run cannot pass here: RunPerlPeer() adds an EXIT line to its output, which
        // OurReading() never makes.
        EXPECT_EQ(peer, OurReading(ReadInterchange(written)));
        EXPECT_NE(peer.find("LIN\t1\t"), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace halvex::edifact
