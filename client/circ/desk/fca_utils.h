#pragma once
// The circulation assistant's marker files: a program beside the client at
// the desk (one that reads item tags, say) drops "<id>.fca" into a marker
// folder; the check-out and check-in windows take each one as if the
// barcode had been typed, and answer with a result marker
// "<id>.<operation>.<outcome>" (operation 0 check-out, 1 check-in,
// 2 renewal; outcome 1 success, 0 failure). A group window hands an item
// that is not its own back as "<id>.fca.ng" for another window.
//
// The folder is private to the user: it is created 0700 and refused when it
// is a link, not a folder, owned by someone else or open to group or
// others, so no other local user can inject barcodes or plant links. Only
// regular files are taken (opened without following links), ids are
// refused when empty or holding "/" or control characters, and every
// rename stays inside the folder. A refused folder finds no markers.

#include <memory>
#include <string>
#include <vector>

namespace halvex {

// Item ids waiting for their result, in arrival order. A session or group
// window shares its opener's queue.
using TFCAQueue = std::vector<std::string>;
using TFCAQueuePtr = std::shared_ptr<TFCAQueue>;

class TFCAUtils {
public:
    // Operations of a result marker.
    static constexpr const char* CheckOut = "0";
    static constexpr const char* CheckIn = "1";
    static constexpr const char* Renewal = "2";

    // $XDG_RUNTIME_DIR/halvex/fca, else /tmp/halvex-<uid>/fca.
    static std::string DefaultFolder();
    // The "FCAFolder" setting of section "CIRC", else the default.
    static std::string ConfiguredFolder();
    // Creates the folder when absent and checks it; false (with the reason)
    // when it may not be used.
    static bool CheckFolder(const std::string& folder, std::string* reason = nullptr);
    // The same check; the folder opened (the caller closes it), -1 when refused.
    static int OpenCheckedFolder(const std::string& folder, std::string* reason = nullptr);
    static bool IsValidId(const std::string& id);

    // Every "<id>.fca": renamed to the bare id (replacing a leftover) and
    // queued.
    static void CollectQueued(TFCAQueue& queue, const std::string& folder);
    // The same for "<id>.fca.ng".
    static void CollectRequeued(TFCAQueue& queue, const std::string& folder);
    // Renames the bare id to its result marker ("2" as the operation when
    // renewal is set) and drops the id from the queue.
    static void WriteResult(const std::string& operation, const std::string& id, bool renewal, TFCAQueue& queue,
                            bool success, const std::string& folder);
    // Hands a taken item back as "<id>.fca.ng" and drops it from the queue.
    static void HandBack(const std::string& id, TFCAQueue& queue, const std::string& folder);
};

}  // namespace halvex
