// Text and JSON forms of a check report. The JSON carries the same fields the text line is
// made of, so either can be rebuilt from the other.
#include "core/check_report.h"

#include <algorithm>

namespace {

// Turns the findings and tallies of a check into lines of text or one hand-built JSON document.
// Both forms walk the same two vectors in stored order and share AppendEscaped, which differs only
// in the prefix it is given. ReportText joins the lines of FindingLine and TallyLine, while
// ReportJson appends field after field and writes each comma itself. Counts and the exit status
// are worked out from the findings on each call, so they follow whatever has been reported so far.
constexpr char HexDigits[] = "0123456789abcdef";

// Quote and backslash escaped, bytes outside printable ASCII as the prefix and two hex digits.
void AppendEscaped(std::string& out, std::string_view text, std::string_view hexPrefix) {
  for (const char ch : text) {
    // A plain char may be signed: without the cast a byte such as 0xE9 would be negative, take the
    // wrong branch values and index HexDigits below its start. As unsigned it gives digits 14 and
    // 9, so "\x" becomes \xe9.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += hexPrefix;
      out += HexDigits[byte >> 4];
      out += HexDigits[byte & 15];
    } else {
      out += ch;
    }
  }
}

// Values are shown in printable ASCII already; a data folder's name may not be.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text, "\\u00");
  out += '"';
}

void AppendJsonField(std::string& out, std::string_view name) {
  AppendJsonString(out, name);
  out += ':';
}

void AppendJsonOptional(std::string& out, std::string_view name, bool present, std::string_view text) {
  AppendJsonField(out, name);
  // An absent text becomes a bare null, which keeps it apart from a present but empty one, written
  // as "".
  if (present) {
    AppendJsonString(out, text);
  } else {
    out += "null";
  }
}

void AppendJsonNumber(std::string& out, std::string_view name, int value, bool present = true) {
  AppendJsonField(out, name);
  out += present ? std::to_string(value) : "null";
}

}  // namespace

std::string Plural(int count, std::string_view word) {
  // Only exactly 1 is singular, so zero reads "0 errors".
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

int CheckReport::Count(FindingLevel level) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [level](const Finding& f) { return f.level == level; }));
}

int CheckReport::ExitStatus() const {
  // Notes do not count: a report of notes alone still gives 0.
  return Count(FindingLevel::Error) + Count(FindingLevel::Warning) > 0 ? 1 : 0;
}

std::string_view LevelName(FindingLevel level) {
  switch (level) {
    case FindingLevel::Error:
      return "error";
    case FindingLevel::Warning:
      return "warning";
    case FindingLevel::Note:
      return "note";
  }
  // Reached only by a level that no case names; it is then shown as an error.
  return "error";
}

std::string ShownValue(std::string_view value) {
  std::string shown;
  // The cut comes before the escaping, so the limit counts source bytes and no escape is split. 32
  // bytes of 0xFF show as 128 characters; a 33rd adds only the dots.
  AppendEscaped(shown, value.substr(0, ShownValueBytes), "\\x");
  if (value.size() > ShownValueBytes) shown += "...";
  return shown;
}

std::string FindingLine(const Finding& finding) {
  std::string line = std::string(LevelName(finding.level)) + ": " + finding.file;
  if (finding.line > 0) line += ":" + std::to_string(finding.line);
  if (finding.record > 0) line += ": record " + std::to_string(finding.record);
  // A value without a field still opens this part, giving : "7" alone, and a present but empty
  // value shows as "". The space is written only between the two.
  if (!finding.field.empty() || finding.value) {
    line += ": " + finding.field;
    if (finding.value) {
      if (!finding.field.empty()) line += ' ';
      line += '"' + ShownValue(*finding.value) + '"';
    }
  }
  line += ": " + finding.problem;
  if (!finding.effect.empty()) line += "; " + finding.effect;
  return line;
}

std::string TallyLine(const GroupTally& tally) {
  return tally.name + ": " + std::to_string(tally.loaded) + " of " + std::to_string(tally.total) +
         " loaded, " + std::to_string(tally.missing) + " missing, " + std::to_string(tally.refused) +
         " refused";
}

std::string ReportText(const CheckReport& report) {
  std::string text;
  for (const Finding& finding : report.findings) text += FindingLine(finding) + '\n';
  text += "summary:\n";
  for (const GroupTally& tally : report.groups) text += "  " + TallyLine(tally) + '\n';
  text += Plural(report.Count(FindingLevel::Error), "error") + ", " +
          Plural(report.Count(FindingLevel::Warning), "warning") + ", " +
          Plural(report.Count(FindingLevel::Note), "note") + '\n';
  return text;
}

std::string ReportJson(const CheckReport& report, std::string_view dataFolder) {
  std::string out = "{";
  AppendJsonField(out, "dataFolder");
  AppendJsonString(out, dataFolder);
  out += ",\n";
  AppendJsonField(out, "findings");
  out += '[';
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    // The separator goes before each entry but the first, so no comma trails and an empty list
    // closes at once as [].
    out += i == 0 ? "\n{" : ",\n{";
    AppendJsonField(out, "level");
    AppendJsonString(out, LevelName(f.level));
    out += ',';
    AppendJsonField(out, "file");
    AppendJsonString(out, f.file);
    out += ',';
    // Numbers of 0 or less mean none, by the same test that makes FindingLine leave them out.
    AppendJsonNumber(out, "line", f.line, f.line > 0);
    out += ',';
    AppendJsonNumber(out, "record", f.record, f.record > 0);
    out += ',';
    AppendJsonOptional(out, "field", !f.field.empty(), f.field);
    out += ',';
    // The value is escaped twice: ShownValue turns byte 0xE9 into \xe9, then the JSON string
    // doubles that backslash. A parser undoes the second step and gets exactly the text between
    // the quotes of the finding's line.
    AppendJsonOptional(out, "value", f.value.has_value(), f.value ? ShownValue(*f.value) : "");
    out += ',';
    AppendJsonField(out, "problem");
    AppendJsonString(out, f.problem);
    out += ',';
    AppendJsonOptional(out, "effect", !f.effect.empty(), f.effect);
    out += '}';
  }
  out += "],\n";
  AppendJsonField(out, "summary");
  out += '[';
  for (std::size_t i = 0; i < report.groups.size(); ++i) {
    const GroupTally& t = report.groups[i];
    out += i == 0 ? "\n{" : ",\n{";
    AppendJsonField(out, "group");
    AppendJsonString(out, t.name);
    out += ',';
    AppendJsonNumber(out, "total", t.total);
    out += ',';
    AppendJsonNumber(out, "loaded", t.loaded);
    out += ',';
    AppendJsonNumber(out, "missing", t.missing);
    out += ',';
    AppendJsonNumber(out, "refused", t.refused);
    out += '}';
  }
  out += "],\n";
  AppendJsonNumber(out, "errors", report.Count(FindingLevel::Error));
  out += ',';
  AppendJsonNumber(out, "warnings", report.Count(FindingLevel::Warning));
  out += ',';
  AppendJsonNumber(out, "notes", report.Count(FindingLevel::Note));
  out += ',';
  AppendJsonNumber(out, "exitStatus", report.ExitStatus());
  out += "}\n";
  return out;
}
