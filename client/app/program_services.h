#pragma once
// The registrations and hooks program start installs before the first
// window (docs/startup.md): the record classes the libraries cannot register
// themselves, and the services of the window layer that the lower layers
// reach through hooks.

namespace halvex {

// Idempotent: a second call installs the same services again.
void InstallProgramServices();
// Takes back the hooks that reach windows or the connection handler (the
// registrations stay); run after the message loop has ended.
void RemoveProgramServices();

}  // namespace halvex
