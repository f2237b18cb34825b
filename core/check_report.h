// The findings of a data-folder check and the loaded/missing/refused tally of each table and
// image group, written as text (one finding a line) or as one JSON document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/findings.h"

// One table or image group of the folder: how many of its entries loaded, were missing or
// were refused.
struct GroupTally {
  std::string name;
  int total = 0;
  int loaded = 0;
  int missing = 0;
  int refused = 0;
};

class CheckReport final : public FindingSink {
 public:
  void Report(Finding finding) override { findings.push_back(std::move(finding)); }

  int Count(FindingLevel level) const;
  // 0 without errors and warnings, 1 with any.
  int ExitStatus() const;

  std::vector<Finding> findings;
  std::vector<GroupTally> groups;
};

std::string_view LevelName(FindingLevel level);
// The value as shown: bytes outside printable ASCII as \xHH, quote and backslash escaped, cut
// after ShownValueBytes bytes with "...".
std::string ShownValue(std::string_view value);
inline constexpr std::size_t ShownValueBytes = 32;

// "1 error", "2 errors".
std::string Plural(int count, std::string_view word);
// LEVEL: FILE[:LINE][: record N][: FIELD ["VALUE"]]: PROBLEM[; EFFECT]
std::string FindingLine(const Finding& finding);
// NAME: LOADED of TOTAL loaded, MISSING missing, REFUSED refused
std::string TallyLine(const GroupTally& tally);

// Every finding a line, then "summary:" with one tally a line, then the counts.
std::string ReportText(const CheckReport& report);
std::string ReportJson(const CheckReport& report, std::string_view dataFolder);
