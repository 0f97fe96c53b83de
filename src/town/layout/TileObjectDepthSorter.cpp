/*
 * Settles draw depths by walking from the front objects to those behind them. Resolve starts from
 * the base depths, has Scratch file the entries into buckets and relate nearby pairs, then
 * releases each entry once all those in front of it are settled. Scratch is shared by all calls
 * and keeps its memory between them, so two calls must not overlap.
 */
#include "town/layout/TileObjectDepthSorter.h"

#include <algorithm>

#include "core/Log.h"
#include "core/ProcessState.h"

namespace qm::TileObjectDepthSorter {
namespace {

using Bucket = std::pair<int, int>;

Bucket GetBucket(const Entry& entry) {
    constexpr double Size = BucketSizeCells;
    // Files an entry by its lowest corner. Rounding down keeps buckets equally wide below zero: a
    // MinX of -1 falls in bucket -1, not 0.
    return {FloorToInt(entry.MinX / Size), FloorToInt(entry.MinY / Size)};
}

struct Scratch {
    struct Filed {
        Bucket In;
        int Index;
    };

    void Prepare(std::span<const Entry> entries) {
        // The list only grows, so the inner vectors keep their memory. It may be longer than the
        // entries, and the lists are cleared whatever the count.
        if (BehindLists.size() < entries.size()) BehindLists.resize(entries.size());
        for (auto& behind : BehindLists) behind.clear();
        FrontCounts.assign(entries.size(), 0);
        Ready.clear();
        ByBucket.clear();
        for (int i = 0; i < std::ssize(entries); ++i) ByBucket.push_back({GetBucket(entries[i]), i});
        std::ranges::sort(ByBucket, {}, &Filed::In);
    }

    /// Of two that overlap, the earlier is in front.
    void Relate(std::span<const Entry> entries, int earlier, int later) {
        if (IsInFrontOf(entries[earlier], entries[later])) {
            BehindLists[earlier].push_back(later);
            ++FrontCounts[later];
        } else if (IsInFrontOf(entries[later], entries[earlier])) {
            BehindLists[later].push_back(earlier);
            ++FrontCounts[earlier];
        }
    }

    void RelateNeighbours(std::span<const Entry> entries) {
        for (const auto& [bucket, index] : ByBucket) {
            for (int column = bucket.first - 1; column <= bucket.first + 1; ++column) {
                // The sort is by column, then row, so three neighbouring rows of one column form
                // one unbroken run. For bucket (2, 5), column 1 is read from (1, 4) to (1, 6).
                const auto first =
                    std::ranges::lower_bound(ByBucket, Bucket(column, bucket.second - 1), {}, &Filed::In);
                const auto last = std::ranges::upper_bound(ByBucket, Bucket(column, bucket.second + 1), {}, &Filed::In);
                for (const Filed& other : std::span(first, last)) {
                    // Each pair turns up from both sides; taking it only from the lower index
                    // keeps the front counts from doubling.
                    if (other.Index > index) Relate(entries, index, other.Index);
                }
            }
        }
    }

    std::vector<Filed> ByBucket;
    std::vector<std::vector<int>> BehindLists;
    /// How many in front of each entry are not settled yet.
    std::vector<int> FrontCounts;
    std::vector<int> Ready;
};

ProcessState<Scratch> scratch;

}  // namespace

void Resolve(std::span<const Entry> entries, std::vector<int>& resolvedDepths) {
    resolvedDepths.clear();
    for (const Entry& entry : entries) resolvedDepths.push_back(GetBaseDepthHalfCells(entry));
    scratch->Prepare(entries);
    scratch->RelateNeighbours(entries);

    // The names bind by the order in which Scratch declares its fields. The last two have the same
    // type, so swapping them there would still compile.
    auto& [byBucket, behindLists, frontCounts, ready] = *scratch;
    for (int i = 0; i < std::ssize(entries); ++i) {
        if (frontCounts[i] == 0) ready.push_back(i);
    }
    // The list grows inside the loop, hence an index and not an iterator.
    for (size_t next = 0; next < ready.size(); ++next) {
        const int front = ready[next];
        for (const int behind : behindLists[front]) {
            // A base depth of 4 behind a front at 6 becomes 7. The depth is final once the last
            // front has been counted off, and only then does the entry join the list.
            resolvedDepths[behind] = std::max(resolvedDepths[behind], resolvedDepths[front] + 1);
            if (--frontCounts[behind] == 0) ready.push_back(behind);
        }
    }
    // Entries on a cycle, or behind one, never count down to zero and so never become ready.
    if (ready.size() < entries.size()) {
        Log::Warning("[TileObjectDepthSorter] 앞뒤 관계에 순환이 있어 {0}개는 중심 깊이를 그대로 씁니다.",
                     entries.size() - ready.size());
    }
}

}  // namespace qm::TileObjectDepthSorter
