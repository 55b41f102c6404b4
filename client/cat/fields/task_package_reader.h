#pragma once
// The OPAC record's reader of task-package records (records/opac_record.h),
// over the extended services' task package record. Program start calls
// InstallTaskPackageRecordReader once.

namespace halvex {

void InstallTaskPackageRecordReader();

}  // namespace halvex
