// Heap records that worker threads hand to the main window (a fetched manifest, a finished
// download). The rule: the worker deposits the record here and posts the token it gets
// as the message's lParam; from then on the record belongs to this list until the window's
// handler withdraws it, takes it over and frees it. A message whose lParam was never
// deposited (null, garbage, sent twice) withdraws nothing, so no stray pointer is ever
// followed; records whose message never arrived are freed when the process ends.
// Deposits come from any thread; withdrawals happen on the UI thread.
#pragma once

#include <cstddef>
#include "base/platform.h"

namespace bw {

enum class PostedKind : u32 { Manifest = 3, Download = 4 };

using PostedDeleter = void (*)(void* record);

// Owns one withdrawn record and frees it through its deleter.
class PostedRecord {
public:
    PostedRecord() = default;
    PostedRecord(void* record, PostedDeleter deleter) : record_(record), deleter_(deleter) {}
    ~PostedRecord() { Reset(); }
    PostedRecord(const PostedRecord&) = delete;
    PostedRecord& operator=(const PostedRecord&) = delete;
    PostedRecord(PostedRecord&& o) noexcept : record_(o.record_), deleter_(o.deleter_) {
        o.record_ = nullptr;
    }

    void* Get() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }
    void Reset() {
        if (record_ && deleter_) deleter_(record_);
        record_ = nullptr;
    }

private:
    void* record_ = nullptr;
    PostedDeleter deleter_ = nullptr;
};

// The token to post (never 0), or 0 when record or deleter is null (nothing is kept).
i64 DepositRecord(PostedKind kind, void* record, PostedDeleter deleter);
// The record of the token if it was deposited with this kind; empty otherwise. A record of
// the other kind under the token is withdrawn and freed: it came by the wrong message.
PostedRecord WithdrawRecord(PostedKind kind, i64 token);
// Frees every record still deposited (the end of the process, a post that failed).
void DropAllRecords();
size_t DepositedRecordCount();

// Typed convenience: deposits a record made with new.
template <class T>
i64 DepositNew(PostedKind kind, T* record) {
    return DepositRecord(kind, record, [](void* p) { delete static_cast<T*>(p); });
}

}  // namespace bw
