#include "base/posted_records.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace bw {

namespace {

struct Deposit {
    PostedKind kind;
    void* record;
    PostedDeleter deleter;
};

// Process-wide: the fetch and download threads are detached and may deposit after the
// program's objects are gone (a fetch ending during the exit), so the list must outlive them.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<Deposit>& Deposits() {
    static std::vector<Deposit> d;  // guarded by Lock(); process-wide for the same reason
    return d;
}

i64 TokenOf(const void* record) {
    return static_cast<i64>(reinterpret_cast<std::uintptr_t>(record));
}

}  // namespace

i64 DepositRecord(PostedKind kind, void* record, PostedDeleter deleter) {
    if (!record || !deleter) return 0;
    std::lock_guard<std::mutex> hold(Lock());
    Deposits().push_back({kind, record, deleter});
    return TokenOf(record);
}

PostedRecord WithdrawRecord(PostedKind kind, i64 token) {
    if (token == 0) return {};
    Deposit found{};
    {
        std::lock_guard<std::mutex> hold(Lock());
        std::vector<Deposit>& d = Deposits();
        for (size_t i = 0; i < d.size(); ++i) {
            if (TokenOf(d[i].record) != token) continue;
            found = d[i];
            d.erase(d.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (!found.record) return {};
    PostedRecord owned(found.record, found.deleter);
    if (found.kind != kind) return {};  // freed here as it leaves
    return owned;
}

void DropAllRecords() {
    std::vector<Deposit> left;
    {
        std::lock_guard<std::mutex> hold(Lock());
        left.swap(Deposits());
    }
    for (const Deposit& d : left) d.deleter(d.record);
}

size_t DepositedRecordCount() {
    std::lock_guard<std::mutex> hold(Lock());
    return Deposits().size();
}

}  // namespace bw
