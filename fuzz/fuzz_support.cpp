#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>

#include "format/record.h"

namespace astrotab {

namespace fuzz {

bool IsCleanScreenText(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\n') || b == 0x7F) return false;
  }
  return EncodeUtf8(DecodeUtf8(text)) == text;  // valid UTF-8 survives the round trip unchanged
}

void EnterScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "astro_fuzz_XXXXXX").string();
  Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
  std::filesystem::current_path(pattern);
}

}  // namespace fuzz

}  // namespace astrotab
