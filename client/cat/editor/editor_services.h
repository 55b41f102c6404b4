#pragma once
// What the MARC editor window uses of windows and modules that live above it
// or arrive later: the main window, the editor manager's lock release, the
// ISSN register's centres, the text commands with undo, the fixed-field
// descriptions and editors, and the handlers of the server's replies. Each
// has a stand-in that does nothing (or allows) until its owner installs one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/types.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TMARCTag;
class TXarPDU;
class TEditorWindow;
namespace ui { class TForm; }

// The main window's side.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    virtual void SetCurrentRecordWindow(ui::TForm* /*window*/) {}
    // The window became the active child; the window list follows.
    virtual void ChildActivated(ui::TForm* /*window*/) {}
    virtual void UpdateRecordMenuState() {}
    virtual void UpdateEditorMenuState() {}
    virtual void UpdateFixedFieldButton() {}
    // The main window's File items for the current record.
    virtual void SetRecordCommandCaptions(const std::string& /*close*/, const std::string& /*save*/,
                                          const std::string& /*saveAs*/) {}
    // Screen rectangle of the main window's strip; empty without one.
    virtual ui::TRect GetMainWindowRect() { return {}; }
    // A line in the main window's status bar that takes no focus; an empty
    // one clears it.
    virtual void ShowStatusMessage(const std::string& /*text*/) {}
    // The left text margin of a multi-line edit in the user's font.
    virtual int GetEditTextMargin() { return 1; }
};
void SetEditorHost(std::shared_ptr<IEditorHost> host);
IEditorHost& EditorHost();

// The editor manager's part used here.
class IEditorManager {
public:
    virtual ~IEditorManager() = default;
    // Gives up the record's modification lock on the server.
    virtual void CancelModLock(TMARCRec& record) = 0;

    // Opening records and workforms in the MARC editor (TEditorManager,
    // editor_manager.h); the defaults do nothing.
    virtual void ReplaceRecordInEditor(TMARCRec& /*record*/) {}
    virtual void OpenRecord(TMARCRec& /*record*/) {}
    // The default frees the record.
    virtual void EditRecord(TPartialPtr<TMARCRec> record, TConnection* connection, bool imported);
    virtual void ExtractLocalRecords() {}
    virtual void CreateSiblingRecord(TMARCRec& /*source*/) {}
    virtual void CreateChildRecord(TMARCRec& /*source*/, int /*level*/) {}
    virtual void CreateItemNoteRecord(TMARCRec& /*source*/, std::int64_t /*itemNumber*/) {}
    virtual void CreateHoldingsNoteRecord(TMARCRec& /*source*/, std::int64_t /*holdingsNumber*/) {}
    virtual void DuplicateRecordInNewWindow() {}
    virtual void EditWorkform() {}
    virtual void EditLocalRecord() {}
    virtual void OpenSavedCopies() {}
    virtual TEditorWindow* NewEditorWindow(TConnection* /*connection*/) { return nullptr; }
    virtual bool SaveRecord(TMARCRec& /*record*/, ui::TForm* /*form*/, int /*depositor*/, bool /*masked*/) {
        return false;
    }
    virtual void CreatePatronRecord() {}
    virtual std::vector<std::string> OpenRecordFiles(const std::vector<std::string>& /*files*/) { return {}; }
    virtual bool OpenLocalRecordFile(const std::string& /*file*/) { return false; }
    virtual void OpenWorkformAsNewRecord(const std::string& /*path*/) {}
};
void SetEditorManager(std::shared_ptr<IEditorManager> manager);
IEditorManager* GetEditorManager();

// The ISSN register's centres.
class IISSNCenters {
public:
    virtual ~IISSNCenters() = default;
    // A record of the register may be edited by this user's centre.
    virtual bool CanEditRecord(const TMARCRec& /*record*/) { return true; }
    // The flag of the centre "_0" of the connection.
    virtual bool IsDefaultCenterFlagSet(TConnection* /*connection*/) { return false; }
};
void SetISSNCenters(std::shared_ptr<IISSNCenters> centers);
IISSNCenters& ISSNCenters();

// Every change the editor can take back: made, executed at once and pushed
// on the window's command stack; undo pops the latest. The text commands
// (and the row commands) come from one factory, the window's own unless a
// test installs another.
enum class TTextCommandKind { tcUpdate, tcCut, tcPaste, tcDelete, tcBackspace };
class TMARCDisplay;
class ICommand : public virtual IInterface {
public:
    virtual void Execute() = 0;
    virtual void Undo() = 0;
    // The command did the key's work itself: the edit box must not.
    virtual bool SwallowsKey() const { return false; }
    // The record display the command was made on; its undo makes that
    // record current first. nullptr: whatever record is current.
    virtual const TMARCDisplay* GetDisplay() const { return nullptr; }
};
using ICommandPtr = std::shared_ptr<ICommand>;
using ITextCommand = ICommand;
using TTextCommandFactory = std::function<ICommandPtr(TEditorWindow& window, TTextCommandKind kind)>;
// nullptr puts the window's own commands back.
void SetTextCommandFactory(TTextCommandFactory factory);  // test hook
const TTextCommandFactory& GetTextCommandFactory();

// The fixed-field position descriptions of the direct-edit panel and the
// fixed-field editor.
enum class TFixedFieldDescriptor { ffd008Authority, ffd008Holdings, ffd008Bibliographic, ffd006, ffd007 };
class IFixedFieldServices {
public:
    virtual ~IFixedFieldServices() = default;
    // The description of the position at the caret (characters from 0).
    virtual std::string Describe(TFixedFieldDescriptor /*descriptor*/, const TMARCTag& /*field*/, int /*caret*/) {
        return {};
    }
    // Opens an editor for the field (replaces the window's own).
    virtual void EditFixedField(TEditorWindow& /*window*/, TMARCRec& /*record*/, TMARCTag& /*field*/) {}
};
void SetFixedFieldServices(std::shared_ptr<IFixedFieldServices> services);  // test hook
IFixedFieldServices& FixedFieldServices();
// Services were installed: they open the editors instead of the window's
// own dispatch.
bool FixedFieldServicesInstalled();

// What the field actions use of the OPAC and the ISSN register, which live
// above the editor: the Search window on a search command and term, and
// the title-word abbreviations of a word. The defaults do nothing.
class IEditorSearches {
public:
    virtual ~IEditorSearches() = default;
    virtual void OpenSearch(int /*command*/, const std::string& /*term*/) {}
    virtual void LookUpTitleWord(const std::string& /*word*/) {}
};
// nullptr puts the defaults back.
void SetEditorSearches(std::shared_ptr<IEditorSearches> searches);
IEditorSearches& EditorSearches();

// The serials module's pattern windows, which live above the editor: the
// pattern editor over a new pattern (no field) or an existing 853 of the
// record, which changes the record itself and calls updated after each
// change and when it closes; and the pattern store's Save, Load (the
// chosen pattern text, empty when none) and Delete windows. The defaults
// do nothing.
class ISerialPatterns {
public:
    virtual ~ISerialPatterns() = default;
    virtual void EditPattern(TEditorWindow& /*owner*/, TMARCRec& /*record*/, TMARCTag* /*field*/,
                             std::function<void()> /*updated*/) {}
    virtual void SavePattern(TConnection* /*connection*/, const std::string& /*patternText*/) {}
    virtual std::string LoadPattern(TConnection* /*connection*/) { return {}; }
    virtual void DeletePattern(TConnection* /*connection*/) {}
};
// nullptr puts the defaults back.
void SetSerialPatterns(std::shared_ptr<ISerialPatterns> patterns);
ISerialPatterns& SerialPatterns();

// The handlers of replies the window waits for, filled by the modules that
// send those requests. An empty slot drops the reply. The heading replies
// are the heading searches the browse and heading windows run for the
// window (RunHeadingSearch), or whatever came instead; they get the
// window's first or second heading-insertion option. The window releases
// those searches itself, also when their handler raises.
struct TEditorReplyHandlers {
    std::function<void(TEditorWindow&, TXarPDU&)> OpenBySearch;
    std::function<void(TEditorWindow&, TObject& reply, bool option)> HeadingForInsertion;
    std::function<void(TEditorWindow&, TObject& reply, bool option)> HeadingInsertionBySearch;
    std::function<void(TEditorWindow&, TXarPDU&)> DatabaseValidation;
    std::function<void(TEditorWindow&, TXarPDU&)> Save;
    std::function<void(TEditorWindow&, TXarPDU&)> SaveCopy;
    std::function<void(TEditorWindow&, TXarPDU&)> Delete;
};
TEditorReplyHandlers& EditorReplyHandlers();

}  // namespace halvex
