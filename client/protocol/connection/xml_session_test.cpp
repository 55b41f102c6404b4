// The replay session over recorded exchanges, and the BER-XML reader.

#include <gtest/gtest.h>

#include <fstream>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/connection/xml_session.h"
#include "client/protocol/present_messages.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/search_messages.h"

namespace halvex {
namespace {

using namespace connection_test;

// Two lowercase digits per octet, high half first: 0xA5 gives "a5" (0xA5 >> 4 is 10, 0xA5 & 15 is
// 5). The loop variable is unsigned because a negative char would index outside the digits.
std::string Hex(std::string_view octets)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : octets) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// A received element tree in the replay form (primitives as hex octets).
void WriteElement(const TBERTag& tag, std::string& out)
{
    // Any class other than context is written as universal, so the helper suits trees made of
    // these two classes.
    const std::string attributes = " tag=\"" + std::to_string(tag.GetTagNumber()) + "\" class=\"" +
                                   (tag.GetTagClass() == BER_CONTEXT ? "context" : "universal") + "\"";
    // Constructed elements recurse and keep the order of their children; a primitive is written as
    // hex whatever its ASN.1 type, so its content octets come back unchanged.
    if (tag.IsConstructed()) {
        out += "<c" + attributes + ">\n";
        for (size_t i = 0; i < tag.ChildCount(); ++i) WriteElement(*tag.Children(i), out);
        out += "</c>\n";
    } else {
        out += "<p" + attributes + " type=\"hex\" value=\"" + Hex(tag.GetData()) + "\"/>\n";
    }
}

// Builds a replay file with one top-level element per PDU and no common root, the form in which
// the reader yields one tree for each.
std::string ReplayOf(const std::vector<std::string>& pdus)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- recorded with yaz-ztest -->\n";
    for (const std::string& octets : pdus) {
        // Starts again at 0 for each PDU, and one tree is read from each string; octets after that
        // tree would not reach the file.
        size_t pos = 0;
        std::unique_ptr<TBERTag> tree = TBERTag::CreateBERTree(octets, pos);
        WriteElement(*tree, xml);
    }
    return xml;
}

// The order of the names is the order in which the session will hand out the replies.
std::string RecordedExchange(const std::vector<std::string>& captures)
{
    std::vector<std::string> pdus;
    for (const std::string& name : captures) pdus.push_back(Capture(name));
    return ReplayOf(pdus);
}

// Each test gets its own temporary directory, so files of the same name in two tests do not meet.
class ReplayTest : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const std::string& content)
    {
        const std::string path = Dir.File(name);
        // Binary mode keeps line ends as given. The unnamed stream is closed at the end of this
        // statement, so the content is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::vector<IBERWrapperPtr> Read(const std::string& content)
    {
        // The same file name is used for each call, so a test that reads several contents
        // overwrites the previous one.
        return TBERXMLHandlerFactory::CreateHandler()->ReadFile(Put("file.xml", content));
    }
    net_test::TTempDir Dir;
};

TEST_F(ReplayTest, ARecordedExchangeReplaysThroughTheConnectionManager)
{
    // Three replies for three exchanges: initialize, search and present. The test has to send its
    // requests in this order, because the session does not match replies to requests.
    const std::vector<std::string> captures = {"02-initResponse-accept-v3.ber",
                                               "06-searchResponse-23hits-no-records.ber",
                                               "13-presentResponse-2-usmarc-indefinite.ber"};
    const std::string file = Put("session.xml", RecordedExchange(captures));

    class TUI : public TSilentConnectionUI {
    public:
        bool ChooseServer(TConnectionSettings& server) override
        {
            server.Name = "replay";
            server.LoginKind = 3;
            server.UserID = "alice";
            server.Password = "secret";
            return true;
        }
    };
    SetConnectionUI(std::make_shared<TUI>());
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    TSingletonList singletons;
    // Connect itself uses up the first capture, the initialize response, and leaves the other two
    // for the calls below.
    TConnection* connection = singletons.InstanceOf<TConnectionManager>().Connect(file);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->IsInitialized());
    EXPECT_EQ(connection->GetSessionState(), ssIdle);

    TXarSearchRequest search(connection);
    auto reply = connection->SendRequest(search);
    auto* found = dynamic_cast<TXarSearchResponse*>(reply.get());
    ASSERT_NE(found, nullptr) << reply->ClassName();
    EXPECT_EQ(found->GetInteger(1), 23);

    TXarPresentRequest present(connection);
    // A failed ASSERT_NE in the lambda leaves just the lambda, so this flag shows that the handler
    // ran to its end. It is checked straight after SendAsync because the replay session calls the
    // handler before returning.
    bool handled = false;
    connection->SendAsync(present, [&](TObject*, std::unique_ptr<TXarMessage> response) {
        auto* pdu = dynamic_cast<TXarPresentResponse*>(response.get());
        ASSERT_NE(pdu, nullptr);
        // The replayed PDU is the captured one.
        EXPECT_EQ(EncodePDU(pdu->GetPDURecord()),
                  EncodePDU(DecodePDU(Capture("13-presentResponse-2-usmarc-indefinite.ber"))));
        handled = true;
    });
    EXPECT_TRUE(handled);

    // The fourth exchange finds the queue empty: the error arrives as a reply, not as an
    // exception.
    reply = connection->SendRequest(search);
    ASSERT_NE(dynamic_cast<TXarError*>(reply.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarError&>(*reply).GetText(), "No more data");
    SetConnectionUI(nullptr);
}

// Shows that a parameter request stores the reply in the connection, tells the UI once, and
// reports a missing reply through ShowError.
TEST_F(ReplayTest, ParameterRepliesFillTheConnectionsCache)
{
    namespace tp = testing_parameters;
    // One private PDU that carries the value 42 for circulation parameter 18; it is the whole
    // content of the replay file.
    const std::string reply =
        EncodePDU(NewPrivatePDU(psGeneral, 0, tp::Payload(pkCirculation, {tp::Scalar(18, 42)})));
    const std::string file = Put("parameters.xml", ReplayOf({reply}));

    class TUI : public TSilentConnectionUI {
    public:
        void ShowError(const std::string& text) override { Errors.push_back(text); }
        void CirculationParametersChanged(TConnection&) override { ++Changes; }
        std::vector<std::string> Errors;
        int Changes = 0;
    };
    auto ui = std::make_shared<TUI>();
    SetConnectionUI(ui);
    {
        // Declared in an inner block so that the handler is gone before the UI is taken away
        // below.
        TConnectionHandler handler;
        TConnectionSettings server;
        server.Name = "replay";
        TConnection* connection = handler.AddReplayConnection(server, file);
        // A lookup before the request gives null and leaves the single reply in the queue for
        // RequestParameters.
        EXPECT_EQ(connection->GetConfigurationParameter(pkCirculation, 18), nullptr);
        // The number is named twice, but the file holds one reply. A second exchange would have
        // put "No more data" into Errors, which is expected to stay empty, so the duplicate must
        // not cause one.
        connection->RequestParameters(pkCirculation, {18, 18});
        auto parameter = connection->GetConfigurationParameter(pkCirculation, 18);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->GetValue({0, 0}).GetInteger(), 42);
        EXPECT_EQ(ui->Changes, 1);
        EXPECT_TRUE(ui->Errors.empty());
        connection->RequestParameters(pkCirculation, {19});  // the file has no more
        EXPECT_EQ(ui->Errors, std::vector<std::string>{"No more data"});
    }
    SetConnectionUI(nullptr);
}

// Covers the reader's rules for attributes left out, unknown types, unreadable tag numbers and the
// value forms of each type, with the decoded content compared octet by octet where possible.
TEST_F(ReplayTest, ElementsAttributesAndTypes)
{
    auto trees = Read(
        "<?xml version=\"1.0\"?>\n"
        "<m tag=\"21\" class=\"context\">\n"
        "  <p tag=\"1\" type=\"boolean\" value=\"true\"/>\n"
        "  <p tag=\"2\" value=\"yes\"/>\n"           // type kept: boolean, false
        "  <p tag=\"3\" type=\"fancy\" value=\"x\"/>\n"  // no element
        "  <p tag=\"4\" type=\"integer\" value=\"-129\"/>\n"
        "  <inner tag=\"5\"><p tag=\"6\" type=\"string\" value=\"abc\"/></inner>\n"
        "  <p tag=\"x\" type=\"hex\" value=\"1d 1e1F\"/>\n"
        "  <p tag=\"8\" type=\"bitstring\" value=\"yNY\"/><p tag=\"9\" type=\"oid\" value=\"1.2.840.10003.5.10\"/>\n"
        "  <p tag=\"10\" type=\"null\"/><p tag=\"11\" type=\"biginteger\" value=\"123456789012345678901234567890\"/>\n"
        "</m>\n"
        "<m tag=\"22\"/>\n"  // a primitive outside every element joins nothing
        "<m tag=\"23\"></m>\n");
    ASSERT_EQ(trees.size(), 2u);
    const TBERTag& first = trees[0]->GetTag();
    EXPECT_EQ(first.GetTagNumber(), 21u);
    EXPECT_EQ(first.GetTagClass(), BER_CONTEXT);
    // The first element has ten direct children in the text; the one of type "fancy" is dropped,
    // which leaves nine. Tag 6 is not among them, as it lies inside tag 5.
    ASSERT_EQ(first.ChildCount(), 9u);
    // In the order of the children. -129 does not fit one octet, which ends at -128, so it takes
    // two: ff 7f. The tag "x" is no number and reads as 0xFFFFFFFF. Hex content may hold blanks
    // and capitals, and "yNY" equals "yny".
    struct {
        uint32_t Tag;
        uint8_t Class;
        std::string Content;
    } expected[] = {
        {1, BER_CONTEXT, "\x01"},
        {2, BER_CONTEXT, std::string(1, '\0')},
        {4, BER_CONTEXT, "\xff\x7f"},
        {5, BER_CONTEXT, ""},
        {0xFFFFFFFFu, BER_CONTEXT, "\x1d\x1e\x1f"},
        {8, BER_CONTEXT, EncodeBitStringContent("yny")},
        {9, BER_CONTEXT, EncodeOIDContent("1.2.840.10003.5.10")},
        {10, BER_CONTEXT, ""},
        {11, BER_CONTEXT, ""},
    };
    for (size_t i = 0; i < first.ChildCount(); ++i) {
        SCOPED_TRACE(i);
        const TBERTag& child = *first.Children(i);
        EXPECT_EQ(child.GetTagNumber(), expected[i].Tag);
        EXPECT_EQ(child.GetTagClass(), expected[i].Class);
        // Row 3 is the constructed element, so its child is checked instead of its content. Row 8
        // is compared as decimal text, since thirty digits do not fit a 64-bit integer.
        if (i == 3) {
            ASSERT_TRUE(child.IsConstructed());
            ASSERT_EQ(child.ChildCount(), 1u);
            EXPECT_EQ(child.Children(0)->GetString(), "abc");
        } else if (i == 8) {
            EXPECT_EQ(child.GetBigInt(), "123456789012345678901234567890");
        } else {
            EXPECT_EQ(std::string(child.GetData()), expected[i].Content);
        }
    }
    EXPECT_EQ(trees[1]->GetTag().GetTagNumber(), 23u);
    EXPECT_EQ(trees[1]->GetTag().GetTagClass(), BER_CONTEXT);  // kept from before
}

// Malformed content has to raise while the file is read, not later when a reply is asked for.
TEST_F(ReplayTest, FilesThatCannotBeReadRaise)
{
    // In turn: an integer with a letter in it, an element that is never closed, an entity declared
    // with an external file, and an entity that is not declared.
    const char* const bad[] = {
        "<m tag=\"1\"><p type=\"integer\" value=\"12x\"/></m>",
        "<m tag=\"1\"><p type=\"string\" value=\"a\"/>",
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
        "<m tag=\"1\"><p type=\"string\" value=\"&secret;\"/></m>",
        "<m tag=\"1\"><p type=\"string\" value=\"&undefined;\"/></m>",
    };
    for (const char* content : bad) {
        SCOPED_TRACE(content);
        EXPECT_THROW(Read(content), Exception);
    }
    // The constructor reads the file, so a missing one raises there and no session comes into
    // being.
    EXPECT_THROW(TZ3950XMLSession(nullptr, Dir.File("missing.xml")), EFileError);
}

// The cut at 39 removes the XML declaration, 38 characters and a line end, from the second part,
// because a declaration may stand only at the start of a document.
TEST_F(ReplayTest, ReplyFailuresBecomeErrors)
{
    // A tree the codec cannot take, then a server Close, then nothing.
    const std::string file = Put("s.xml",
                                 "<m tag=\"99\" class=\"context\"><p tag=\"1\" type=\"integer\" value=\"1\"/></m>" +
                                     RecordedExchange({"38-close-response.ber"}).substr(39));
    // Declared before the session that points to it, so it is destroyed after it.
    TFakeSessionConnection owner;
    TZ3950XMLSession session(&owner, file);
    owner.Session = &session;
    // Both trees are queued, though the first cannot be decoded: the constructor reads elements
    // and leaves decoding to the exchange.
    EXPECT_EQ(session.GetPendingCount(), 2u);
    TXarSearchRequest search(&owner);
    auto reply = session.SendAndReceive(search);
    ASSERT_NE(dynamic_cast<TXarError*>(reply.get()), nullptr) << reply->ClassName();
    // The failed tree has left the queue, so the same request now reaches the Close.
    reply = session.SendAndReceive(search);
    EXPECT_NE(dynamic_cast<TXarCloseError*>(reply.get()), nullptr) << reply->ClassName();
    reply = session.Receive();
    ASSERT_NE(dynamic_cast<TXarError*>(reply.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarError&>(*reply).GetText(), "No more data");
    EXPECT_EQ(session.GetState(), ssIdle);
}

}  // namespace
}  // namespace halvex
