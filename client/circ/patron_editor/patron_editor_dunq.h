#pragma once
// "Dunq Patron Editor": the customer variant of the patron editor, for a
// library whose patrons carry an identity-card number (HKID), English and
// Chinese names and titles, guarantors, several library cards with their own
// disabled reasons, and a reading programme. It edits the same patron
// fields and saves through the same record handler as the standard editor.
//
// The window closes by itself only when the server kept the record; a
// refusal leaves it open on the page to correct, with the edits. The task
// package the server kept of a refused save is held until the next refusal
// or the close, and then deleted on the server, answered before going on.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/patrons/patron_fields.h"
#include "client/circ/patrons/patron_types.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/xar_record.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class TBlockCodeList;
class TDistrictList;
class TLocationList;
class TMARCRec;
class TNominatorList;
class TMultiColumnListBox;
class TPatronTypeSelection;
class TXarTaskPackageRecord;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMaskEdit;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
}  // namespace ui

class TPatronEditorDunq : public THalvexForm {
public:
    explicit TPatronEditorDunq(ui::TComponent* owner);
    ~TPatronEditorDunq() override;

    // Class operations of the factory; the window takes the record over.
    // A new patron without a template starts from an empty patron record.
    static TPatronEditorDunq* NewPatron(TPartialPtr<TMARCRec> templateRecord);
    static TPatronEditorDunq* EditPatron(TPartialPtr<TMARCRec> record, bool keepLock);

    void LoadFields(IPatronFieldsPtr fields);
    // Every control into the fields with the customer's checks; the code of
    // the last failed check, else the record handler's answer (0, 3 or 19).
    int CollectFields();
    void HandleServerMessage(TXarPDU& pdu) override;

    void SubmitActionExecute(ui::TObject* sender);
    void NextActionExecute(ui::TObject* sender);
    void GetZirpDataClick(ui::TObject* sender);
    void AddCardClick(ui::TObject* sender);
    void DeleteCardClick(ui::TObject* sender);
    void AddBlockClick(ui::TObject* sender);
    void DeleteBlockClick(ui::TObject* sender);
    void AddNoteClick(ui::TObject* sender);
    void DeleteNoteClick(ui::TObject* sender);
    void BlocksDisplayNoteClick(ui::TObject* sender);
    void DisplayNoteClick(ui::TObject* sender);
    void FormShow(ui::TObject* sender);
    void FormCloseQuery(ui::TObject* sender, bool& canClose);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);

    // Header refreshes and the Submit rule.
    void RefreshHeader();
    void RefreshNameHeader(bool englishNameLeft);
    void RefreshBarcodeHeader();
    void UpdateSubmitButton();
    bool IsHeaderRed(const ui::TLabel* value) const;
    // The card list shown again (after the list changed from outside).
    void RefreshCardTree();
    // The page and message of a collection code.
    void ShowCollectError(int code);
    // The card reader's results as "Get Zirp Data" applies them.
    void ApplyCardData(const std::string& hkid, const std::string& chineseName, const std::string& englishName,
                       const std::string& dateOfBirth);
    // Leaving the HKID and programme-id edits: false keeps the focus there.
    bool CheckHKIDEdit();
    bool CheckProgramIdEdit();
    void DisabledDateChanged();

    struct TSnapshot {
        std::string Name, PatronType, Address, HomePhone, Birthdate, Barcode, PIN, District;
        bool operator==(const TSnapshot&) const = default;
    };
    TSnapshot TakeSnapshot() const;

    bool IsNew = false;
    bool AwaitingResponse = false;
    int ResponseCode = 0;
    bool KeepLockOnClose = false;
    bool Saved = false;

    TMARCRec* GetRecord() const { return record_.get(); }
    const IPatronFieldsPtr& GetFields() const { return fields_; }
    const IListPtr& GetCards() const { return barcodes_; }
    const IListPtr& GetBlocks() const { return blocks_; }
    const IListPtr& GetNotes() const { return notes_; }
    TXarTaskPackageRecord* GetHeldStateRecord() const;
    std::string GetHeldPackageName() const;
    int GetLoadedOptInStatus() const { return loadedOptInStatus_; }

    // Header.
    ui::TGroupBox* HeaderGroupBox = nullptr;
    ui::TLabel *NameCaption = nullptr, *NameValue = nullptr, *AddressCaption = nullptr, *AddressValue = nullptr,
               *HomePhoneCaption = nullptr, *HomePhoneValue = nullptr, *AltPhoneCaption = nullptr,
               *AltPhoneValue = nullptr, *BirthdateCaption = nullptr, *BirthdateValue = nullptr,
               *BarcodeCaption = nullptr, *BarcodeValue = nullptr, *PatronTypeCaption = nullptr,
               *PatronTypeValue = nullptr, *CellPhoneCaption = nullptr, *CellPhoneValue = nullptr,
               *EmailCaption = nullptr, *EmailValue = nullptr, *PINCaption = nullptr, *PINValue = nullptr,
               *RegLibraryCaption = nullptr, *RegLibraryValue = nullptr;
    ui::TPageControl* PageControl = nullptr;
    std::vector<ui::TTabSheet*> Pages;
    // Name.
    ui::TComboBox *TitleCombo = nullptr, *ChineseTitleCombo = nullptr, *OccupationCombo = nullptr;
    ui::TEdit *EnglishNameEdit = nullptr, *ChineseNameEdit = nullptr;
    ui::TCheckBox *InCareOfOption = nullptr, *CompanyOption = nullptr;
    ui::TGroupBox *InCareOfGroup = nullptr, *CompanyGroup = nullptr;
    ui::TComboBox* InCareOfTitleCombo = nullptr;
    ui::TEdit *InCareOfFirstNameEdit = nullptr, *InCareOfLastNameEdit = nullptr, *CompanyEdit = nullptr;
    TPatronTypeSelection* PatronTypeFrame = nullptr;
    ui::TComboBox *HomeLibraryCombo = nullptr, *RegisteringLibraryCombo = nullptr, *LanguageCombo = nullptr;
    ui::TCheckBox *DisplayNameCheckBox = nullptr, *ValidNameCheckBox = nullptr, *RecallProtectionCheckBox = nullptr,
                  *BlockEResourcesCheckBox = nullptr, *AllowDupCheckoutsCheckBox = nullptr;
    // Addresses.
    ui::TMemo *PrimaryAddressMemo = nullptr, *SecondaryAddressMemo = nullptr;
    ui::TComboBox* DistrictCombo = nullptr;
    // Guarantors (index 0 the first, 1 the second).
    struct TGuarantorControls {
        ui::TComboBox *Title = nullptr, *ChineseTitle = nullptr;
        ui::TEdit *Name = nullptr, *ChineseName = nullptr, *HKID = nullptr, *Phone = nullptr, *AltPhone = nullptr;
        ui::TMemo* Address = nullptr;
    };
    TGuarantorControls Guarantor[2];
    // E-mail and phones.
    ui::TMaskEdit *HomePhoneEdit = nullptr, *CellPhoneEdit = nullptr, *AltPhoneEdit = nullptr;
    ui::TEdit* EmailEdit = nullptr;
    ui::TLabel* EmailDisabledLabel = nullptr;
    ui::TComboBox* CommunicationPreferenceCombo = nullptr;
    ui::TCheckBox* PhoneCallOptInCheckBox = nullptr;
    // Dates.
    ui::TDateTimePicker *BirthdatePicker = nullptr, *ExpirationDatePicker = nullptr;
    ui::TEdit* BirthdateEdit = nullptr;
    // Identification and password.
    ui::TStringTree* CardTree = nullptr;
    ui::TButton *AddCardButton = nullptr, *DeleteCardButton = nullptr;
    ui::TEdit *PINEdit = nullptr, *PasswordEdit = nullptr, *HKIDEdit = nullptr;
    ui::TCheckBox* OptInCheckBox = nullptr;
    ui::TLabel* OptInStatusLabel = nullptr;
    ui::TCheckBox *DisabledDateCheckBox = nullptr, *ExpireDateCheckBox = nullptr;
    ui::TDateTimePicker *DisabledDatePicker = nullptr, *ExpireDatePicker = nullptr, *OptInDatePicker = nullptr;
    ui::TEdit *PassportNumberEdit = nullptr, *PassportPlaceEdit = nullptr, *BirthCertificateEdit = nullptr,
              *BirthCertificatePlaceEdit = nullptr, *OtherIDEdit = nullptr, *OtherIDPlaceEdit = nullptr;
    // Blocks and notes.
    ui::TStringTree *BlockTree = nullptr, *NoteTree = nullptr;
    ui::TButton *AddBlockButton = nullptr, *DeleteBlockButton = nullptr, *AddNoteButton = nullptr,
                *DeleteNoteButton = nullptr;
    TMultiColumnListBox* HistoryList = nullptr;
    // "Display Note" on both lists.
    ui::TPopupMenu *BlockPopup = nullptr, *NotePopup = nullptr;
    ui::TMenuItem *BlocksDisplayNoteItem = nullptr, *DisplayNoteItem = nullptr;
    // Reading programme.
    ui::TCheckBox* JoinedCheckBox = nullptr;
    ui::TGroupBox* ReadingGroup = nullptr;
    ui::TComboBox *CategoryCombo = nullptr, *NominatorCombo = nullptr;
    ui::TEdit* ProgramIdEdit = nullptr;
    ui::TDateTimePicker* DateJoinedPicker = nullptr;
    // Counts.
    ui::TEdit *DisputeCountEdit = nullptr, *LostCountEdit = nullptr;
    // Buttons.
    ui::TButton *SubmitButton = nullptr, *NextButton = nullptr, *CloseButton = nullptr, *DeleteButton = nullptr,
                *GetZirpDataButton = nullptr;

    // Page indexes.
    enum : int {
        pgName, pgMainAddress, pgSecondaryAddress, pgGuarantor, pgSecondGuarantor, pgEmailPhone, pgDates,
        pgIdentification, pgBlocks, pgNotes, pgReadingProgram, pgCounts, pgCount
    };

private:
    void BuildHeader();
    void BuildPages();
    void BuildNamePage(ui::TTabSheet* page);
    void BuildGuarantorPage(ui::TTabSheet* page, int which);
    void BuildIdentificationPage(ui::TTabSheet* page);
    void BuildListsPages();
    void FormCreate();
    void FillLibraries();
    void LoadLanguages();
    void SelectLanguage(const std::string& code);
    void SetHeaderField(ui::TLabel* caption, ui::TLabel* value, const std::string& text, bool required,
                        bool inError = false);
    void ConvertAndKeep(TPartialPtr<TMARCRec> record);
    int WorkstationInstitution();
    void LoadTypes();
    void RefreshBlockTree();
    void RefreshNoteTree();
    void ShowHistory(const IPatronHistoryPtr& history);
    bool GuarantorRequired(int flag) const;
    // Sends the delete of the held task package and waits for its answer.
    void DeleteHeldStateRecord();

    TPartialPtr<TMARCRec> record_;
    IPatronFieldsPtr fields_;
    IListPtr barcodes_, blocks_, removedBlocks_, notes_;
    TPartialPtr<TXarRecord> heldStateRecord_;
    std::unique_ptr<TBlockCodeList> blockCodes_;
    std::unique_ptr<TLocationList> locations_;
    std::unique_ptr<TDistrictList> districts_;
    std::unique_ptr<TNominatorList> nominators_;
    patrons::IPatronTypeManagerPtr typeManager_;
    std::vector<std::unique_ptr<TObject>> languageCodes_;
    TSnapshot snapshot_;
    std::vector<const ui::TLabel*> redValues_;
    std::string loadedPassword_, loadedPIN_, encryptedPassword_, encryptedPIN_;
    int loadedOptInStatus_ = 0;
    std::string loadedDisabledReason_;
    TDateTime loadedStatusDate_ = 0, loadedOptInDate_ = 0, registrationDate_ = 0;
    bool birthdateRequired_ = false;
    int loading_ = 0;
};

// Opens the customer editor from the patron editor factory, and reads the
// card reader's line for the desk's patron access; false removes both.
void InstallCustomerPatronEditor(bool install = true);

}  // namespace halvex
