#pragma once
// Deleting a record from a form-based record window (the archive levels, the
// customer patron editor): an Update with action 3 on the record's own
// connection, no question first. The server's messages go to a message
// window, which shows itself only when it holds some.

namespace halvex {

class TMARCRec;

namespace ui {
class TForm;
}

class TRecordDeleter {
public:
    // On success: the "RecordDeleted" information box, the notice
    // "<control number> <type code>" to every open window (flag false, a
    // deletion) and form closed. Without a connection nothing happens.
    // True when the server deleted the record.
    static bool DeleteRecord(TMARCRec& record, ui::TForm* form);
};

}  // namespace halvex
