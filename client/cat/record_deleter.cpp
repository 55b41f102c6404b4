#include "client/cat/record_deleter.h"

#include <string>

#include "client/cat/cat_modules.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/halvex_form.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "utilities/message_lookup.h"

namespace halvex {

bool TRecordDeleter::DeleteRecord(TMARCRec& record, ui::TForm* form)
{
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) return false;
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(&record);
    const std::string typeCode = TMARCGeneralAdapter::GetRecordTypeCode(&record);
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    TRecordESUpdate command(3, &record, controlNumber);
    TCommandRecord result;
    if (!command.Execute(SearchConnectionOf(*connection), *messages, result)) return false;
    ui::MessageDlg(GetDataModuleMessage(CatModuleMessages(), "RecordDeleted"), ui::TMsgDlgType::mtInformation,
                   ui::mbOK);
    BroadcastToForms(connection, controlNumber + " " + typeCode, false);
    if (form) form->Close();
    return true;
}

}  // namespace halvex
