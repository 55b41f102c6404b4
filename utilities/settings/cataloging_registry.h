#pragma once
// Section "Cataloging": the MARC editor, workforms, labels, validation at save
// time, copying into new editor windows, file, OCLC Passport and XML import,
// the bibliographic MARC format and the editor's keyboard shortcuts.
//
// Four Booleans are decided by the server on the system's own server (see
// the gated getters), with a per-user copy, named after the user who logged
// in, where the server lets the user choose. File defaults lie in the user's
// data folder (utilities/data_path.h), where the Windows program had its own folder.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/settings/editor_shortcuts.h"
#include "utilities/settings/registry_interface.h"

namespace halvex {

// Whether the server lets fixed fields be edited directly: general
// configuration parameter 89 of the current connection, 0 for yes; true
// without a connection or without an integer parameter.
class TFixedFieldDirectEditFlag {
public:
    static bool IsAllowed();
};

class TCatalogingRegistryInterface : public TRegistryInterface {
public:
    TCatalogingRegistryInterface();

    // Every run of tabs, line feeds, carriage returns and blanks becomes one blank.
    static std::string CollapseWhitespace(const std::string& text);

    // Gated: on the system's own server the permissions "<...>.on" and
    // "<...>.change" decide, and a per-user value applies where the user may
    // choose; elsewhere (and without a connection) the plain value.
    bool GetValidateAtSaveToFileTime() const;
    void SetValidateAtSaveToFileTime(bool value);
    bool GetValidateAtSaveToDatabaseTime() const;
    void SetValidateAtSaveToDatabaseTime(bool value);
    bool GetUseSpecificValidationRuleFiles() const;
    void SetUseSpecificValidationRuleFiles(bool value);
    // Also needs TFixedFieldDirectEditFlag off the system's own server.
    bool GetEdit008InMARCEditor() const;
    void SetEdit008InMARCEditor(bool value);
    // False off the system's own server and whenever the server denies
    // "cataloging.usePatronEditor.on"; true when the server switches it on
    // and forbids changing it; else the stored choice.
    bool GetUsePatronEditor() const;
    void SetUsePatronEditor(bool value) { WriteBool("UsePatronEditor", value); }

    // "\" or "$"; any other stored character reads as "\".
    char GetMARCEditorSubfieldDelimiter() const;
    void SetMARCEditorSubfieldDelimiter(char value) { WriteChar("MARCEditorSubfieldDelimiter", value); }

    // The bibliographic MARC format, by its name ("MARC 21" by default) and by
    // its number (a name that is not a format gives 0, MARC 21).
    std::string GetBibliographicMARCFormatName() const { return ReadString("BibliographicMARCFormat", "MARC 21"); }
    void SetBibliographicMARCFormatName(const std::string& name) { WriteString("BibliographicMARCFormat", name); }
    int GetBibliographicMARCFormat() const;
    // Stores the format of a record syntax: UNIMARC (w/MARC21 Auth) for
    // 1.2.840.10003.5.1, CATMARC for .5.22, the ISSN version for
    // .5.1000.24.40, MARC 21 for any other.
    void SetBibliographicMARCFormatByRecordSyntax(const std::string& oid);

    // Files and programs; the defaults name files in the user's data folder.
    std::string GetTessumLocation() const;
    void SetTessumLocation(const std::string& value) { WriteString("TessumLocation", value); }
    std::string GetOCLCImportExportFile() const;
    void SetOCLCImportExportFile(const std::string& value) { WriteString("OCLCImportExportFile", value); }
    // The record converter of the outside-service import; empty (the
    // default) is the halvex-convert installed with the program.
    std::string GetUSEMARCONLocation() const { return ReadString("USEMARCONLocation", ""); }
    void SetUSEMARCONLocation(const std::string& value) { WriteString("USEMARCONLocation", value); }
    static std::string GetDefaultLabelSourceFile();
    std::string GetLabelSourceFile() const { return ReadString("LabelSourceFile", GetDefaultLabelSourceFile()); }
    void SetLabelSourceFile(const std::string& value) { WriteString("LabelSourceFile", value); }
    std::string GetMARCEditorDefaultHoldingsWorkform() const;
    void SetMARCEditorDefaultHoldingsWorkform(const std::string& value) {
        WriteString("MARCEditorDefaultHoldingsWorkform", value);
    }
    std::string GetSavedCopiesRec() const;
    void SetSavedCopiesRec(const std::string& value) { WriteString("SavedCopiesRec", value); }

    // The editor's shortcuts. Get refills the object's one list from the
    // store (a value name that is no code from 0 to 65535 is skipped) and
    // returns it; Set makes the given list the object's and stores exactly it.
    std::shared_ptr<TShortCutList> GetEditorShortCuts();
    void SetEditorShortCuts(std::shared_ptr<TShortCutList> list);

    // Booleans.
    bool GetShowDeleteWarnings() const { return ReadBool("ShowDeleteWarnings", true); }
    void SetShowDeleteWarnings(bool value) { WriteBool("ShowDeleteWarnings", value); }
    bool GetOCLCImportSaveRecordsToDatabase() const { return ReadBool("OCLCImportSaveRecordsToDatabase", true); }
    void SetOCLCImportSaveRecordsToDatabase(bool value) { WriteBool("OCLCImportSaveRecordsToDatabase", value); }
    bool GetUse001ForAnalyticControlNumberTag() const { return ReadBool("Use001ForAnalyticControlNumberTag", true); }
    void SetUse001ForAnalyticControlNumberTag(bool value) { WriteBool("Use001ForAnalyticControlNumberTag", value); }
    bool GetPrintRequestSlipForNewItem() const { return ReadBool("PrintRequestSlipForNewItem", true); }
    void SetPrintRequestSlipForNewItem(bool value) { WriteBool("PrintRequestSlipForNewItem", value); }
    bool GetIgnoreDunqBarcodeValidation() const { return ReadBool("IgnoreDunqBarcodeValidation", false); }
    void SetIgnoreDunqBarcodeValidation(bool value) { WriteBool("IgnoreDunqBarcodeValidation", value); }
    bool GetHalvexTagDesiredInLocalFiles() const { return ReadBool("HalvexTagDesiredInLocalFiles", false); }
    void SetHalvexTagDesiredInLocalFiles(bool value) { WriteBool("HalvexTagDesiredInLocalFiles", value); }
    bool GetHyphensIn010TagDesiredInLocalFiles() const { return ReadBool("HyphensIn010TagDesiredInLocalFiles", false); }
    void SetHyphensIn010TagDesiredInLocalFiles(bool value) { WriteBool("HyphensIn010TagDesiredInLocalFiles", value); }
    bool GetSortTagDesiredInLocalFiles() const { return ReadBool("SortTagDesiredInLocalFiles", false); }
    void SetSortTagDesiredInLocalFiles(bool value) { WriteBool("SortTagDesiredInLocalFiles", value); }
    bool GetIgnoreOvelSORTTag() const { return ReadBool("IgnoreOvelSORTTag", false); }
    void SetIgnoreOvelSORTTag(bool value) { WriteBool("IgnoreOvelSORTTag", value); }
    bool GetSkipMARCEditWithXMLWarning() const { return ReadBool("SkipMARCEditWithXMLWarning", false); }
    void SetSkipMARCEditWithXMLWarning(bool value) { WriteBool("SkipMARCEditWithXMLWarning", value); }
    bool GetMARCEditorUseLabelsMode() const { return ReadBool("MARCEditorUseLabelsMode", false); }
    void SetMARCEditorUseLabelsMode(bool value) { WriteBool("MARCEditorUseLabelsMode", value); }
    bool GetOCLCImportOpenRecordsInMARCEditor() const { return ReadBool("OCLCImportOpenRecordsInMARCEditor", false); }
    void SetOCLCImportOpenRecordsInMARCEditor(bool value) { WriteBool("OCLCImportOpenRecordsInMARCEditor", value); }
    bool GetAddSymbol() const { return ReadBool("AddSymbol", false); }
    void SetAddSymbol(bool value) { WriteBool("AddSymbol", value); }
    bool GetISSNMARCConvert() const { return ReadBool("ISSNMARCConvert", false); }
    void SetISSNMARCConvert(bool value) { WriteBool("ISSNMARCConvert", value); }
    bool GetMaskNewRecords() const { return ReadBool("MaskNewRecords", false); }
    void SetMaskNewRecords(bool value) { WriteBool("MaskNewRecords", value); }
    bool GetAddImportFilenameToRecord() const { return ReadBool("AddImportFilenameToRecord", false); }
    void SetAddImportFilenameToRecord(bool value) { WriteBool("AddImportFilenameToRecord", value); }
    bool GetImportValidateWithDatabaseOnly() const { return ReadBool("ImportValidateWithDatabaseOnly", false); }
    void SetImportValidateWithDatabaseOnly(bool value) { WriteBool("ImportValidateWithDatabaseOnly", value); }
    bool GetMultipleEditors() const { return ReadBool("MultipleEditors", false); }
    void SetMultipleEditors(bool value) { WriteBool("MultipleEditors", value); }
    bool GetOverwriteVariableFields() const { return ReadBool("OverwriteVariableFields", false); }
    void SetOverwriteVariableFields(bool value) { WriteBool("OverwriteVariableFields", value); }
    bool GetDisplay880TagOption() const { return ReadBool("Display880TagOption", false); }
    void SetDisplay880TagOption(bool value) { WriteBool("Display880TagOption", value); }
    bool GetConvertAuthBibLvls() const { return ReadBool("ConvertAuthBibLvls", false); }
    void SetConvertAuthBibLvls(bool value) { WriteBool("ConvertAuthBibLvls", value); }
    bool GetUseKamsyEditor() const { return ReadBool("UseKamsyEditor", false); }
    void SetUseKamsyEditor(bool value) { WriteBool("UseKamsyEditor", value); }
    bool GetUse035ForAnalyticControlNumberTag() const { return ReadBool("Use035ForAnalyticControlNumberTag", false); }
    void SetUse035ForAnalyticControlNumberTag(bool value) { WriteBool("Use035ForAnalyticControlNumberTag", value); }
    bool GetMaskImportedRecords() const { return ReadBool("MaskImportedRecords", false); }
    void SetMaskImportedRecords(bool value) { WriteBool("MaskImportedRecords", value); }
    bool GetUsePublisherAuthIDFile() const { return ReadBool("UsePublisherAuthIDFile", false); }
    void SetUsePublisherAuthIDFile(bool value) { WriteBool("UsePublisherAuthIDFile", value); }

    // Texts.
    std::string GetOCLCImportCharacterSetByIndex() const { return ReadString("OCLCImportCharacterSetByIndex", "UTF-8"); }
    void SetOCLCImportCharacterSetByIndex(const std::string& value) { WriteString("OCLCImportCharacterSetByIndex", value); }
    std::string GetDestinationCharacterSetByIndex() const { return ReadString("DestinationCharacterSetByIndex", "UTF-8"); }
    void SetDestinationCharacterSetByIndex(const std::string& value) { WriteString("DestinationCharacterSetByIndex", value); }
    std::string GetNonSortingMarkers() const { return ReadString("NonSortingMarkers", "|"); }
    void SetNonSortingMarkers(const std::string& value) { WriteString("NonSortingMarkers", value); }
    std::string GetHoldingsSpineLabelSubfields() const { return ReadString("HoldingsSpineLabelSubfields", "h,i"); }
    void SetHoldingsSpineLabelSubfields(const std::string& value) { WriteString("HoldingsSpineLabelSubfields", value); }
    // Tag and subfield lists: the setters store every run of blanks, tabs and
    // line ends as one blank.
    std::string GetTagsToNotShowInMARCEditor() const { return ReadString("TagsToNotShowInMARCEditor", "001 003 005 039 999"); }
    void SetTagsToNotShowInMARCEditor(const std::string& value) { WriteString("TagsToNotShowInMARCEditor", CollapseWhitespace(value)); }
    std::string GetTagsNotToCopyIntoNewEditorWindow() const { return ReadString("TagsNotToCopyIntoNewEditorWindow", "001 005 035 039"); }
    void SetTagsNotToCopyIntoNewEditorWindow(const std::string& value) { WriteString("TagsNotToCopyIntoNewEditorWindow", CollapseWhitespace(value)); }
    std::string GetSubFieldsNotToCopyIntoNewEditorWindow() const { return ReadString("SubFieldsNotToCopyIntoNewEditorWindow", ""); }
    void SetSubFieldsNotToCopyIntoNewEditorWindow(const std::string& value) { WriteString("SubFieldsNotToCopyIntoNewEditorWindow", CollapseWhitespace(value)); }
    std::string GetDataNotToCopyIntoNewEditorWindow() const { return ReadString("DataNotToCopyIntoNewEditorWindow", ""); }
    void SetDataNotToCopyIntoNewEditorWindow(const std::string& value) { WriteString("DataNotToCopyIntoNewEditorWindow", CollapseWhitespace(value)); }
    std::string GetCopyCat003Values() const { return ReadString("CopyCat003Values", ""); }
    void SetCopyCat003Values(const std::string& value) { WriteString("CopyCat003Values", CollapseWhitespace(value)); }
    std::string GetMARCEditorDefaultWorkform() const { return ReadString("MARCEditorDefaultWorkform", ""); }
    void SetMARCEditorDefaultWorkform(const std::string& value) { WriteString("MARCEditorDefaultWorkform", value); }
    std::string GetMARCEditorDefaultNoteWorkform() const { return ReadString("MARCEditorDefaultNoteWorkform", ""); }
    void SetMARCEditorDefaultNoteWorkform(const std::string& value) { WriteString("MARCEditorDefaultNoteWorkform", value); }
    std::string GetMARCEditorDefaultOtherWorkform() const { return ReadString("MARCEditorDefaultOtherWorkform", ""); }
    void SetMARCEditorDefaultOtherWorkform(const std::string& value) { WriteString("MARCEditorDefaultOtherWorkform", value); }
    std::string GetMARCEditorDefaultChildWorkform() const { return ReadString("MARCEditorDefaultChildWorkform", ""); }
    void SetMARCEditorDefaultChildWorkform(const std::string& value) { WriteString("MARCEditorDefaultChildWorkform", value); }
    std::string GetDefaultLibrarySymbol() const { return ReadString("DefaultLibrarySymbol", ""); }
    void SetDefaultLibrarySymbol(const std::string& value) { WriteString("DefaultLibrarySymbol", value); }
    std::string GetImportDateTime() const { return ReadString("ImportDateTime", ""); }
    void SetImportDateTime(const std::string& value) { WriteString("ImportDateTime", value); }
    std::string GetSpineLabelTemplate() const { return ReadString("SpineLabelTemplate", ""); }
    void SetSpineLabelTemplate(const std::string& value) { WriteString("SpineLabelTemplate", value); }
    std::string GetPatronLabelTemplate() const { return ReadString("PatronLabelTemplate", ""); }
    void SetPatronLabelTemplate(const std::string& value) { WriteString("PatronLabelTemplate", value); }
    std::string GetCDLabelTemplate() const { return ReadString("CDLabelTemplate", ""); }
    void SetCDLabelTemplate(const std::string& value) { WriteString("CDLabelTemplate", value); }
    std::string GetPublisherLabelTemplate() const { return ReadString("PublisherLabelTemplate", ""); }
    void SetPublisherLabelTemplate(const std::string& value) { WriteString("PublisherLabelTemplate", value); }
    std::string GetPropertyLabelTemplate() const { return ReadString("PropertyLabelTemplate", ""); }
    void SetPropertyLabelTemplate(const std::string& value) { WriteString("PropertyLabelTemplate", value); }
    std::string GetHoldingsSpineLabelTemplate() const { return ReadString("HoldingsSpineLabelTemplate", ""); }
    void SetHoldingsSpineLabelTemplate(const std::string& value) { WriteString("HoldingsSpineLabelTemplate", value); }
    // Where the label templates and the files the label program reads lie:
    // "labels" in the user's data folder unless set.
    std::string GetLabelFolder() const;
    void SetLabelFolder(const std::string& value) { WriteString("LabelFolder", value); }
    std::string GetEmailReplyToAddress() const { return ReadString("EmailReplyToAddress", ""); }
    void SetEmailReplyToAddress(const std::string& value) { WriteString("EmailReplyToAddress", value); }
    std::string GetEmailFromAddress() const { return ReadString("EmailFromAddress", ""); }
    void SetEmailFromAddress(const std::string& value) { WriteString("EmailFromAddress", value); }
    std::string GetPublisherAuthIDFile() const { return ReadString("PublisherAuthIDFile", ""); }
    void SetPublisherAuthIDFile(const std::string& value) { WriteString("PublisherAuthIDFile", value); }
    // The web address of the cataloguing-rules reference the MARC editor
    // opens for a field; empty: none.
    std::string GetCatalogingRulesAddress() const { return ReadString("CatalogingRulesAddress", ""); }
    void SetCatalogingRulesAddress(const std::string& value) { WriteString("CatalogingRulesAddress", value); }
    std::string GetXMLEditor() const { return ReadString("XMLEditor", ""); }
    void SetXMLEditor(const std::string& value) { WriteString("XMLEditor", value); }
    std::string GetXMLImportRecordElement() const { return ReadString("XMLImportRecordElement", ""); }
    void SetXMLImportRecordElement(const std::string& value) { WriteString("XMLImportRecordElement", value); }
    std::string GetXMLImportFile() const { return ReadString("XMLImportFile", ""); }
    void SetXMLImportFile(const std::string& value) { WriteString("XMLImportFile", value); }
    std::string GetXMLImportDateTime() const { return ReadString("XMLImportDateTime", ""); }
    void SetXMLImportDateTime(const std::string& value) { WriteString("XMLImportDateTime", value); }

    // Integers.
    std::int32_t GetMaxLabelExtent() const { return ReadInteger("MaxLabelExtent", 40); }
    void SetMaxLabelExtent(std::int32_t value) { WriteInteger("MaxLabelExtent", value); }
    std::int32_t GetImportRecordFormat() const { return ReadInteger("ImportRecordFormat", 1); }
    void SetImportRecordFormat(std::int32_t value) { WriteInteger("ImportRecordFormat", value); }
    std::int32_t GetLabelLayout() const { return ReadInteger("LabelLayout", 0); }
    void SetLabelLayout(std::int32_t value) { WriteInteger("LabelLayout", value); }
    std::int32_t GetOCLCImportSourceFileSize() const { return ReadInteger("OCLCImportSourceFileSize", 0); }
    void SetOCLCImportSourceFileSize(std::int32_t value) { WriteInteger("OCLCImportSourceFileSize", value); }
    std::int32_t GetOCLCImportRecordCount() const { return ReadInteger("OCLCImportRecordCount", 0); }
    void SetOCLCImportRecordCount(std::int32_t value) { WriteInteger("OCLCImportRecordCount", value); }
    std::int32_t GetOCLCImportFailedValidationCount() const { return ReadInteger("OCLCImportFailedValidationCount", 0); }
    void SetOCLCImportFailedValidationCount(std::int32_t value) { WriteInteger("OCLCImportFailedValidationCount", value); }
    std::int32_t GetOCLCImportDatabaseErrorsCount() const { return ReadInteger("OCLCImportDatabaseErrorsCount", 0); }
    void SetOCLCImportDatabaseErrorsCount(std::int32_t value) { WriteInteger("OCLCImportDatabaseErrorsCount", value); }
    std::int32_t GetOCLCImportSuccessCount() const { return ReadInteger("OCLCImportSuccessCount", 0); }
    void SetOCLCImportSuccessCount(std::int32_t value) { WriteInteger("OCLCImportSuccessCount", value); }
    std::int32_t GetOCLCImportSuccessWarningCount() const { return ReadInteger("OCLCImportSuccessWarningCount", 0); }
    void SetOCLCImportSuccessWarningCount(std::int32_t value) { WriteInteger("OCLCImportSuccessWarningCount", value); }
    std::int32_t GetISSNImportDBErrorsSuppressed() const { return ReadInteger("ISSNImportDBErrorsSuppressed", 0); }
    void SetISSNImportDBErrorsSuppressed(std::int32_t value) { WriteInteger("ISSNImportDBErrorsSuppressed", value); }
    std::int32_t GetImportSaveWithoutDiagnosticsCount() const { return ReadInteger("ImportSaveWithoutDiagnosticsCount", 0); }
    void SetImportSaveWithoutDiagnosticsCount(std::int32_t value) { WriteInteger("ImportSaveWithoutDiagnosticsCount", value); }
    std::int32_t GetXMLImportRecordCount() const { return ReadInteger("XMLImportRecordCount", 0); }
    void SetXMLImportRecordCount(std::int32_t value) { WriteInteger("XMLImportRecordCount", value); }
    std::int32_t GetXMLImportFailedValidationCount() const { return ReadInteger("XMLImportFailedValidationCount", 0); }
    void SetXMLImportFailedValidationCount(std::int32_t value) { WriteInteger("XMLImportFailedValidationCount", value); }
    std::int32_t GetXMLImportDatabaseErrorsCount() const { return ReadInteger("XMLImportDatabaseErrorsCount", 0); }
    void SetXMLImportDatabaseErrorsCount(std::int32_t value) { WriteInteger("XMLImportDatabaseErrorsCount", value); }
    std::int32_t GetXMLImportSuccessCount() const { return ReadInteger("XMLImportSuccessCount", 0); }
    void SetXMLImportSuccessCount(std::int32_t value) { WriteInteger("XMLImportSuccessCount", value); }
    std::int32_t GetXMLImportSuccessWarningCount() const { return ReadInteger("XMLImportSuccessWarningCount", 0); }
    void SetXMLImportSuccessWarningCount(std::int32_t value) { WriteInteger("XMLImportSuccessWarningCount", value); }
    std::int32_t GetXMLImportSaveWithoutDiagnosticsCount() const { return ReadInteger("XMLImportSaveWithoutDiagnosticsCount", 0); }
    void SetXMLImportSaveWithoutDiagnosticsCount(std::int32_t value) { WriteInteger("XMLImportSaveWithoutDiagnosticsCount", value); }

private:
    std::shared_ptr<TShortCutList> shortCuts_;
};

}  // namespace halvex
