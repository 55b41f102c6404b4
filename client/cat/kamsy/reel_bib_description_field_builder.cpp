/*
 * Replaces a record's 007 fields with one built for the category of the reel's format code.
 */
#include "client/cat/kamsy/reel_bib_description_field_builder.h"

#include <string>

#include "client/cat/kamsy/description_tag_builders.h"
#include "client/cat/kamsy/reel_bib_fields.h"
#include "client/cat/kamsy/reel_format_handler.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

// Index 0 names the next 007 after each deletion, so the loop ends when none is left. Deletion
// comes first: if the chosen builder returns an empty text, the record ends up without a 007.
void TReelBibDescriptionFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    while (record.FindTag(7, 0)) record.DeleteTag(7, 0);
    const std::string format = fields.GetFormatCode();
    std::string text;
    switch (TReelFormatHandler().GetCategory(format)) {
        case 'v':
            text = TVideoRecordingTagBuilder::BuildTag(fields);
            break;
        case 's':
            text = TSoundRecordingTagBuilder::BuildTag(format, fields.GetPlaySpeed(), fields.GetStereoMono());
            break;
        case 'c':
            text = TElectronicResourceTagBuilder::BuildTag(format);
            break;
        // Any category other than "v", "s" and "c" is built as a motion picture.
        default:
            text = TMotionPictureTagBuilder::BuildTag(fields);
            break;
    }
    // The first character is the field's category of material.
    if (!text.empty()) record.AppendTag("007", text.substr(0, 1), text.substr(1));
}

}  // namespace halvex
