/*
 * Renders the measures as text or JSON from one shared list, so both forms carry the same values
 * in the same order. PrintedMeasures builds the list; each formatter walks it and replaces NaN and
 * infinity before a number reaches Formatted.
 */
#include "kivo/eval/MeasureReport.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Holds bare pointers, so name and key must outlive the list; the string literals used below do.
struct NamedValue {
  const char *name;  // in the text
  const char *key;   // in the JSON object
  double value;
};

// Every printed measure, in the order printed.
std::vector<NamedValue> PrintedMeasures(const BinarizationMeasures &m) {
  // A value left out of this list appears in neither output, as with the raw counts and
  // nonUniformBlocks.
  std::vector<NamedValue> values = {
      {"accuracy", "accuracy", m.accuracy},
      {"F-measure", "f_measure", m.fMeasure},
      {"recall", "recall", m.recall},
      {"precision", "precision", m.precision},
  };
  if (m.pseudo) {
    values.push_back({"pseudo-F-measure", "pseudo_f_measure", m.pseudo->fMeasure});
    values.push_back({"pseudo-recall", "pseudo_recall", m.pseudo->recall});
    values.push_back({"pseudo-precision", "pseudo_precision", m.pseudo->precision});
  }
  values.push_back({"MCC", "mcc", m.mcc});
  values.push_back({"NRM", "nrm", m.nrm});
  values.push_back({"PSNR", "psnr", m.psnr});
  values.push_back({"DRD", "drd", m.drd});
  return values;
}

std::string Formatted(const char *format, double value) {
  // snprintf stops at the buffer's size, so an overlong number would be cut, not overflow.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string MeasuresAsText(const BinarizationMeasures &measures) {
  std::string text;
  for (const NamedValue &measure : PrintedMeasures(measures)) {
    const double v = measure.value;
    text += std::string(measure.name) + " " +
            (std::isnan(v)   ? "undefined"
             : std::isinf(v) ? "inf"
                             : Formatted("%.4f", v)) +
            "\n";
  }
  return text;
}

std::string MeasuresAsJson(const BinarizationMeasures &measures) {
  std::string json = "{";
  // Empty for the first entry, so no comma precedes it and none trails the last.
  const char *separator = "";
  for (const NamedValue &measure : PrintedMeasures(measures)) {
    json += std::string(separator) + "\"" + measure.key +
            "\": " + (std::isfinite(measure.value) ? Formatted("%.10g", measure.value) : "null");
    separator = ", ";
  }
  return json + "}\n";
}
