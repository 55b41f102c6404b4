#include "client/app/program_services.h"

#include "client/app/acq_status_windows.h"
#include "client/app/acqz_letter_services.h"
#include "client/app/binding_window_services.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/output/receipts/receipt_print_handler.h"
#include "client/regoffice/registration_letters.h"
#include "client/regoffice/publisher_label_print_manager.h"
#include "client/app/circ_module_windows.h"
#include "client/app/customer_pay_services.h"
#include "client/app/editor_host.h"
#include "client/app/grs1_display_services.h"
#include "client/app/holdings_view_services.h"
#include "client/app/item_information_services.h"
#include "client/app/label_services.h"
#include "client/app/library_member_services.h"
#include "client/app/loan_page_services.h"
#include "client/app/order_window_services.h"
#include "client/app/receipt_window_services.h"
#include "client/app/reminder_window_services.h"
#include "client/app/acq_search_services.h"
#include "client/app/serials_checkin_services.h"
#include "client/app/bulk_serials_services.h"
#include "client/acqz/serials/sici_checkin_form.h"
#include "client/app/serial_pattern_services.h"
#include "client/app/patron_activity_dialogs.h"
#include "client/circ/accounts/patron_account_dialogs.h"
#include "client/circ/history/deposit_account_search_form.h"
#include "client/app/marc_adapter_services.h"
#include "client/app/record_view_services.h"
#include "client/app/serials_display_services.h"
#include "client/app/stack_request_windows.h"
#include "client/app/show_group_services.h"

// Acquisitions reference lists: the item window's vendor and fee names, the
// library bill-to and ship-to record.
#include "client/acqz/item_acquisitions_names.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/acqz/requests/purchase_request_form.h"
#include "client/acqz/requests/purchase_request_output.h"
#include "client/acqz/requests/purchase_request_search_form.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/acqz/vouchers/voucher_windows.h"
#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/claims/claim_services.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/issn/issn_services.h"
#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/payments/payment_records.h"
#include "client/acqz/credits/credit_records.h"
#include "client/acqz/credits/credit_request_form.h"
#include "client/acqz/blocks/participant_blocks_form.h"
#include "client/acqz/shipments/box_add_form.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/shipment_invoice_request_form.h"
#include "client/acqz/shipments/view_request_form.h"
#include "client/acqz/credits/credit_search_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/organisation/library_bill_ship.h"

// Output: the registry's rows of the generators built so far.
#include "client/output/generators/install_generators.h"
#include "client/output/record_commands.h"

// The vendor record and its EDI schedules.
#include "client/acqz/shared/vendor_record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/cat/fields/parameter_fields.h"
#include "client/cat/linked/linked_record.h"
#include "client/cat/fields/task_package_reader.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/options_dialog.h"
#include "client/cat/editor/editor_services.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "client/charset/batch_translate_dialog.h"
#include "client/charset/conversion_manager.h"
#include "client/shell/connection_configuration.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/headings/authority_marc_adapter.h"
#include "client/opac/headings/bib_heading_manager.h"
#include "client/opac/headings/editor_search_links.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/opac/search/notes_search_manager.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_form.h"
#include "client/opac/search/search_link.h"
#include "client/opac/state_records/search_state_records_form.h"
#include "components/currency_controller.h"
#include "client/connect/connect.h"
#include "client/connect/login_forms.h"
#include "client/connect/server_setup.h"
#include "client/connect/version_info.h"
#include "client/main/command_dispatch.h"
#include "client/main/main_form.h"
#include "client/parameters/addinfo_formatters.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "client/permissions/permission_applicator.h"
#include "client/protocol/cat/library_symbol_messages.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/circ/desk/circ_result_records.h"
#include "client/cat/items/item_record.h"
#include "client/cat/catalogue_services.h"
#include "client/cat/items/batch_item_editor.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_scan_form.h"
#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/circ/offline/offline_transaction_managers.h"
#include "client/circ/offline/tarvik_export.h"
#include "client/circ/offline/tarvik_ini.h"
#include "client/shell/offline_transactions.h"
#include "client/opac/opac_windows.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/cat/record_updates.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/loadoptions/load_options_form.h"
#include "client/cat/import/selection_list_import.h"
#include "client/cat/import/xml_import_form.h"
#include "client/cat/import/edi_marc_import_form.h"
#include "client/cat/import/oclc_import_form.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "client/opac/narrowing/saved_list_search_form.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/management/holdings_marc_adapter.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/help_service.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/views/marc_combiners.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/splash_screen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/char_mapper.h"
#include "utilities/language/language_table.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// After an invoice is saved or viewed: "Immediately Proceed to Payments"
// pays it in the payment request window, unshown; "Immediately Proceed To
// Vouchers" opens the voucher request window.
class TProgramInvoicePaymentWindows : public IInvoicePaymentWindows {
public:
    void RequestPaymentForInvoice(TConnection* connection, const std::string& invoiceNumber,
                                  int32_t vendorId) override
    {
        auto* form = new TPaymentRequestForm(&ui::Application());
        form->SetConnection(connection);
        form->RequestForInvoice(invoiceNumber, vendorId);
    }
    void OpenVoucherRequest(TConnection* connection) override
    {
        TVoucherRequestForm::OpenRequest(connection, kVoucherViewMode);
    }
};

TConnection* CurrentConnection() {
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

std::shared_ptr<IMARCFlagConnection> CurrentMARCFlagConnection() { return MakeMARCFlagConnection(CurrentConnection()); }

class TCatalogingSettingsSource : public ICatalogingSettingsSource {
public:
    char GetMARCEditorSubfieldDelimiter() override { return TCatalogingRegistryInterface().GetMARCEditorSubfieldDelimiter(); }
    std::string GetBibliographicMARCFormatName() override {
        return TCatalogingRegistryInterface().GetBibliographicMARCFormatName();
    }
};

// Help goes through the application's help file and the UI layer's pages.
class TApplicationHelpService : public IHelpService {
public:
    std::string GetHelpFile() const override { return ui::Application().GetHelpFile(); }
    void SetHelpFile(const std::string& fileName) override { ui::Application().SetHelpFile(fileName); }
    bool ShowHelpContext(int context) override { return ui::Application().HelpContext(context); }
};

class TTypedTagServices : public ITypedTagServices {
public:
    bool ShellOpen(const std::string& url) override { return ui::ShellOpen(url); }
    void ShowInformation(const std::string& text) override {
        ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
    }
    // The ISSN centres and the digital-object repository come with their
    // modules; until then no record has them.
    std::optional<bool> GetISSNCenterFlag(const TMARCRec&, const std::string&) override { return std::nullopt; }
    std::string GetFenraObjectAddress(const std::string&) override { return {}; }
};

// Reading issues go to the program log until the issue window exists.
class TLogIssueReporter : public IParseIssueReporter {
public:
    void Report(const std::string& issue, const std::string& data) override {
        TLogger& logger = GetLogger();
        if (!logger.IsEnabled()) return;
        logger.Write(issue + "\r\n");
        if (!data.empty()) logger.Write(TParseMessenger::FormatRecordText(data) + "\r\n");
    }
};

// Until the message display window exists, a search's messages show in an
// information box.
class TBoxSearchUI : public ISearchUI {
public:
    void ShowError(const std::string& text) override { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
    void ShowMessages(const std::string& caption, const std::vector<std::string>& lines) override {
        if (lines.empty()) return;
        std::string text = caption;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
    }
    // A box leaves no record view behind: nothing to close, on purpose.
    void CloseRecordView() override {}
};

TCurrentConnectionState CurrentConnectionState() {
    TCurrentConnectionState state;
    TConnection* connection = CurrentConnection();
    if (!connection) return state;
    state.ForeignServer = connection->GetServerKind() != 0;
    state.MultiFormatMARCFlag = TMARCFlag(MakeMARCFlagConnection(connection)).IsMultiFormat();
    return state;
}

// The mapper's own reporter (standard error), put back on removal.
std::function<void(const std::string&)>& SavedMapperErrorHandler() {
    static std::function<void(const std::string&)> saved;
    return saved;
}
bool mapperHandlerInstalled = false;

// The one currency controller; the general data module holds it once made.
std::unique_ptr<TCurrencyController>& SharedController() {
    static std::unique_ptr<TCurrencyController> controller;
    return controller;
}

// Without the general data module (tests of the services alone) the loaded
// mark is kept here.
bool& StandaloneCurrencyMark()
{
    static bool loaded = false;
    return loaded;
}

// The general data module's loading of the server's formats, at the first use
// after each login.
void LoadCurrencyFormats(TCurrencyController& controller)
{
    if (GeneralDataModule) GeneralDataModule->CurrencyControllerClientConnect(controller);
    else TGeneralDataModule::LoadCurrencyFormats(controller, StandaloneCurrencyMark());
}

// Holdings lists show only the locations the workstation's filter lets through.
class THoldingsLocationFilter : public IHoldingsLocationFilter {
public:
    bool IsLocationShown(const TMARCRec& holdings, TConnection* connection) override {
        return THoldingsMARCAdapter::IsLocationShown(&holdings, connection);
    }
};

// New item and holdings notes of the record view are made in the MARC
// editor (the manager writes the note's key into it).
class TEditorNoteManager : public INoteEditorManager {
public:
    void CreateItemNoteRecord(TMARCRec* templateRecord, int itemId) override {
        if (IEditorManager* manager = GetEditorManager(); manager && templateRecord)
            manager->CreateItemNoteRecord(*templateRecord, itemId);
    }
    void CreateHoldingsNoteRecord(TMARCRec* templateRecord, int holdingsId) override {
        if (IEditorManager* manager = GetEditorManager(); manager && templateRecord)
            manager->CreateHoldingsNoteRecord(*templateRecord, holdingsId);
    }
};

// The vendor links of the item window and of searches (through the OPAC
// windows) open "Edit Vendor".
class TProgramItemAcquisitionsLookup : public TAcqItemAcquisitionsLookup {
public:
    void OpenVendor(TConnection* connection, const std::string& vendorId, int) override
    {
        if (connection) TVendorEditForm::OpenVendor(connection, vendorId);
    }
    // The order request window fetches the order (context: the search use).
    void OpenPurchaseOrder(TConnection* connection, const std::string& orderNumber, int requestMode,
                           int context) override
    {
        if (connection)
            TAcqzPORequestForm::OpenOrderWindow(connection, orderNumber, static_cast<uint8_t>(requestMode),
                                                context == TAcqzPORequestForm::kUseOrderId
                                                    ? TAcqzPORequestForm::kUseOrderId
                                                    : TAcqzPORequestForm::kUseOrderNumber);
    }
    // The invoice of the item, in view mode.
    void OpenInvoice(TConnection* connection, int32_t vendorId, const std::string& invoiceNumber) override
    {
        TAcqzInvoiceRequestForm::OpenFound(connection, TAcqzInvoiceRequestForm::kView, vendorId, invoiceNumber, -1,
                                           false);
    }
};

}  // namespace

bool TProgramCatalogueServices::CheckPatronBarcodes(TMARCRec& record) {
    return TPatronCatalogueChecks::CheckPatronBarcodes(record);
}

bool TProgramCatalogueServices::CheckNewPatron(ICatEditor&, TMARCRec& record) {
    return TPatronCatalogueChecks::CheckNewPatron(record);
}

void TProgramCatalogueServices::ShowTitlesSearch(TAPISearchPtr search, bool showFlag, bool purchaseOrder) {
    if (!search) return;
    TTitlesSearchManager::Create(std::move(search), purchaseOrder, -1)->ShowResults(showFlag);
}

void TProgramCatalogueServices::ShowHoldingsSearch(TAPISearchPtr search) {
    if (!search) return;
    auto* connection = dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject());
    TOPACHoldingsViewForm::ShowHoldingsSearch(connection, std::move(search));
}

bool TProgramCatalogueServices::RefreshShownRecord(TConnection* connection, const std::string& id,
                                                   const std::string& type, const std::string& sentAs) {
    for (ui::TForm* form : ui::Screen().GetForms()) {
        auto* view = dynamic_cast<TOPACRecordViewForm*>(form);
        TMARCRec* shown = view && view->IsOpen() && view->GetConnection() == connection
                              ? view->GetCurrentMARCRecord()
                              : nullptr;
        if (!shown || !view->GetSearchManager() || RecordTypeCode(shown->GetRecordKind()) != type) continue;
        // A title loaded with another system's 001 is shown under that one.
        const std::string number = TMARCGeneralAdapter::GetControlNumber(shown);
        if (number != id && (sentAs.empty() || number != sentAs)) continue;
        view->RefreshRecord();
        view->Show();
        return true;
    }
    return false;
}

void TProgramCatalogueServices::SearchHeading(int command, const std::string& term) {
    TOPACSearchForm* form = TOPACSearchForm::Open();
    form->SelectSearchCommand(command);
    form->SetSearchTerm(term);
}

void InstallProgramServices() {
    InstallEditorServices();
    // Record and message classes of the libraries.
    RegisterTypedTagClasses();
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    RegisterOPACRecordClass();
    // OPAC records build their items as the item module's records (the item
    // lists of titles look their rows up by them).
    InstallItemRecordClass();
    RegisterHeadingRecordClass();
    RegisterLinkedRecordClasses();
    RegisterExtendedServicesClasses();
    RegisterAcquisitionsAddResponse();
    RegisterSendOrdersResponse();
    RegisterPurchaseOrderRecordClass();
    RegisterInvoiceRecordClasses();
    RegisterReceiptRecordClass();
    // Receipts print nothing (and the log says so once) until their printers come.
    SetReceiptPrintHandler(std::make_shared<TNoReceiptPrintHandler>());
    RegisterPaymentRecordClasses();
    RegisterCreditRecordClass();
    RegisterModifyLibrarySymbolResponse();
    RegisterCirculationClasses();
    SetHoldingsLocationFilter(std::make_shared<THoldingsLocationFilter>());
    RegisterAddInfoFormatters();
    // The record loader's validation findings in plain words.
    RegisterValidationDiagnosticFormatter();
    SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });

    // The language table installs the message translator and the error box
    // when it opens; it reads the application title, which is set by now.
    LanguageTable();

    // The window layer's services.
    SetMessagePump(ui::pumpMessages);
    SetCurrentConnectionProvider([]() -> IParameterConnection* { return CurrentConnection(); });
    InstallPermissionErrorBox();
    TGlobals& globals = Globals();
    globals.SetSettingsSource(std::make_shared<TCatalogingSettingsSource>());
    globals.SetHelpService(std::make_shared<TApplicationHelpService>());
    globals.SetMessageLookup([](const std::string& section, const std::string& key, const std::string& defaultText) {
        return LanguageTable().GetTranslation(section, key, "Caption", defaultText);
    });
    globals.SetCurrentConnectionSource(CurrentConnectionState);
    TMARCFlag::SetCurrentConnectionSource(CurrentMARCFlagConnection);
    SetTypedTagServices(std::make_shared<TTypedTagServices>());
    TParseMessenger::SetReporter(std::make_shared<TLogIssueReporter>());
    SetSearchUI(std::make_shared<TBoxSearchUI>());

    // The connection windows. "-C compatible" reaches them through the
    // per-run OPAC switch the main window sets from the command line.
    TConnectSettings connectSettings;
    connectSettings.EnableModules = [](bool enabled) {
        if (HalvexMainForm) HalvexMainForm->EnableModules(enabled);
    };
    // Every login preloads the parameters the OPAC and the modules read.
    connectSettings.LoadOPACParameters = [](TConnection& connection) { LoadOPACParameters(connection); };
    // Tarvik's locations and customer switch follow the server.
    connectSettings.UpdateOfflineSettings = [](TConnection& connection) { TTarvikIni::UpdateFromServer(connection); };
    // A stack-request scan window follows the location's new parameters.
    connectSettings.CirculationParametersChanged = [](TConnection& connection) { ASRScanParametersChanged(connection); };
    // A second connection, to an outside service say, is searched at once:
    // the Search window's keyword page works on it.
    connectSettings.SearchOnConnection = [](TConnection& connection) {
        TOPACSearchForm* form = TOPACSearchForm::Open();
        form->SetConnection(&connection);
        form->SelectSearchCommand(120);
    };
    InstallConnectionUI(connectSettings);
    // The OPAC's filters on every connection, and its location command.
    InstallSearchFilters();
    SetOPACLocationChanger([] { ChangeLocation(); });
    // The OPAC's search commands open the Search window on their page.
    InstallOPACSearchForm();
    InstallEditorSearchLinks();
    // Its filter and help dialogs, and the search links of record displays.
    InstallOPACFilterDialogs();
    InstallSearchLinks();
    SetVersionTextProvider([] { return std::string(TVersionInfo::ProductVersion); });
    // The connection commands of the File and Help menus.
    RegisterShellCommand(cmNewConnection, [](ui::TComponent* owner) {
        auto* main = dynamic_cast<THalvexMainForm*>(owner);
        // Encrypted connections trust the system's roots and the INI file's CA file.
        TGeneralDataModule::ApplyTLSSettings();
        TConnection* connection = ConnectToServer(main ? main->GetReplayFileName() : std::string());
        // The next money control loads the currencies of this login.
        if (GeneralDataModule) GeneralDataModule->GeneralDataModuleCreate();
        StandaloneCurrencyMark() = false;
        // Amounts shown as text (fines, fees, balances) take the library's
        // home currency from the start, not the built-in formats until a
        // money control happens to join.
        if (connection) EnsureCurrencyFormatsLoaded();
    });
    RegisterShellCommand(cmConnectionList, [](ui::TComponent*) { ShowConnectionList(); });
    RegisterShellCommand(cmAbout, [](ui::TComponent*) { ShowAboutBox(); });
    // The cataloguing module's About (tag 389) is the program's own box.
    RegisterCatalogingCommand(cmAboutCataloging, [](ui::TComponent*) { ShowAboutBox(); });
    // Records from other servers in other character sets.
    InstallConversionManager(std::make_shared<TConversionManager>());
    RegisterCatalogingCommand(cmTranslateRecords, [](ui::TComponent*) {
        ExecuteBatchCharacterSetTranslation(&ui::Application());
    });
    // "Catalo&ging Options..." is the cataloguing handler's own (the tag
    // buttons' hints follow the labels mode).
    // "Setup" of the server choice edits the program INI file's entries.
    TServerChoiceForm::OnServerSetup = [](int index) { TServerSetupForm::Execute(index); };
    // The List of Connections as a window the module commands open.
    RegisterWindowFactory("TConnectionListForm", [](ui::TComponent*, const TWindowRequest&) -> ui::TForm* {
        ShowConnectionList();
        return nullptr;
    });
    // The Batch Item Editor, opened from the cataloguing menu on the current connection.
    RegisterWindowFactory("TBatchItemEditorForm", [](ui::TComponent* owner, const TWindowRequest& request) -> ui::TForm* {
        if (!request.Connection) {
            ShowNoConnection();
            return nullptr;
        }
        return ui::Create<TBatchItemEditorForm>(owner, request.Connection);
    });
    TBatchItemEditorForm::OnLoadFromList = [] { TSavedListSearchForm::Open(3); };
    // XML Record Import: a new window at every use, on the current connection.
    RegisterWindowFactory("TXMLImportForm", [](ui::TComponent* owner, const TWindowRequest& request) -> ui::TForm* {
        auto* form = ui::Create<TXMLImportForm>(owner);
        if (request.Connection) form->SetConnection(request.Connection);
        if (!form->GetConnection()) {
            ui::TComponent::Free(form);
            ShowNoConnection();
            return nullptr;
        }
        return form;
    });
    // Cataloging > Import Records... (354): the one window that watches the
    // outside service's export file.
    RegisterCatalogingCommand(cmImportRecords, [](ui::TComponent*) { TOCLCImportForm::ShowOCLCImport(); });
    // Acquisitions' "Import MARC Orders/Requests": modal, on the current connection.
    RegisterWindowFactory("TEDIMARCImportForm", [](ui::TComponent* owner, const TWindowRequest& request) -> ui::TForm* {
        if (!request.Connection) {
            ShowNoConnection();
            return nullptr;
        }
        return ui::Create<TEDIMARCImportForm>(owner, request.Connection);
    });
    // Task-package records of the cataloguing services reach the OPAC record.
    InstallTaskPackageRecordReader();
    // Money: one controller for every amount, formats from the server.
    if (!SharedController()) SharedController() = std::make_unique<TCurrencyController>();
    InstallSharedCurrencyController(SharedController().get());
    SetCurrencyFormatsLoader(LoadCurrencyFormats);
    // A control joining the controller loads the formats when due.
    SharedController()->OnClientConnect = [](TObject*) { EnsureCurrencyFormatsLoaded(); };
    StandaloneCurrencyMark() = false;
    // Diagnostics of the shell's exchanges go to a "Messages" window made
    // when the first one comes.
    SetMessageWindowFactory([]() -> std::shared_ptr<IMessageReporter> { return TMsgDispForm::NewRunReporter(); });

    // A new patron saved from the MARC editor meets the duplicate check, and
    // a patron search with several hits lists them in the patron results.
    SetCatalogueServices(std::make_shared<TProgramCatalogueServices>());
    SetOPACWindows(std::make_shared<TProgramOPACWindows>());
    // Patron Information behind the patron windows' openers.
    InstallPatronInformationWindow();
    // Items open in "Item Information".
    InstallItemInformationWindows();
    // "Deny By Status" of Loans/Pages through the item record manager.
    InstallLoanPageServices();
    // The activity page's Extract To File ("Check Out Date Range").
    InstallPatronActivityDialogs();
    // The Account page's payment, adjustment wizard and reasons.
    InstallPatronAccountDialogs();
    // "&Deposit Account..." and the patron window's deposit-account search.
    InstallDepositAccountSearchWindow();
    // Course reserves name letter types and circulation statuses as the desk does.
    SetReserveNameHooks(&TCircLetterTypeTranslator::GetLetterTypeName, &TItemStatus::IsCirculationStatus);
    // "View Requests" and "New Request" behind the desk's and the catalogue's openers.
    InstallRequestWindows();
    // The View Record window's requests, bookings and request answers.
    InstallRecordViewServices();
    // The heading windows' notes of authorities and their headings into the
    // record open in the MARC editor.
    SetAuthorityMARCAdapter(CreateAuthorityMARCAdapter());
    SetBibHeadingManager(CreateEditorBibHeadingManager());
    // "Search by State" of the OPAC module.
    RegisterSearchByStateWindow(true);
    SetNoteEditorManager(std::make_shared<TEditorNoteManager>());
    // "Show Group" of the desk's windows.
    InstallShowGroupServices();
    // Member libraries of a consortium in the record displays.
    InstallLibraryMemberServices();
    InstallMARCAdapterServices();
    // Names and amounts in the GRS-1 records' display texts.
    InstallGRS1DisplayServices();
    // The holdings view's new items, requests and notes.
    InstallHoldingsViewServices();
    // Vendor and fee names of the item window; the library address record.
    SetItemAcquisitionsLookup(std::make_shared<TProgramItemAcquisitionsLookup>());
    RegisterLibraryBillShipClass();
    // Issue texts of holdings statements and item units.
    InstallSerialsDisplayServices();
    // The registration office's letter windows; the labels wrap them next.
    SetRegistrationOfficeService(MakeRegistrationLetters());
    RegisterRegistrationLetterWindows();
    // Publisher labels, the saved lists' labels and the patron labels' progress.
    InstallLabelServices();
    // The cataloguing module's publisher address labels from a file of numbers.
    InstallPublisherAddressLabels();

    // Vendor and scheduler records (GRS-1); the FTP passwords masked in traces.
    RegisterVendorRecordClasses();
    // Claim records and the server's claim messages.
    InstallClaimServices();
    // The binding-list record, and the binding tables of the vendor window's rate grid.
    InstallBindingServices();
    // Acquisitions' "New Vendor..." on the current connection.
    TVendorEditForm::RegisterWindow();
    TPurchaseRequestForm::RegisterWindow();
    // The request window's "Patron Information " for the requestor's barcode.
    TPurchaseRequestForm::SetPatronWindowOpener([](TConnection* connection, const std::string& barcode) {
        TCircPatInfoForm* window = TCircPatInfoForm::CreateFor(connection);
        window->SearchPatron(barcode, kPatronInfoSuffix, "1.2.840.10003.5.1000.24.31", "126");
        if (!window->GetVisible()) window->Release();
    });
    TPurchaseRequestSearchForm::RegisterWindow();
    // Print and E-mail of the purchase-request list.
    InstallPurchaseRequestListGenerator();
    // Acquisitions' "Import Records To Purchase Request...": modal, on the current connection.
    TPurchaseRequestImportForm::RegisterWindow();
    // The order window's vendor link.
    InstallOrderWindowServices();
    // Acquisitions' "Receipts" actions and the receiving windows' links.
    InstallReceiptWindowServices();
    InstallReminderWindowServices();
    InstallSerialsCheckInServices();
    // The record view's "Bulk Serials Check-in", in front of the order windows' services.
    InstallBulkSerialsServices();
    // The MARC editor's pattern commands: the pattern editor and the pattern store.
    InstallSerialPatternServices();
    // The acquisitions windows the catalogue's status frame opens.
    InstallAcqStatusWindows();
    // Acquisitions' "Setup..." and "Fund Transfer": the account windows.
    TAcqzAcctSumForm::RegisterWindow();
    // The acquisitions Invoices actions open the invoice request window,
    // which hands what it finds to the invoice window.
    TAcqzInvoiceRequestForm::RegisterWindow();
    TAcqzInvoiceForm::InstallWindowOpener();
    // Acquisitions' "&New..." voucher and "&Pay..." invoices: the payment request.
    TPaymentRequestForm::RegisterWindow();
    // The voucher actions, "Search Vouchers" and the voucher without invoices.
    RegisterVoucherWindows();
    // The customer database mode's pay list, shipment invoice view and voucher letters.
    InstallCustomerPayServices();
    static TProgramInvoicePaymentWindows invoicePaymentWindows;
    SetInvoicePaymentWindows(&invoicePaymentWindows);
    // Acquisitions' Credits actions: the credit request and "Credit Search".
    TCreditRequestForm::RegisterWindow();
    TCreditSearchForm::RegisterWindow();
    // Acquisitions' "Search Acquisitions": the window, and the hits each kind's search finds.
    InstallAcqSearchServices();
    // Acquisitions' "Participant Blocks" (the customer's menu).
    TParticipantBlocksForm::RegisterWindow();
    // Acquisitions' "Binding List" and "Search Binding List", and the windows the list opens.
    InstallBindingWindowServices();

    // Cataloging > Load Options...: the options saved records go with.
    RegisterCatalogingCommand(cmLoadOptions, [](ui::TComponent*) { ExecuteLoadOptions(); });

    // Output: the generators' rows of the registry Print, Save and E-mail ask.
    InstallOutputGenerators();
    InstallAcqzLetterServices();
    // The ISSN register: record categories, abbreviation records, the
    // generators of its list of titles and abbreviations, the thank-you
    // secretaries and the list of titles of its title searches.
    InstallISSNServices();
    // Acquisitions: the receipt printouts' enriched fields.
    InstallAcqReferenceServices();
    // The receipt windows' slips, notices and distribution lists after a save.
    InstallReceiptPrintHandler();
    // The record printer, file saver and e-mailer every window's Print, Save
    // and E-mail reach.
    InstallRecordCommands();

    // Tarvik: the upload and processing behind the main window's entries and
    // the generator of the log files' printouts.
    InstallOfflineTransactionManagers();
    InstallTarvikGenerator();
    // Closed-stack requests: their records and status names.
    InstallStackRequestServices();

    // Placing stack requests from the catalogue, and renewing and
    // cancelling them from the patron activity page.
    InstallStackRequestWindows();
    // The circulation menu's module windows (the agency requests so far).
    InstallCircModuleWindows();
    // Acquisitions' "SICI Check-In": serial issues checked in by their codes.
    TSICICheckinForm::RegisterWindow();
    // The customer's boxes: Box Add, Update and View, the Box Shipment
    // requests and "Search Shipment".
    TAddBoxForm::RegisterWindow();
    TViewUpdateRequestForm::RegisterWindow();
    TSearchShipmentsForm::RegisterWindow();
    // Box-shipment "Add" and the box windows' way to their shipment.
    TBoxShipmentForm::RegisterWindow();
    // Acquisitions "Shipment Invoice": the request window of a shipper's invoice.
    TQelShipmentInvRequestForm::RegisterWindow();

    if (!mapperHandlerInstalled) SavedMapperErrorHandler() = TCharMapper::OnError;
    mapperHandlerInstalled = true;
    TCharMapper::OnError = [](const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); };
}

void RemoveProgramServices() {
    RemoveAcqzLetterServices();
    SetOfflineTransactionUploadManager(nullptr);
    SetOfflineTransactionProcessManager(nullptr);
    RemoveEditorServices();
    UninstallItemRecordClass();
    SetOPACSearchPageOpener(nullptr);
    SetMessagePump(nullptr);
    SetCurrentConnectionProvider(nullptr);
    TGlobals& globals = Globals();
    globals.SetHelpService(nullptr);
    globals.SetCurrentConnectionSource(nullptr);
    TMARCFlag::SetCurrentConnectionSource(nullptr);
    SetTypedTagServices(nullptr);
    TParseMessenger::SetReporter(nullptr);
    SetSearchUI(nullptr);
    SetConnectionUI(nullptr);
    SetSearchFilterFactory(nullptr);
    SetOPACLocationChanger(nullptr);
    UnregisterShellCommand(cmNewConnection);
    UnregisterShellCommand(cmConnectionList);
    UnregisterShellCommand(cmAbout);
    InstallConversionManager(nullptr);
    SetReceiptEnrichedFieldsHandlerFactory(nullptr);
    SetCurrencyFormatsLoader(nullptr);
    InstallSharedCurrencyController(nullptr);
    SharedController().reset();
    SetMessageWindowFactory(nullptr);
    RegisterCatalogingCommand(cmTranslateRecords, nullptr);
    RegisterCatalogingCommand(cmAboutCataloging, nullptr);
    RegisterWindowFactory("TConnectionListForm", nullptr);
    RegisterWindowFactory("TBatchItemEditorForm", nullptr);
    TBatchItemEditorForm::OnLoadFromList = nullptr;
    RegisterWindowFactory("TXMLImportForm", nullptr);
    RegisterCatalogingCommand(cmImportRecords, nullptr);
    RegisterWindowFactory("TEDIMARCImportForm", nullptr);
    RegisterWindowFactory("TPurchaseRequestImportForm", nullptr);
    TPurchaseRequestForm::SetPatronWindowOpener(nullptr);
    RegisterWindowFactory("TVendorEditForm", nullptr);
    RemoveBulkSerialsServices();
    RemoveOrderWindowServices();
    RemoveReceiptWindowServices();
    RemoveSerialsCheckInServices();
    RemoveSerialPatternServices();
    RemoveReminderWindowServices();
    RemoveAcqStatusWindows();
    RegisterWindowFactory("TAcqzAcctSumForm", nullptr);
    RegisterWindowFactory("TAcqzInvoiceRequestForm", nullptr);
    RemoveVoucherWindows();
    RemoveCustomerPayServices();
    SetInvoiceWindowOpener(nullptr);
    RegisterWindowFactory("TClaimRequestForm", nullptr);
    RegisterWindowFactory("TAcqzFundTransferForm", nullptr);
    TServerChoiceForm::OnServerSetup = nullptr;
    SetVersionTextProvider(nullptr);
    SetCatalogueServices(nullptr);
    RemovePatronInformationWindow();
    SetOPACWindows(nullptr);
    RemoveItemInformationWindows();
    RemoveLoanPageServices();
    RemovePatronActivityDialogs();
    RemovePatronAccountDialogs();
    SetReserveNameHooks(nullptr, nullptr);
    RemoveRequestWindows();
    RemoveRecordViewServices();
    RemoveCircModuleWindows();
    SetAuthorityMARCAdapter(nullptr);
    SetBibHeadingManager(nullptr);
    RemoveHeadingReplies();
    RegisterSearchByStateWindow(false);
    SetNoteEditorManager(nullptr);
    RemoveShowGroupServices();
    RemoveLibraryMemberServices();
    RemoveMARCAdapterServices();
    RemoveGRS1DisplayServices();
    RemoveHoldingsViewServices();
    SetItemAcquisitionsLookup(nullptr);
    RemoveSerialsDisplayServices();
    RemoveStackRequestServices();
    RemoveStackRequestWindows();
    RemoveLabelServices();
    RemovePublisherAddressLabels();
    SetRegistrationOfficeService(nullptr);
    RemoveRegistrationLetterWindows();
    RemoveRecordCommands();
    RegisterCatalogingCommand(cmLoadOptions, nullptr);
    if (mapperHandlerInstalled) TCharMapper::OnError = SavedMapperErrorHandler();
    mapperHandlerInstalled = false;
}

}  // namespace halvex
