// The magazine's ranked queries: a find query whose callback keys every accepted id, the ids and
// keys sorted together (stable, largest key first unless asked otherwise), in scratch arrays from
// the work heaps sized for the whole table.
#pragma once

#include <cstdint>

#include "database/queries/find_queries.h"
#include "framework/memory.h"

using FindQuery = uint32_t (*)(uint32_t flags, FindCallback callback, uint16_t* out);
using KeyOf = uint32_t (*)(uint32_t id);
using Accepts = bool (*)(uint32_t id);

class RankingScratch {
public:
    explicit RankingScratch(uint32_t tableSize);
    // False when a heap could not give the arrays: Rank then finds nothing.
    bool ok() const { return ids_.Data() != nullptr && keys_.Data() != nullptr; }
    uint16_t* ids() const { return ids_.As<uint16_t>(); }
    uint32_t* keys() const { return keys_.As<uint32_t>(); }

    // Runs the query with the keying callback (`accepts` may be null) and sorts the candidates;
    // their count. The id list ends with the table's none id.
    uint32_t Rank(FindQuery query, uint32_t flags, KeyOf key, Accepts accepts, bool ascending = false);
    // Sorts the first n ids and keys written by the caller the same way.
    void Sort(uint32_t n, bool ascending = false);
    uint32_t room() const { return room_; }

private:
    SubHeapBuffer ids_;
    SubHeapBuffer keys_;
    uint32_t room_;
};
