#pragma once
// The import tests' answers: an Update answer as the stand-in sends it, with
// diagnostics of any set, and the folders and message texts of a run.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/cat/editor/editor_services.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::import_test {

struct TAnswerDiagnostic {
    const char* Set;
    int Condition;
    std::string AddInfo;
};

inline const char* const kBib1 = "1.2.840.10003.4.1";

// One record's Update answer: its update status (1 done, 2 partial, 3
// failed), the record's status (1 saved, 4 not) and note, and the
// diagnostics (the record's, or the global ones of a failed update).
inline std::unique_ptr<TXarExtendedServicesResponse> UpdateAnswer(int updateStatus, int recordStatus,
                                                              const std::string& note,
                                                              const std::vector<TAnswerDiagnostic>& diagnostics)
{
    TBERValue alternative = testing::UpdateTaskPackage(updateStatus, {}, {{recordStatus, note, {}}});
    TBERValue list = TBERValue::SequenceOf();
    for (const TAnswerDiagnostic& d : diagnostics) {
        TBERValue format = TBERValue::Sequence(ber_tables::DefaultDiagFormat);
        format[0] = TBERValue::Text(d.Set, TTagKind::TTbPOID);
        format[1] = TBERValue::Integer(d.Condition);
        if (!d.AddInfo.empty()) format[2] = TBERValue::Text(d.AddInfo, TTagKind::TTbPChar);
        list.Items().push_back(TBERValue::Choice(-16, std::move(format)));
    }
    TBERValue& target = alternative[1][0];
    if (updateStatus == 3)
        target[1] = std::move(list);
    else
        target[2].Items()[0][3] = std::move(list);
    return std::make_unique<TXarExtendedServicesResponse>(
        nullptr, testing::ESResponseWithPackage(1, kUpdatePackageOid, std::move(alternative)));
}

// The editor manager's part the imports use: what it was handed.
class TRecordingEditors : public IEditorManager {
public:
    struct TOpened {
        TPartialPtr<TMARCRec> Record;
        TConnection* Connection;
        bool Imported;
    };
    void CancelModLock(TMARCRec&) override {}
    void EditRecord(TPartialPtr<TMARCRec> record, TConnection* connection, bool imported) override
    {
        Opened.push_back({std::move(record), connection, imported});
    }
    std::vector<TOpened> Opened;
};

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A settings store and data folder of the test's own; diagnostics worded
// as the program words them.
class ImportTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        folders_.emplace("import");
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterValidationDiagnosticFormatter();
        SetDiagnosticMessageFormatter([](const IDiagnostic& d) { return FormatDiagnostic(d); });
    }
    void TearDown() override
    {
        SetDiagnosticMessageFormatter(nullptr);
        TUiTest::TearDown();
        folders_.reset();
    }
    // A written file against the golden file testdata/<name>.
    static void ExpectGolden(const std::string& written, const std::string& name)
    {
        EXPECT_EQ(written, ReadWhole(std::string(HALVEX_SOURCE_DIR) + "/client/cat/import/testdata/" + name)) << name;
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

}  // namespace halvex::import_test
