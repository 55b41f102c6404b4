/*
 * Fills the request parts of four task packages with BER values. Setters for plain parts write
 * straight into numbered slots counted from 0. Where a slot holds a choice, the setter takes the
 * alternative's layout from the package's own tag table, fills a sequence of that layout and moves
 * it in whole, so a repeated call replaces the earlier alternative.
 */
#include "client/protocol/cat/circ_task_packages.h"

#include "client/protocol/protocol_errors.h"

namespace halvex {

TXarESChangeLocationRequest::TXarESChangeLocationRequest(TObject* connection)
    : TXarESPackageRequest(connection, PrivatePackageOid(2), TPackageShape::Bare,
                           "ChangeLocationRequest: bad internal PDU")
{
}

void TXarESChangeLocationRequest::SetInteger(int index, int value)
{
    // The index is the caller's field number counted from 1, so field 1 lands in slot 0. A wrong
    // index is reported before the request part is looked at.
    if (index != 1) throw ERangeError(InvalidRangeText("ChangeLocationRequest", "integer", index));
    if (GetESRequest() == nullptr) throw EInvalidPointer("ChangeLocationRequest: bad internal PDU");
    SetIntField(0, value);
}

void TXarESOfflineTransactionsServicesRequest::Receive(const std::string& text)
{
    const TTagTable& choice = *EntryOf(0).Table;
    // Table entries count from 0 and choice numbers from 1: Entries[0] is the layout of
    // alternative 1.
    TBERValue receive = TBERValue::Sequence(*choice.Entries[0].Table);
    receive[0] = TBERValue::Text(text, TTagKind::TTbPChar);
    Part()[0] = TBERValue::Choice(1, std::move(receive));
}

void TXarESOfflineTransactionsServicesRequest::Process(int location, uint8_t option1, int option2, int option3,
                                                       uint8_t option4)
{
    const TTagTable& choice = *EntryOf(0).Table;
    TBERValue process = TBERValue::Sequence(*choice.Entries[1].Table);
    process[0] = TBERValue::Integer(location);
    process[1] = TBERValue::Integer(option1);
    process[2] = TBERValue::Integer(option2);
    process[3] = TBERValue::Integer(option3);
    process[4] = TBERValue::Integer(option4);
    // Receive and Process write the same slot, so a request carries one of them and the last call
    // wins.
    Part()[0] = TBERValue::Choice(2, std::move(process));
}

void TXarESEmailRequest::SetMessage(const std::string& sendTo, const std::string& replyTo,
                                    const std::string& attachment, const std::string& fromAddress,
                                    const std::string& attachmentName, const std::string& body,
                                    const std::string& subject)
{
    SetTextField(0, sendTo, false);
    SetTextField(1, replyTo, false);
    SetTextField(2, attachment, true);
    SetTextField(3, fromAddress, false);
    SetTextField(4, attachmentName, false);
    SetTextField(5, body, false);
    SetTextField(6, subject, true);
}

void TXarESDepositAccountRequest::SetTransaction1(int accountId, int a, int b)
{
    // The account stands outside the choice and replaces the constructor's -1.
    SetIntField(0, accountId);
    const TTagTable& choice = *EntryOf(1).Table;
    TBERValue first = TBERValue::Sequence(*choice.Entries[0].Table);
    first[0] = TBERValue::Integer(a);
    first[1] = TBERValue::Integer(b);
    Part()[1] = TBERValue::Choice(1, std::move(first));
}

void TXarESDepositAccountRequest::SetTransaction2(int accountId, int a, const std::string& text, int number)
{
    SetIntField(0, accountId);
    const TTagTable& choice = *EntryOf(1).Table;
    const TTagEntry& secondEntry = choice.Entries[1];
    TBERValue second = TBERValue::Sequence(*secondEntry.Table);
    second[0] = TBERValue::Integer(a);
    // Text wins over the number: ("abc", 5) sends alternative 1 with abc, ("", 5) sends
    // alternative 2 with 5, and ("", -1) leaves the slot unset.
    if (!text.empty())
        second[1] = TBERValue::Choice(1, TBERValue::Text(text, TTagKind::TTbString));
    else if (number != -1)
        second[1] = TBERValue::Choice(2, TBERValue::Integer(number));
    Part()[1] = TBERValue::Choice(2, std::move(second));
}

}  // namespace halvex
