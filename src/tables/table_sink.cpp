#include "tables/table_sink.h"

namespace astrotab {

std::string NameText(const Name8& name) { return Cp437ToUtf8(std::string_view(name.data(), name.size())); }

std::string TrimmedNameText(const Name8& name) {
  std::string text = NameText(name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace astrotab
