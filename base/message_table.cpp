#include "base/message_table.h"

namespace bw {

bool MessageTable::Add(u32 id, MessageHandler handler) {
    if (id == 0 || !handler || Find(id) || count_ == rows_.size()) return false;
    rows_[count_++] = {id, handler};
    return true;
}

MessageHandler MessageTable::Find(u32 id) const {
    for (size_t i = 0; i < count_; ++i)
        if (rows_[i].id == id) return rows_[i].handler;
    return nullptr;
}

}  // namespace bw
