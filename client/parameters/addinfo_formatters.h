#pragma once
// Additional-information formatters of the shell: dates of the server's
// compact form (yyyymmdd[hh[nn[ss]]]) and patron blocks (block code, end
// date, note, one a line). RegisterAddInfoFormatters() adds them to the
// additional-information registry once; the program calls it at start.

#include <functional>
#include <string>

#include "client/protocol/diagnostic_formatter.h"
#include "utilities/date_time.h"

namespace halvex {

// 4098, 4105, 8002, 8017, 14015, 14016, 14020, 14022, 14023, 14029, 14033-14036,
// 24026, 24040: the date-time in the user's short date and long time format.
// A text that gives no date-time (too short, no number, no such date or
// time) is shown as it came.
class TDateTimeAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// 4004: the block's description, " - until <date>" when line 2 is a date,
// " - <note>" when line 3 is not empty.
class TPatronBlockAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// 14002, 14003: the server's readable particulars in the user's
// formats: a date yyyy-mm-dd as the short date, an amount 12.50 in the home
// currency. Anything else is shown as it came.
class TReadableParticularsAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// The description of a patron block code on the current connection; the
// patrons module installs its block-code list. Without one the code itself.
using TBlockCodeDescriber = std::function<std::string(const std::string& code)>;
void SetBlockCodeDescriber(TBlockCodeDescriber describer);

// Registers the formatters with TAddInfoFormatterFactory; later calls do nothing.
void RegisterAddInfoFormatters();

// The date-time of a compact text: false when it is shorter than 8
// characters, not made of numbers, or names no date or time.
bool TryCompactDateTime(const std::string& text, TDateTime& value);

}  // namespace halvex
