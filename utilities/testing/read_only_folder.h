#pragma once
// A folder no one may write to for as long as the object lives, for tests
// of writes that must fail. Root ignores the permission bits, so for root
// the folder is made immutable instead (FS_IOC_SETFLAGS); Made() is false
// where neither works (a file system without the flag, say).

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace halvex::testing_support {

class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(std::string folder) : folder_(std::move(folder)) { made_ = Set(true); }
    ~TReadOnlyFolder() {
        if (made_) Set(false);
    }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
    bool Made() const { return made_; }

private:
    bool Set(bool readOnly) {
        if (geteuid() != 0) return chmod(folder_.c_str(), readOnly ? 0500 : 0700) == 0;
        const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    std::string folder_;
    bool made_ = false;
};

}  // namespace halvex::testing_support
