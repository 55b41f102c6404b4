/*
 * Presents a GRS-1 tag tree as typed views of the reminders in it. Constructing the record builds
 * the list of reminders at once, while the periodicals and issues below them are wrapped only when
 * a caller first asks. ViewsOf does the walk at all three levels, and the scalar getters read the
 * tree anew on each call. The factories put a null check in front of each view.
 */
#include "client/regoffice/zun_reminder_response.h"

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

constexpr int32_t kTagType = 4;
constexpr int kSchemaReminders = 59;

// One view for each element of the tag under parent, in element order.
template <class I>
IListPtr ViewsOf(const TXarTaggedElement* parent, int32_t tag,
                 std::shared_ptr<I> (*create)(const TXarTaggedElement*))
{
    // Always a list, empty when the tag does not occur, so callers can use a null pointer to mean
    // not built yet.
    IListPtr list = TStdTypedListFactory::CreateList<I>();
    const int count = TGRS1TagAdapter::CountElements(kTagType, tag, parent);
    // Occurrences count from 1: with three matching elements i runs 1, 2, 3. The null check keeps
    // the factories from raising for an element that cannot be found.
    for (int i = 1; i <= count; ++i)
        if (const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kTagType, tag, i, false, parent))
            list->Append(create(element));
    return list;
}

}  // namespace

std::string THoldingsIssue::GetIssueText() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 6, 1, false, element_);
}

std::string THoldingsIssue::GetPatternText() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 7, 1, false, element_);
}

std::string THoldingsIssue::GetLanguageName() const
{
    return TMARCLanguageNamesModule::Default().GetLanguageName(
        TGRS1TagAdapter::GetString("", kTagType, 8, 1, false, element_));
}

bool THoldingsIssue::GetRawFlag() const { return TGRS1TagAdapter::GetBoolean(false, kTagType, 9, 1, false, element_); }

int32_t THoldingsIssue::GetReceivedCount() const
{
    return TGRS1TagAdapter::GetInteger(0, kTagType, 10, 1, false, element_);
}

int32_t TBibIDHoldingsIssue::GetBibID() const { return TGRS1TagAdapter::GetInteger(0, kTagType, 4, 1, false, element_); }

IListPtr TBibIDHoldingsIssue::GetIssues()
{
    // An element without issues gets an empty list, not a null one, so its tags are counted only
    // once.
    if (!issues_) issues_ = ViewsOf<IHoldingsIssue>(element_, 5, &THoldingsIssueFactory::CreateIssue);
    return issues_;
}

int32_t TZunReminder::GetAuthorityNumber() const
{
    return TGRS1TagAdapter::GetInteger(0, kTagType, 2, 1, false, element_);
}

IListPtr TZunReminder::GetPeriodicals()
{
    if (!periodicals_)
        periodicals_ = ViewsOf<IBibIDHoldingsIssue>(element_, 3, &TBibIDHoldingsIssueFactory::CreateIssue);
    return periodicals_;
}

std::shared_ptr<IZunReminder> TZunReminderFactory::CreateReminder(const TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("ZunReminderBibIDList: Constructor was given NIL tag pointer");
    return std::make_shared<TZunReminder>(element);
}

std::shared_ptr<IBibIDHoldingsIssue> TBibIDHoldingsIssueFactory::CreateIssue(const TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("NewBibIDHoldingsIssue: Constructor was given NIL tag pointer");
    return std::make_shared<TBibIDHoldingsIssue>(element);
}

std::shared_ptr<IHoldingsIssue> THoldingsIssueFactory::CreateIssue(const TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("HoldingsIssueFactory: Constructor was given NIL tag pointer");
    return std::make_shared<THoldingsIssue>(element);
}

TZunReminderResponse::TZunReminderResponse(std::string recordSyntax, TBERValue elementList)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList))
{
    BuildReminders();
}

TZunReminderResponse::TZunReminderResponse(std::string recordSyntax, TBERValue elementList,
                                           std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // By now root has been moved into the base, so the tree can be reached only through GetRoot().
    // GetReminders builds nothing itself, so each constructor has to make this call.
    BuildReminders();
}

void TZunReminderResponse::BuildReminders()
{
    reminders_ = ViewsOf<IZunReminder>(GetRoot(), 1, &TZunReminderFactory::CreateReminder);
}

void RegisterZunReminderResponseClass()
{
    // Initialising a function-local static runs the lambda once, even when first calls come from
    // several threads. If a registration throws, the static stays uninitialised and the next call
    // tries again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TZunReminderResponse>(SchemaOid(kSchemaReminders));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
