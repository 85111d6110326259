#pragma once
// The question every object table opens with: a name typed, looked up, asked
// again while it is not found.

#include <cstddef>
#include <string_view>

#include "catalog/object_lookup.h"

// The longest answer read for a name (only its first 8 characters count).
inline constexpr size_t kLongestNameAnswer = 128;

// The first 8 characters of a typed line, blank-padded, as a name.
Name8 TypedName(std::string_view typed);

// LookupObject, then the catalog read errors of the paging on the screen.
void LookupAndReport(const Name8& typedName, ObjectDescriptor& object);

// Asks with `prompt` (after two empty records) until the name is found;
// a name not found gets notFoundMessage and the pause, then the question
// again. Returns false for a blank answer (back to the menu, no pause).
bool AskObjectName(std::string_view prompt, std::string_view notFoundMessage, ObjectDescriptor& object);
