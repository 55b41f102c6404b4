/*
 * Builds the e-mail window, offers the formats that suit a data set, and on OK has the chosen
 * generator write that data set through an e-mail formatter. SetDataSet fills the format list and
 * copies the preset address into Send To, so SetSendTo has to come before it. The list and
 * generators_ run in parallel: an index in one is the index in the other. The check boxes start
 * from the stored settings, and each click writes them back. Two flags, loading_ and clearing_,
 * keep the handlers quiet while the code itself changes the controls.
 */
#include "client/output/email_form.h"

#include <algorithm>
#include <memory>

#include "client/output/formatters/mail_settings.h"
#include "client/output/formatters/email_address.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_registry.h"
#include "client/output/print_form.h"
#include "client/output/pse_module.h"
#include "client/output/formatters/server_email.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/char_mapper.h"
#include "utilities/data_path.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kBinaryFormatKey = "PSEMARCBinaryFormat";

// Counted as UTF-8: a character outside ASCII takes more than one byte.
bool HoldsMultibyte(const std::string& text)
{
    // The cast is needed where char is signed: the first byte of "é", 0xC3, would there be -61 and
    // never reach 0x80.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

// ISO-8859-1 wins when both arguments are true. The empty result tells OKBtnClick to create no
// mapper, and the body is then sent without mapping.
std::string EmailMappingFile(bool iso88591, bool iso885915)
{
    if (iso88591) return "catalog\\mappings\\UTF8ToIso8859-1.map";
    if (iso885915) return "catalog\\mappings\\UTF8ToIso8859-15.map";
    return {};
}

THalvexEmailForm::THalvexEmailForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("HalvexEmailForm");
    SetCaption("E-mail Records");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetHelpContext(1082);

    RecordInformationGroupBox = new TGroupBox(this);
    RecordInformationGroupBox->SetName("RecordInformationGroupBox");
    RecordInformationGroupBox->SetCaption("Record Information");
    RecordInformationGroupBox->SetHelpContext(1009);
    DataSetTypeLabel = new TLabel(this);
    DataSetTypeLabel->SetName("DataSetTypeLabel");
    DataSetTypeLabel->SetMinSize(240, 0);
    FormatLabel = new TLabel(this);
    FormatLabel->SetName("FormatLabel");
    FormatLabel->SetCaption("Format:");
    FormatCombo = new TComboBox(this);
    FormatCombo->SetName("FormatCombo");
    FormatCombo->SetStyle(TComboBoxStyle::csDropDownList);
    FormatCombo->SetHelpContext(1009);
    FormatLabel->SetFocusControl(FormatCombo);
    MapToISO88591CheckBox = new TCheckBox(this);
    MapToISO88591CheckBox->SetName("MapToISO88591CheckBox");
    MapToISO88591CheckBox->SetCaption("Map to ISO-8859-1");
    MapToISO88591CheckBox->SetHelpContext(1063);
    MapToISO885915CheckBox = new TCheckBox(this);
    MapToISO885915CheckBox->SetName("MapToISO885915CheckBox");
    MapToISO885915CheckBox->SetCaption("Map to ISO-8859-15");
    MapToISO885915CheckBox->SetHelpContext(1079);
    SendAttachmentCheckBox = new TCheckBox(this);
    SendAttachmentCheckBox->SetName("SendAttachmentCheckBox");
    SendAttachmentCheckBox->SetCaption("Send as Attachment");
    SendAttachmentCheckBox->SetHelpContext(1080);

    RangeGroupBox = new TGroupBox(this);
    RangeGroupBox->SetName("RangeGroupBox");
    RangeGroupBox->SetCaption("Range");
    AllRadio = new TRadioButton(this);
    AllRadio->SetName("AllRadio");
    AllRadio->SetCaption("All");
    AllRadio->SetHelpContext(1010);
    SelectedRecordsRadio = new TRadioButton(this);
    SelectedRecordsRadio->SetName("SelectedRecordsRadio");
    SelectedRecordsRadio->SetCaption("Selected Records");
    SelectedRecordsRadio->SetHelpContext(1011);

    MessageInformationGroupBox = new TGroupBox(this);
    MessageInformationGroupBox->SetName("MessageInformationGroupBox");
    MessageInformationGroupBox->SetCaption("Message information");
    SendToLabel = new TLabel(this);
    SendToLabel->SetName("SendToLabel");
    SendToLabel->SetCaption("Send To:");
    SendToEdit = new TEdit(this);
    SendToEdit->SetName("SendToEdit");
    SendToEdit->SetHelpContext(1012);
    SendToEdit->SetMinSize(280, 0);
    SendToLabel->SetFocusControl(SendToEdit);
    SubjectLabel = new TLabel(this);
    SubjectLabel->SetName("SubjectLabel");
    SubjectLabel->SetCaption("Subject:");
    SubjectEdit = new TEdit(this);
    SubjectEdit->SetName("SubjectEdit");
    SubjectEdit->SetHelpContext(1013);
    SubjectLabel->SetFocusControl(SubjectEdit);
    NoteLabel = new TLabel(this);
    NoteLabel->SetName("NoteLabel");
    NoteLabel->SetCaption(
        "If you do not fill in the above information, your e-mail software will prompt you to finish composing the "
        "message when you press OK.");
    NoteLabel->SetWordWrap(true);
    NoteLabel->SetMinSize(320, 0);

    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // The click sets this result by itself, so the window closes with OK unless OKBtnClick takes
    // it back.
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetHelpContext(1014);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetHelpContext(1015);

    auto& column = SetColumnLayout();
    auto& record = RecordInformationGroupBox->SetColumnLayout();
    record.Add(DataSetTypeLabel);
    auto& format = record.AddRow();
    format.Add(FormatLabel);
    format.Add(FormatCombo, 1);
    record.Add(MapToISO88591CheckBox);
    record.Add(MapToISO885915CheckBox);
    record.Add(SendAttachmentCheckBox);
    auto& upper = column.AddRow();
    upper.Add(RecordInformationGroupBox, 1);
    auto& range = RangeGroupBox->SetColumnLayout();
    range.Add(AllRadio);
    range.Add(SelectedRecordsRadio);
    range.AddStretch();
    upper.Add(RangeGroupBox);
    auto& message = MessageInformationGroupBox->SetFormLayout();
    message.AddRow(SendToLabel, SendToEdit);
    message.AddRow(SubjectLabel, SubjectEdit);
    message.AddRow(NoteLabel);
    column.Add(MessageInformationGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    // All is ticked and the whole group is disabled, so the user cannot change the range here.
    // SetDataSet disables the group again when the data set changes.
    AllRadio->SetChecked(true);
    for (TControl* control : std::initializer_list<TControl*>{RangeGroupBox, AllRadio, SelectedRecordsRadio})
        control->SetEnabled(false);

    // The boxes are filled before their handlers are attached, and while loading_ is still true.
    // StoreSettings writes all three boxes at once, so a handler running after the first
    // SetChecked would overwrite the two settings not yet shown.
    const TOPACRegistryInterface settings;
    MapToISO88591CheckBox->SetChecked(settings.GetMapEmailToISO8859());
    MapToISO885915CheckBox->SetChecked(settings.GetMapEmailToISO885915());
    SendAttachmentCheckBox->SetChecked(settings.GetSendDataAsAttachment());
    MapToISO88591CheckBox->OnClick = [this](TObject*) { MappingClick(MapToISO88591CheckBox); };
    MapToISO885915CheckBox->OnClick = [this](TObject*) { MappingClick(MapToISO885915CheckBox); };
    SendAttachmentCheckBox->OnClick = [this](TObject*) { StoreSettings(); };
    // The note promises that the mail program will ask for what is left empty. With this flag set
    // CheckAddress insists on an address instead, so the note would mislead.
    if (TSendEmailFlag::IsSet()) NoteLabel->SetVisible(false);
    SendToEdit->OnChange = [this](TObject*) { SendToChange(); };
    // From here on a click on a check box is the user's and is stored.
    loading_ = false;
    SetActiveControl(FormatCombo);
}

// Looks the text up by name among the translations and falls back to the English text passed in
// when the result is empty.
std::string THalvexEmailForm::Message(const char* name, const char* text)
{
    const std::string translated = GetText("", name, "Caption");
    return translated.empty() ? text : translated;
}

// Keeps the two mappings from being ticked together: ticking one unticks the other, while
// unticking one leaves the other alone, so both may be off.
void THalvexEmailForm::MappingClick(TCheckBox* clicked)
{
    if (loading_) return;
    TCheckBox* other = clicked == MapToISO88591CheckBox ? MapToISO885915CheckBox : MapToISO88591CheckBox;
    if (clicked->GetChecked() && other->GetChecked()) other->SetChecked(false);
    // Stored only after the other box is cleared, because StoreSettings takes the state of all the
    // boxes as they stand.
    StoreSettings();
}

void THalvexEmailForm::StoreSettings()
{
    if (loading_) return;
    TOPACRegistryInterface settings;
    settings.SetMapEmailToISO8859(MapToISO88591CheckBox->GetChecked());
    settings.SetMapEmailToISO885915(MapToISO885915CheckBox->GetChecked());
    settings.SetSendDataAsAttachment(SendAttachmentCheckBox->GetChecked());
}

// Refuses an address as soon as a character outside ASCII is typed or pasted, then empties both
// fields. A subject alone never triggers this.
void THalvexEmailForm::SendToChange()
{
    // Both roads carry UTF-8 subjects; an address must stay ASCII.
    if (clearing_ || !HoldsMultibyte(SendToEdit->GetText())) return;
    // With no subject there is nothing to rescue, so the message only informs. Otherwise the user
    // may have the subject copied, which must happen before the fields are emptied below.
    if (SubjectEdit->GetText().empty()) {
        MessageDlg(Message("MultibyteInSendToErrorMessage", MultibyteInSendToErrorMessage), TMsgDlgType::mtError,
                   mbOK);
    } else if (MessageDlg(Message("MultibyteInSendToWithSubjectErrorMessage", MultibyteInSendToWithSubjectErrorMessage),
                          TMsgDlgType::mtError, mbYesNo) == mrYes) {
        SetClipboardText(SubjectEdit->GetText());
    }
    // Emptying the fields is itself a change of Send To; the flag makes a handler call caused by
    // it return at once.
    clearing_ = true;
    SendToEdit->SetText("");
    SubjectEdit->SetText("");
    clearing_ = false;
}

// The formats are rebuilt only for a different data set, so passing the same one again keeps the
// user's format choice. The address goes back to the preset in both cases. A null data set leaves
// the list empty and the type label blank.
void THalvexEmailForm::SetDataSet(TExportDataSet* dataSet)
{
    if (dataSet != dataSet_) {
        dataSet_ = dataSet;
        generators_.clear();
        FormatCombo->GetItems().Clear();
        DataSetTypeLabel->SetCaption("");
        for (TControl* control : std::initializer_list<TControl*>{RangeGroupBox, AllRadio, SelectedRecordsRadio})
            control->SetEnabled(false);
        if (dataSet) {
            // A data set without a connection leaves the form's present one as it is.
            if (TConnection* connection = dataSet->GetConnection()) SetConnection(connection);
            DataSetTypeLabel->SetCaption(dataSet->GetFormatName());
            // The format to leave out is recognised by its displayed name, so this text and the
            // generator's GetFormatName have to come from the same wording.
            const std::string binary = GetPSEText(kBinaryFormatKey);
            for (const IFormatGeneratorPtr& generator : TPSEGeneratorFactory::GetRegisteredGenerators(*dataSet)) {
                // Skipped before either list grows, which keeps the indexes equal: from A, the
                // binary format and B, the combo box gets A at 0 and B at 1, and so does
                // generators_.
                if (generator->GetFormatName() == binary) continue;
                FormatCombo->GetItems().Add(PlainFormatName(*generator));
                generators_.push_back(generator);
            }
            // -1 selects nothing, which GetSelectedGenerator turns into a null pointer.
            FormatCombo->SetItemIndex(generators_.empty() ? -1 : 0);
        }
    }
    SendToEdit->SetText(sendTo_);
}

// The index is checked for being negative before the cast, since -1 as size_t would be a huge
// number.
IFormatGeneratorPtr THalvexEmailForm::GetSelectedGenerator() const
{
    const int index = FormatCombo->GetItemIndex();
    return index >= 0 && index < static_cast<int>(generators_.size()) ? generators_[static_cast<size_t>(index)]
                                                                      : nullptr;
}

std::string THalvexEmailForm::GetSendTo() const { return SendToEdit->GetText(); }
std::string THalvexEmailForm::GetSubject() const { return SubjectEdit->GetText(); }

// Shows a message and returns false at the first rule that fails. The address is read from the
// edit field again for each later rule, so the checks after the first block see it without its
// spaces.
bool THalvexEmailForm::CheckAddress()
{
    const bool serverRoad = TSendEmailFlag::IsSet();
    if (serverRoad) {
        std::string address = SendToEdit->GetText();
        address.erase(std::remove(address.begin(), address.end(), ' '), address.end());
        // Written back to the field because GetSendTo reads it from there when the mail is sent.
        // "a b" becomes "ab", and a field of spaces only becomes empty and is refused next.
        SendToEdit->SetText(address);
        if (address.empty()) {
            MessageDlg(GetServerEmailText("ServerEmailSendToMissing"), TMsgDlgType::mtError, mbOK);
            return false;
        }
    }
    if (!TEmailAddressValidator::IsValid(SendToEdit->GetText())) {
        MessageDlg(GetNewMessage("InvalidEmail"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Sent straight to the mail server, with no mail program to ask for the
    // address later: without one the window stays with what was typed.
    if (!TMailServerSettings().GetHost().empty() &&
        SendToEdit->GetText().find_first_not_of(' ') == std::string::npos) {
        MessageDlg("The e-mail has no recipient's address.", TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

// Sends with the state of the controls at the moment of the click: the format, the mapping, the
// attachment choice, the address and the subject.
void THalvexEmailForm::OKBtnClick()
{
    if (!CheckAddress()) {
        // Takes back the button's mrOk, so the window stays open with what was typed.
        SetModalResult(mrNone);
        return;
    }
    const IFormatGeneratorPtr generator = GetSelectedGenerator();
    if (!generator || !dataSet_) return;
    // The mapper is owned here and only lent to the formatter as a raw pointer, so it has to live
    // until Generate returns. It stays null when no mapping is ticked.
    std::unique_ptr<TCharMapper> mapper;
    const std::string mapping =
        EmailMappingFile(MapToISO88591CheckBox->GetChecked(), MapToISO885915CheckBox->GetChecked());
    if (!mapping.empty()) {
        const std::optional<std::string> path = ResolveDataPath(mapping);
        // When the file cannot be resolved, the path from DescribeDataPath is passed instead, so
        // CreateFromFile is called in either case.
        mapper = TCharMapper::CreateFromFile(path ? *path : DescribeDataPath(mapping));
    }
    // The generator needs both its data set and its formatter before Generate. Each OK creates a
    // new formatter, as address, subject and mapping belong to one mail.
    generator->SetDataSet(dataSet_);
    generator->SetFormatter(TFormatterFactory::CreateEmailFormatter(GetSendTo(), GetSubject(),
                                                                   SendAttachmentCheckBox->GetChecked(), columns_,
                                                                   mapper.get()));
    generator->Generate();
}

}  // namespace halvex
