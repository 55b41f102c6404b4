#pragma once
// Editing a record's XML in an outside editor: the XML goes to a private
// temporary file, the record is opened for modification on its own
// connection, and the editor is started on the file from an argument vector
// as a child whose end is watched. A timer of the window that started it
// then looks at the file on each tick (TXMLEditWatch): once the file changed
// and its size and time stood still over two ticks and it parses, its text
// is read back to be sent; an editor that ended without a change gives the
// lock up.
//
// The temporary files live in the user's data folder under "Catalog/xml"
// (mode 0700), each with a unique name ending ".xml" (mode 0600).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "utilities/child_process.h"

namespace halvex {

class TMARCRec;

// What a tick knows of a file: whether it is there, its size and the time
// of its last change (nanoseconds).
struct TXMLFileStamp {
    bool Exists = false;
    std::int64_t Size = -1;
    std::int64_t Modified = 0;
    bool operator==(const TXMLFileStamp&) const = default;
};
TXMLFileStamp StampOfXMLFile(const std::string& path);

class TXMLEditUtils {
public:
    TXMLEditUtils() = delete;

    // False, with an empty path, when the text is blank; otherwise a new
    // temporary file with the text (a failed write leaves no file) and
    // whether it is there.
    static bool WriteTempXMLFile(const std::string& text, std::string& path);
    static void DeleteTempFile(const std::string& path);
    // The folder of the temporary files (made when missing).
    static std::string TempXMLFolder();

    // Starts the editor (editorPath, or the "XMLEditor" setting when empty)
    // on the file. With a record: the permission "recordAccess.bibliographic.
    // editXML" of the record's connection, no FRBR entity, and the record
    // locked first. False, with a message, for a missing editor, a denied
    // permission or an FRBR record; false for a missing file or a failed
    // lock. On success age is the file's stamp and editor the child.
    static bool StartXMLEditor(const std::string& xmlFile, TMARCRec* record, const std::string& editorPath,
                               TXMLFileStamp& age, std::unique_ptr<TChildProcess>& editor);
    // The file's text as written, with blanks and line ends trimmed off its
    // two ends only; empty when it cannot be read.
    static std::string ReadXMLFile(const std::string& path);
    // Whether the text is well-formed XML: parsed without network access,
    // and refused when it declares a document type (no entities are read).
    static bool IsWellFormedXML(const std::string& text);
    // Asks the editor the program started to end; gives up the record's lock
    // when a record is given. False when no editor of ours was running.
    static bool CloseEditorWindow(TChildProcess* editor, TMARCRec* record);
    // The editor the program started has ended (or there is none).
    static bool IsEditorClosed(TChildProcess* editor);
    // Opens the record for modification on its own connection, presented in
    // syntax (empty: the syntax of the record's format); true when the lock
    // search gave a MARC record. An exception is shown and is a failure.
    static bool LockRecord(TMARCRec& record, const std::string& syntax = "");
    static void UnlockRecord(TMARCRec& record);

    // The Cataloging Options check of an editor program: it is started on a
    // test file; after two seconds on a timer it passes when it is still
    // running (it is then ended) or ended well. The file is deleted.
    static bool TestXMLEditor(const std::string& editorPath);
};

// The editor test without waiting: done gets the result on the tick of a
// 2000 ms timer (or at once when the editor cannot start). The test ends the
// editor it started; destroying it early ends the editor and deletes the file.
class TXMLEditorTest {
public:
    explicit TXMLEditorTest(const std::string& editorPath, std::function<void(bool passed)> done);
    ~TXMLEditorTest();
    TXMLEditorTest(const TXMLEditorTest&) = delete;
    TXMLEditorTest& operator=(const TXMLEditorTest&) = delete;
    bool IsDone() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// The watch over one file and its editor, one Tick per timer tick.
class TXMLEditWatch {
public:
    enum TTick {
        xwWaiting,  // nothing to do yet
        xwSaved,    // a changed, settled, well-formed file: GetText
        xwClosed,   // the editor ended and left the file as it was
    };
    TXMLEditWatch(std::string path, TXMLFileStamp original, std::unique_ptr<TChildProcess> editor);
    ~TXMLEditWatch();
    TXMLEditWatch(const TXMLEditWatch&) = delete;
    TXMLEditWatch& operator=(const TXMLEditWatch&) = delete;

    TTick Tick();
    const std::string& GetText() const { return text_; }
    const std::string& GetPath() const { return path_; }
    TChildProcess* GetEditor() const { return editor_.get(); }
    // The editor ended at the first look, having handed the file to an
    // instance already running: its end says nothing of that window.
    bool HandedOver() const { return handedOver_; }

private:
    std::string path_;
    TXMLFileStamp original_;
    TXMLFileStamp candidate_;
    std::unique_ptr<TChildProcess> editor_;
    bool firstTick_ = true;
    bool handedOver_ = false;
    std::string text_;
};

}  // namespace halvex
