/*
 * Carries a record's XML out to an external editor and back. The text is written to a new
 * temporary file, the record is locked by a search on its own connection, and the file is stamped
 * just before the child process starts. The watch then compares later stamps with that first one
 * to tell a finished save from a file still being written. The editor test takes the same path
 * without a record, so it needs neither permission nor lock, and judges the child when a timer
 * fires. Whoever starts an edit with a record holds its lock until it is given up through
 * UnlockRecord or CloseEditorWindow.
 */
#include "client/cat/editor/xml_edit_utils.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "client/cat/editor/editor_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/child_process.h"
#include "utilities/data_path.h"
#include "utilities/process_runner.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr unsigned kEditorTestMs = 2000;
// Not XML, which does no harm: the editor test looks at the process and not at the file's content.
constexpr const char* kEditorTestText = "This is a test";

// The English text stands in when the lookup gives nothing or just hands the name back.
std::string NewMessageOr(const char* name, const char* english)
{
    const std::string text = GetNewMessage(name);
    return text.empty() || text == name ? english : text;
}

void Refuse(const char* name, const char* english)
{
    ui::MessageDlg(NewMessageOr(name, english), ui::TMsgDlgType::mtError, ui::mbOK);
}

// Empty text counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// For "  <a/>\r\n" first is 2 and last is 5, so four characters from position 2 are kept: "<a/>".
std::string TrimEnds(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Makes each missing level in turn: "/a/b" gives "/a", then "/a/b". The search starts at position
// 1 so that the leading slash does not yield an empty first part. A level that already exists is
// no failure.
bool MakePrivateFolder(const std::string& path)
{
    for (size_t at = path.find('/', 1); ; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    // The folder of the files is the user's alone, whatever made it.
    return ::chmod(path.c_str(), 0700) == 0;
}

bool FileExists(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// A missing path, or one that is no regular file, gives the default stamp with Exists false, so
// two such stamps compare equal.
TXMLFileStamp StampOfXMLFile(const std::string& path)
{
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    TXMLFileStamp stamp;
    stamp.Exists = true;
    stamp.Size = static_cast<std::int64_t>(st.st_size);
    // Seconds and nanoseconds in one number: 2 s and 5 ns become 2000000005. Whole seconds alone
    // would miss a second save of the same size within one second.
    stamp.Modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::string TXMLEditUtils::TempXMLFolder()
{
    const std::string folder = GetUserDataFolder() + "/Catalog/xml";
    MakePrivateFolder(folder);
    return folder;
}

// The path is handed out only after all bytes are written and the file is closed, so after a
// failed write the caller holds an empty path.
bool TXMLEditUtils::WriteTempXMLFile(const std::string& text, std::string& path)
{
    path.clear();
    if (IsBlank(text)) return false;
    std::string pattern = TempXMLFolder() + "/record-XXXXXX.xml";
    // The 4 is the length of ".xml", which follows the six X's. The call replaces the X's inside
    // pattern and creates the file exclusively, so two edits cannot share one.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) return false;
    const char* data = text.data();
    size_t left = text.size();
    bool written = true;
    // A write may take fewer bytes than asked, so data and left move on by what was taken. An
    // interrupted call is repeated; a result of 0 counts as failure, or the loop might not end.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Closing can report a write error that came late, so it counts as a failed write as well.
    if (::close(fd) != 0) written = false;
    if (!written) {
        ::unlink(pattern.c_str());
        return false;
    }
    path = pattern;
    return FileExists(path);
}

void TXMLEditUtils::DeleteTempFile(const std::string& path)
{
    // An empty path or a file already gone is passed over, so deleting twice does no harm.
    if (FileExists(path)) ::unlink(path.c_str());
}

std::string TXMLEditUtils::ReadXMLFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return TrimEnds(text.str());
}

bool TXMLEditUtils::IsWellFormedXML(const std::string& text)
{
    if (text.empty()) return false;
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "record.xml", nullptr, options);
    if (!doc) return false;
    bool declaresType = false;
    // A document type is a top-level node beside the root element, so looking through the
    // document's direct children finds it.
    for (xmlNode* child = doc->children; child; child = child->next)
        if (child->type == XML_DTD_NODE) declaresType = true;
    const bool rooted = xmlDocGetRootElement(doc) != nullptr;
    xmlFreeDoc(doc);
    return rooted && !declaresType;
}

// The lock is taken after all the refusals, so each earlier return has nothing to undo. From there
// on only a failed start can end the call, and that path gives the lock back.
bool TXMLEditUtils::StartXMLEditor(const std::string& xmlFile, TMARCRec* record, const std::string& editorPath,
                                   TXMLFileStamp& age, std::unique_ptr<TChildProcess>& editor)
{
    const std::string program = editorPath.empty() ? TCatalogingRegistryInterface().GetXMLEditor() : editorPath;
    if (!FileExists(xmlFile)) return false;
    if (program.empty() || FindExecutable(program).empty()) {
        Refuse("ConfigureXMLEditor", "Please configure an XML editor in Cataloging Options.");
        return false;
    }
    if (record) {
        TConnection* connection = GetObjectConnection(record);
        if (!connection || connection->PermissionDenied("recordAccess.bibliographic.editXML")) {
            Refuse("XMLEditForbidden", "Sorry, you do not have permission to edit XML bibliographic records.");
            return false;
        }
        if (TFRBRMARCAdapter::IsFRBRRecord(record)) {
            Refuse("XMLEditForbiddenForFRBR", "Sorry, you cannot edit XML for a FRBR record.");
            return false;
        }
        if (!LockRecord(*record)) return false;
    }
    // Taken before the editor starts: one that saves at once must still be
    // seen to have changed the file.
    age = StampOfXMLFile(xmlFile);
    try {
        editor = TChildProcess::Start({program, xmlFile});
    } catch (const EOSError& e) {
        if (record) UnlockRecord(*record);
        ui::Application().ShowException(e);
        return false;
    }
    return true;
}

// The lock is given up here only if the child was still running. When it had already ended the
// result is false and the lock stays as it was, for the caller to deal with.
bool TXMLEditUtils::CloseEditorWindow(TChildProcess* editor, TMARCRec* record)
{
    const bool running = editor && editor->Poll();
    if (running) editor->Terminate();
    if (running && record) UnlockRecord(*record);
    return running;
}

bool TXMLEditUtils::IsEditorClosed(TChildProcess* editor) { return !editor || !editor->Poll(); }

// The lock comes from a search for the record's control number, and the search result decides
// whether it worked. A given syntax is set on both the search and the present request so that the
// two agree.
bool TXMLEditUtils::LockRecord(TMARCRec& record, const std::string& syntax)
{
    TConnection* connection = GetObjectConnection(&record);
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(&record);
    if (!connection) return false;
    try {
        TAPISearchPtr search = TEditorManager::CreateRecordSearch(record, controlNumber, connection);
        if (!syntax.empty()) {
            search->GetSearchRequest().SetString(5, syntax);
            search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
        }
        search->Execute();
        return CheckEditorSearchResult(*search);
    } catch (const EAssertionFailed&) {
        // Assertion failures go on to the caller. This handler must stand before the general one,
        // which turns an exception into a message and false.
        throw;
    } catch (const std::exception& e) {
        ui::Application().ShowException(e);
        return false;
    }
}

void TXMLEditUtils::UnlockRecord(TMARCRec& record)
{
    // Without a current manager a temporary one cancels the lock.
    if (IEditorManager* manager = GetEditorManager()) return manager->CancelModLock(record);
    TEditorManager().CancelModLock(record);
}

// Blocks until the test is done, but keeps processing messages, because the timer that ends the
// test needs them. The callback writes to passed, which is declared before test and so outlives
// it.
bool TXMLEditUtils::TestXMLEditor(const std::string& editorPath)
{
    bool passed = false;
    TXMLEditorTest test(editorPath, [&passed](bool result) { passed = result; });
    // The window stays alive while the timer runs.
    while (!test.IsDone()) {
        ui::Application().ProcessMessages();
        // The messages just handled may have ended the test, and this saves a last 10 ms pause.
        if (test.IsDone()) break;
        timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return passed;
}

// ---- the editor test

struct TXMLEditorTest::TImpl {
    std::string File;
    std::unique_ptr<TChildProcess> Editor;
    std::unique_ptr<ui::TTimer> Timer;
    std::function<void(bool)> Done;
    bool Finished = false;

    // Reached from the failed start, the timer and the destructor; the flag lets only the first
    // call act. The callback comes last, when the editor has been told to end and the file is
    // deleted.
    void Finish(bool passed)
    {
        if (Finished) return;
        Finished = true;
        if (Timer) Timer->SetEnabled(false);
        if (Editor) Editor->Terminate();
        TXMLEditUtils::DeleteTempFile(File);
        if (Done) Done(passed);
    }
};

TXMLEditorTest::TXMLEditorTest(const std::string& editorPath, std::function<void(bool passed)> done)
    : impl_(std::make_unique<TImpl>())
{
    impl_->Done = std::move(done);
    TXMLFileStamp age;
    if (!TXMLEditUtils::WriteTempXMLFile(kEditorTestText, impl_->File) ||
        !TXMLEditUtils::StartXMLEditor(impl_->File, nullptr, editorPath, age, impl_->Editor)) {
        // The callback runs here inside the constructor, before the caller has the finished
        // object. If the file could not be written, File is empty and there is nothing to delete.
        impl_->Finish(false);
        return;
    }
    impl_->Timer = std::make_unique<ui::TTimer>(nullptr);
    impl_->Timer->SetEnabled(false);
    impl_->Timer->SetInterval(kEditorTestMs);
    // The handler keeps a plain pointer to the implementation, which owns the timer and stays at
    // its heap address for as long as the timer exists.
    TImpl* impl = impl_.get();
    impl_->Timer->OnTimer = [impl](ui::TObject*) {
        // Still running, or handed the file to an instance already open.
        const bool passed = impl->Editor->Poll() || impl->Editor->EndedWell();
        impl->Finish(passed);
    };
    impl_->Timer->SetEnabled(true);
}

TXMLEditorTest::~TXMLEditorTest()
{
    // Cleared first, so that destroying an unfinished test cleans up without calling back into an
    // owner that may be going away too.
    impl_->Done = nullptr;
    impl_->Finish(false);
}

bool TXMLEditorTest::IsDone() const { return impl_->Finished; }

// ---- the watch

TXMLEditWatch::TXMLEditWatch(std::string path, TXMLFileStamp original, std::unique_ptr<TChildProcess> editor)
    : path_(std::move(path)), original_(original), editor_(std::move(editor))
{
}

TXMLEditWatch::~TXMLEditWatch() = default;

// With original stamp A, a tick that sees B stores it and waits; if the next tick sees B again the
// text is read, and if it sees C the wait starts over. After xwSaved the original stamp is kept,
// so further ticks on the same file report xwSaved again.
TXMLEditWatch::TTick TXMLEditWatch::Tick()
{
    // The process is asked before the file is stamped, so a save made just before the editor ended
    // is still seen in this tick.
    const bool running = editor_ && editor_->Poll();
    if (firstTick_) {
        firstTick_ = false;
        // Decided on the first tick alone. An editor that ends well later counts as closed, while
        // one that had already ended well by now leaves the watch waiting for a change.
        handedOver_ = editor_ && !running && editor_->EndedWell();
    }
    const bool closed = !running && !handedOver_;
    const TXMLFileStamp now = StampOfXMLFile(path_);
    if (now.Exists && !(now == original_)) {
        if (!(now == candidate_)) {
            // Still being written, or written again: wait until it settles.
            candidate_ = now;
            return xwWaiting;
        }
        std::string text = TXMLEditUtils::ReadXMLFile(path_);
        if (TXMLEditUtils::IsWellFormedXML(text)) {
            text_ = std::move(text);
            return xwSaved;
        }
        // A settled file that does not parse is waited on while the editor may still mend it. Once
        // the editor is closed the answer is xwClosed, although the file did change.
        return closed ? xwClosed : xwWaiting;
    }
    // The file is missing or back to its first stamp, so a later change has to settle over two
    // ticks afresh.
    candidate_ = {};
    return closed ? xwClosed : xwWaiting;
}

}  // namespace halvex
