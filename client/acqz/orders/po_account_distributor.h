#pragma once
// Spreads an order line over its accounts: the line total by the accounts'
// percents or by the copies its locations charge to each account; over the
// accounts its volume parts name, or the accounts made from the volume
// parts; and the accounts made from the line's locations. The lists change
// in place. Percents are cut at four decimals and, when every part or
// location names an account, the last account takes what the cut leaves so
// that they add up to exactly 100; amounts keep their decimals.
//
// The builders (volume parts with createAccounts, the two location forms)
// make the account list afresh: one account per account id the entries
// name, so a second run gives the same list. Entries that name no account
// change nothing; with a copies total of 0 while entries name accounts the
// list stays as it was.

#include <cstdint>

#include "client/acqz/account_fiscal_years.h"
#include "utilities/int_unit.h"

namespace halvex {

class TConnection;
class TXarAcqzPOAccountList;
class TXarAcqzVolumePartList;
class TXarAcqzMultipleLocationList;

class TPOAccountDistributor {
public:
    // Quantity above 0: in the customer database mode with a location list
    // each account's share is the copies its locations charge to it over the
    // quantity (percent and amount); otherwise amount := total * percent / 100.
    static void DistributeByLocations(TXarAcqzPOAccountList& accounts, const TXarAcqzMultipleLocationList* locations,
                                      int32_t quantity, const TDecimalAmount& total);
    // Without createAccounts: each account's share is its parts' quantity
    // less cancelled over the active total; amount := (sum of prices - discount
    // + surcharge) * share. With createAccounts: the accounts of the parts,
    // percent by price * quantity, amount price * quantity plus per-copy
    // surcharge less per-copy discount.
    static void DistributeByVolumeParts(TXarAcqzPOAccountList& accounts, const TXarAcqzVolumePartList& parts,
                                        bool createAccounts, TConnection* connection,
                                        IAcqzAccountFiscalYearManager* accountManager, const TDecimalAmount& discount,
                                        const TDecimalAmount& surcharge);
    // The accounts of the line's locations: percent copies / total, amount
    // unit price * copies, fiscal year and name from the connection's accounts.
    static void DistributeLineByLocations(TXarAcqzPOAccountList& accounts, const TXarAcqzMultipleLocationList& locations,
                                          const TDecimalAmount& unitPrice, TConnection* connection, int32_t total);
    static void DistributeByLocationList(TXarAcqzPOAccountList& accounts, const TXarAcqzMultipleLocationList& locations,
                                         const TDecimalAmount& discountPerCopy, const TDecimalAmount& surchargePerCopy,
                                         const TDecimalAmount& unitPrice, IAcqzAccountFiscalYearManager* accountManager,
                                         int32_t totalCopies, TConnection* connection);
};

}  // namespace halvex
