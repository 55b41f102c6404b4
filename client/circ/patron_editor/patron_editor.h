#pragma once
// "Patron Editor": the form-style editor of one patron record. The record is
// read into patron fields, shown on eleven pages under a summary header,
// written back into the same fields on Submit and saved through the patron
// record handler; the server's answer comes back as a server message.
//
// The window closes by itself only when the server kept the record; a
// refusal leaves it open with the user's edits. Closing asks whenever a
// control was edited since the load or the last save.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/patrons/patron_fields.h"
#include "client/circ/patrons/patron_types.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class IPatronEditorLanguageLoader;
class TBlockCodeList;
class TLocationList;
class TMARCRec;
class TMessageTable;
class TPatronTypeSelection;
class TMultiColumnListBox;

namespace ui {
class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMaskEdit;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

// Chooses the standard or the customer editor (general parameter 141 and
// the OPAC registry values "HalvexInternal-2" / "-3").
class TPatronEditorFactory {
public:
    enum class TVariant { None, Standard, Customer };
    static TVariant ChooseVariant();
    // A new patron for an optional template record (nullptr: empty).
    static void NewPatron(TPartialPtr<TMARCRec> record);
    // An existing patron.
    static void ShowEditor(TPartialPtr<TMARCRec> record, bool keepLock);
    // The customer window until it exists: it receives the record and
    // whether it is new.
    using TCustomerEditor = std::function<void(TPartialPtr<TMARCRec> record, bool isNew, bool keepLock)>;
    static void SetCustomerEditor(TCustomerEditor editor);
};

// Installs the factory as the cataloguing editor's patron editor.
void InstallPatronEditors();

class TPatronEditor : public THalvexForm {
public:
    explicit TPatronEditor(ui::TComponent* owner);
    ~TPatronEditor() override;

    // Class functions; the window takes the record over and is shown.
    static TPatronEditor* NewPatron(TPartialPtr<TMARCRec> record, int number, bool applyDefaults);
    static TPatronEditor* EditPatron(TPartialPtr<TMARCRec> record, bool keepLock);

    void LanguageChanged() override;
    void HandleServerMessage(TXarPDU& pdu) override;
    // Its connection lost: a patron with changes stays, unbound, and says,
    // once the loss has gone round every window, that it was not saved; a
    // box shown in the middle of that would let the connection be freed
    // under the windows still to be told. One without changes closes
    // without a question.
    void APIErrorHandler(TXarError& notice) override;
    void MessageHandler(ui::TMessage& message) override;

    // Loading and collecting (the submit writes, checks and result code).
    void LoadFields(IPatronFieldsPtr fields, bool applyDefaults);
    int CollectFields();
    // Every control into the fields object, with the checks' result code
    // (0 when none failed); nothing is sent.
    int WriteFields();
    void UpdateSubmitButton();
    void FillCodeLists();

    // Handlers.
    void FormShow(ui::TObject* sender);
    void FormCloseQuery(ui::TObject* sender, bool& canClose);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void SaveRecordActionExecute(ui::TObject* sender);
    void NextTabActionExecute(ui::TObject* sender);
    void DeleteButtonClick(ui::TObject* sender);
    void DuplicateRecordActionExecute(ui::TObject* sender);
    void PrimaryZipButtonClick(ui::TObject* sender);
    void SecondaryZipButtonClick(ui::TObject* sender);
    void LanguagePreferenceComboBoxChange(ui::TObject* sender);
    void RegisteringLibraryComboChange(ui::TObject* sender);
    void IdVerifiedCheckBoxClick(ui::TObject* sender);
    void AddNoteButtonClick(ui::TObject* sender);
    void DeleteNoteButtonClick(ui::TObject* sender);
    void DisplayNoteClick(ui::TObject* sender);
    void AddBlockButtonClick(ui::TObject* sender);
    void BlockDeleteActionExecute(ui::TObject* sender);
    void BlockDeleteActionUpdate(ui::TObject* sender);
    void BlocksDisplayNoteClick(ui::TObject* sender);

    // Header refreshes (the exits of the watched controls).
    void RefreshNameHeader(bool lastNameLeft);
    void RefreshAddressHeaders();
    void RefreshPhoneHeaders();
    void RefreshEmailHeader();
    void RefreshBirthdateHeader();
    void RefreshPatronTypeHeader();
    void RefreshBarcodeHeader();
    void RefreshPasswordHeader();

    // What closing compares, and whether anything was edited.
    struct THeaderRecord {
        std::string Name;
        patrons::IPatronTypePtr PatronType;
        std::string Street, City, State, PrimaryPhone, Birthdate, Barcode, Password, PostalCode;
    };
    THeaderRecord TakeHeader() const;
    bool HeaderUnchanged() const;
    bool IsEdited() const { return edited_; }
    void MarkEdited();
    // Whether a header value shows red.
    bool IsHeaderRed(const ui::TLabel* valueLabel) const;

    bool IsNew = false;
    bool AwaitingResponse = false;
    int ResponseCode = 0;
    int WindowNumber = 1;
    bool KeepLockOnClose = false;

    TMARCRec* GetRecord() const { return record_.get(); }
    const IPatronFieldsPtr& GetFields() const { return fields_; }
    IListPtr GetNotes() const { return notes_; }
    IListPtr GetBlocks() const { return blocks_; }
    IListPtr GetRemovedBlocks() const { return removedBlocks_; }
    bool IsBirthdateRequired() const { return birthdateRequired_; }
    // The postal codes of the last Check Zip.
    IListPtr GetLastPostalCodes() const { return postalCodes_; }

    // Controls (the system's names).
    ui::TGroupBox* HeaderGroupBox = nullptr;
    ui::TLabel *NameCaption = nullptr, *NameValue = nullptr, *AddressCaption = nullptr, *AddressValue = nullptr,
               *CityCaption = nullptr, *CityValue = nullptr, *StateCaption = nullptr, *StateValue = nullptr,
               *ZipCaption = nullptr, *ZipValue = nullptr, *PrimaryPhoneCaption = nullptr,
               *PrimaryPhoneValue = nullptr, *AltPhoneCaption = nullptr, *AltPhoneValue = nullptr,
               *CellPhoneCaption = nullptr, *CellPhoneValue = nullptr, *EmailCaption = nullptr,
               *EmailValue = nullptr, *BirthdateCaption = nullptr, *BirthdateValue = nullptr,
               *BarcodeCaption = nullptr, *BarcodeValue = nullptr, *PatronTypeCaption = nullptr,
               *PatronTypeValue = nullptr, *PasswordCaption = nullptr, *PasswordValue = nullptr;

    ui::TPageControl* PatronPageControl = nullptr;
    ui::TTabSheet *NameTabSheet = nullptr, *PrimaryAddressTabSheet = nullptr, *SceondaryAddressTabSheet = nullptr,
                  *PhoneEmailTabSheet = nullptr, *BirthdateTabSheet = nullptr, *CardNumberTabSheet = nullptr,
                  *NotesTabSheet = nullptr, *BlocksTabSheet = nullptr, *PassportTabSheet = nullptr,
                  *AcademicInfoTabSheet = nullptr, *CorporateNameTabSheet = nullptr;

    // Name page.
    ui::TComboBox* TitleCombo = nullptr;
    ui::TLabel* TitleLabel = nullptr;
    ui::TEdit *FirstNameEdit = nullptr, *MiddleNameEdit = nullptr, *LastNameEdit = nullptr;
    ui::TComboBox *SuffixComboBox = nullptr, *GenderCombo = nullptr;
    TPatronTypeSelection* PatronTypeSelectionFrame = nullptr;
    ui::TCheckBox *InCareOfOption = nullptr, *CompanyNameOption = nullptr;
    ui::TGroupBox *AlternateNamesGroupBox = nullptr, *CompanyGroupBox = nullptr;
    ui::TComboBox* InCareOfTitleCombo = nullptr;
    ui::TEdit *InCareOfFirstNameEdit = nullptr, *InCareOfLastNameEdit = nullptr, *CompanyEdit = nullptr;
    ui::TComboBox* LanguagePreferenceComboBox = nullptr;
    ui::TCheckBox *NameDisplayCheckBox = nullptr, *ValidNameCheckBox = nullptr;
    ui::TComboBox *RegisteringLibraryCombo = nullptr, *HomeLibraryCombo = nullptr;
    // Main and secondary address.
    ui::TGroupBox* PrimaryZipGroupBox = nullptr;
    ui::TEdit *StreetAddressEdit = nullptr, *PrimaryAddressAptEdit = nullptr, *ZipEdit = nullptr,
              *MiscInfoEdit = nullptr;
    ui::TButton* PrimaryZipButton = nullptr;
    ui::TComboBox *PrimaryCityCombo = nullptr, *StateCombo = nullptr, *PrimaryCountyCombo = nullptr,
                  *PrimaryCountryCombo = nullptr;
    ui::TLabel *PrimaryCountyLabel = nullptr, *PrimaryCountryLabel = nullptr;
    ui::TEdit *SecondaryAddressEdit = nullptr, *SecondaryAddressAptEdit = nullptr, *SecondaryZipEdit = nullptr;
    ui::TButton* SecondaryZipButton = nullptr;
    ui::TComboBox *SecondaryCityCombo = nullptr, *SecondaryAddressStateCombo = nullptr,
                  *SecondaryCountyCombo = nullptr, *SecondaryCountryCombo = nullptr;
    ui::TLabel *SecondaryCountyLabel = nullptr, *SecondaryCountryLabel = nullptr;
    // E-mail and phone.
    ui::TMaskEdit *PrimaryPhoneEdit = nullptr, *SecondaryPhoneEdit = nullptr, *CellPhoneEdit = nullptr;
    ui::TEdit *EmailEdit = nullptr, *SecondaryEmailAddressEdit = nullptr;
    ui::TLabel *PrimaryEmailDisabledLabel = nullptr, *SecondaryEmailDisabledLabel = nullptr;
    ui::TComboBox *CommunicationPreferenceCombo = nullptr, *ProxyNotifyComboBox = nullptr;
    ui::TCheckBox* PhoneCallOptInFlag = nullptr;
    // Birth date.
    ui::TDateTimePicker* BirthdatePicker = nullptr;
    ui::TEdit* BirthdateEdit = nullptr;
    ui::TCheckBox* MinorCheckBox = nullptr;
    // Card number and password.
    ui::TCheckBox* IdVerifiedCheckBox = nullptr;
    ui::TGroupBox* BarcodeGroupBox = nullptr;
    ui::TEdit *BarcodeEdit = nullptr, *PasswordEdit = nullptr, *AltBarcodeEdit = nullptr, *AltPasswordEdit = nullptr;
    ui::TLabel* AltPasswordLabel = nullptr;
    ui::TLabel* ExpirationDateLabel = nullptr;
    ui::TDateTimePicker *ExpirationDate = nullptr, *RegistrationDate = nullptr;
    ui::TComboBox* PermissionComboBox = nullptr;
    ui::TCheckBox *NonLibraryUseCheckBox = nullptr, *RecallProtectionCheckBox = nullptr,
                  *KeepHistoryCheckBox = nullptr, *AllowDupCheckoutsCheckBox = nullptr;
    // Notes and history.
    ui::TStringTree* NoteTree = nullptr;
    ui::TButton *AddNoteButton = nullptr, *DeleteNoteButton = nullptr;
    TMultiColumnListBox* HistoryList = nullptr;
    ui::TPopupMenu* NotePopup = nullptr;
    ui::TMenuItem* DisplayNoteItem = nullptr;
    ui::TMenuItem* NoteWhatsThisItem = nullptr;
    // Blocks.
    ui::TGroupBox* BlocksGroupBox = nullptr;
    ui::TStringTree* BlockTree = nullptr;
    ui::TButton *AddBlockButton = nullptr, *DeleteBlockButton = nullptr;
    ui::TAction* BlockDeleteAction = nullptr;
    ui::TPopupMenu* BlockPopup = nullptr;
    ui::TMenuItem* BlocksDisplayNoteItem = nullptr;
    ui::TMenuItem* BlockWhatsThisItem = nullptr;
    // Passport.
    ui::TGroupBox* PassportGroupBox = nullptr;
    ui::TEdit *PassportNumberEdit = nullptr, *IssuingCountryEdit = nullptr, *VisaNumberEdit = nullptr;
    ui::TCheckBox *PassportExpirationDateCheck = nullptr, *VisaExpirationDateCheck = nullptr,
                  *DegreeDateCheck = nullptr;
    ui::TDateTimePicker *PassportExpirationDatePicker = nullptr, *VisaExpirationDatePicker = nullptr,
                        *DegreeDatePicker = nullptr;
    // Academic info.
    ui::TGroupBox* AcademicGroupBox = nullptr;
    ui::TComboBox *AffiliationComboBox = nullptr, *InstitutionComboBox = nullptr, *CollegeComboBox = nullptr,
                  *DepartmentComboBox = nullptr, *CourseComboBox = nullptr, *ClassComboBox = nullptr,
                  *MajorComboBox = nullptr, *MinorComboBox = nullptr, *DegreeComboBox = nullptr;
    ui::TEdit* MiscellaneousEdit = nullptr;
    // Corporate name.
    ui::TGroupBox* CorporateNameGroupBox = nullptr;
    ui::TEdit* CorporateNameEdit = nullptr;
    // Buttons and actions.
    ui::TActionList* ActionList = nullptr;
    ui::TAction *SaveRecordAction = nullptr, *NextTabAction = nullptr, *DuplicateRecordAction = nullptr;
    ui::TButton *SubmitButton = nullptr, *NextButton = nullptr, *CloseButton = nullptr, *DeleteButton = nullptr;
    ui::TPopupMenu* FormPopup = nullptr;
    ui::TMenuItem* FormWhatsThisItem = nullptr;

private:
    void BuildNamePage();
    void BuildAddressPages();
    void BuildPhonePage();
    void BuildBirthdatePage();
    void BuildCardPage();
    void BuildNotesPage();
    void BuildBlocksPage();
    void BuildOtherPages();
    void BuildHeader();
    void FormCreate();
    void WatchEdits();
    void SetHeaderField(ui::TLabel* caption, ui::TLabel* value, const std::string& text, bool required,
                        bool inError);
    void ApplyLanguage();
    void FillLibraries();
    void FillAcademicLists();
    void LoadAcademic(ui::TComboBox* combo, const std::string& value, bool controlled);
    void ShowHistory(const IPatronHistoryPtr& history);
    void LoadNotes(const IListPtr& notes);
    void RefreshNoteTree();
    void RefreshBlockTree();
    void CheckZip(ui::TEdit* zip, ui::TComboBox* city, ui::TComboBox* state, ui::TComboBox* county,
                  ui::TComboBox* country);
    void ApplyFieldPermissions();
    // The "What's This?" contexts: each page its own (2214 on), the lists,
    // the header and the buttons theirs; the rest take their page's.
    void AssignHelpContexts();
    int InitialPage();
    void SelectPage(int index);
    void ConvertAndKeep(TPartialPtr<TMARCRec> record);
    int WorkstationInstitution();
    std::string FormText(const std::string& name, const std::string& fallback);
    void ShowCollectError(int code);

    TPartialPtr<TMARCRec> record_;
    IPatronFieldsPtr fields_;
    IListPtr notes_;
    IListPtr blocks_;
    IListPtr removedBlocks_;
    IListPtr postalCodes_;
    std::unique_ptr<TBlockCodeList> blockCodes_;
    std::unique_ptr<TLocationList> locations_;
    std::shared_ptr<IPatronEditorLanguageLoader> languages_;
    patrons::IPatronTypeManagerPtr typeManager_;
    THeaderRecord snapshot_;
    std::vector<const ui::TLabel*> redValues_;
    std::string loadedPassword_, encryptedPassword_, loadedAltPassword_, encryptedAltPassword_;
    bool birthdateRequired_ = false;
    bool controlledValues_ = false;
    bool customerDatabase_ = false;
    bool edited_ = false;
    int loading_ = 0;
};

// The item strings of the editor's code lists (the "ItemStringsModule"
// section) and the history texts (the "CatModule" section).
const TMessageTable& PatronEditorItemStrings();
const TMessageTable& PatronEditorCatTexts();

}  // namespace halvex
