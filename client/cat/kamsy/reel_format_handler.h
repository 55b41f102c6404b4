#pragma once
// The category of material of a reel's format code (the codes of the reel
// value list REELBIB_FO): 'm' motion picture, 'v' videorecording, 's' sound
// recording, 'c' computer file. Codes compare exactly; a code in no list,
// the empty one too, is a motion picture. The category is also 007/00.

#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

class IReelFormatHandler : public virtual IInterface {
public:
    virtual char GetCategory(const std::string& formatCode) = 0;
};
using IReelFormatHandlerPtr = std::shared_ptr<IReelFormatHandler>;

// An IReelBibListValue whose code equals the kept code.
class TReelFormatMatch : public IUnaryFunction {
public:
    explicit TReelFormatMatch(std::string code) : code_(std::move(code)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string code_;
};

class TReelFormatHandler : public IReelFormatHandler {
public:
    char GetCategory(const std::string& formatCode) override;
    static bool ListHasCode(const std::string& formatCode, IList& list);

private:
    // The four lists of the categories' codes, made anew for each question.
    void LoadFormatLists();

    IListPtr motionPictures_, videoRecordings_, soundRecordings_, computerFiles_;
};

}  // namespace halvex
