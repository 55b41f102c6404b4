#pragma once
// The record-load options string of a vendor's MARC orders and requests:
// free options, "-x" duplicate tests ("020&035{1}", an action digit or a
// merge name in braces, one after another), "-r" merges ("M{a/b/c}", one
// after another) and "-d" the record-load number of the file's character
// set. One reader for the dialog that edits the string and the server job
// that applies it.

#include <string>
#include <vector>

namespace halvex {

struct TRecordLoadTest {
    std::string Tags;    // "020&035"
    std::string Action;  // "0" to "6", or a merge name
    bool operator==(const TRecordLoadTest&) const = default;
};

struct TRecordLoadMerge {
    std::string Name;
    std::string Rules;  // "a/b/c": the rules each followed by "/", then the default
    bool operator==(const TRecordLoadMerge&) const = default;
};

struct TRecordLoadOptions {
    // Every text that is no recognised option, in its order, one blank between.
    std::string Other;
    std::vector<TRecordLoadTest> Tests;
    std::vector<TRecordLoadMerge> Merges;
    int CharacterSet = -1;  // the record-load number; -1 none
    bool operator==(const TRecordLoadOptions&) const = default;
};

// "-x", "-r" and "-d" are read wherever they stand (several of each add
// up; a later "-d" wins); a "-d" without a number is kept as free text.
TRecordLoadOptions ReadRecordLoadOptions(const std::string& text);
// The free options and a blank, then " -x..." (without its leading blank),
// " -r..." and " -d<n>" for what is present.
std::string BuildRecordLoadOptions(const TRecordLoadOptions& options);

}  // namespace halvex
