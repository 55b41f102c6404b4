/*
 * Copies a MARC record and strips the copy according to three option lists. The parser turns each
 * option text into data fields that serve as plain carriers of a tag number and subfield codes.
 * CopyRecord clones the source, then deletes whole tags, then deletes subfields, and last blanks
 * the data of subfields. Each step works on what the previous one left, so a subfield named in
 * both lists is gone, not blank.
 */
#include "client/protocol/records/catalogue/record_copier.h"

#include <sstream>

#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

bool AllDigits(const std::string& text)
{
    // An empty text passes as well; the words tested here are never empty, because Words splits on
    // white space and drops the gaps.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::vector<std::string> Words(const std::string& value)
{
    std::vector<std::string> words;
    std::istringstream in(value);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Every entry of a list: its tag number and its codes in order.
template <class F>
void ForEachEntry(const IListPtr& list, F&& visit)
{
    for (int i = 0; i < list->Count(); ++i) {
        auto field = std::dynamic_pointer_cast<IDataField>(list->GetItem(i));
        // The codes are joined into one string, so an entry made from "245bc" reaches the visitor
        // as 245 and "bc".
        std::string codes;
        const IListPtr subfields = field->GetSubfields();
        for (int s = 0; s < subfields->Count(); ++s)
            codes += std::dynamic_pointer_cast<ISubfield>(subfields->GetItem(s))->GetCode();
        visit(field->GetTag(), codes);
    }
}

// The tags of a record with a number, in record order.
std::vector<TMARCTag*> TagsWith(const TMARCRec& record, int number)
{
    // The pointers are borrowed from the record and stay usable only while these tags remain in
    // it. Callers may change subfields but must not delete the tags.
    std::vector<TMARCTag*> tags;
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (record.GetTag(i)->GetTagNumber() == number) tags.push_back(record.GetTag(i));
    return tags;
}

// MARC control fields, 001 to 009, hold plain data without subfields, so the subfield steps pass
// them by.
bool IsControl(const TMARCTag* tag) { return tag->GetTagNumber() < 10; }

}  // namespace

TCatCopyOptionsParser::TCatCopyOptionsParser() : registry_(std::make_unique<TCatalogingRegistryInterface>()) {}
// Defined here because the header only declares the registry class, and unique_ptr needs the
// complete type to delete it.
TCatCopyOptionsParser::~TCatCopyOptionsParser() = default;

IListPtr TCatCopyOptionsParser::ParseTagOptions(const std::string& value)
{
    IListPtr list = TStdTypedListFactory::CreateList<IDataField>();
    for (const std::string& word : Words(value)) {
        // A number too long for a tag cannot name one.
        if (!AllDigits(word) || word.size() > 9) continue;
        // Nine digits at most fit an int, so stoi cannot overflow. It reads base 10, so "008"
        // becomes 8.
        list->Add(TMARCRecordFactory::CreateDataField(std::stoi(word)));
    }
    return list;
}

IListPtr TCatCopyOptionsParser::ParseSubfieldOptions(const std::string& value)
{
    IListPtr list = TStdTypedListFactory::CreateList<IDataField>();
    for (const std::string& word : Words(value)) {
        // The first three characters are the tag and each one after them is a code: "245bc" gives
        // tag 245 with b and c. A bare "245" gives an entry without codes, which changes nothing
        // in the copy.
        const std::string tag = word.substr(0, 3);
        if (!AllDigits(tag)) continue;
        auto field = TMARCRecordFactory::CreateDataField(std::stoi(tag));
        for (size_t i = 3; i < word.size(); ++i)
            field->GetSubfields()->Add(TMARCRecordFactory::CreateSubfield(word[i], ""));
        list->Add(field);
    }
    return list;
}

IListPtr TCatCopyOptionsParser::GetTagsNotToCopy()
{
    return ParseTagOptions(registry_->GetTagsNotToCopyIntoNewEditorWindow());
}

IListPtr TCatCopyOptionsParser::GetSubfieldsNotToCopy()
{
    return ParseSubfieldOptions(registry_->GetSubFieldsNotToCopyIntoNewEditorWindow());
}

IListPtr TCatCopyOptionsParser::GetDataNotToCopy()
{
    return ParseSubfieldOptions(registry_->GetDataNotToCopyIntoNewEditorWindow());
}

TPartialPtr<TMARCRec> TRecordCopier::CopyRecord(const TMARCRec* source)
{
    if (!source) return nullptr;
    // All changes go to the clone, which leaves the source as it was.
    TPartialPtr<TMARCRec> copy = source->Clone();
    TCatCopyOptionsParser parser;
    ForEachEntry(parser.GetTagsNotToCopy(), [&](int tag, const std::string&) {
        if (tag != 8) {
            copy->DeleteTags(tag);
            return;
        }
        // 008 keeps its date entered on file, which becomes today.
        if (TMARCTag* fixed = copy->FindTag(8, 0)) {
            // The first six characters of 008 are the date entered on file. Everything after them
            // is cut before the date is set to today; a tag that is not a T008Tag keeps its old
            // six characters.
            fixed->SetData(fixed->GetData().substr(0, 6));
            if (auto* typed = dynamic_cast<T008Tag*>(fixed)) typed->SetDateEnteredToday();
        }
    });
    ForEachEntry(parser.GetSubfieldsNotToCopy(), [&](int tag, const std::string& codes) {
        for (TMARCTag* field : TagsWith(*copy, tag))
            if (!IsControl(field))
                for (char code : codes) field->DeleteSubfields(code);
    });
    ForEachEntry(parser.GetDataNotToCopy(), [&](int tag, const std::string& codes) {
        for (TMARCTag* field : TagsWith(*copy, tag)) {
            if (IsControl(field)) continue;
            // Blanking removes nothing, so the positions do not shift and every repeat of a code
            // is reached. With code b, a field holding a, b, b keeps three subfields, the last two
            // empty.
            for (char code : codes)
                for (int i = 0; i < field->GetSubfieldCount(); ++i)
                    if (field->GetSubfieldCodeAt(i) == code) field->SetSubfieldAt(i, "");
        }
    });
    return copy;
}

}  // namespace halvex
