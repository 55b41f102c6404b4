// halvex-server: the stand-in library server, and its database tools.

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "server/serials/serials.h"
#include "server/catalogue/bib_merge.h"
#include "server/circulation/renewals.h"
#include "server/canned_replies.h"
#include "server/email_service.h"
#include "server/catalogue/cat_updates.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/demo_data.h"
#include "server/demo_start.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/edi_tracker.h"
#include "server/acquisitions/edifact_tracker.h"
#include "server/catalogue/demo_notes.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/catalogue/holdings_records.h"
#include "server/item_records.h"
#include "server/acquisitions/orders.h"
#include "server/catalogue/linked_records.h"
#include "server/catalogue/record_masking.h"
#include "server/catalogue/title_states.h"
#include "client/protocol/optional_fields.h"
#include "server/halvex_server.h"
#include "server/parameter_table.h"
#include "server/customer/customer_patrons.h"
#include "server/password.h"
#include "server/circulation/patron_updates.h"
#include "server/catalogue/heading_merge.h"
#include "server/catalogue/record_states.h"
#include "server/repository_server.h"
#include "server/catalogue/saved_lists.h"
#include "server/catalogue/item_groups_demo.h"
#include "server/circulation/lost_damaged.h"
#include "server/circulation/item_bookings.h"
#include "server/circulation/reserves.h"
#include "utilities/date_time.h"
#include "server/catalogue/dup_barcode.h"
#include "server/catalogue/item_units.h"

using namespace halvex::server;
namespace fs = std::filesystem;

namespace {

#ifndef HALVEX_SERVER_DEMO_DIR
// The build may name the folder of the demo configuration. Left empty, Serve has no configuration
// folder unless --config gives one, and takes no default files.
#define HALVEX_SERVER_DEMO_DIR ""
#endif

// Printed after every usage error, so an option added to one of the commands has to be added here
// by hand.
const char* kUsage =
    "usage:\n"
    "  halvex-server [serve] --data DIR [--demo MARCDIR] [--config DIR] [--address ADDR] [--port N]\n"
    "                [--cert FILE --key FILE] [--parameters FILE] [--users FILE] [--canned FILE]\n"
    "                [--delay MS] [--segment OCTETS] [--close-mid-pdu N] [--send-close N] [--diag16 POS]\n"
    "                [--question N] [--dup-barcode] [--clock yyyymmddhhnnss] [--saved-lists FILE [--saved-lists-port N]]\n"
    "                [--patron-diag N] [--item-diag N] [--order-diag N]\n"
    "                [--pull-count N] [--predict-fail] [--sort-status partial|failed]\n"
    "                [--smtp HOST:PORT] [--email-fail] [--run-edi-jobs]\n"
    "  halvex-server edi show FILE   (an EDIFACT interchange, one segment a line)\n"
    "  halvex-server load --db FILE MARCFILE...\n"
    "  halvex-server user --db FILE NAME [--must-change] [--profile NAME]   (password on standard input)\n"
    "  halvex-server repository [--address ADDR] [--port N] [--cert FILE --key FILE] [--user NAME]\n"
    "                (the repository's password on standard input)\n";

// Not derived from std::exception on purpose of the handlers in main: a mistake on the command
// line prints the usage and ends with 2, while other failures print their text alone and end with
// 1.
struct TUsageError {
    std::string Text;
};

// The sort status every sort of the run answers.
int SortStatusOption(const std::string& value)
{
    if (value == "partial") return 1;
    if (value == "failed") return 2;
    throw TUsageError{"--sort-status is partial or failed"};
}

// The whole text has to be a number of 0 or more. For "80x" stoi reads two of three characters, so
// the lengths differ and it is refused; text without digits and numbers too large for int throw
// inside and end in the same message.
int IntOption(const std::string& name, const std::string& value)
{
    try {
        size_t used = 0;
        const int number = std::stoi(value, &used);
        if (used == value.size() && number >= 0) return number;
    } catch (const std::exception&) {
    }
    throw TUsageError{"option " + name + " needs a number, not \"" + value + "\""};
}

// Demo users: "<name> <password hash> <must change 0/1> [<profile>]".
void LoadUsers(TCatalogue& catalogue, const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw halvex::Exception("Cannot read the user file " + path);
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines that start with # are skipped, and so are lines without a name, a
        // hash and the 0/1 flag.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TUser user;
        int mustChange = 0;
        if (!(fields >> user.Name >> user.PasswordHash >> mustChange)) continue;
        // The profile may be missing: the read then fails and the profile stays as it was, which
        // is no reason to drop the user.
        fields >> user.Profile;
        user.MustChangePassword = mustChange != 0;
        // A user already in the database is left alone, so a password changed in an earlier run
        // outlives the restart. For the same reason an edited line has no effect on a user who is
        // already there.
        if (!catalogue.FindUser(user.Name)) catalogue.SetUser(user);
    }
}

// Adds MARC files to a database without starting a server. Arguments other than --db and its value
// are file names, loaded in the order given; a failure ends the command with the files before it
// already handled.
int Load(const std::vector<std::string>& args)
{
    std::string db;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db" && i + 1 < args.size()) db = args[++i];
        else files.push_back(args[i]);
    }
    if (db.empty() || files.empty()) throw TUsageError{"load needs --db FILE and MARC files"};
    TCatalogue catalogue(db);
    for (const std::string& file : files) {
        const int count = catalogue.LoadFile(file);
        std::cout << file << ": " << count << " records\n";
    }
    return 0;
}

// Sets up one user from the command line. Unlike LoadUsers it does not look for an existing user
// first, so SetUser is called for a known name too.
int User(const std::vector<std::string>& args)
{
    std::string db;
    TUser user;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db" && i + 1 < args.size()) db = args[++i];
        else if (args[i] == "--must-change") user.MustChangePassword = true;
        else if (args[i] == "--profile" && i + 1 < args.size()) user.Profile = args[++i];
        else user.Name = args[i];
    }
    if (db.empty() || user.Name.empty()) throw TUsageError{"user needs --db FILE and a user name"};
    std::string password;
    // One line of standard input is the password, which keeps it out of the argument list. Only
    // its hash goes into the user's record.
    std::getline(std::cin, password);
    if (password.empty()) throw TUsageError{"no password on standard input"};
    user.PasswordHash = HashPassword(password);
    TCatalogue catalogue(db);
    catalogue.SetUser(user);
    return 0;
}

// The digital-object repository stand-in, until SIGINT or SIGTERM.
int Repository(const std::vector<std::string>& args)
{
    std::string address = "127.0.0.1", cert, key, user = "fenra";
    int port = 2102;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Each option of this command takes a value, so one check serves them all and the reads
        // below stay inside the list.
        if (i + 1 >= args.size()) throw TUsageError{"option " + name + " needs a value"};
        const std::string& value = args[++i];
        if (name == "--address") address = value;
        else if (name == "--port") port = IntOption(name, value);
        else if (name == "--cert") cert = value;
        else if (name == "--key") key = value;
        else if (name == "--user") user = value;
        else throw TUsageError{"unknown option " + name};
    }
    // True when just one of the two is given: a certificate is of no use without its key, and
    // neither means no TLS.
    if (cert.empty() != key.empty()) throw TUsageError{"--cert and --key go together"};
    std::string password;
    std::getline(std::cin, password);
    if (password.empty()) throw TUsageError{"no password on standard input"};
    // Blocked before Start, because threads inherit the signal mask of the thread that creates
    // them. The signals then stay pending for the sigwait below instead of ending the process at
    // once.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A client that hangs up during a write must cause a failed write, not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    TRepositoryService repository(user, password);
    repository.Start(address, port, cert, key);
    // Prints the port the service reports rather than the option, which matters for port 0, where
    // the system picks one. The line is flushed, so a script that waits for it can go on.
    std::cout << "halvex-server repository on " << address << ":" << repository.GetPort()
              << (cert.empty() ? "" : " (TLS)") << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    repository.Stop();
    return 0;
}

// Needs no catalogue. A file that cannot be read is reported without the usage text and ends with
// 1, since the command line itself was right.
int EdiShow(const std::vector<std::string>& args)
{
    if (args.size() != 2 || args[0] != "show") throw TUsageError{"edi show FILE"};
    // Opened as binary so that the interchange reaches ShowInterchange octet for octet.
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        std::cerr << "halvex-server: cannot read " << args[1] << std::endl;
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::cout << ShowInterchange(text);
    return 0;
}

// Runs in a fixed order: read the options, open the catalogue and set its switches, load the demo
// data, users and parameters, block the signals, start the saved lists and last the server. The
// server starts last so that its first client meets complete data; the saved lists come before it
// because their port goes into the parameters the server is given.
int Serve(const std::vector<std::string>& args)
{
    TServerOptions options;
    std::string data, demo, usersFile, cannedFile;
    // Loaded in turn: a later file's line for a parameter replaces the earlier one.
    std::vector<std::string> parameterFiles;
    std::string config = HALVEX_SERVER_DEMO_DIR;
    std::string clock;  // yyyymmddhhnnss: the lending desk's clock stands there
    // The discovery interface's saved lists, on a port of their own.
    std::string savedListsFile;
    int savedListsPort = 2101;
    // Tells a port the user asked for from the default, since only the default may be given up
    // when it is taken.
    bool savedListsPortGiven = false;
    int patronRefusal = 0;  // every patron save of this run refused with this code (0: none)
    int itemDiagnostic = 0;  // every item update of this run answers 5020, 5021 or 24047 (0: the rules)
    int orderDiagnostic = 0;  // the next order change of this run is refused with this condition (0: none)
    std::string emailRelay;  // HOST:PORT of the SMTP server the e-mail package passes messages to
    bool emailFail = false;  // every e-mail of this run answers "not sent"
    int pullCount = 5;  // received Not Bound issues that make a check-in ask for binding
    bool predictFail = false;  // every serial issue prediction of this run fails
    bool runEdiJobs = false;  // one-off EDI jobs run as soon as they are inserted
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Options without a value have to be dealt with before the check for a value below.
        // Further down, such an option would swallow the next argument, or fail as the last one.
        if (name == "--dup-barcode") {
            options.Faults.DuplicateBarcodes = true;
            continue;
        }
        if (name == "--dup-barcode") {
            options.Faults.DuplicateBarcodes = true;
            continue;
        }
        if (name == "--email-fail") {
            emailFail = true;
            continue;
        }
        if (name == "--predict-fail") {
            predictFail = true;
            continue;
        }
        if (name == "--run-edi-jobs") {
            runEdiJobs = true;
            continue;
        }
        // From here on each option takes the next argument as its value, whatever it looks like.
        if (i + 1 >= args.size()) throw TUsageError{"option " + name + " needs a value"};
        const std::string& value = args[++i];
        if (name == "--data") data = value;
        else if (name == "--demo") demo = value;
        else if (name == "--config") config = value;
        else if (name == "--address") options.BindAddress = value;
        else if (name == "--port") options.Port = IntOption(name, value);
        else if (name == "--cert") options.CertificateFile = value;
        else if (name == "--key") options.KeyFile = value;
        else if (name == "--parameters") parameterFiles.push_back(value);
        else if (name == "--users") usersFile = value;
        else if (name == "--canned") cannedFile = value;
        else if (name == "--delay") options.Faults.DelayMs = IntOption(name, value);
        else if (name == "--segment") options.Faults.SegmentSize = IntOption(name, value);
        else if (name == "--close-mid-pdu") options.Faults.CloseMidPduAt = IntOption(name, value);
        else if (name == "--send-close") options.Faults.SendCloseAt = IntOption(name, value);
        else if (name == "--diag16") options.Faults.Diag16Position = IntOption(name, value);
        else if (name == "--question") options.Faults.QuestionNumber = IntOption(name, value);
        else if (name == "--clock") clock = value;
        else if (name == "--saved-lists") savedListsFile = value;
        else if (name == "--saved-lists-port") {
            savedListsPort = IntOption(name, value);
            savedListsPortGiven = true;
        }
        else if (name == "--patron-diag") patronRefusal = IntOption(name, value);
        else if (name == "--item-diag") itemDiagnostic = IntOption(name, value);
        else if (name == "--order-diag") orderDiagnostic = IntOption(name, value);
        else if (name == "--pull-count") pullCount = IntOption(name, value);
        else if (name == "--sort-status") options.Faults.SortStatus = SortStatusOption(value);
        else if (name == "--smtp") emailRelay = value;
        else throw TUsageError{"unknown option " + name};
    }
    if (data.empty()) throw TUsageError{"--data DIR is needed"};
    // Checked before anything is created, so a wrong command line leaves no data folder behind.
    if (options.CertificateFile.empty() != options.KeyFile.empty())
        throw TUsageError{"--cert and --key go together"};
    // Creates missing parent folders too and accepts a folder that already exists, so the same
    // command serves the first run and later ones.
    fs::create_directories(data);
    TCatalogue catalogue((fs::path(data) / "catalogue.db").string());
    // Here 0 stands for "no valid time". A text of 14 characters is converted, while another
    // length, such as the 8 of "20260315", and a failed conversion both end as 0 and in the same
    // usage error.
    if (!clock.empty()) {
        halvex::TDateTime at = 0;
        try {
            at = clock.size() == 14 ? halvex::DateTimeStringToDateTime(clock, 0) : 0;
        } catch (const halvex::Exception&) {
            at = 0;
        }
        if (at == 0) throw TUsageError{"--clock needs yyyymmddhhnnss"};
        // Set before the demo data is loaded and before Now() is asked for the reserve period, so
        // both find the desk's clock already in place.
        catalogue.Circulation().SetClock(at);
    }
    // Kept in the data folder: a run without the option refuses nothing.
    SetPatronRefusal(catalogue, patronRefusal);
    SetItemDiagnostic(catalogue, itemDiagnostic);
    SetOrderDiagnostic(catalogue, orderDiagnostic);
    // Called on each start, with 5 and false when the options are missing, so the switches of an
    // earlier run do not linger in the data folder.
    SetSerialIssueOptions(catalogue, pullCount, predictFail);
    SetEmailSettings(catalogue, emailRelay, emailFail);
    // The data folder is passed only with --run-edi-jobs; without it the folder is empty text.
    SetEdiJobFolder(catalogue, runEdiJobs ? data : "");
    if (!demo.empty()) {
        // Records and Patrons count what this start loaded; a count of 0 prints nothing.
        const TDemoStart loaded = LoadDemoStart(catalogue, demo);
        if (loaded.Records) std::cerr << "halvex-server: loaded " << loaded.Records << " demo records from " << demo << std::endl;
        if (loaded.Patrons) std::cerr << "halvex-server: " << loaded.Patrons << " demo patrons" << std::endl;
        // The tracker's entries, read from the demo vendors' EDIFACT files.
        if (!config.empty()) LoadDemoEdiTracker(catalogue, (fs::path(config) / "edi").string());
        LoadDemoEdifactTracker(catalogue);
        // Today's audit trail and transaction log.
        LoadDemoAcqLogs(catalogue);
        // The configuration folder only fills gaps: a file named on the command line wins, and
        // without --demo none of these defaults apply. For the parameters one --parameters option
        // is enough to leave the default file out.
        if (usersFile.empty() && !config.empty()) usersFile = (fs::path(config) / "users.txt").string();
        if (parameterFiles.empty() && !config.empty())
            parameterFiles.push_back((fs::path(config) / "parameters.txt").string());
        if (cannedFile.empty() && !config.empty()) cannedFile = (fs::path(config) / "canned-replies.txt").string();
        // The demo's parameters name a saved-list service: run the one of its
        // configuration, so a start without the option finds the lists too.
        std::error_code missing;
        // Unlike the other defaults this file may be missing, so it is looked for first. With the
        // error code passed in, a path that cannot be examined counts as no file instead of ending
        // the start.
        if (savedListsFile.empty() && !config.empty() &&
            fs::is_regular_file(fs::path(config) / "saved-lists.txt", missing))
            savedListsFile = (fs::path(config) / "saved-lists.txt").string();
    }
    // Comes after the option and the demo default have settled the name, and adds only users the
    // database does not have yet.
    if (!usersFile.empty()) LoadUsers(catalogue, usersFile);
    TParameterTable parameters;
    for (const std::string& file : parameterFiles) parameters.LoadFile(file);
    // Has to follow the files, whose lines could otherwise replace what it sets. The time comes
    // from the lending desk's clock and not from the system, in step with --clock.
    if (!demo.empty()) SetReserveDefaultPeriod(parameters, catalogue.Circulation().Now());
    TCannedReplies canned;
    if (!cannedFile.empty()) canned.LoadFile(cannedFile);

    // Signals are taken by this thread alone: block them before the client threads start.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // As in Repository: a client that goes away must not take the server down with it.
    signal(SIGPIPE, SIG_IGN);

    // Declared even when there is no file, so the Stop at the end is called in either case, on a
    // service that may never have been started.
    TSavedListService savedLists;
    if (!savedListsFile.empty()) {
        savedLists.LoadFile(savedListsFile);
        // A port given with --saved-lists-port is a demand, so its failure ends the start. Should
        // the default 2101 fail, the second Start asks for port 0, which lets the system choose a
        // free one.
        try {
            savedLists.Start(options.BindAddress, savedListsPort, options.CertificateFile, options.KeyFile);
        } catch (const std::exception&) {
            // The port only a default: another demo server may hold it, and
            // parameter 145 names whichever port the service gets.
            if (savedListsPortGiven) throw;
            savedLists.Start(options.BindAddress, 0, options.CertificateFile, options.KeyFile);
        }
        // From here on GetPort is the only right source for the port, since savedListsPort still
        // holds 2101 after the second attempt.
        std::cout << "halvex-server: saved lists on " << options.BindAddress << ":" << savedLists.GetPort()
                  << (options.CertificateFile.empty() ? "" : " (TLS)") << std::endl;
        // The discovery interface's address (general parameter 145) names
        // the service as it runs, on whatever port it was given.
        if (parameters.Find(0, 145))
            parameters.LoadText("0 145 tree \"" + std::string(options.CertificateFile.empty() ? "http" : "https") +
                                    "://" + options.BindAddress + ":" + std::to_string(savedLists.GetPort()) + "/\"\n",
                                "saved lists");
    }
    // Without parameter files or canned replies the server gets a null pointer rather than an
    // empty table. The catalogue, the parameters and the canned replies are declared earlier in
    // this function, so they are destroyed only after the server.
    THalvexServer server(catalogue, parameterFiles.empty() ? nullptr : &parameters, options,
                         cannedFile.empty() ? nullptr : &canned);
    server.Start();
    // Goes to standard output once the server has started, with the port it really has, while the
    // progress notes go to standard error. A script can wait for this line to learn the port.
    std::cout << "halvex-server listening on " << options.BindAddress << ":" << server.GetPort()
              << (options.CertificateFile.empty() ? "" : " (TLS)") << std::endl;
    int received = 0;
    // The main thread sleeps here for the whole run; the blocked SIGINT or SIGTERM is handed over
    // as the return of this call, so the stop below is ordinary code and not a signal handler.
    sigwait(&signals, &received);
    std::cerr << "halvex-server: stopping" << std::endl;
    // Both services are stopped while the catalogue and the tables still exist.
    savedLists.Stop();
    server.Stop();
    return 0;
}

}  // namespace

// Picks the command and turns failures into exit codes: 2 with the usage text for a wrong command
// line, 1 for other errors. Commands that succeed return 0.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // The word "serve" may be left out: with --data as the first argument nothing is removed from
    // the list and Serve reads it from the start.
    std::string command = "serve";
    // Only the first argument can be a command, and it is removed so that the commands see just
    // their own arguments. An unknown word stays in the list and is refused by Serve.
    if (!args.empty() && (args[0] == "serve" || args[0] == "load" || args[0] == "user" || args[0] == "repository" ||
                           args[0] == "edi")) {
        command = args[0];
        args.erase(args.begin());
    }
    try {
        if (command == "load") return Load(args);
        if (command == "user") return User(args);
        if (command == "repository") return Repository(args);
        if (command == "edi") return EdiShow(args);
        return Serve(args);
    } catch (const TUsageError& e) {
        std::cerr << "halvex-server: " << e.Text << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "halvex-server: " << e.what() << std::endl;
        return 1;
    }
}
