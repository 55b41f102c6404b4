#pragma once
// The records of a MARCXML or MODS file, each written out as an XML
// document of its own for the server to load. The file is read whole with
// libxml2: no network, no DTD, no entity expansion, and blanks kept as they
// stand (a leader's or an 008's blanks are data). A record element is the
// element of the asked name, with or without a namespace prefix ("record",
// "marc:record"); an element without content (a self-closing record) is
// passed over, and an element of that name inside a record belongs to it.
// Its document is "<?xml version="1.0" encoding="UTF-8"?>", the element in
// UTF-8 with every namespace declaration in scope on its start tag (also
// those made on the collection around it), and CR LF; whatever the record's
// length and the file's own encoding.

#include <functional>
#include <string>

typedef struct _xmlDoc xmlDoc;

namespace halvex {

class TXMLRecordFile {
public:
    TXMLRecordFile() = default;
    ~TXMLRecordFile();
    TXMLRecordFile(const TXMLRecordFile&) = delete;
    TXMLRecordFile& operator=(const TXMLRecordFile&) = delete;

    // False with GetError() ("line 3: Opening and ending tag mismatch ...")
    // when the file cannot be read, is not well formed, or uses entities of
    // its own (which are not expanded).
    bool Load(const std::string& path);
    bool LoadText(const std::string& text, const std::string& name = "records.xml");
    const std::string& GetError() const { return error_; }

    // Calls visit with the document of each record element, in file order,
    // until it answers false; the number of records visited.
    int ForEachRecord(const std::string& elementName,
                      const std::function<bool(const std::string& document)>& visit) const;

private:
    xmlDoc* doc_ = nullptr;
    std::string error_;
};

}  // namespace halvex
