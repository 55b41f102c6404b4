/*
 * Holds the data of one reminder letter between the code that collects it and the code that fills
 * a template from it. Common fields such as the publisher, languages and output kind sit in one
 * class, which the periodical letter inherits while the two book letters each own an instance and
 * hand it out through GetReminderFields. Titles and reasons are kept in the order they are added,
 * which becomes the order of the table rows. The setters store what they are given without
 * checking it.
 */
#pragma once
// One reminder letter to a publisher in memory: the fields every reminder
// has, the three kinds' own fields and titles, and the address parser that
// splits a publisher address into the letter's address lines.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/connection/undelivered_periodical_title.h"
#include "utilities/object.h"

namespace halvex {

// Letter languages and outputs.
enum : std::uint8_t { rlEnglish = 0, rlChinese = 1 };
// The letter manager tests for print and save and treats every other value as e-mail, so a new
// output kind needs its own branch there.
enum : std::uint8_t { roPrint = 0, roSave = 1, roEmail = 2 };

// The letter manager reads the common fields through this interface for all three kinds of letter,
// whether the kind inherits them or holds them.
class IDunqZunReminderFields : public virtual IInterface {
public:
    virtual std::string GetLetterRefNo() const = 0;
    virtual std::string GetZunRefNo() const = 0;
    virtual std::string GetPublisherName() const = 0;
    virtual std::string GetPublisherAddress() const = 0;
    virtual std::string GetPublisherContact() const = 0;
    virtual std::uint8_t GetLanguage() const = 0;
    virtual std::uint8_t GetOutputKind() const = 0;
    virtual std::string GetEmailAddress() const = 0;
    // Chooses the separator at which the address is split. It is independent of GetLanguage, so an
    // English letter can carry a Chinese address.
    virtual std::uint8_t GetAddressLanguage() const = 0;
    virtual void SetLetterRefNo(const std::string& value) = 0;
    virtual void SetZunRefNo(const std::string& value) = 0;
    virtual void SetPublisherName(const std::string& value) = 0;
    virtual void SetPublisherAddress(const std::string& value) = 0;
    virtual void SetPublisherContact(const std::string& value) = 0;
    virtual void SetLanguage(std::uint8_t value) = 0;
    virtual void SetOutputKind(std::uint8_t value) = 0;
    virtual void SetEmailAddress(const std::string& value) = 0;
    virtual void SetAddressLanguage(std::uint8_t value) = 0;
};

// The virtual base keeps a single IDunqZunReminderFields in a class that might reach it by more
// than one path.
class TDunqZunReminderFields : public virtual IDunqZunReminderFields {
public:
    std::string GetLetterRefNo() const override { return letterRefNo_; }
    std::string GetZunRefNo() const override { return zunRefNo_; }
    std::string GetPublisherName() const override { return publisherName_; }
    std::string GetPublisherAddress() const override { return publisherAddress_; }
    std::string GetPublisherContact() const override { return publisherContact_; }
    std::uint8_t GetLanguage() const override { return language_; }
    std::uint8_t GetOutputKind() const override { return outputKind_; }
    std::string GetEmailAddress() const override { return emailAddress_; }
    std::uint8_t GetAddressLanguage() const override { return addressLanguage_; }
    void SetLetterRefNo(const std::string& value) override { letterRefNo_ = value; }
    void SetZunRefNo(const std::string& value) override { zunRefNo_ = value; }
    void SetPublisherName(const std::string& value) override { publisherName_ = value; }
    void SetPublisherAddress(const std::string& value) override { publisherAddress_ = value; }
    void SetPublisherContact(const std::string& value) override { publisherContact_ = value; }
    void SetLanguage(std::uint8_t value) override { language_ = value; }
    void SetOutputKind(std::uint8_t value) override { outputKind_ = value; }
    void SetEmailAddress(const std::string& value) override { emailAddress_ = value; }
    void SetAddressLanguage(std::uint8_t value) override { addressLanguage_ = value; }

private:
    std::string letterRefNo_, zunRefNo_, publisherName_, publisherAddress_, publisherContact_;
    // The zeros mean an English letter sent to the printer, which is what a fresh object asks for
    // until it is set.
    std::uint8_t language_ = 0, outputKind_ = 0;
    std::string emailAddress_;
    std::uint8_t addressLanguage_ = 0;
};

// Carries only the titles. The common fields are reached by a dynamic_cast to
// IDunqZunReminderFields, so an implementation has to provide both interfaces for the letter to be
// built.
class IDunqZunUndeliveredPeriodicalFields : public virtual IInterface {
public:
    // The reference is to the live list: changes made through it change the letter, and it is
    // valid only as long as the object.
    virtual std::vector<IUndeliveredPeriodicalTitlePtr>& GetTitles() = 0;
    virtual void AddTitle(const std::string& title, const std::string& volume, int32_t missingIssueCount) = 0;
};

// Inheriting from both sides is what lets the letter manager cast from the titles to the common
// fields. IInterface is a virtual base on both paths, so the object contains it once.
class TDunqZunUndeliveredPeriodicalFields : public TDunqZunReminderFields,
                                            public IDunqZunUndeliveredPeriodicalFields {
public:
    std::vector<IUndeliveredPeriodicalTitlePtr>& GetTitles() override { return titles_; }
    void AddTitle(const std::string& title, const std::string& volume, int32_t missingIssueCount) override
    {
        // The title's constructor takes the count before the volume, the reverse of AddTitle's
        // order.
        titles_.push_back(std::make_shared<TUndeliveredPeriodicalTitle>(title, missingIssueCount, volume));
    }

private:
    std::vector<IUndeliveredPeriodicalTitlePtr> titles_;
};

// Titles are shared pointers to this interface, so a change made through one holder is seen by
// everyone who holds the same title.
class IUndeliveredBookTitle : public virtual IInterface {
public:
    virtual std::string GetTitle() const = 0;
    virtual std::string GetISBN() const = 0;
    virtual double GetPublishDate() const = 0;  // days since 30 December 1899
    // When false the letter's date cell stays empty, whatever the publish date holds.
    virtual bool GetPrintDate() const = 0;
    virtual void SetTitle(const std::string& value) = 0;
    virtual void SetISBN(const std::string& value) = 0;
    virtual void SetPublishDate(double value) = 0;
    virtual void SetPrintDate(bool value) = 0;
};
using IUndeliveredBookTitlePtr = std::shared_ptr<IUndeliveredBookTitle>;

class TUndeliveredBookTitle : public IUndeliveredBookTitle {
public:
    // The two strings are taken by value and moved into place. Beware of the order: the flag and
    // the date come before the ISBN here, while AddTitle and the factory take the ISBN second.
    TUndeliveredBookTitle(std::string title, bool printDate, double publishDate, std::string isbn)
        : title_(std::move(title)), isbn_(std::move(isbn)), publishDate_(publishDate), printDate_(printDate)
    {
    }
    std::string GetTitle() const override { return title_; }
    std::string GetISBN() const override { return isbn_; }
    double GetPublishDate() const override { return publishDate_; }
    bool GetPrintDate() const override { return printDate_; }
    void SetTitle(const std::string& value) override { title_ = value; }
    void SetISBN(const std::string& value) override { isbn_ = value; }
    void SetPublishDate(double value) override { publishDate_ = value; }
    void SetPrintDate(bool value) override { printDate_ = value; }

private:
    std::string title_, isbn_;
    double publishDate_;
    bool printDate_;
};

// Makes a title without adding it to a letter; the caller puts it into a list itself.
class TDunqZunUndeliveredBookTitleFactory {
public:
    // PrintDate set.
    static IUndeliveredBookTitlePtr CreateTitle(const std::string& title, const std::string& isbn, double publishDate)
    {
        return std::make_shared<TUndeliveredBookTitle>(title, true, publishDate, isbn);
    }
};

// Unlike the periodical letter, the common fields are a separate object here, and no cast is
// needed to reach them.
class IDunqZunUndeliveredBookFields : public virtual IInterface {
public:
    virtual std::shared_ptr<IDunqZunReminderFields> GetReminderFields() = 0;
    virtual std::vector<IUndeliveredBookTitlePtr>& GetTitles() = 0;
    virtual void AddTitle(const std::string& title, const std::string& isbn, bool printDate, double publishDate) = 0;
};

class TDunqZunUndeliveredBookFields : public IDunqZunUndeliveredBookFields {
public:
    std::shared_ptr<IDunqZunReminderFields> GetReminderFields() override { return reminderFields_; }
    std::vector<IUndeliveredBookTitlePtr>& GetTitles() override { return titles_; }
    void AddTitle(const std::string& title, const std::string& isbn, bool printDate, double publishDate) override
    {
        // Each call appends a new title object; equal titles are not merged.
        titles_.push_back(std::make_shared<TUndeliveredBookTitle>(title, printDate, publishDate, isbn));
    }

private:
    std::vector<IUndeliveredBookTitlePtr> titles_;
    // Created together with the letter and never replaced in this class, so GetReminderFields does
    // not return null. A caller who keeps the shared pointer can outlive the letter.
    std::shared_ptr<IDunqZunReminderFields> reminderFields_ = std::make_shared<TDunqZunReminderFields>();
};

// Covers a single book, hence one title and ISBN with a list of reasons instead of a list of
// titles.
class IDunqZunMissingIncorrectBookFields : public virtual IInterface {
public:
    virtual std::string GetTitle() const = 0;
    virtual std::string GetISBN() const = 0;
    // The list is read-only from outside, so it can grow only through AddReason.
    virtual const std::vector<std::string>& GetReasons() const = 0;
    virtual std::shared_ptr<IDunqZunReminderFields> GetReminderFields() = 0;
    virtual void SetTitle(const std::string& value) = 0;
    virtual void SetISBN(const std::string& value) = 0;
    virtual void AddReason(const std::string& text) = 0;
};

class TDunqZunMissingIncorrectBookFields : public IDunqZunMissingIncorrectBookFields {
public:
    std::string GetTitle() const override { return title_; }
    std::string GetISBN() const override { return isbn_; }
    const std::vector<std::string>& GetReasons() const override { return reasons_; }
    std::shared_ptr<IDunqZunReminderFields> GetReminderFields() override { return reminderFields_; }
    void SetTitle(const std::string& value) override { title_ = value; }
    void SetISBN(const std::string& value) override { isbn_ = value; }
    // Order and repeats are kept: "b", "a", "b" stays three reasons and makes three table rows.
    void AddReason(const std::string& text) override { reasons_.push_back(text); }

private:
    std::string title_, isbn_;
    std::vector<std::string> reasons_;
    std::shared_ptr<IDunqZunReminderFields> reminderFields_ = std::make_shared<TDunqZunReminderFields>();
};

// A line number of 0 or less, or one past the last field, gives an empty string. Lines are cut
// independently of each other, so a caller asks for 1 to lineCount with the same count each time;
// a different count would change where the rest of the address lands.
class TDunqZunAddressParser {
public:
    // Line lineNo (from 1) of lineCount: the separator is a blank for a
    // Chinese address (addressLanguage 1), else a comma. A line before the
    // last keeps the separator that ends it; the last line takes the rest;
    // leading blanks go.
    static std::string GetAddressLine(const std::string& address, int lineNo, int lineCount,
                                      std::uint8_t addressLanguage);
};

}  // namespace halvex
