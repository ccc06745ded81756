// The library's exports: the 53 functions and the optional ones it has, the report of the last
// start among them.
#include "LinuxFixture.h"

#include <dlfcn.h>
#include <set>
#include <sstream>

namespace {

// The exports reach the library's one bridge: its start, then its report.
TEST_F(LinuxBridgeTest, TheReportExportDescribesTheLibrarysOwnStart)
{
  void *library = dlopen(LINUX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Report = int32_t (*)(char *, int32_t);
  using Start = int32_t (*)();
  const auto report = reinterpret_cast<Report>(dlsym(library, "BridgeReport"));
  const auto start = reinterpret_cast<Start>(dlsym(library, "DllInit"));
  ASSERT_TRUE(report && start);
  char text[256] = "x";
  EXPECT_EQ(report(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  fake.AddStandardAdapter();
  ASSERT_EQ(start(), 0);
  EXPECT_GT(report(text, sizeof text), 0);
  EXPECT_EQ(std::string(text).rfind("result\t0\nadapter\t7\t", 0), 0u) << text;
  dlclose(library);
}

// The Linux library exports the 53 functions of the list and the optional ones it has, nothing
// else.
TEST(LinuxLibrary, ExportsTheListAndItsOptionalOnes)
{
  std::set<std::string> expected;
#define LNX_TEST_NAME(name, params, args) expected.insert(#name);
#define LNX_TEST_OPTIONAL(name, params, args) LNX_HAS_##name(LNX_TEST_NAME(name, params, args))
  BRIDGE_FUNCTIONS(LNX_TEST_NAME)
  BRIDGE_OPTIONAL_FUNCTIONS(LNX_TEST_OPTIONAL)
#undef LNX_TEST_OPTIONAL
#undef LNX_TEST_NAME
  EXPECT_TRUE(expected.count("BridgeReport") && expected.count("BridgeChooseAdapter") &&
              expected.count("BridgeSaveChoice") && expected.count("BridgeWriteRead"));
  int status = -1;
  std::istringstream listed(
      RunTool({NM, "-D", "--defined-only", "--format=posix", LINUX_LIBRARY}, &status));
  ASSERT_EQ(status, 0);
  std::set<std::string> exported;
  for (std::string name, type, rest; listed >> name >> type && std::getline(listed, rest);)
    if (type == "T")
      exported.insert(name);
  EXPECT_EQ(exported, expected);
}

} // namespace
