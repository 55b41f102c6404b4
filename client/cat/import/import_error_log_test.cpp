// The error log of an import run: the entries of an outside-service run with
// the record's dump, of an XML run without, and a log that cannot be opened.

#include "client/cat/import/import_error_log.h"

#include <filesystem>
#include <fstream>

#include "client/cat/import/import_test_support.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "server/iso_record.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::import_test {
namespace {

class ImportErrorLogTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        RegisterTypedTagClasses();
        folder_ = folders_->MakeDataFolder("import");
        TCatalogingRegistryInterface settings;
        settings.SetOCLCImportExportFile(folder_ + "/export.mrc");
        settings.SetImportDateTime("12/17/2026 9:14:03 AM");
        settings.SetXMLImportFile(folder_ + "/records.xml");
        settings.SetXMLImportDateTime("12/17/2026 3:02:11 PM");
    }
    // A log with the test's own folder written as "<data>".
    std::string Log(const std::string& name)
    {
        std::string text = ReadWhole(folder_ + "/" + name);
        for (size_t at = text.find(folder_); at != std::string::npos; at = text.find(folder_, at))
            text.replace(at, folder_.size(), "<data>");
        return text;
    }
    std::string folder_;
};

// A serial with a coded 007, a 245 whose second indicator is empty and an
// 022 that is its ISSN.
TPartialPtr<TMARCRec> Serial()
{
    server::TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields = {{"001", "ocm0012"},
                     {"007", "cr unu"},
                     {"245", server::DataField("1 ", {{'a', "Port of call."}})},
                     {"022", server::DataField("0 ", {{'a', "0317-8471"}})}};
    return TMARCRecFactory::CreateRecord(server::BuildIso(record), "1.2.840.10003.5.10");
}

TEST_F(ImportErrorLogTest, AnOutsideServiceRunLogsTheRecordAndItsMessages)
{
    const auto record = Serial();
    ASSERT_TRUE(record);
    TImportErrorLog log(false);
    EXPECT_FALSE(log.IsOpened());
    const auto failed = UpdateAnswer(3, 4, "", {{kValidationErrorSet, 220099, "022"}});
    log.LogResponse(TExtendedServicesValidator(failed.get()), record.get(), 1);
    const auto warned = UpdateAnswer(1, 1, "18 101 Record inserted", {{kValidationWarningSet, 290018, "245"}});
    log.LogResponse(TExtendedServicesValidator(warned.get()), record.get(), 2);
    log.CloseLog();
    ExpectGolden(Log("export.err"), "outside_run.err");

    // A validate-only run writes its own log beside the export file.
    TCatalogingRegistryInterface().SetImportValidateWithDatabaseOnly(true);
    TImportErrorLog validating(false);
    EXPECT_EQ(validating.GetFileName(), folder_ + "/export.errv");
}

TEST_F(ImportErrorLogTest, AnXMLRunLogsNeitherISSNNorRecord)
{
    TImportErrorLog log(true);
    const auto kept = UpdateAnswer(2, 4, "17 101 Record put into error state", {{kBib1, 5711, ""}});
    log.LogResponse(TExtendedServicesValidator(kept.get()), nullptr, 3);
    log.CloseLog();
    ExpectGolden(Log("records.err"), "xml_run.err");
}

TEST_F(ImportErrorLogTest, ALogThatCannotBeOpenedIsReportedOnce)
{
    // The log's folder would have to be made inside a file.
    std::ofstream(folder_ + "/plain") << "x";
    TCatalogingRegistryInterface().SetXMLImportFile(folder_ + "/plain/records.xml");
    TImportErrorLog log(true);
    const auto failed = UpdateAnswer(3, 4, "", {{kValidationErrorSet, 290000, "245"}});
    const TExtendedServicesValidator validator(failed.get());
    EXPECT_THROW(log.LogResponse(validator, nullptr, 1), std::exception);
    EXPECT_NO_THROW(log.LogResponse(validator, nullptr, 2));
    EXPECT_NO_THROW(log.LogResponse(validator, nullptr, 3));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/plain/records.err"));
}

}  // namespace
}  // namespace halvex::import_test
