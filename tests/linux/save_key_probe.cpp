// Saves one key as LinuxBridgeSaveKey does, then reads the configuration file back as DllInit
// does: "CODE|WORDS|VALUE READ", for config-filesystems.sh.
#include "ConfigFile.h"

#include <cstdio>

int main(int argc, char **argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: save-key-probe KEY VALUE\n");
    return 2;
  }
  std::string said, problem;
  const int32_t code = lnx::SaveKey(argv[1], argv[2], &said);
  const auto values = lnx::ParseConfig(lnx::ReadConfigFile(lnx::ConfigFilePath(), problem));
  const auto found = values.find(argv[1]);
  std::printf("%d|%s|%s\n", code, said.c_str(), found == values.end() ? "" : found->second.c_str());
  return 0;
}
