#pragma once
// Files that go with an e-mail (the attached "RecordData.txt", a body too
// long for the desktop program's command line): each one alone in a folder
// of its own (0700) under a per-user folder (0700, checked to be the user's
// own and no link), the file itself 0600, so no one else can read or
// replace it and the message still names it as it stands.

#include <string>

namespace halvex {

// $XDG_RUNTIME_DIR/halvex/mail, else /tmp/halvex-<uid>/mail: files sent at
// once and removed after.
std::string MailRuntimeFolder();
// $XDG_CACHE_HOME/halvex/mail, else ~/.cache/halvex/mail: files a desktop
// mail program reads later.
std::string MailCacheFolder();

// A new empty file `name` (mode 0600) in a new folder of its own under base;
// its path. EFileError when base is not the user's own private folder or
// the file cannot be made.
std::string MakePrivateMailFile(const std::string& base, const std::string& name);
// Removes a file MakePrivateMailFile made, and its folder.
void RemovePrivateMailFile(const std::string& path);
// Removes what MakePrivateMailFile made under base longer ago than
// maxAgeSeconds.
void PruneMailFiles(const std::string& base, long maxAgeSeconds);

}  // namespace halvex
