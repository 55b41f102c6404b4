#pragma once
// Fills the registry's rows of the generators built so far: the plain, MARC
// and view generators and the Browse window's list. Program start calls it.

namespace halvex {

void InstallOutputGenerators();

}  // namespace halvex
