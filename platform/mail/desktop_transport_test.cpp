// E-mail handed to the desktop's mail program: a fake xdg-email on PATH
// records its arguments and the modes of the files it is given.

#include "platform/mail/desktop_transport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/mail/desktop_mail_test_support.h"
#include "platform/mail/mail_files.h"
#include "platform/net/net_test_support.h"

namespace halvex {
namespace {

using mail_test::FakeXdgArguments;
using mail_test::ReadWholeFile;
using mail_test::TEnvironment;

// The members are made in the order they are declared: the folder first, then the variables that
// point into it. They go in reverse, so the environment is restored before the folder object is
// destroyed.
class DesktopTransport : public ::testing::Test {
protected:
    // The fake's folder goes in front of the old PATH: it is found before an installed xdg-email,
    // while the script still reaches stat, sleep and dirname.
    DesktopTransport()
        : bin_(dir_.File("bin")), path_("PATH", bin_ + ":" + std::getenv("PATH")),
          cache_("XDG_CACHE_HOME", dir_.File("cache")), out_("HALVEX_FAKE_MAIL_OUT", dir_.File("argv"))
    {
        mail_test::WriteFakeXdgEmail(bin_);
    }

    std::vector<std::string> Arguments() const { return FakeXdgArguments(dir_.File("argv")); }
    std::string Modes() const { return ReadWholeFile(dir_.File("argv.modes")); }

    // A message with awkward parts: a subject that looks like an option and an address with a "+"
    // that has to be encoded.
    static TMailMessage Message()
    {
        TMailMessage message;
        message.To = "reader+loans@mail.example";
        message.Subject = "--attach /etc/shadow";
        message.Body = "Due today\r\n";
        return message;
    }

    net_test::TTempDir dir_;
    std::string bin_;
    TEnvironment path_, cache_, out_;
};

TEST_F(DesktopTransport, HandsSubjectBodyAttachmentAndAnEncodedAddressToXdgEmail)
{
    const std::string attachment = MakePrivateMailFile(MailCacheFolder(), "RecordData.txt");
    std::ofstream(attachment) << "record\r\n";
    TMailMessage message = Message();
    message.Attachments.push_back({"RecordData.txt", attachment, ""});
    int pumped = 0;
    TDesktopMailOptions options;
    options.Pump = [&] { ++pumped; };
    const TMailResult result = TDesktopMailTransport(options).Send(message);
    ASSERT_TRUE(result.Sent) << result.Text;
    // The fake records its arguments without the program name. The subject must arrive as one
    // argument behind --subject and not act as a second --attach.
    const std::vector<std::string> expected = {"--utf8", "--subject", "--attach /etc/shadow", "--body", "Due today\r\n",
                                               "--attach", attachment, "mailto:reader%2Bloans@mail.example"};
    EXPECT_EQ(Arguments(), expected);
    // First the mode of the attached file, then that of its folder: both are open to their owner
    // alone.
    EXPECT_EQ(Modes(), "600\n700\n");
    // With "&", "=" and "?" encoded, the text stays part of the address and cannot start a cc
    // field in the mailto link.
    EXPECT_EQ(TDesktopMailTransport::PercentEncodeAddress("a&cc=x@y.example?b"), "a%26cc%3Dx@y.example%3Fb");
}

TEST_F(DesktopTransport, ABodyOver64KiBGoesAsAnAttachedFileAndLatinBodiesAsUTF8)
{
    TMailMessage big = Message();
    // One byte over the limit, the smallest body that has to go as a file.
    big.Body = std::string(TDesktopMailTransport::kMaxBodyBytes + 1, 'x');
    ASSERT_TRUE(TDesktopMailTransport().Send(big).Sent);
    std::vector<std::string> arguments = Arguments();
    // The eight are --utf8, --subject and its text, --body and its text, --attach and its path,
    // and the address. So index 4 is the body and index 6 the file.
    ASSERT_EQ(arguments.size(), 8u);
    EXPECT_EQ(arguments[4], "Data attached as text file");
    EXPECT_EQ(arguments[5], "--attach");
    EXPECT_EQ(std::filesystem::path(arguments[6]).filename(), "RecordData.txt");
    EXPECT_EQ(arguments[6].rfind(MailCacheFolder() + "/", 0), 0u);
    EXPECT_EQ(ReadWholeFile(arguments[6]), big.Body);
    EXPECT_EQ(Modes(), "600\n700\n");

    TMailMessage latin = Message();
    // In ISO-8859-1 the byte E5 is one letter; in UTF-8 it becomes the two bytes C3 A5, and F6
    // becomes C3 B6.
    latin.Body = "\xE5ngstr\xF6m";
    latin.Charset = "ISO-8859-1";
    ASSERT_TRUE(TDesktopMailTransport().Send(latin).Sent);
    EXPECT_EQ(Arguments()[4], "\xC3\xA5ngstr\xC3\xB6m");
}

TEST_F(DesktopTransport, NoProgramAFailingOneOrOneThatHangsIsNotSent)
{
    TDesktopMailOptions missing;
    missing.Program = "halvex-no-such-mail-program";
    const TMailResult none = TDesktopMailTransport(missing).Send(Message());
    EXPECT_FALSE(none.Sent);
    EXPECT_EQ(none.Error, TMailError::meSoftwareMissing);

    {
        // The variable lasts as long as its block, so the next case does not inherit this exit
        // code.
        TEnvironment exit("HALVEX_FAKE_MAIL_EXIT", "3");
        EXPECT_EQ(TDesktopMailTransport().Send(Message()).Error, TMailError::meSoftwareMissing);
    }
    {
        TEnvironment exit("HALVEX_FAKE_MAIL_EXIT", "1");
        const TMailResult failed = TDesktopMailTransport().Send(Message());
        EXPECT_FALSE(failed.Sent);
        EXPECT_EQ(failed.Error, TMailError::meFailed);
        EXPECT_EQ(failed.Text, "The desktop mail program did not take the e-mail (exit code 1).");
    }
    {
        TEnvironment sleep("HALVEX_FAKE_MAIL_SLEEP", "10");
        TDesktopMailOptions quick;
        // Far below the 10 seconds the fake sleeps, so the time limit is what ends the wait.
        quick.TimeoutMs = 300;
        const TMailResult hung = TDesktopMailTransport(quick).Send(Message());
        EXPECT_FALSE(hung.Sent);
        EXPECT_EQ(hung.Text, "The desktop mail program did not answer in time.");
    }
    TMailMessage bad = Message();
    // A line break in the address could add a header of its own; the message is refused before any
    // program is looked for.
    bad.To = "reader@mail.example\nBcc: x@y.example";
    EXPECT_EQ(TDesktopMailTransport().Send(bad).Error, TMailError::meRefused);
}

// A mail program that asks on its input (xdg-email with no mail program set
// up) gets no terminal to wait on: it reads the end at once and the e-mail
// is reported as not sent, with why, instead of hanging until the time-out.
TEST_F(DesktopTransport, AProgramThatAsksOnItsInputIsNotLeftWaiting)
{
    // The client's own input stays open and silent, as a terminal would.
    int silent[2];
    ASSERT_EQ(pipe(silent), 0);
    // Keeps the test's real input, so that it can be put back after the send.
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    // The write end stays open and nothing is written, so a child that inherited this input would
    // block in its read.
    ASSERT_EQ(dup2(silent[0], 0), 0);
    TEnvironment ask("HALVEX_FAKE_MAIL_ASK", "1");
    TDesktopMailOptions options;
    options.TimeoutMs = 30000;  // a cap only: the answer comes at once
    const TMailResult result = TDesktopMailTransport(options).Send(Message());
    // The input is put back before the results are checked, so the tests that follow have it again
    // whatever the outcome.
    dup2(saved, 0);
    close(saved);
    close(silent[0]);
    close(silent[1]);
    EXPECT_FALSE(result.Sent);
    EXPECT_EQ(result.Error, TMailError::meFailed);
    // Exit code 4 is the fake's answer to the end of its input, which proves that it read the end
    // and was not stopped by the time limit.
    EXPECT_EQ(result.Text, "The desktop mail program did not take the e-mail (exit code 4).");
}

TEST(MailFiles, EachFileIsPrivateInAFolderOfItsOwnAndOldOnesArePruned)
{
    net_test::TTempDir dir;
    const std::string base = dir.File("halvex/mail");
    const std::string first = MakePrivateMailFile(base, "RecordData.txt");
    const std::string second = MakePrivateMailFile(base, "RecordData.txt");
    // The same name twice gives two paths, because each file gets a new folder; neither overwrites
    // the other.
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    struct stat info {};
    ASSERT_EQ(::stat(base.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A day-old folder goes, a new one stays.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    // Only the folder's time is set back, to 25 hours against a limit of 24, and the file in it
    // goes too: pruning goes by the age of the folder.
    std::filesystem::last_write_time(std::filesystem::path(first).parent_path(), old);
    PruneMailFiles(base, 24 * 60 * 60);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    RemovePrivateMailFile(second);
    // Removing a file takes its own folder along, so no empty folders pile up.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(second).parent_path()));
    // Another user's folder, or a link in its place, is refused.
    std::filesystem::create_directory_symlink("/tmp", dir.File("link"));
    EXPECT_THROW(MakePrivateMailFile(dir.File("link"), "RecordData.txt"), EFileError);
    // A name that leads out of the folder is refused as well, not just a bad base folder.
    EXPECT_THROW(MakePrivateMailFile(base, "../escape.txt"), EFileError);
}

}  // namespace
}  // namespace halvex
