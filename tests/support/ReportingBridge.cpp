// A library with every optional function, scripted by the test: DllInit answers the next
// scripted result and BridgeReport that start's report; BridgeChooseAdapter and
// BridgeSaveChoice record what they are asked, and the save answers as scripted and adds a
// save line with the scripted words to the report. Every other function answers 0, but
// BridgeWriteRead, which has no bus to serve. The test reaches the script through the extra
// exports ReportingBridge... below.
#include "BridgeFunctions.h"
#include "BridgeOptional.h"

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
std::string asked; // "chosen KEY=VALUE" and "saved KEY=VALUE" lines, in order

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

// The optional functions, one per row of the list.
namespace optional {

int32_t BridgeReport(char *text, int32_t size)
{
  if (text && size > 0) {
    const size_t length = std::min(report.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, report.data(), length);
    text[length] = '\0';
  }
  return static_cast<int32_t>(report.size());
}

int32_t BridgeChooseAdapter(const char *key, const char *value)
{
  asked += std::string("chosen ") + key + "=" + value + "\n";
  return 0;
}

int32_t BridgeSaveChoice(const char *key, const char *value)
{
  asked += std::string("saved ") + key + "=" + value + "\n";
  report += "save\t" + std::to_string(saveAnswer) + "\t" + saveWords + "\n";
  return saveAnswer;
}

int32_t BridgeWriteRead(uint8_t, uint8_t *, int32_t, uint8_t *, int32_t, int32_t)
{
  return bridge::ErrNotSupported;
}

} // namespace optional

} // namespace

#define REPORTING_EXPORT_FUNCTION(name, params, args)                                              \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return Answer(#name);                                                                          \
  }
BRIDGE_FUNCTIONS(REPORTING_EXPORT_FUNCTION)

#define REPORTING_EXPORT_OPTIONAL(name, params, args)                                              \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return optional::name args;                                                                    \
  }
BRIDGE_OPTIONAL_FUNCTIONS(REPORTING_EXPORT_OPTIONAL)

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
  asked.clear();
}

BRIDGE_EXPORT int32_t ReportingBridgeInits()
{
  return inits;
}

BRIDGE_EXPORT const char *ReportingBridgeAsked()
{
  return asked.c_str();
}
