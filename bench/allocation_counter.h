#pragma once
// Counts the calls of operator new in the whole program (the replacement
// operators live in allocation_counter.cpp).

namespace astrotab {

long AllocationCount();

}  // namespace astrotab
