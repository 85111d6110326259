#pragma once

namespace astrotab {
// Counts the calls of operator new in the whole program (the replacement
// operators live in allocation_counter.cpp).

long AllocationCount();

}  // namespace astrotab
