#pragma once
// GRS-1 elements that hold secrets, by the schema of their record: the FTP
// password (4, 59) of a vendor's customer accounts (schema .24.8). The
// elements are ordinary text elements on the wire, so the codec's per-field
// secret marks cannot reach them: the codec trace asks this rule instead,
// and the stand-in server's log masks them by it too.

#include <string>
#include <vector>

namespace halvex {

class TBERValue;

class TGRS1Secrets {
public:
    TGRS1Secrets() = delete;

    // The content values (the ElementData of each TaggedElement) of the
    // secret elements of a decoded element list, at any depth; none for a
    // record of another schema.
    static std::vector<const TBERValue*> FindSecretContents(const TBERValue& elementList);
    // Once: the codec trace hides them in GRS-1 records both ways.
    static void InstallTraceMask();
};

}  // namespace halvex
