#pragma once
// The question every object table opens with: a name typed, looked up, asked
// again while it is not found.

#include <cstddef>
#include <string_view>

#include "catalog/object_lookup.h"
#include "menu/session.h"

namespace astrotab {

// The longest answer read for a name (only its first 8 characters count).
inline constexpr size_t kLongestNameAnswer = 128;

// The first 8 characters (not bytes) of a typed line in code page 437,
// blank-padded, as a name (a byte that is not UTF-8 is kept as it is).
Name8 TypedName(std::string_view typed);

// For a star whose catalog values give no place (the status kNoPlace): the
// message " Catalog values of NAME give no place." on the screen, written
// where the table line would stand; the report then pauses as after a table.
void WriteNoPlaceMessage(const ObjectDescriptor& object);

// LookupObject in the session's catalog, then the catalog read errors of the
// paging on the screen.
void LookupAndReport(Session& session, const Name8& typedName, ObjectDescriptor& object);

// Asks with `prompt` (after two empty records) until the name is found;
// a name not found gets notFoundMessage and the pause, then the question
// again. Returns false for a blank answer (back to the menu, no pause).
bool AskObjectName(Session& session, std::string_view prompt, std::string_view notFoundMessage,
                   ObjectDescriptor& object);

}  // namespace astrotab
