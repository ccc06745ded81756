// A library with the Linux library's two extra exports, scripted by the test: DllInit answers
// the next scripted result and LinuxBridgeReport that start's report; LinuxBridgeSaveKey
// records what it is asked to store, answers as scripted and adds a save line with the
// scripted words to the report. Every other function answers 0. The test reaches the
// script through the extra exports ReportingBridge... below.
#include "BridgeFunctions.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {

std::deque<std::pair<int32_t, std::string>> script; // the last entry stays
std::string report;
int32_t inits = 0;
int32_t saveAnswer = 0;
std::string saveWords;
std::string saved; // KEY=VALUE lines, in order

int32_t Answer(const char *name)
{
  if (std::strcmp(name, "DllInit") != 0)
    return 0;
  ++inits;
  if (script.empty())
    return 0;
  const auto [result, text] = script.front();
  if (script.size() > 1)
    script.pop_front();
  report = text;
  return result;
}

} // namespace

#define REPORTING_EXPORT_FUNCTION(name, params, args)                                              \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return Answer(#name);                                                                          \
  }
BRIDGE_FUNCTIONS(REPORTING_EXPORT_FUNCTION)

BRIDGE_EXPORT int32_t BRIDGE_CALL LinuxBridgeReport(char *text, int32_t size)
{
  if (text && size > 0) {
    const size_t length = std::min(report.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, report.data(), length);
    text[length] = '\0';
  }
  return static_cast<int32_t>(report.size());
}

BRIDGE_EXPORT int32_t BRIDGE_CALL LinuxBridgeSaveKey(const char *key, const char *value)
{
  saved += std::string(key) + "=" + value + "\n";
  report += "save\t" + std::to_string(saveAnswer) + "\t" + saveWords + "\n";
  return saveAnswer;
}

// The script: what the next DllInit answers and reports.
BRIDGE_EXPORT void ReportingBridgeScript(int32_t result, const char *text)
{
  script.emplace_back(result, text);
}

BRIDGE_EXPORT void ReportingBridgeReset(int32_t answerOfSave, const char *wordsOfSave)
{
  script.clear();
  report.clear();
  inits = 0;
  saveAnswer = answerOfSave;
  saveWords = wordsOfSave;
  saved.clear();
}

BRIDGE_EXPORT int32_t ReportingBridgeInits()
{
  return inits;
}

BRIDGE_EXPORT const char *ReportingBridgeSaved()
{
  return saved.c_str();
}
