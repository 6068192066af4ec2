// The magazine's ranked queries.
#include "magazine/ranked_query.h"

#include <algorithm>

#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/merge_sort.h"

namespace {

// The key writer of the query running now: the callback stores each accepted candidate's key in
// query order, beside the id the query writes.
struct KeyWriter {
    uint32_t* keys = nullptr;
    uint32_t count = 0;
    uint32_t room = 0;
    KeyOf key = nullptr;
    Accepts accepts = nullptr;
};
KeyWriter g_MagazineKeyWriter;

uint32_t WriteCandidateKey(uint32_t id) {
    KeyWriter& w = g_MagazineKeyWriter;
    if (w.accepts != nullptr && !w.accepts(id)) return 0;
    if (w.count >= w.room) return 0;
    w.keys[w.count++] = w.key(id);
    return 1;
}

}  // namespace

RankingScratch::RankingScratch(uint32_t tableSize)
    : ids_(g_WorkHeap, (tableSize + 1) * 2), keys_(g_ListHeap, (tableSize + 1) * 4), room_(tableSize + 1) {}

uint32_t RankingScratch::Rank(FindQuery query, uint32_t flags, KeyOf key, Accepts accepts, bool ascending) {
    if (!ok()) return 0;
    // A nested ranking (a key that ranks again) keeps the outer writer.
    const KeyWriter outer = g_MagazineKeyWriter;
    g_MagazineKeyWriter = KeyWriter{keys(), 0, room_, key, accepts};
    const uint32_t found = query(flags, WriteCandidateKey, ids());
    const uint32_t n = std::min(found, g_MagazineKeyWriter.count);
    g_MagazineKeyWriter = outer;
    Sort(n, ascending);
    return n;
}

// The magazine's sorts pump no window messages: a click pumped while a page is being built would
// run the magazine's handlers, and build another page, in the middle of it.
void RankingScratch::Sort(uint32_t n, bool ascending) {
    if (ok() && n >= 2)
        MergeSortArrays<uint32_t, uint16_t, uint8_t>(keys(), ids(), nullptr, static_cast<int32_t>(n), ascending ? 1 : 0,
                                                     CompareKeys, 0);
}
