#pragma once
// The describing fields of a title record, one builder per field: WriteField
// puts the model into the record (the field's old occurrences go first),
// ReadField takes it back. The record is the archive's house style: labels
// in the notes, the credits packed in a fixed order, full stops put on when
// written and taken off when read.
//
//   008  date entered kept; "s" and a year (a decade "1960s" as "196u"),
//        "m" and two years, or "b"; "xxk", the minutes, "mu||| d". Not read.
//   242  Welsh title ($y "wel"), English title ($y "eng"); the second 242
//        read is always the English one
//   245  original title and the medium of its original format ($h)
//   250  version
//   260  "[S.l.] :", the production company and the distributor
//        ("[Distributor]"), the date ("ca. [1960]", "[196-]"); only the
//        first 260 is replaced
//   306  playing time hhmmss, always written ("000000" for none)
//   351  "Title level.", only when the record has no 351
//   490  series title (read from a 440 without a 490); every 440 goes
//   500  title supplied, sound or silent, title and date sources, other
//        note, based-on
//   505  shot list address
//   508  the credits ("Design: ... ; Director: ..."), other credits second
//   511  cast
//   520  summary; the synopsis has first indicator 2
//   534  original format; "not allocated" when there is none
//   546  "Dubbed" or "Subtitled", " from " and " to " a language. A 546
//        that begins with neither word is another note: it reads as "None"
//        and is kept when the record is written
//   556  related material

#include <string>

namespace halvex {

class ITitleBibFields;
class TMARCRec;

class TTitleBibDateFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
};

class TTitleBibTitleFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibEditionFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibPublicationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibPlaytimeFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibSeriesFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibGeneralNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibContentsNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibCreditsFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibParticipantFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibSummaryFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibOriginalVersionFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibLanguageNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibRelatedMaterialFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibRealTitleFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
    // "[motion picture].", "[sound recording]." or "[videorecording]." by
    // the exact name of the original format.
    static std::string GetMediumDesignator(const std::string& originalFormat);
};

class TTitleBibOrganizationFieldBuilder {
public:
    static void WriteField(TMARCRec& record);
};

}  // namespace halvex
