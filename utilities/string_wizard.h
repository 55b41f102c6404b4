#pragma once
// The client's toolkit of string operations. Strings are UTF-8 byte strings;
// positions and lengths are 1-based byte counts unless a name says UTF8 (then
// they count characters). Out-of-range field numbers and counts give an empty
// string or the string unchanged; nothing here raises for ordinary input.

#include <string>
#include <vector>

#include "utilities/date_time.h"

namespace halvex {

class TStringWizard {
public:
    TStringWizard() = delete;

    // Fields: k delimiters make k + 1 fields, numbered from 1.
    static int FieldCount(const std::string& s, char delimiter);
    static std::string GetField(const std::string& s, char delimiter, int index);
    static std::string GetFieldWithDelimiter(const std::string& s, char delimiter, int index);
    // A run of delimiters separates like one; a run at the start makes word 1 empty.
    static std::string GetWord(const std::string& s, char delimiter, int index);
    static std::string GetFieldsFrom(const std::string& s, char delimiter, int index);
    static std::string GetFieldsThrough(const std::string& s, char delimiter, int index);
    static std::string GetFirstField(const std::string& s, char delimiter);
    static std::string GetLastField(const std::string& s, char delimiter);
    static bool IsFieldOf(const std::string& value, const std::string& list, char delimiter);
    static std::string GetFieldEndingWith(const std::string& s, char delimiter, int index,
                                          const std::string& suffix);
    static std::string ReplaceField(const std::string& s, char delimiter, int index,
                                    const std::string& value);
    static std::string ReplaceLastField(const std::string& s, char delimiter,
                                        const std::string& value);
    static std::string InsertField(const std::string& s, char delimiter, int index,
                                   const std::string& value, bool after);
    static std::string MoveField(const std::string& s, char delimiter, int toIndex,
                                 int fromIndex);
    static std::string DeleteField(const std::string& s, char delimiter, int index);

    // Characters, counts and tests (digits and letters are ASCII only).
    static int CountDigits(const std::string& s);
    static int CountChar(const std::string& s, char c);
    static bool ContainsChar(const std::string& s, char c);
    static int LastCharPos(const std::string& s, char c);
    static int CountOccurrences(const std::string& sub, const std::string& s);
    static bool SubstringAt(const std::string& sub, const std::string& s, int pos);
    static bool IsNumeric(const std::string& s);
    static bool IsAlphabetic(const std::string& s);
    static bool IsDigit(char c);
    static bool IsLetter(char c);
    static bool IsLetterOrDigit(char c);
    static std::string ExtractFirstNumber(const std::string& s);
    static std::string ExtractLastNumber(const std::string& s);
    // The digits and the locale's decimal separator (FormatSettings()).
    static std::string KeepNumberChars(const std::string& s);
    static std::string RemoveChar(const std::string& s, char c);
    static std::string ExtractAfterDelimiter(const std::string& s, int count, char stop,
                                             char counted);

    // Whitespace, trimming and lists.
    static std::string TrimSpaces(const std::string& s);
    static std::string CollapseWhitespace(const std::string& s);
    static std::string LineBreaksToSpaces(const std::string& s);
    static std::string TrimTrailingPunctuation(const std::string& s);
    static std::string StripUTF8BOM(const std::string& s);
    static std::vector<std::string> CreateWhitespaceList();
    static std::vector<std::string> CreatePunctuationList();
    // Lines of at most width bytes where words allow; a longer word stands alone.
    static std::vector<std::string> WrapText(const std::string& s, int width);
    static std::string PadLeft(const std::string& s, int width, char c);
    // Comma text: commas and blanks (and control characters) separate
    // entries, double quotes group one (a doubled quote inside stands for
    // one); a comma at the very end adds an empty entry. "" gives none.
    static std::vector<std::string> SplitCommaText(const std::string& s);
    // The text after the first "=" of the first line whose text before it
    // equals name without regard to ASCII case; empty when there is none.
    static std::string ValueOfName(const std::vector<std::string>& lines, const std::string& name);

    enum TReplaceFlags { rfReplaceAll = 1, rfIgnoreCase = 2 };
    // Ignoring case compares characters by their simple upper-case forms.
    static std::string ReplaceText(const std::string& s, const std::string& oldText,
                                   const std::string& newText, int flags);

    // UTF-8 characters; a sequence's length comes from its lead byte alone.
    static int UTF8SequenceLength(unsigned char lead);
    static int FirstCharLength(const std::string& s);
    static int UTF8CharCount(const std::string& s);
    static int UTF8CharIndex(const std::string& s, int n);
    static std::string UTF8LeftChars(const std::string& s, int count, bool ellipsis);
    static std::string UTF8LeftBytes(const std::string& s, int maxBytes);
    static std::string UTF8RestAfter(const std::string& s, int count);
    static std::string UTF8CopyTo(const std::string& s, int count);

    // Encoding, dates and measures.
    static std::string URLEncode(const std::string& s);
    // The format letters of FormatDateTime (utilities/date_time.h).
    static std::string FormatDateTimeUTF8(const std::string& format, TDateTime value);
    static std::string GetQuarter(TDateTime value);
    static std::string MonthName(int n);
    // 3 * (average character width - 2); the caller reads the width from its
    // canvas's font metrics (the window layer owns canvases).
    static int GetCharWidthPadding(int averageCharWidth);
};

}  // namespace halvex
