#include "console/terminfo_keys.h"

#include <unistd.h>

#include <array>
#include <string>

// Last: term.h defines every capability name as a macro.
#include <curses.h>
#include <term.h>

namespace astrotab {

namespace {

struct Bank {
  int firstCapability;
  int16_t firstScanCode;
};
constexpr std::array<Bank, 4> kBanks = {{{1, kScanF1}, {13, kScanShiftF1}, {25, kScanCtrlF1}, {49, kScanAltF1}}};

bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && value[0] != '\0';
}

}  // namespace

TerminalAbilities LoadTerminfo(KeyDecoder& decoder) {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return {};  // the built-in key forms still work
  TerminalAbilities abilities;
  abilities.addressesCursor = HasString("cup");
  abilities.hidesCursor = HasString("civis") && HasString("cnorm");
  abilities.wrapsAtMargin = tigetflag("am") > 0;
  for (const Bank& bank : kBanks) {
    for (int n = 0; n < 10; ++n) {
      std::string name = "kf" + std::to_string(bank.firstCapability + n);
      const char* value = tigetstr(name.data());
      if (value == nullptr || value == reinterpret_cast<const char*>(-1)) continue;
      decoder.AddSequence(value, static_cast<int16_t>(bank.firstScanCode + n));
    }
  }
  return abilities;
}

}  // namespace astrotab
