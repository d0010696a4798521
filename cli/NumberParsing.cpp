/*
 * Turns text into numbers without accepting signs, blanks or prefixes. Both parsers and the option
 * check go through ParseDigits and then apply their own range; the two parsers write their result
 * only on success.
 */
#include "kivo/cli/NumberParsing.h"

#include <cctype>

namespace {

// Digits only, at most 18 of them (no overflow in 64 bits).
bool ParseDigits(const std::string &text, std::uint64_t &value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = 10 * value + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

}  // namespace

bool ParseDecimal(const std::string &text, int low, int high, int &value) {
  std::uint64_t parsed = 0;
  // low must not be negative: the cast would make it a huge number and every text would be
  // refused.
  if (!ParseDigits(text, parsed) || parsed < static_cast<std::uint64_t>(low) ||
      parsed > static_cast<std::uint64_t>(high)) {
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

bool ParseByteCount(const std::string &text, std::uint64_t &bytes) {
  if (text.empty()) return false;
  int shift = 0;
  switch (std::toupper(static_cast<unsigned char>(text.back()))) {
    case 'K':
      shift = 10;
      break;
    case 'M':
      shift = 20;
      break;
    case 'G':
      shift = 30;
      break;
    case 'T':
      shift = 40;
      break;
    default:
      break;
  }
  std::uint64_t count = 0;
  // A lone "K" leaves no digits and is refused, while "2K" gives 2 << 10 = 2048.
  if (!ParseDigits(shift == 0 ? text : text.substr(0, text.size() - 1), count)) return false;
  constexpr std::uint64_t kMost = std::uint64_t{1} << 62;
  // Compared before the shift, so that no high bits are lost: with T the largest count is 2^62 >>
  // 40 = 4194304.
  if (count == 0 || count > (kMost >> shift)) return false;
  bytes = count << shift;
  return true;
}

CLI::Validator DecimalIn(std::int64_t low, std::int64_t high) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [low, high, range](std::string &text) -> std::string {
        std::uint64_t value = 0;
        if (ParseDigits(text, value) && value >= static_cast<std::uint64_t>(low) &&
            value <= static_cast<std::uint64_t>(high)) {
          // To CLI11 an empty string means accepted; other text is the error shown.
          return {};
        }
        return "expected a whole number from " + range + ", not '" + text + "'";
      },
      std::to_string(low) + ".." + std::to_string(high));
}
