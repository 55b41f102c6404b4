/*
 * Collects the reasons, book details and publisher data for a letter about a missing or faulty
 * book and hands them to the reminder letter manager. An opener creates the window, passes on the
 * connection and may set a publisher, whose data authManager_ then supplies. A click in the
 * language group refills the publisher fields and the reasons. OKClick checks the ISBN and the
 * selection before GenerateLetter copies the controls into a fields object. The window stays open
 * afterwards, so a further letter can be made from it.
 */
#include "client/regoffice/missing_incorrect_books_form.h"

#include "client/protocol/connection/connection.h"
#include "client/regoffice/auth_search_manager.h"
#include "client/regoffice/dunqzun_reminders_module.h"
#include "client/regoffice/reminder_fields.h"
#include "client/regoffice/reminder_letter_manager.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "client/shell/data_modules.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/isbn.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

TMissingIncorrectBooksForm::TMissingIncorrectBooksForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("MissingIncorrectBooksForm");
    SetCaption("Generate Letter For Missing/Incorrect Book");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    ReasonListBox = new ui::TListBox(this);
    ReasonListBox->SetName("ReasonListBox");
    ReasonListBox->SetMultiSelect(true);
    // Space ticks a reason, the arrows move without changing the choice.
    ReasonListBox->SetExtendedSelect(false);
    ReasonListBox->SetMinSize(440, 150);
    ReasonLabel = new ui::TLabel(this);
    ReasonLabel->SetName("ReasonLabel");
    ReasonLabel->SetCaption("Select one or more reasons:");
    ReasonLabel->SetFocusControl(ReasonListBox);
    BookInformation = new ui::TGroupBox(this);
    BookInformation->SetName("BookInformation");
    BookInformation->SetCaption("Book Information");
    const auto edit = [this](const char* name) {
        auto* made = new ui::TEdit(this);
        made->SetName(name);
        made->SetMaxLength(50);
        made->SetMinSize(300, 0);
        return made;
    };
    TitleEdit = edit("TitleEdit");
    ISBNEdit = edit("ISBNEdit");
    const auto label = [this](const char* name, const char* caption, ui::TControl* focus) {
        auto* made = new ui::TLabel(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetFocusControl(focus);
        return made;
    };
    TitleLabel = label("TitleLabel", "Title", TitleEdit);
    ISBNLabel = label("ISBNLabel", "ISBN", ISBNEdit);
    ZunRemindersFrame = new TZunRemindersFrame(this);
    // Changing the language drops the ticked reasons, because the list is filled anew with that
    // language's texts. When a publisher is set, a name, contact or address typed by hand is
    // replaced too.
    ZunRemindersFrame->LanguageRadioGroup->OnClick = [this](ui::TObject*) {
        ShowPublisher();
        LoadReasons(ZunRemindersFrame->LanguageRadioGroup->GetItemIndex());
    };
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new ui::TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        // The action is moved into the handler, so the button owns it and it outlives this local
        // helper.
        made->OnClick = [click = std::move(click)](ui::TObject*) { click(); };
        return made;
    };
    OKBtn = button("OKBtn", "Ok", [this] { OKClick(); });
    OKBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "Cancel", [this] { Close(); });
    CancelBtn->SetCancel(true);
    NoReasons = new TMessageString(this, "NoReasons", "Please select at least one reason.");
    InvalidISBN = new TMessageString(this, "InvalidISBN",
                                     "This is not a valid ISBN; please check its digits and its check digit: ");
    // The window is shown without waiting for it and frees itself on closing. A pointer returned
    // by one of the openers must not be used after that.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };

    auto& column = SetColumnLayout();
    column.Add(ReasonLabel);
    column.Add(ReasonListBox, 1);
    column.Add(BookInformation);
    auto& book = BookInformation->SetGridLayout();
    book.Add(TitleLabel, 0, 0);
    book.Add(TitleEdit, 0, 1);
    book.Add(ISBNLabel, 1, 0);
    book.Add(ISBNEdit, 1, 1);
    column.Add(ZunRemindersFrame);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // Fills the list before the first show, as the handler above runs on a click. The 0 agrees
    // with the starting value of addressLanguage_.
    LoadReasons(0);
}

TMissingIncorrectBooksForm::~TMissingIncorrectBooksForm() = default;

void TMissingIncorrectBooksForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(ReasonListBox);
}

TMissingIncorrectBooksForm* TMissingIncorrectBooksForm::Open(TConnection* connection)
{
    auto* form = Create<TMissingIncorrectBooksForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->Show();
    return form;
}

TMissingIncorrectBooksForm* TMissingIncorrectBooksForm::OpenForEntry(TConnection* connection,
                                                                     const std::string& term,
                                                                     const std::string& displayText)
{
    auto* form = Create<TMissingIncorrectBooksForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    // Has to follow SetConnection, because the search manager is created from GetConnection(), and
    // precedes Show, so the window appears with the publisher filled in.
    form->SetPublisherEntry(term, displayText);
    form->Show();
    return form;
}

TMissingIncorrectBooksForm* TMissingIncorrectBooksForm::OpenForPublisher(TConnection* connection, int64_t number)
{
    auto* form = Create<TMissingIncorrectBooksForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    // The same order as in OpenForEntry: connection, publisher, show. The number is passed on
    // unchecked, -1 included.
    form->SetPublisherNumber(number);
    form->Show();
    return form;
}

void TMissingIncorrectBooksForm::SetPublisherEntry(const std::string& term, const std::string& displayText)
{
    // Replaces the manager of an earlier publisher. Creating one does not touch the edits, so
    // ShowPublisher has to follow.
    authManager_ = TDunqZunAuthSearchManager::CreateFromEntry(GetConnection(), term, displayText);
    ShowPublisher();
}

void TMissingIncorrectBooksForm::SetPublisherNumber(int64_t number)
{
    authManager_ = TDunqZunAuthSearchManager::CreateFromNumber(GetConnection(), number);
    ShowPublisher();
}

void TMissingIncorrectBooksForm::ShowPublisher()
{
    const int index = ZunRemindersFrame->LanguageRadioGroup->GetItemIndex();
    // With no language chosen, the edits and addressLanguage_ keep what they had.
    if (index == -1) return;
    // Set ahead of the authManager_ test, so a window without a publisher, as Open makes it, still
    // passes the chosen language on to GenerateLetter.
    addressLanguage_ = std::uint8_t(index);
    if (!authManager_) return;
    const auto language = std::uint8_t(index);
    ZunRemindersFrame->PublisherNameEdit->SetText(authManager_->GetPublisherName(language));
    ZunRemindersFrame->PublisherContactEdit->SetText(authManager_->GetBookContact(language));
    ZunRemindersFrame->PublisherAddressEdit->SetText(authManager_->GetBookAddress(language, addressLanguage_));
}

void TMissingIncorrectBooksForm::LoadReasons(int language)
{
    ui::TStringList reasons;
    // Without the reminders module the list ends up empty, and OKClick can then answer with
    // nothing but its messages.
    if (DunqZunRemindersModule) DunqZunRemindersModule->GetReasons(reasons, language != 0);
    ReasonListBox->GetItems().Assign(reasons);
    // In a multiple-choice list the current item and the ticks are separate, so clearing the index
    // is not enough and the loop unticks the rows one by one.
    ReasonListBox->SetItemIndex(-1);
    for (int i = 0; i < ReasonListBox->GetItems().GetCount(); ++i) ReasonListBox->SetSelected(i, false);
}

void TMissingIncorrectBooksForm::OKClick()
{
    // The ISBN is optional: an empty box, or one holding nothing but blanks, passes. Blanks around
    // a number do not count against it in the check.
    const std::string isbn = TStringWizard::TrimSpaces(ISBNEdit->GetText());
    if (!isbn.empty() && !TISBNUtils::IsValidISBN(isbn)) {
        ui::MessageDlg(GetFormMessage(this, InvalidISBN) + isbn, ui::TMsgDlgType::mtError, ui::mbOK);
        // Puts the user back at the number to correct. The CanFocus test guards against focusing a
        // control that cannot take it at the moment.
        if (ISBNEdit->CanFocus()) ISBNEdit->SetFocus();
        return;
    }
    // The first ticked row is enough to start the letter, and the return keeps it to one letter
    // however many are ticked. The message below is reached when the loop finds none.
    for (int i = 0; i < ReasonListBox->GetItems().GetCount(); ++i)
        if (ReasonListBox->GetSelected(i)) {
            GenerateLetter();
            return;
        }
    ui::MessageDlg(GetFormMessage(this, NoReasons), ui::TMsgDlgType::mtError, ui::mbOK);
}

void TMissingIncorrectBooksForm::GenerateLetter()
{
    TDunqZunMissingIncorrectBookFields fields;
    fields.SetTitle(TitleEdit->GetText());
    fields.SetISBN(ISBNEdit->GetText());
    // Reasons enter the letter in list order, not in the order they were ticked.
    for (int i = 0; i < ReasonListBox->GetItems().GetCount(); ++i)
        if (ReasonListBox->GetSelected(i)) fields.AddReason(ReasonListBox->GetItems()[i]);
    IDunqZunReminderFields& reminder = *fields.GetReminderFields();
    TZunRemindersFrame& frame = *ZunRemindersFrame;
    reminder.SetLetterRefNo(frame.LetterRefNoEdit->GetText());
    reminder.SetZunRefNo(frame.ZunRefNoEdit->GetText());
    // Name, address and contact come from the edits rather than from authManager_, so corrections
    // made by hand reach the letter.
    reminder.SetPublisherName(frame.PublisherNameEdit->GetText());
    reminder.SetPublisherAddress(frame.PublisherAddressEdit->GetText());
    reminder.SetPublisherContact(frame.PublisherContactEdit->GetText());
    reminder.SetAddressLanguage(addressLanguage_);
    const int language = frame.LanguageRadioGroup->GetItemIndex();
    // No choice is -1, which the cast alone would turn into 255; it becomes 0 instead. The output
    // kind below is treated alike.
    reminder.SetLanguage(std::uint8_t(language < 0 ? 0 : language));
    const int output = frame.PSERadioGroup->GetItemIndex();
    reminder.SetOutputKind(std::uint8_t(output < 0 ? 0 : output));
    // Needs SetLanguage to have run, since the address is looked up by the language read back from
    // the fields. Without a publisher no address is set here.
    if (authManager_) reminder.SetEmailAddress(authManager_->GetBookEmail(reminder.GetLanguage()));
    TDunqZunReminderLetterManager manager;
    manager.MissingIncorrectBookLetter(fields);
}

}  // namespace halvex
