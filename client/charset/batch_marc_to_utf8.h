#pragma once
// Batch conversion of ISO 2709 record files into UTF-8: every file of the
// list becomes a ".UTF" file in its own folder, record for record.
//
// Each output is written to a temporary file beside it and renamed into
// place when the whole input has been converted, so a failure never leaves
// a half-written or mislabelled ".UTF" file behind; outputs of one batch
// never overwrite each other or any input of the batch.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/exceptions.h"
#include "utilities/object.h"

namespace halvex {

class TUTF8Converter;

// The batch cannot go on (no usable mapping, an unreadable file or record).
HALVEX_EXCEPTION(EBatchConversionError, Exception);

struct TBatchFileResult {
    std::string InputFile;
    std::string OutputFile;
    // The name the rule gives, when the output had to take another one.
    std::string PlannedOutputFile;
    int Records = 0;
    int RecordsWithUnmappedBytes = 0;
    std::size_t UnmappedBytes = 0;
};

class TBatchMARCToUTF8 : public TObject {
public:
    TBatchMARCToUTF8();
    ~TBatchMARCToUTF8() override;

    // The input files, converted in list order.
    std::vector<std::string>& Files() { return files_; }
    // The client number of the inputs' character set.
    void SetCharacterSet(int number) { characterSet_ = number; }
    int GetCharacterSet() const { return characterSet_; }

    // Converts every file. Raises EBatchConversionError before writing
    // anything when the set has no mapping to UTF-8 or it fails to load;
    // an unreadable file or record ends the batch with the files converted
    // so far in place. The results list the files done.
    void Execute();
    const std::vector<TBatchFileResult>& GetResults() const { return results_; }
    // Lines for the user about what needs a look (bytes without mapping,
    // outputs that took another name); empty when there is nothing to say.
    std::string GetReport() const;

    // Record offsets in the contents of a file: blanks and other bytes below
    // "!" before a record are skipped; when they run to the end, the index
    // is complete. Raises ReadError for a
    // length that is not five digits, is shorter than a leader, or runs past
    // the end of the data.
    static std::vector<std::int64_t> IndexRecords(std::string_view data);
    // The output the rule gives: the input's folder, its name up to the first
    // "." (the whole name without one), then ".UTF".
    static std::string OutputFileName(const std::string& inputFile);
    // Whether the set's records are UTF-8 already (6, 28, 29): they are
    // copied, only leader/09 being set.
    static bool IsUTF8Set(int number);

private:
    void ConvertFile(const std::string& inputFile, std::vector<std::string>& claimed);

    int characterSet_ = -1;
    std::vector<std::string> files_;
    std::unique_ptr<TUTF8Converter> converter_;
    std::vector<TBatchFileResult> results_;
};

}  // namespace halvex
