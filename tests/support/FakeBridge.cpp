/*
 * Each fake, generated from BRIDGE_FUNCTIONS, turns its arguments into 64-bit integers, appends a
 * BridgeCall to a log shared by all fakes and returns the answer registered under its name, or 0
 * if none is. Install points every Bridge entry at these fakes and empties both the log and the
 * answers, so a test calls it before it scripts answers. Calls and CallsOf read the log in call
 * order.
 */
#include "FakeBridge.h"

#include <map>
#include <tuple>
#include <type_traits>

namespace {

std::vector<BridgeCall> calls;
std::map<std::string, FakeBridge::Answer> answers;

template <typename T> int64_t AsArg(T value)
{
  // Pointers pass through intptr_t so that their address is kept; BridgeCall::Pointer turns it
  // back.
  if constexpr (std::is_pointer_v<T>)
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(value));
  else
    return static_cast<int64_t>(value);
}

template <typename... A> int32_t Record(const char *name, std::tuple<A...> args)
{
  BridgeCall call{name,
                  std::apply([](auto... a) { return std::vector<int64_t>{AsArg(a)...}; }, args)};
  // The call is logged before its answer runs, so an answer that inspects Calls() already sees it.
  calls.push_back(call);
  const auto found = answers.find(call.name);
  // A function without a registered answer returns 0.
  return found == answers.end() ? 0 : found->second(call);
}

#define FAKE_FUNCTION(name, params, args)                                                          \
  int32_t BRIDGE_CALL Fake_##name params                                                           \
  {                                                                                                \
    return Record(#name, std::make_tuple args);                                                    \
  }
BRIDGE_FUNCTIONS(FAKE_FUNCTION)
#undef FAKE_FUNCTION

} // namespace

namespace FakeBridge {

void Install()
{
  calls.clear();
  answers.clear();
#define FAKE_INSTALL(name, params, args) Bridge.name = &Fake_##name;
  BRIDGE_FUNCTIONS(FAKE_INSTALL)
#undef FAKE_INSTALL
}

void Answers(const std::string &name, int32_t result)
{
  // Registering again under the same name replaces the earlier answer.
  answers[name] = [result](const BridgeCall &) { return result; };
}

void Answers(const std::string &name, Answer answer)
{
  answers[name] = std::move(answer);
}

const std::vector<BridgeCall> &Calls()
{
  return calls;
}

std::vector<BridgeCall> CallsOf(const std::string &name)
{
  std::vector<BridgeCall> found;
  for (const BridgeCall &call : calls)
    if (call.name == name)
      found.push_back(call);
  return found;
}

} // namespace FakeBridge
