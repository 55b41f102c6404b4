// Where this build's sources, build tree and shared test data are, for the
// tests, benchmarks and test programs (cmake/Halvex.cmake,
// halvex_relocatable_paths). Included into each of their files by the build.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
// root: "s" the sources, "b" the build tree, "d" the shared test data;
// relative: a path below it ("" for the root itself). Never null for a path
// the build wrote into a definition.
const char* halvex_build_path(const char* root, const char* relative);
#ifdef __cplusplus
}
#endif
