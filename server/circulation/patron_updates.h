#pragma once
// What the server does with an Update of a patron record (leader/06 'P'):
//
// - Replace (2) of patron N: the stored 039 (history), 042 $e (creation
//   stamp) and 008/00-07 (entry date) stay as they are, whatever the client
//   sent. Insert (1): 008/00-07 and 042 $e are stamped now, the expiry (042 $b
//   and 015 $f) is set a year ahead when the client left it empty; the new
//   patron gets a desk row (and so its number in 001).
// - Secrets: a non-empty plain 015/016/017 $b or 019 $a is new: it is stored
//   only as a salted PBKDF2 hash (server/password.h), the plain subfield is
//   dropped and the encrypted subfield (015-017 $c, 019 $b) carries a fresh
//   random token instead. A token alone is an unchanged secret and kept. A
//   new PIN also becomes the desk's PIN. No secret is written to a log or a
//   reply.
// - Refusals: a PIN of other than 4-8 digits (5395 short, 5396 long, 5397 not
//   numeric), a barcode another patron holds (5311), a reading-program id
//   (303 $c) another patron holds (5400), or every patron save with the code
//   that SetPatronRefusal (--patron-diag N) gave. A refused save stores
//   nothing; its record (without plain secrets) is kept in record state 2 and
//   the update is answered as partial, the record failed with the code and
//   named "<id> 105" (a new patron "S<state number> 105").
// - Delete (3) really deletes the patron, unless it has items on loan.
// - Special update (5) releases the patron's modification lock.
// - Locks: a search of "105:" and the id under use 12 with attribute 7 = 1
//   (on "DEFAULT-P" or the catalogue's database) locks the patron for the
//   session (TRecordLocks::TKind::Patron); others' replace and delete are
//   refused with diagnostic 2 until it is saved, deleted or released.
// - Permissions: recordAccess.patron.edit for insert, replace and special
//   update, recordAccess.patron.delete for delete; a refusal is 223.
// - "IR-Extend-1" answers the kept state records: use 7 (the key "<id> 105",
//   or the type code "105" alone), 1 (user), 2001 (state), 2003 ("Patron" or
//   "105"), 3 (the date kept, yyyymmdd, with relation 4 or 2); 2002, 2004 and
//   2005 find no patron. Records come back as Update task packages.

#include <cstdint>
#include <optional>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

class TParameterTable;
struct TServiceUser;

inline constexpr const char* kStateRecordsDatabase = "IR-Extend-1";
inline constexpr int kPatronKeptState = 2;

bool IsPatronRecord(const std::string& iso);

struct TPatronUpdateResult {
    bool Success = false;
    bool Kept = false;      // refused, and kept in a record state
    std::string Note;       // "<id> 105 <what>"
    int Condition = 0;      // on failure
    std::string AddInfo;
    std::string Stored;     // the record as stored (ISO 2709), when there is one
};

// One supplied patron record of an Update with action 1, 2, 3 or 5.
TPatronUpdateResult UpdatePatron(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                                 int action, const std::string& recordId, const std::string& iso, bool validateOnly);

// Every following patron insert and replace is refused with condition (0: none).
void SetPatronRefusal(TCatalogue& catalogue, int condition);

// The patron record as last saved; nullopt while it was never saved.
std::optional<std::string> SavedPatronRecord(TCatalogue& catalogue, int64_t id);
// The hash kept for a token (tests: the secret behind a token).
std::optional<std::string> PatronSecretHash(TCatalogue& catalogue, const std::string& token);

// "105:" and a number under use 12: a patron named by its key.
bool IsPatronKeyQuery(const TTermQuery& query);

// "IR-Extend-1".
TRecordIds SearchStateRecords(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentStateRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);

}  // namespace halvex::server
