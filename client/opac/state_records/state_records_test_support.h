#pragma once
// The records-by-state windows over the stand-in server: the demo state
// records, and an XML editor seam that records what the window asks of it.

#include <string>
#include <vector>

#include "client/opac/state_records/view_state_records_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"

namespace halvex::opac_test {

class TRecordingStateXmlEditor : public IStateRecordXmlEditor {
public:
    std::vector<std::string> Calls;
    bool ConfirmAnswer = true;
    bool EditorStarts = true;

    std::string WriteTempXMLFile(const std::string& xml) override
    {
        Calls.push_back("write");
        Written = xml;
        return "/nonexistent/state-record.xml";
    }
    int64_t FileAge(const std::string&) override { return Age; }
    bool OpenInXMLEditor(const std::string& file, TMARCRec&, TConnection*, int64_t& fileAge) override
    {
        Calls.push_back("xml-editor " + file);
        fileAge = Age;
        return EditorStarts;
    }
    std::string ReadXMLFile(const std::string&) override { return Written; }
    void CloseEditorWindow(TMARCRec&) override { Calls.push_back("close-editor"); }
    bool IsEditorClosed() override { return false; }
    void UnlockRecord(TMARCRec&) override { Calls.push_back("unlock"); }
    void SendXMLUpdate(TMARCRec&, const std::string&, THalvexForm&) override { Calls.push_back("send-xml"); }
    bool ConfirmMARCEditWithXML() override
    {
        Calls.push_back("warning");
        return ConfirmAnswer;
    }
    void OpenRecordInEditor(TMARCRec& record) override
    {
        Calls.push_back("marc-editor " + TMARCGeneralAdapter::GetControlNumber(&record));
    }

    std::string Written;
    int64_t Age = 1;
};

}  // namespace halvex::opac_test
