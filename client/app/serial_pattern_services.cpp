/*
 * Connects the MARC editor's pattern commands to the pattern editor and to the windows of the
 * pattern store. Installing registers the message and record classes and then sets one shared,
 * stateless object that the editor calls. Text on its way to the store goes through StoredForm and
 * text on its way back through EditorForm; both build a temporary 853 field to convert it.
 */
#include "client/app/serial_pattern_services.h"

#include <memory>
#include <typeinfo>

#include "client/acqz/serials/pattern_editor_form.h"
#include "client/acqz/serials/pattern_storage_forms.h"
#include "client/acqz/serials/pattern_tag_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/pattern_record.h"
#include "client/views/marc_display.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

// The edited record's connection, else the current one.
TConnection* RecordConnection(const TMARCRec& record)
{
    if (TConnection* connection = GetObjectConnection(&record)) return connection;
    TConnectionHandler* handler = GetConnectionHandler();
    // Null when there is no handler to ask.
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// The editor hands over and takes back its field text (indicators, then
// the subfields as it shows them); the store keeps the exchange form.
std::string StoredForm(const std::string& editorText)
{
    // Text too short to hold both indicators is passed on as it is; substr(2) would throw on it.
    // With exactly two characters the field is built from empty subfield data.
    if (editorText.size() < 2) return editorText;
    const std::unique_ptr<TMARCTag> field =
        TMARCTagFactory::CreateTag(nullptr, 853, editorText.substr(2), editorText.substr(0, 2));
    return PatternFieldText(*field);
}

std::string EditorForm(const std::string& storedText)
{
    // Two characters hold indicators at most, so there is no pattern to hand over. A cancelled
    // load also ends here, with an empty text.
    if (storedText.size() <= 2) return {};
    const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(nullptr, 853, storedText);
    // The indicators are taken from the stored text itself, and the field supplies only the
    // subfields in the editor's form.
    return storedText.substr(0, 2) + field->GetData();
}

class TProgramSerialPatterns : public ISerialPatterns {
public:
    void EditPattern(TEditorWindow& owner, TMARCRec& record, TMARCTag* field, std::function<void()> updated) override
    {
        // The manager lives on the stack, so its callbacks, one of which holds owner by reference,
        // are needed only during this call.
        TSerialsPatternTagManager manager(record, &owner, field);
        manager.OnUpdate = [updated](TSerialsPatternTagManager&) {
            // Calling an empty std::function would throw, so a caller may pass none.
            if (updated) updated();
        };
        manager.OnFieldDeleting = [&owner](const TMARCTag& field) {
            // The rows go before the field does, or the display would keep rows that point to a
            // deleted tag. The parameter hides the outer field: it is the tag being deleted,
            // whichever one EditPattern was given.
            if (TMARCDisplay* display = owner.GetCurrentDisplay()) display->RemoveRowsOfField(&field);
        };
        manager.EditPattern(RecordConnection(record));
    }
    void SavePattern(TConnection* connection, const std::string& patternText) override
    {
        if (!connection) return;
        auto* window = new TSavePatternForm(&ui::Application(), connection);
        // Execute must be over before the window is freed below; Application owns the window but
        // would otherwise keep it after the command.
        window->Execute(StoredForm(patternText));
        ui::TComponent::Free(window);
    }
    std::string LoadPattern(TConnection* connection) override
    {
        if (!connection) return {};
        auto* window = new TLoadPatternForm(&ui::Application(), connection);
        const int result = window->Execute();
        // The text is copied out while the window still exists. Any result other than mrOk counts
        // as nothing chosen.
        const std::string text = result == ui::mrOk ? window->GetPatternText() : std::string();
        ui::TComponent::Free(window);
        return EditorForm(text);
    }
    void DeletePattern(TConnection* connection) override
    {
        if (!connection) return;
        auto* window = new TDeletePatternForm(&ui::Application(), connection);
        window->Execute();
        ui::TComponent::Free(window);
    }
};

}  // namespace

void InstallSerialPatternServices()
{
    RegisterSerialsMessageClasses();
    RegisterSerialPatternRecordClass();
    SetSerialPatterns(std::make_shared<TProgramSerialPatterns>());
}

void RemoveSerialPatternServices()
{
    // Compares the dynamic type, so an implementation that someone else has set since stays in
    // place.
    if (typeid(SerialPatterns()) == typeid(TProgramSerialPatterns)) SetSerialPatterns(nullptr);
}

}  // namespace halvex
