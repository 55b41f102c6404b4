/*
 * Checks the permission rules against in-memory connections whose denied keys each test sets for
 * itself, and a locator whose answers are plain fields. MakeRecord sets the leader type, authority
 * level and 008 data that decide which key is asked for. The tests then deny chosen keys and
 * compare the answers for editing and deleting.
 */
#include "client/protocol/records/catalogue/record_permissions.h"

#include <gtest/gtest.h>

#include <set>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex {
namespace {

// Denies exactly the keys in the public set and allows the rest, so a test can change permissions
// between two checks. Keys match as a whole: denying one ending in "edit.all" denies nothing
// narrower.
class FakeConnection : public IRecordPermissionSource {
public:
    explicit FakeConnection(std::string info, bool own = true) : info_(std::move(info)), own_(own) {}
    bool IsOwnServer() const override { return own_; }
    bool PermissionDenied(const std::string& key) const override { return denied.count(key) > 0; }
    std::string GetInfo() const override { return info_; }
    std::set<std::string> denied;

private:
    std::string info_;
    bool own_;
};

// Ignores the record it is asked about, so the fields alone steer the answers. Left untouched, it
// stands for a client with no connections.
class FakeLocator : public IRecordConnectionLocator {
public:
    TRecordPermissionSourcePtr GetRecordConnection(const TMARCRec&) const override { return own; }
    TRecordPermissionSourcePtr GetCurrentConnection() const override { return current; }
    std::vector<TRecordPermissionSourcePtr> GetOpenConnections() const override { return open; }
    TRecordPermissionSourcePtr own, current;
    std::vector<TRecordPermissionSourcePtr> open;
};

// leader/06 gives the kind; an authority's kind letter is its system-data level.
TPartialPtr<TMARCRec> MakeRecord(char type, char authorityLevel = ' ', const std::string& data008 = "") {
    RegisterTypedTagClasses();
    auto record = MakePartial<TMARCRec>();
    // Positions count from 1 in this call, so 7 is the place that leader/06 names when counting
    // from 0.
    record->SetLeaderChar(7, type);
    if (!data008.empty()) record->AppendTag("008", "", data008);
    // A space stands for no level, and the record is then left without one.
    if (authorityLevel != ' ') SetRecordBibLevel(*record, authorityLevel);
    return record;
}

TEST(RecordPermissions, KeysByRecordKind) {
    struct Case {
        char type;
        const char* editKey;
        const char* deleteKey;
    } cases[] = {
        {'a', "recordAccess.bibliographic.edit", "recordAccess.bibliographic.delete"},
        {'x', "recordAccess.holdings.edit", "recordAccess.holdings.delete"},
    };
    for (const Case& c : cases) {
        const auto record = MakeRecord(c.type);
        FakeConnection connection("own");
        EXPECT_TRUE(CanEditRecord(connection, record.get()));
        // The assignment replaces the whole set, so one key is denied at a time. That shows
        // editing and deleting do not affect each other.
        connection.denied = {c.editKey};
        EXPECT_FALSE(CanEditRecord(connection, record.get())) << c.editKey;
        EXPECT_TRUE(CanDeleteRecord(connection, record.get()));
        connection.denied = {c.deleteKey};
        EXPECT_FALSE(CanDeleteRecord(connection, record.get())) << c.deleteKey;
    }
}

TEST(RecordPermissions, ForeignServerAllowsNeitherEditNorDelete) {
    // The three types lead to the bibliographic, authority and holdings keys. No key is denied, so
    // each refusal comes from the server test alone.
    for (char type : {'a', 'z', 'x'}) {
        const auto record = MakeRecord(type);
        FakeConnection foreign("other", false);
        EXPECT_FALSE(CanEditRecord(foreign, record.get())) << type;
        EXPECT_FALSE(CanDeleteRecord(foreign, record.get())) << type;
    }
    FakeConnection foreign("other", false);
    // The server is tested before the record, so even a null record is refused here, while the own
    // server below allows it.
    EXPECT_FALSE(CanEditRecord(foreign, nullptr));
    FakeConnection own("own");
    EXPECT_TRUE(CanEditRecord(own, nullptr));
    EXPECT_TRUE(CanDeleteRecord(own, nullptr));
}

// Walks through the two steps of the authority test. For 'w', denying "all" or genreForm alone
// still allows editing, and only both together refuse it. The letter 'q' has no key of its own and
// stays allowed with "all" denied.
TEST(RecordPermissions, AuthorityKindKeys) {
    struct Case {
        char level;
        std::set<std::string> denied;
        bool canEdit;
    } cases[] = {
        {'w', {"recordAccess.authority.edit.all"}, true},
        {'w', {"recordAccess.authority.edit.all", "recordAccess.authority.edit.genreForm"}, false},
        {'w', {"recordAccess.authority.edit.genreForm"}, true},
        {'x', {"recordAccess.authority.edit.all", "recordAccess.authority.edit.authorName"}, false},
        {'t', {"recordAccess.authority.edit.all", "recordAccess.authority.edit.r-titleSeries"}, false},
        {'q', {"recordAccess.authority.edit.all"}, true},
    };
    for (const Case& c : cases) {
        const auto record = MakeRecord('z', c.level);
        FakeConnection connection("own");
        connection.denied = c.denied;
        // rbegin gives the last key in sorted order to label a failure; it may be dereferenced
        // because no case has an empty set.
        EXPECT_EQ(CanEditRecord(connection, record.get()), c.canEdit) << c.level << " " << *c.denied.rbegin();
    }
}

// The subject system is the character at index 11 of the 008 data: 'a', '|' and a space in the
// refused cases. The second case denies both broad keys but not subjectLC, and that one key is
// enough to allow deletion.
TEST(RecordPermissions, SubjectAuthoritiesBySubjectSystem) {
    const std::string all = "recordAccess.authority.delete.all";
    const std::string subject = "recordAccess.authority.delete.subject";
    struct Case {
        std::string data008;
        std::set<std::string> denied;
        bool canDelete;
    } cases[] = {
        {"860211n| aaannaab |a aaa      ", {all, subject, "recordAccess.authority.delete.subjectLC"}, false},
        {"860211n| aaannaab |a aaa      ", {all, subject}, true},
        {"860211n| aa|nnaab |a aaa      ", {all, subject, "recordAccess.authority.delete.subjectNoAttemptToCode"},
         false},
        {"860211n| aa nnaab |a aaa      ", {all, subject, "recordAccess.authority.delete.subjectBlank"}, false},
        // 11 characters: no subject system, whatever the keys say.
        {"860211n| aa", {all, subject, "recordAccess.authority.delete.subjectBlank"}, true},
    };
    for (const Case& c : cases) {
        const auto record = MakeRecord('z', 'y', c.data008);
        FakeConnection connection("own");
        connection.denied = c.denied;
        EXPECT_EQ(CanDeleteRecord(connection, record.get()), c.canDelete) << c.data008;
        // The denied keys are all delete keys, so editing must stay allowed for the same record.
        EXPECT_TRUE(CanEditRecord(connection, record.get()));
    }
}

TEST(RecordPermissions, EditDeniedServersInListOrder) {
    const auto record = MakeRecord('a');
    auto a = std::make_shared<FakeConnection>("Alpha", false);
    auto b = std::make_shared<FakeConnection>("Beta");
    auto c = std::make_shared<FakeConnection>("Gamma");
    c->denied = {"recordAccess.bibliographic.edit"};
    // Alpha is listed for its server kind and Gamma for its denied key; Beta may edit and is left
    // out without leaving a stray separator.
    EXPECT_EQ(GetEditDeniedServers({a, b, c}, record.get()), "Alpha, Gamma");
    EXPECT_EQ(GetEditDeniedServers({b}, record.get()), "");
}

// Changes one record and one locator step by step, so each check depends on the lines before it.
TEST(RecordPermissions, RecordLevelQuestions) {
    auto record = MakeRecord('a');
    FakeLocator locator;
    EXPECT_FALSE(CanEdit(locator, *record));
    EXPECT_FALSE(CanDelete(locator, *record));
    // Nothing is open, and with fewer than two connections copying is allowed without a permission
    // test.
    EXPECT_TRUE(CanCopyToAnotherConnection(locator, *record));

    auto own = std::make_shared<FakeConnection>("own");
    auto foreign = std::make_shared<FakeConnection>("foreign", false);
    locator.current = own;
    // The record has no connection of its own yet, so the current one decides.
    EXPECT_TRUE(CanEdit(locator, *record));
    record->SetIsWorkform(true);
    EXPECT_FALSE(CanEdit(locator, *record));
    EXPECT_FALSE(CanCopyToAnotherConnection(locator, *record));
    record->SetIsWorkform(false);

    locator.own = foreign;
    // The current connection would still allow editing, but the record's own one now decides and
    // refuses.
    EXPECT_FALSE(CanEdit(locator, *record));
    EXPECT_FALSE(CanDelete(locator, *record));
    locator.open = {foreign, own};
    // The foreign connection is the record's own and is skipped, which leaves the other one, and
    // that one allows editing.
    EXPECT_TRUE(CanCopyToAnotherConnection(locator, *record));
    locator.own = own;
    EXPECT_TRUE(CanDelete(locator, *record));
    // With the roles swapped, the only candidate left is the foreign server, which refuses.
    EXPECT_FALSE(CanCopyToAnotherConnection(locator, *record));
}

}  // namespace
}  // namespace halvex
