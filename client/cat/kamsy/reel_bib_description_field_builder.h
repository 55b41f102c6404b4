#pragma once
// The reel record's physical description (007) from its field model.

namespace halvex {

class IReelBibFields;
class TMARCRec;

class TReelBibDescriptionFieldBuilder {
public:
    // Every 007 of the record goes; the one of the format's category is
    // appended after the record's last field.
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
};

}  // namespace halvex
