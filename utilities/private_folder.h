#pragma once
// A private folder for the files of one run of an outside program (the
// validator, the record converter): mode 0700 in the user's runtime folder,
// else the temporary folder, so that no other user can read what is written
// there or plant a file for the program; removed with its files.

#include <string>

namespace halvex {

class TPrivateFolder {
public:
    // prefix names the folder ("halvex-validate" makes halvex-validate-XXXXXX).
    explicit TPrivateFolder(const std::string& prefix);
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    // Empty when no folder could be made (errno says why).
    const std::string& Path() const { return path_; }
    // The folder asked for ("<base>/<prefix>-XXXXXX"), made or not.
    const std::string& Tried() const { return tried_; }

private:
    std::string path_;
    std::string tried_;
};

}  // namespace halvex
