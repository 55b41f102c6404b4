/*
 * Routes OPAC menu commands by the sender's tag and loads the parameter lists after a login. The
 * search window and the location change are reached through two stored functions, so this code
 * does not depend on those windows; until they are installed, a command opens nothing.
 * LoadOPACParameters walks the fixed lists through a loader, by default LoadParameterList, which
 * sends one request and waits for its reply. Errors end in message boxes and not in return values.
 */
#include "client/opac/opac_commands.h"

#include <string>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/param_messages.h"
#include "platform/ui/component.h"
#include "platform/ui/dialogs.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kChooseLocationCommand = 163;

// The function lives in a local static, made at the first call, so it can be set at any point of
// program start. The reference lets the setter below replace it.
std::function<void(int)>& SearchPageOpener()
{
    static std::function<void(int)> opener;
    return opener;
}

std::function<void()>& LocationChanger()
{
    static std::function<void()> changer;
    return changer;
}

// Null both when no handler is installed and when the handler has no current connection.
TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

void ShowNoConnection()
{
    std::string text = GetUnitMessage("OPACCmd", "NoConnection");
    // An empty result, the bare name or the full key is taken as a message without text, and the
    // built-in English one is shown instead.
    if (text.empty() || text == "NoConnection" || text == GetUnitMessageKey("OPACCmd", "NoConnection")) text = "You must open a connection first";
    ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
}

void ShowError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

// Passing nullptr uninstalls the function, since an empty std::function tests false where it is
// called.
void SetOPACSearchPageOpener(std::function<void(int command)> opener) { SearchPageOpener() = std::move(opener); }
void SetOPACLocationChanger(std::function<void()> changer) { LocationChanger() = std::move(changer); }

void HandleOPACCommand(ui::TComponent* sender)
{
    if (!sender) return;
    const auto tag = static_cast<int>(sender->GetTag());
    // Both ends belong to the range: 100 and 149 open a page, 99 and 150 fall through and do
    // nothing.
    if (tag >= 100 && tag <= 149) {
        OpenOPACSearchPage(tag);
    } else if (tag == kChooseLocationCommand) {
        // The connection windows check for a connection themselves.
        if (LocationChanger()) LocationChanger()();
        else if (!CurrentConnection()) ShowNoConnection();
    }
}

void OpenOPACSearchPage(int command)
{
    // The check comes before the opener, so the opener can count on a current connection.
    if (!CurrentConnection()) {
        ShowNoConnection();
        return;
    }
    if (SearchPageOpener()) SearchPageOpener()(command);
}

void LoadParameterList(TConnection& connection, int kind, const std::vector<int32_t>& numbers)
{
    TXarParameterRequest request(&connection);
    request.SetFlag(0);
    request.SetAction(kind);
    for (int32_t number : numbers) request.AddParameterNumber(number);
    // The values reach the cache while the connection receives the reply.
    const std::unique_ptr<TXarMessage> reply = connection.SendRequest(request);
    // The cast gives null for a reply of another class and for no reply at all; the text then
    // names the class or says "nil". Nothing is thrown, so the caller goes on with its next list.
    if (!dynamic_cast<const TXarParameterResponse*>(reply.get()))
        ShowError("Received " + std::string(reply ? reply->ClassName() : "nil") +
                  " in place of expected Parameter response");
}

const std::vector<TOPACParameterList>& OPACParameterLists()
{
    // Built once at the first call and handed out by reference. Kind 0 occurs twice, as the
    // general list and as the short filter list at the end, so a kind does not identify a list.
    static const std::vector<TOPACParameterList> lists = {
        {0,
         {20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012, 20013, 20014, 20015,
          20016, 20017, 20018, 20021, 20019, 20022, 20020, 2,     3,     4,     5,     6,     8,     9,     13,
          14,    16,    17,    18,    21,    22,    48,    49,    10067, 10068, 36,    51,    63,    20023, 20024,
          7,     71,    72,    74,    73,    75,    84,    76,    77,    78,    79,    80,    81,    82,    70,
          85,    20026, 86,    89,    91,    92,    10056, 10058, 10064, 94,    95,    98,    99,    100,   101,
          105,   106,   130,   109,   97,    110,   90,    111,   112,   113,   120,   114,   115,   116,   117,
          118,   119,   123,   127,   128,   129,   131,   132,   10018, 10019, 135,   136,   137,   133,   134,
          138,   139,   140,   141,   23,    142,   143,   144,   24,    145,   25,    26,    146,   148,   149,
          147,   150,   151,   152,   153,   154,   155,   156,   157,   8202,  158,   159,   160,   161,   162,
          163,   165,   164,   166,   168,   169,   170,   171,   167,   172,   173,   174,   175,   176,   177,
          178,   179,   180,   181,   10020, 10021, 10022, 10023, 10024, 10025, 87,    20029, 182,   183,   184,
          185,   186,   187,   10026,
          // The search-type tables (browse, keyword, control number, heading,
          // holdings keyword, patron): the lists and the parser read them from
          // the cache, which never asks the server on a miss.
          10, 11, 12, 15, 93, 96}},
        {2, {11, 12, 13, 18, 19, 20, 22, 2000, 2001, 2999, 35}},
        {1, {10001, 10002, 10004, 10015, 10016, 10017, 10003, 5000, 10006, 10008, 10009, 47, 10012, 10013,
             10014, 10052, 10050, 10051, 10053, 10054, 10055, 10057, 10059, 10060, 10061, 10062, 10065, 10066}},
        {0, {8000, 8100, 8120, 8130, 8201}},
    };
    return lists;
}

void LoadOPACParameters(TConnection& connection, const TParameterListLoader& loader)
{
    // The try block surrounds the whole loop, so the first exception ends the loading: if the
    // second list throws, the third and fourth are not asked for. Only Exception and its
    // descendants are caught; others reach the caller.
    try {
        for (const TOPACParameterList& list : OPACParameterLists()) loader(connection, list.Kind, list.Numbers);
    } catch (const Exception& e) {
        ShowError(std::string("Exception ") + e.ClassName() + " has been raised: " + e.Message());
        return;
    }
    // Reached when no loader call threw, even if LoadParameterList has shown a wrong reply. The
    // failure path returns earlier and leaves the mark as it was.
    connection.SetParametersLoaded(true);
}

}  // namespace halvex
