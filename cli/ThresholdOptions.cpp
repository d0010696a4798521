/*
 * Turns the command's threshold options into binarization settings, and settings back into words.
 * DeclareThresholdOptions binds the options to a RawThresholdOptions, which must outlive the
 * parsing. ResolveThreshold then refuses parameters that do not fit the chosen local method and
 * fills either the local settings or the automatic level. Two tables join names and methods, and
 * both the resolving and the describing search them.
 */
#include "kivo/cli/ThresholdOptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

struct NamedLevel {
  const char *name;
  GlobalLevelMethod method;
};

// ThresholdHelp spells these names out again, so a new row needs a change there too.
constexpr NamedLevel kLevels[] = {
    {"otsu", GlobalLevelMethod::eOtsu},       {"triangle", GlobalLevelMethod::eTriangle},
    {"isodata", GlobalLevelMethod::eIsoData}, {"li", GlobalLevelMethod::eLi},
    {"yen", GlobalLevelMethod::eYen},         {"mean", GlobalLevelMethod::eMean},
    {"minimum", GlobalLevelMethod::eMinimum},
};

// Each local method with its name in the command and its name in lines.
struct NamedLocal {
  const char *name;
  const char *title;
  LocalMethod method;
};

// The names have to agree with the IsMember list of --local. Each method needs a row, because
// DescribeThreshold uses the title of the row it finds.
constexpr NamedLocal kLocals[] = {
    {"mean", "Mean-C", LocalMethod::eMean},
    {"niblack", "Niblack", LocalMethod::eNiblack},
    {"sauvola", "Sauvola", LocalMethod::eSauvola},
    {"wolf", "Wolf-Jolion", LocalMethod::eWolf},
    {"nick", "NICK", LocalMethod::eNick},
    {"bradley", "Bradley-Roth", LocalMethod::eBradley},
    {"bernsen", "Bernsen", LocalMethod::eBernsen},
    {"phansalkar", "Phansalkar", LocalMethod::ePhansalkar},
    {"gaussian", "Gaussian-C", LocalMethod::eGaussian},
};

const NamedLocal *LocalNamed(const std::string &name) {
  for (const NamedLocal &local : kLocals) {
    if (name == local.name) return &local;
  }
  return nullptr;
}

// A decimal number with up to six decimals, as an exact fraction in lowest
// terms whose parts stay within a million.
bool ParseDecimal(const std::string &text, CRational &value) {
  std::size_t i = 0;
  // Either sign moves i past itself, but only '-' makes this true: the last term runs only when a
  // sign stands first.
  const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+') && text[i++] == '-';
  std::int64_t numerator = 0, denominator = 1;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // The limit is tested before the multiplication, so numerator stays near 10^13 at most and
    // cannot overflow 64 bits.
    if (c < '0' || c > '9' || numerator > 1000000000000LL) return false;
    numerator = 10 * numerator + (c - '0');
    if (point) denominator *= 10;
    digits = true;
    // Refuses a seventh decimal even when it is a zero: 0.3500000 fails, 0.350000 passes.
    if (denominator > 1000000) return false;
  }
  // Empty text, a lone sign and a lone point end here.
  if (!digits) return false;
  // -1.25 arrives as 125/100, the divisor is 25 and the result -5/4. Zero works too: 0.00 is
  // 0/100, the divisor is 100 and the result 0/1.
  const std::int64_t divisor = std::gcd(numerator, denominator);
  numerator /= divisor;
  denominator /= divisor;
  // Tested after the reduction, so 2.000000, read as 2000000/1000000, passes as 2/1.
  if (numerator > 1000000 || denominator > 1000000) return false;
  value = {static_cast<std::int32_t>(negative ? -numerator : numerator), static_cast<std::int32_t>(denominator)};
  return true;
}

std::string Decimal(double value) {
  char text[32];
  // Six significant digits without trailing zeros: -6/5 prints as -1.2.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string Decimal(CRational value) { return Decimal(static_cast<double>(value.numerator) / value.denominator); }

// One parameter option: its text, the methods it applies to and where its
// value goes.
struct Parameter {
  const char *option;
  // A reference, so the string must outlive the Parameter; ResolveThreshold keeps its window and
  // contrast marks in named variables for this.
  const std::string &text;
  std::vector<LocalMethod> methods;
};

std::string CheckApplies(const Parameter &parameter, const NamedLocal *local) {
  // Empty text means that the option was not given, which suits any method.
  if (parameter.text.empty()) return {};
  if (local == nullptr) return std::string(parameter.option) + " needs --local";
  for (const LocalMethod method : parameter.methods) {
    if (method == local->method) return {};
  }
  return std::string(parameter.option) + " does not apply to --local " + local->name;
}

std::string ResolveLocal(const RawThresholdOptions &raw, const NamedLocal &local, LocalThresholdParameters &p) {
  using M = LocalMethod;
  // Starts from the method's defaults; the options given then replace single values.
  p = LocalThresholdDefaults(local.method);
  // 0 stands for a window not given, but a contrast limit of 0 is valid, so there a negative
  // number does.
  if (raw.window != 0) p.window = raw.window;
  if (raw.contrast >= 0) p.contrastLimit = raw.contrast;
  const auto decimal = [](const char *option, const std::string &text, CRational &value) -> std::string {
    // Empty text leaves value as it was, which keeps the default.
    if (text.empty() || ParseDecimal(text, value)) return {};
    return std::string(option) + ": expected a decimal number with at most six decimals, not '" + text + "'";
  };
  CRational value{0, 1};
  std::string problem;
  if (local.method == M::ePhansalkar) {
    // The tuples hold references, so a write to target lands in p. This method keeps its
    // parameters as doubles, which is why the fraction goes through value first.
    for (const auto &[option, text, target] :
         {std::tuple<const char *, const std::string &, double &>{"--k", raw.k, p.phansalkarK},
          {"--r", raw.r, p.phansalkarR},
          {"--p", raw.p, p.phansalkarP},
          {"--q", raw.q, p.phansalkarQ}}) {
      if (!(problem = decimal(option, text, value)).empty()) return problem;
      // Without this test an option not given would take the number of the one before it, still
      // held in value.
      if (!text.empty()) target = static_cast<double>(value.numerator) / value.denominator;
    }
    if (p.phansalkarR <= 0) return "--r must be above 0";
    return {};
  }
  // CheckApplies has already refused the options that do not fit the method, so their texts are
  // empty here and change nothing.
  if (!(problem = decimal("--k", raw.k, p.k)).empty()) return problem;
  if (!(problem = decimal("--r", raw.r, p.r)).empty()) return problem;
  if (!(problem = decimal("--c", raw.c, p.c)).empty()) return problem;
  if (!(problem = decimal("--t", raw.t, p.t)).empty()) return problem;
  // The denominator is positive, so the numerator alone gives the sign. The test runs for methods
  // without an R as well, so their default r must be above 0 too.
  if (p.r.numerator <= 0) return "--r must be above 0";
  return {};
}

}  // namespace

CLI::Option *DeclareThresholdOptions(CLI::App &app, RawThresholdOptions &raw) {
  auto *local = app.add_option("--local", raw.local,
                               "A threshold from each pixel's window instead of one level: mean (Mean-C),\n"
                               "gaussian (Gaussian-C), niblack, sauvola, wolf (Wolf-Jolion), nick, bradley\n"
                               "(Bradley-Roth), bernsen or phansalkar. Pixels above the threshold become white")
                    ->check(CLI::IsMember({"mean", "gaussian", "niblack", "sauvola", "wolf", "nick", "bradley",
                                           "bernsen", "phansalkar"}));
  app.add_option("--window", raw.window,
                 "Odd side of the square window, 1..1023 (default 51; gaussian and niblack 101,\n"
                 "wolf 31)")
      ->check(CLI::Validator(
          [](std::string &value) -> std::string {
            // Text that does not start with a number gives 0 and is refused. Refusing 0 also keeps
            // it free to mean "not given" in raw.window.
            const int w = std::atoi(value.c_str());
            return w >= 1 && w <= 1023 && w % 2 == 1 ? std::string() : "expected an odd number from 1 to 1023";
          },
          "W"));
  app.add_option("--k", raw.k,
                 "k of niblack (default -1.2), sauvola (0.3), wolf (0.7), nick (-0.2),\n"
                 "phansalkar (0.35)");
  app.add_option("--r", raw.r, "R of sauvola, in grey levels (default 128); of phansalkar, 0..1 (0.5)");
  app.add_option("--c", raw.c, "C of mean and gaussian: the threshold is the rounded mean less ceil(C) (default 40)");
  app.add_option("--t", raw.t, "t of bradley: the threshold is the mean less t percent (default 20)");
  app.add_option("--contrast", raw.contrast, "Contrast limit L of bernsen, 0..255 (default 30)")
      ->check(CLI::Range(0, 255));
  app.add_option("--p", raw.p, "p of phansalkar (default 2)");
  app.add_option("--q", raw.q, "q of phansalkar (default 10)");
  return local;
}

bool IsLevelMethodName(const std::string &value) {
  for (const NamedLevel &level : kLevels) {
    if (value == level.name) return true;
  }
  return false;
}

std::string ThresholdHelp() {
  return "Grey level 0..255 that becomes white (default 39), or a level chosen per file:\n"
         "otsu, triangle, isodata, li, yen, mean or minimum";
}

std::string ResolveThreshold(const std::string &threshold, const RawThresholdOptions &raw, BinarizeSettings &settings) {
  using M = LocalMethod;
  const NamedLocal *local = raw.local.empty() ? nullptr : LocalNamed(raw.local);
  // These two options are numbers, not text; "x" only marks them as given, so that CheckApplies
  // can treat all parameters alike.
  const std::string window = raw.window != 0 ? "x" : "", contrast = raw.contrast >= 0 ? "x" : "";
  const Parameter parameters[] = {
      {"--window",
       window,
       {M::eMean, M::eGaussian, M::eNiblack, M::eSauvola, M::eWolf, M::eNick, M::eBradley, M::eBernsen,
        M::ePhansalkar}},
      {"--k", raw.k, {M::eNiblack, M::eSauvola, M::eWolf, M::eNick, M::ePhansalkar}},
      {"--r", raw.r, {M::eSauvola, M::ePhansalkar}},
      {"--c", raw.c, {M::eMean, M::eGaussian}},
      {"--t", raw.t, {M::eBradley}},
      {"--contrast", contrast, {M::eBernsen}},
      {"--p", raw.p, {M::ePhansalkar}},
      {"--q", raw.q, {M::ePhansalkar}},
  };
  for (const Parameter &parameter : parameters) {
    const std::string problem = CheckApplies(parameter, local);
    if (!problem.empty()) return problem;
  }
  // With a local method the text in threshold is not looked at, and settings.local is set only
  // once every parameter has been accepted.
  if (local != nullptr) {
    LocalThresholdParameters p;
    const std::string problem = ResolveLocal(raw, *local, p);
    if (!problem.empty()) return problem;
    settings.local = p;
    return {};
  }
  // Otsu has a flag of its own and stays out of settings.automatic: "li" sets automatic alone,
  // "otsu" the flag alone, and "39" neither. The number itself is not read here.
  settings.otsu = threshold == "otsu";
  for (const NamedLevel &level : kLevels) {
    if (threshold == level.name && level.method != GlobalLevelMethod::eOtsu) settings.automatic = level.method;
  }
  return {};
}

std::string DescribeThreshold(const BinarizeSettings &settings, int level) {
  // A local method has no single level, so level goes unused in this branch.
  if (settings.local) {
    const LocalThresholdParameters &p = *settings.local;
    const NamedLocal *named = nullptr;
    for (const NamedLocal &local : kLocals) {
      if (local.method == p.method) named = &local;
    }
    std::string text = std::string(named->title) + ", window " + std::to_string(p.window);
    switch (p.method) {
      case LocalMethod::eMean:
      case LocalMethod::eGaussian:
        return text + ", C " + Decimal(p.c);
      case LocalMethod::eSauvola:
        return text + ", k " + Decimal(p.k) + ", R " + Decimal(p.r);
      case LocalMethod::eBradley:
        return text + ", t " + Decimal(p.t);
      case LocalMethod::eBernsen:
        return text + ", contrast limit " + std::to_string(p.contrastLimit);
      case LocalMethod::ePhansalkar:
        return text + ", k " + Decimal(p.phansalkarK) + ", R " + Decimal(p.phansalkarR) + ", p " +
               Decimal(p.phansalkarP) + ", q " + Decimal(p.phansalkarQ);
      // Niblack, Wolf-Jolion and NICK, which have k as their only parameter besides the window.
      default:
        return text + ", k " + Decimal(p.k);
    }
  }
  std::string text = "threshold " + std::to_string(level);
  if (settings.otsu) return "Otsu " + text;
  if (settings.automatic) {
    for (const NamedLevel &named : kLevels) {
      // Puts the method's name in front, as in "triangle threshold 112".
      if (named.method == *settings.automatic) text = std::string(named.name) + " " + text;
    }
  }
  // An 8-bit grey ends at 255, so no pixel reaches a level of 256.
  return level >= 256 ? text + ": no pixel set" : text;
}
