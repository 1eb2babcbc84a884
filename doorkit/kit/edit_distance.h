// How many steps apart two names are, for telling a misspelt configuration
// key from an unrelated word.
#ifndef DOORKIT_EDIT_DISTANCE_H_
#define DOORKIT_EDIT_DISTANCE_H_

#include <cstddef>
#include <string_view>

namespace doorkit {

// The steps from `a` to `b`, where an insertion, a deletion, a substitution
// and a swap of two neighbours each count one (so DOORFLIE is one step from
// DOORFILE), when they are at most `bound`; bound + 1 when they are more.
// The near-miss check asks only whether a name is within a few steps of a
// key, for every line against every key, so this looks only at the cells
// within `bound` of the diagonal and stops as soon as a row has none within
// `bound`; names whose lengths differ by more than `bound` cost nothing.
size_t EditDistanceWithin(std::string_view a, std::string_view b, size_t bound);

}  // namespace doorkit

#endif  // DOORKIT_EDIT_DISTANCE_H_
