#include "base/message_table.h"

namespace bw {

bool MessageTable::AddRoute(u32 id, MessageRoute route) {
    if (id == 0 || !route || Find(id) || count_ == rows_.size()) return false;
    rows_[count_++] = {id, route};
    return true;
}

MessageRoute MessageTable::Find(u32 id) const {
    for (size_t i = 0; i < count_; ++i)
        if (rows_[i].id == id) return rows_[i].route;
    return {};
}

}  // namespace bw
